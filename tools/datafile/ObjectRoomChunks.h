// OBJT and ROOM chunks from a description: objects with their parents,
// flags, physics settings and events; rooms with their settings, views,
// placed instances, creation code and creation order.
//
//   datafile::ObjectDesc player{"obj_player"};
//   player.events.push_back({0, 0, createCode});  // Create
//   datafile::AddObjects(w, {player});
//   datafile::RoomDesc first{"rm_first"};
//   first.instances.push_back({32, 32, 0, 100001});
//   datafile::AddRooms(w, {first});
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

class DataFileWriter;

struct ObjectEvent {
  int32_t type = 0;        // event type 0..14
  int32_t number = 0;      // sub-event
  int32_t codeIndex = -1;  // -1: the event runs nothing
  bool withAction = true;  // false: an action count of 0
};

struct ObjectDesc {
  std::string name;
  int32_t sprite = -1;
  bool visible = true;
  bool managed = false;
  bool solid = false;
  int32_t depth = 0;
  bool persistent = false;
  int32_t parent = -1;
  int32_t mask = -1;
  // Physics block (format version 6 and above; friction, awake and
  // kinematic from 9).
  bool usesPhysics = false;
  bool sensor = false;
  int32_t shape = 1;
  float density = 0.5f;
  float restitution = 0.1f;
  int32_t collisionGroup = 0;
  float linearDamping = 0.1f;
  float angularDamping = 0.1f;
  float friction = 0.2f;
  bool awake = true;
  bool kinematic = false;
  std::vector<std::pair<float, float>> points;
  std::vector<ObjectEvent> events;
};

struct RoomViewDesc {
  bool visible = false;
  int32_t x = 0, y = 0, width = 640, height = 480;
  int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
  int32_t borderX = 32, borderY = 32;
  int32_t speedX = -1, speedY = -1;
  int32_t followObject = -1;
};

// The 48-byte placed-instance record.
struct PlacedInstanceDesc {
  int32_t x = 0;
  int32_t y = 0;
  int32_t object = 0;
  int32_t id = 100000;
  int32_t creationCode = -1;
  float xscale = 1.0f;
  float yscale = 1.0f;
  float imageSpeed = 1.0f;
  int32_t imageIndex = 0;
  uint32_t colour = 0xFFFFFFFFu;  // blend in the low 24 bits, alpha on top
  float angle = 0.0f;
  int32_t preCreateCode = -1;
};

// Layer records of a room (room format 2 and above).
struct EffectPropertyDesc {
  int32_t kind = 0;  // 0 number, 1 colour, 2 string
  std::string name;
  std::optional<std::string> value;
};

struct LegacyTileDesc {
  int32_t x = 0, y = 0, sprite = -1, left = 0, top = 0, width = 0, height = 0;
  float xscale = 1.0f, yscale = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;
};

// The 44-byte sprite and sequence records share their layout (the sequence
// record's image index is its head position).
struct AssetSpriteDesc {
  std::optional<std::string> name;
  int32_t index = -1;  // sprite or sequence index
  int32_t x = 0, y = 0;
  float xscale = 1.0f, yscale = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;
  float imageSpeed = 1.0f;
  int32_t speedType = 0;
  float imageIndex = 0.0f;
  float angle = 0.0f;
};

struct AssetParticleDesc {
  std::optional<std::string> name;
  int32_t systemId = -1, asset = -1, x = 0, y = 0;
  float xscale = 1.0f, yscale = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;
  float angle = 0.0f;
};

struct AssetTextDesc {
  std::optional<std::string> name;
  int32_t x = 0, y = 0, font = -1;
  float xscale = 1.0f, yscale = 1.0f, angle = 0.0f;
  uint32_t colour = 0xFFFFFFFFu;
  float xorigin = 0.0f, yorigin = 0.0f;
  std::optional<std::string> text;
  int32_t alignment = 0;
  float charSpacing = 0.0f, lineSpacing = 0.0f, paragraphSpacing = 0.0f;
  float frameWidth = -1.0f, frameHeight = -1.0f;
  bool wrap = false;
  int32_t wrapMode = 0, origin = 0;
};

struct LayerDesc {
  std::optional<std::string> name;
  int32_t id = 0;
  int32_t type = 2;  // 1 background, 2 instances, 3 assets, 4 tilemap, 6 effect
  int32_t depth = 0;
  float x = 0.0f, y = 0.0f, hspeed = 0.0f, vspeed = 0.0f;
  bool visible = true;
  bool effectEnabled = true;
  std::optional<std::string> effectType;
  std::vector<EffectPropertyDesc> effectProperties;
  // Type 1.
  bool bgVisible = true, bgForeground = false, bgHtiled = false, bgVtiled = false, bgStretch = false;
  int32_t bgSprite = -1;
  uint32_t bgColour = 0xFFFFFFFFu;
  float bgImageIndex = 0.0f, bgImageSpeed = 1.0f;
  int32_t bgSpeedType = 0;
  // Type 2.
  std::vector<int32_t> instances;
  // Type 3.
  std::vector<LegacyTileDesc> tiles;
  std::vector<AssetSpriteDesc> sprites;
  std::vector<AssetSpriteDesc> sequences;
  std::vector<AssetParticleDesc> particles;
  std::vector<AssetTextDesc> texts;
  // Type 4: width x height cells, written run-length coded unless the
  // coded bytes are given.
  int32_t tileset = -1;
  int32_t width = 0, height = 0;
  std::vector<uint32_t> cells;
  std::optional<std::vector<uint8_t>> encodedCells;
};

// The run-length coding of tile cells: a repeated word as 0x80 | (n - 1)
// and the word (n up to 128), other words as n (up to 127) and the words.
std::vector<uint8_t> EncodeTileCells(const std::vector<uint32_t>& cells);

struct RoomDesc {
  std::string name;
  std::optional<std::string> caption;
  int32_t width = 640;
  int32_t height = 480;
  int32_t speed = 30;
  bool persistent = false;
  int32_t creationCode = -1;
  bool viewsEnabled = false;
  bool clearViewBackground = false;
  bool clearDisplayBuffer = true;
  int16_t format = 4;  // 4 and above: the creation order list is written
  std::vector<RoomViewDesc> views;
  std::vector<PlacedInstanceDesc> instances;
  std::vector<int32_t> creationOrder;  // empty: the placement order
  // Physics (format version 6 and above).
  bool physicsWorld = false;
  float gravityX = 0.0f;
  float gravityY = 10.0f;
  float pixelsToMetres = 0.1f;
  // Legacy lists; a loader reports non-empty ones.
  uint32_t backgroundCount = 0;
  uint32_t tileCount = 0;
  // The layer list (offset 92), written for format 2 and above when there
  // are layers.
  std::vector<LayerDesc> layers;
};

// Enters the names and adds the chunk; an empty slot writes offset 0.
void AddObjects(DataFileWriter& game, std::vector<std::optional<ObjectDesc>> objects);
void AddRooms(DataFileWriter& game, std::vector<std::optional<RoomDesc>> rooms);

}  // namespace datafile
