// Buffers loaded from files and read back: typed reads (each input byte
// picks the next data type), texts, the value stream and zlib.
#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "fuzz/FuzzSupport.h"

void Fuzz_TargetInit() {
  GlobalObject_Create(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_WriteSaveFile("fuzz.bin", data, size);
  Fuzz_Guard([&] {
    for (int32_t type : {eBuffer_Grow, eBuffer_Wrap, eBuffer_Fast}) {
      IBuffer* buffer = type == eBuffer_Fast ? static_cast<IBuffer*>(new Buffer_Fast(16, type, 1))
                                             : static_cast<IBuffer*>(new Buffer_Standard(0, type, 4));
      if (buffer->Load("fuzz.bin", 0, -1, 0) == 1) {
        RValue value;
        value.flags = 0;
        RValue_InitUndefined(&value);
        buffer->Seek(eSeek_Start, 0);
        for (size_t i = 0; i < size && buffer->m_Position < static_cast<uint32_t>(buffer->m_Size); ++i) {
          buffer->Read(data[i] % 14, &value);
          buffer->Peek(static_cast<int32_t>(i), data[i] % 14, &value);
        }
        RValue_Destroy(&value);
        buffer->Seek(eSeek_Start, 0);
        MemoryManager::Free(buffer->ReadString());
        buffer->Seek(eSeek_Start, 0);
        RValue_InitUndefined(&value);
        RValue_ReadFromBuffer(&value, buffer);
        RValue_Destroy(&value);
        int32_t count = 0;
        MemoryManager::Free(buffer->Decompress(&count));
      }
      delete buffer;
    }
  });
  Fuzz_Collect();
  return 0;
}
