// The hexadecimal text form of byte streams.
#include "VU_Raveru/Files/Support/Support_Stream.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = Fuzz_Text(data, size);
  Fuzz_Guard([&] {
    ByteStream stream;
    stream.FromHex(text.c_str());
    stream.Seek(0, 2);
    char* back = stream.ToHex();
    if (back != nullptr) MemoryManager::Free(back);
  });
  return 0;
}
