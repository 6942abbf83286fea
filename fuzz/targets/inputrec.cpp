// Input recordings loaded and played back to their end.
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "fuzz/FuzzSupport.h"

void Fuzz_TargetInit() {
  IO_Init();
  g_InputRecordMaxSize = size_t{1} << 22;
  g_pIO_QueueSystemEvent = [](int32_t map) { DsMap_DestroyIndex(map); };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_WriteSaveFile("fuzz.rec", data, size);
  Fuzz_Guard([] {
    InputRecorder_Load("fuzz.rec");
    InputRecorder_StartPlayback();
    for (int32_t frame = 0; frame < 100000 && InputRecorder_IsPlaying(); ++frame) IO_StartStep();
  });
  IO_Clear();
  return 0;
}
