// The run-length cells of room tilemaps: the first two bytes give the
// number of cells the map holds, the rest is the coded stream, decoded into
// a block of exactly that many cells from a block of exactly that many
// bytes.
#include <cstring>
#include <vector>

#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int64_t expected = data[0] | (data[1] << 8);
  const std::vector<uint8_t> stream(data + 2, data + size);
  std::vector<uint32_t> cells(static_cast<size_t>(expected));
  Fuzz_Guard([&] { Tilemap_DecodeRLE(stream.data(), stream.size(), cells.data(), expected); });
  return 0;
}
