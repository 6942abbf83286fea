// TPAG, SPRT and BGND chunks from a description: texture-page entries as
// plain 22-byte records, sprites in the plain or extended record layout with
// their frames' entries, packed masks and nine-slice settings, and tilesets
// with their tile grid and animated tile ids. Frames and tilesets name page
// entries by their position in `entries`.
//
//   datafile::SpriteData d;
//   d.entries.push_back({0, 0, 16, 16, 0, 0, 16, 16, 16, 16, 0});
//   datafile::SpriteDesc player{"spr_player"};
//   player.frames = {0};
//   player.masks.push_back(datafile::PackMask({"##", "#."}));
//   d.sprites.push_back(player);
//   datafile::AddSpriteData(w, std::move(d));
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

class DataFileWriter;

struct TpeDesc {
  int16_t x = 0, y = 0, w = 0, h = 0;
  int16_t xOffset = 0, yOffset = 0, cropWidth = 0, cropHeight = 0;
  int16_t originalWidth = 0, originalHeight = 0;
  int16_t texture = 0;
};

struct NineSliceDesc {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = true;
  std::array<int32_t, 5> tilemode{};  // left, top, right, bottom, centre
};

struct SpriteDesc {
  // The record layouts: plain (the frame count in the marker word), plain
  // with the marker 0 and a count word, extended (marker -1, a version, the
  // type and the playback settings).
  enum class Layout { kPlain, kPlainCounted, kExtended };

  std::optional<std::string> name;
  int32_t width = 1, height = 1;
  int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  bool transparent = true, smooth = false, preload = true;
  int32_t bboxMode = 0;
  int32_t collisionKind = 1;
  int32_t xoffset = 0, yoffset = 0;
  Layout layout = Layout::kExtended;
  int32_t version = 3;  // extended: 2 adds the sequence word, 3 the nine-slice word
  int32_t type = 0;     // 0 bitmap, 1 SWF, 2 skeleton, 3 vector
  float frameSpeed = 30.0f;
  int32_t frameType = 0;
  // Bitmap frames and skeleton atlas pages: entry positions (-1: offset 0).
  std::vector<int32_t> frames;
  // Packed masks (PackMask), written one after the other.
  std::vector<std::vector<uint8_t>> masks;
  std::optional<NineSliceDesc> nineSlice;  // version 3 and above
  // The sequence block after its skipped word (version 2 and above).
  std::optional<std::vector<uint8_t>> sequence;
  // SWF and vector: the data version and the entries of the shapes' fills
  // (written when the version carries them), then `typeData` as given.
  int32_t dataVersion = 0;
  std::vector<uint8_t> typeData;  // also the skeleton block after its list
};

struct TilesetDesc {
  std::optional<std::string> name;
  bool transparent = false, smooth = false, preload = false;
  int32_t entry = -1;  // page entry position; -1: none
  int32_t tileVersion = 2;  // 2 and above carry the tile fields
  int32_t tileWidth = 0, tileHeight = 0;
  int32_t tileSeparationX = 0, tileSeparationY = 0;
  int32_t borderX = 0, borderY = 0;
  int32_t columns = 0;
  int32_t frameCount = 0;
  int32_t tileCount = 0;
  int32_t maskSprite = -1;  // the collision-mask sprite of tilemaps
  int64_t frameLength = 0;  // microseconds
  std::vector<uint32_t> tileIds;  // tileCount x frameCount, tile after tile
};

struct SpriteData {
  std::vector<TpeDesc> entries;
  std::vector<std::optional<SpriteDesc>> sprites;
  std::vector<std::optional<TilesetDesc>> tilesets;
};

// Adds TPAG (when there are entries), SPRT (sprites) and BGND (tilesets);
// an empty slot writes offset 0.
void AddSpriteData(DataFileWriter& game, SpriteData data);

// A packed mask from rows of '#' (solid) and any other character (clear),
// all rows as long as the first: one bit per pixel, rows of (width + 7) / 8
// bytes, the leftmost pixel in the most significant bit.
std::vector<uint8_t> PackMask(const std::vector<std::string>& rows);

}  // namespace datafile
