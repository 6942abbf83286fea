// Base64 text decoded into bytes, and into a buffer as buffer_base64_decode
// does.
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = Fuzz_Text(data, size);
  Fuzz_Guard([&] {
    int32_t n = Base64_DecodedSize(text.c_str());
    if (n > 0) {
      std::vector<uint8_t> bytes(static_cast<size_t>(n) + 1);
      Base64_DecodeToBuffer(text.c_str(), n, bytes.data(), true);
    }
    IBuffer buffer(0, eBuffer_Grow, 1);
    buffer.Base64Decode(text.c_str(), 0, -1);
    IBuffer wrap(7, eBuffer_Wrap, 4);
    wrap.Base64Decode(text.c_str(), 3, -1);
  });
  return 0;
}
