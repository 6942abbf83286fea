// A game data file holding only the texture-page entries, sprites and tile
// sets of a description; layout, when given, receives where its chunks went.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/SpriteChunks.h"

inline std::vector<uint8_t> SpriteDataFile(datafile::SpriteData d, datafile::FileLayout* layout = nullptr) {
  datafile::DataFileWriter w;
  datafile::AddSpriteData(w, std::move(d));
  datafile::FileLayout own;
  return w.Build(layout ? *layout : own);
}
