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
};

// Enters the names and adds the chunk; an empty slot writes offset 0.
void AddObjects(DataFileWriter& game, std::vector<std::optional<ObjectDesc>> objects);
void AddRooms(DataFileWriter& game, std::vector<std::optional<RoomDesc>> rooms);

}  // namespace datafile
