// Saved games read back: the run state and every section (globals,
// cameras, rooms with their instances, virtual keys).
#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "fuzz/FuzzSupport.h"

void Fuzz_TargetInit() {
  GlobalObject_Create(0);
  IO_Init();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_Guard([&] {
    IBuffer buffer(0, eBuffer_Grow, 1);
    buffer.WriteBytes(data, 1, size);
    SaveGame_Read(&buffer);
  });
  Fuzz_Collect();
  return 0;
}
