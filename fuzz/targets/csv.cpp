// CSV files read into grids.
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_WriteSaveFile("fuzz.csv", data, size);
  Fuzz_Guard([] {
    int32_t grid = LoadCsv("fuzz.csv");
    if (grid >= 0) DsGrid_DestroyIndex(grid);
  });
  return 0;
}
