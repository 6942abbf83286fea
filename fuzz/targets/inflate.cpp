// zlib streams: a byte stream's length-prefixed stream, and a buffer's
// used bytes.
#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Support/Support_Stream.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_Guard([&] {
    ByteStream input;
    input.Write(data, static_cast<int32_t>(size));
    input.Seek(0, 0);
    delete ZDecompressStream(&input);

    IBuffer buffer(0, eBuffer_Grow, 1);
    buffer.WriteBytes(data, 1, size);
    int32_t count = 0;
    uint8_t* out = buffer.Decompress(&count);
    if (out != nullptr) MemoryManager::Free(out);
  });
  return 0;
}
