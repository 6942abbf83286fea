// The high-score table's file.
#include "VU_Raveru/Files/Support/HighScore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_WriteSaveFile("hiscore.dat", data, size);
  Fuzz_Guard([] {
    HighScore_Reset();
    HighScore_Load();
    for (int32_t place = 1; place <= HIGHSCORE_PLACES; ++place) HighScore_GetName(place);
    HighScore_Free();
  });
  return 0;
}
