// Saved games read back, with the global-variable and virtual-key sections.
#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "fuzz/FuzzSupport.h"

void Fuzz_TargetInit() {
  GlobalObject_Create(0);
  IO_Init();
  g_SaveGameSections.SaveGlobals = [](IBuffer* b) {
    Globals_Save(b);
    return true;
  };
  g_SaveGameSections.LoadGlobals = [](IBuffer* b) { return Globals_Load(b, false); };
  g_SaveGameSections.SaveVirtualKeys = [](IBuffer* b) {
    VirtualKeys_Save(b);
    return true;
  };
  g_SaveGameSections.LoadVirtualKeys = VirtualKeys_Load;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_Guard([&] {
    IBuffer buffer(0, eBuffer_Grow, 1);
    buffer.WriteBytes(data, 1, size);
    SaveGame_Read(&buffer);
  });
  return 0;
}
