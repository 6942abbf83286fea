#include "tools/gamedata/GameData.h"

#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "game/core/Objects.h"
#include "game/core/Rooms.h"
#include "game/core/Timelines.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"
#include "tools/datafile/PathTimelineChunks.h"
#include "tools/datafile/SpriteChunks.h"
#include "tools/gamedata/GameSprites.h"

namespace datafile {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

// Rows of a table indexed by asset index; missing indices stay empty.
template <class T>
void Put(std::vector<std::optional<T>>& rows, int32_t index, T row) {
  if (rows.size() <= static_cast<size_t>(index)) rows.resize(static_cast<size_t>(index) + 1);
  rows[static_cast<size_t>(index)] = std::move(row);
}

// --- objects -----------------------------------------------------------------

struct GameObject {
  int32_t index;
  const char* name;
};
#define GAME_OBJECT_ROW(name, index) {index, #name},
constexpr GameObject kObjects[] = {QTX_GAME_OBJECTS(GAME_OBJECT_ROW)};
#undef GAME_OBJECT_ROW

// Object settings that differ from a plain object: the root object, the
// online session and the sound table live through every room; the match
// controller is shown only while a pause is asked for.
bool Persistent(const std::string& name) { return name == "obj_global" || name == "obj_online" || name == "obj_fmod"; }
bool Visible(const std::string& name) { return name != "obj_control"; }

// The game's objects and the objects a test adds (their names kept here).
std::vector<GameObject> g_objects(std::begin(kObjects), std::end(kObjects));
std::vector<int32_t> g_testParents;
std::deque<std::string> g_testNames;

// The tile-sized mask of the objects that the tile scripts and the
// bombers' collision queries find by a point or a rectangle.
constexpr int32_t kTileMaskSprite = 920;
bool TileMasked(const std::string& name) {
  for (const char* masked : {"obj_dying_soft", "obj_kicked_soft", "obj_item", "obj_lighting_orb", "obj_md_no_solid",
                             "obj_md_soft_block", "obj_bomber", "obj_remote_bomber", "obj_explosion", "obj_npc",
                             "obj_damaging_point", "obj_danger_zone", "obj_bomber_catcher_void",
                             "obj_online_marble_lock"})
    if (name == masked) return true;
  return false;
}

const GameObject* FindObject(const std::string& name) {
  for (const GameObject& o : g_objects)
    if (name == o.name) return &o;
  return nullptr;
}

// The object whose name starts rest and is followed by "_", the longest
// such name; its event part goes to *event.
const GameObject* ObjectOfEvent(const std::string& rest, std::string* event) {
  const GameObject* found = nullptr;
  for (const GameObject& o : g_objects) {
    const size_t n = strlen(o.name);
    if (rest.size() > n + 1 && rest.compare(0, n, o.name) == 0 && rest[n] == '_' &&
        (found == nullptr || n > strlen(found->name))) {
      found = &o;
      *event = rest.substr(n + 1);
    }
  }
  return found;
}

// Parents and sprites of objects, by name; a parent that the list of
// objects does not hold (yet) is left out. Flames, burning soft blocks and
// the markers tested at a tile's centre carry a tile-sized box. The
// update-queue parent and the bomber stand on the pushable one; bombs,
// field items, flames, burning and grabbed soft blocks are members of the
// update queue; the respawn marker is stepped as the fourth simulated kind;
// the bomb and item effects that follow a moving floor are pushable, the
// blow-up burst through the smash effect; the one-shot animation plays in
// the update queue.
struct ObjectLink {
  const char* name;
  const char* parent;
  int32_t sprite;
};
constexpr ObjectLink kObjectLinks[] = {
    {"par_global_update_object", "par_push_object", -1},
    {"obj_item", "par_global_update_object", -1},
    {"obj_respawn_anticipation", "par_simulated_object", -1},
    {"obj_explosion", "par_global_update_object", 1040},
    {"obj_explosion_wing", "par_global_update_object", -1},
    {"obj_dying_soft", "par_global_update_object", 1051},
    {"obj_impact_gfx", "par_push_object", 1052},
    {"obj_bomber", "par_push_object", -1},
    {"obj_grabbed_soft", "par_global_update_object", -1},
    {"obj_explosion_pulse_lock", nullptr, kTileMaskSprite},
    {"obj_shield", nullptr, kTileMaskSprite},
    {"obj_bomb", "par_global_update_object", -1},
    {"obj_punch_smash", "par_push_object", -1},
    {"obj_bomb_salt", "par_push_object", -1},
    {"obj_bomb_salt_nes", "par_push_object", -1},
    {"obj_bomb_squirted", "par_push_object", -1},
    {"obj_item_vanish", "par_push_object", -1},
    {"obj_item_farewell_gfx", "par_push_object", -1},
    {"obj_bomb_blowup_gfx", "obj_punch_smash", -1},
    {"obj_sprite_anime", "par_global_update_object", -1},
};

void AddGameObjects(DataFileWriter& w) {
  std::vector<std::optional<ObjectDesc>> objects;
  for (size_t i = 0; i < g_objects.size(); ++i) {
    const GameObject& o = g_objects[i];
    ObjectDesc d{o.name};
    d.persistent = Persistent(o.name);
    d.visible = Visible(o.name);
    if (i >= std::size(kObjects)) d.parent = g_testParents[i - std::size(kObjects)];
    if (TileMasked(o.name)) d.mask = kTileMaskSprite;
    for (const ObjectLink& link : kObjectLinks) {
      if (strcmp(link.name, o.name) != 0) continue;
      const GameObject* parent = link.parent ? FindObject(link.parent) : nullptr;
      if (parent) d.parent = parent->index;
      d.sprite = link.sprite;
    }
    Put(objects, o.index, std::move(d));
  }
  // Each event of an object is the compiled function of its name.
  for (int32_t i = 0; i < CompiledCode_GetCount(); ++i) {
    const std::string name = CompiledCode_Get(i)->m_pName;
    if (!StartsWith(name, "qtx_Object_")) continue;
    std::string event;
    const GameObject* object = ObjectOfEvent(name.substr(strlen("qtx_Object_")), &event);
    int32_t type = 0, number = 0;
    if (object == nullptr) throw std::invalid_argument(name + ": an event of an object the game data does not hold");
    if (!GameData_EventOfName(event, &type, &number)) throw std::invalid_argument(name + ": no such event");
    objects[static_cast<size_t>(object->index)]->events.push_back({type, number, i});
  }
  AddObjects(w, std::move(objects));
}

// --- rooms -------------------------------------------------------------------

// The battle room in tiles, and the tileset of its Soft layers.
constexpr int32_t kBattleColumns = 384 / 16;
constexpr int32_t kBattleRows = 224 / 16;
constexpr int32_t kSoftTileset = 920;

// The rooms of game/core/Rooms.h in their order: the first room holds the
// root object; the battle room is the stage that battles run on; the main
// menu, the credits and the item-help room are empty stand-ins.
void AddGameRooms(DataFileWriter& w) {
  std::vector<std::optional<RoomDesc>> rooms;
  std::vector<uint32_t> order;
#define GAME_ROOM_ROW(name, index)     \
  {                                    \
    RoomDesc d{#name};                 \
    d.width = 384;                     \
    d.height = 224;                    \
    Put(rooms, index, std::move(d));   \
    order.push_back(index);            \
  }
  QTX_GAME_ROOMS(GAME_ROOM_ROW)
#undef GAME_ROOM_ROW
  rooms[rm_start]->instances.push_back({0, 0, obj_global, 100001});
  // Tile layers by name and depth; the Soft layers hold their palette.
  int32_t id = 1;
  for (const LayerPlan& plan : GameData_BattleRoomLayers()) {
    LayerDesc layer;
    layer.name = plan.name;
    layer.id = id++;
    layer.type = 4;
    layer.depth = plan.depth;
    if (!plan.cells.empty()) {
      layer.tileset = kSoftTileset;
      layer.width = kBattleColumns;
      layer.height = kBattleRows;
      layer.cells = plan.cells;
    }
    rooms[rm_battle_classic1s]->layers.push_back(layer);
  }
  AddRooms(w, std::move(rooms));
  w.General().roomOrder = order;
}

// --- sprites, tilesets and timelines -----------------------------------------

// One 16 by 16 frame each, on one shared page entry. The Soft layers'
// tileset: 32 tiles of 16 by 16 (the blow-up frames at 2 to 7 and 10 to
// 15, the palette's blocks from 16).
void AddGameSprites(DataFileWriter& w) {
  SpriteData data;
  data.entries.push_back({0, 0, 16, 16, 0, 0, 16, 16, 16, 16, 0});
  TilesetDesc soft;
  soft.name = "ts_soft";
  soft.tileWidth = 16;
  soft.tileHeight = 16;
  soft.columns = 8;
  soft.frameCount = 1;
  soft.tileCount = 32;
  for (uint32_t t = 0; t < 32; ++t) soft.tileIds.push_back(t);
  Put(data.tilesets, kSoftTileset, std::move(soft));
  for (const GameSprite& s : GameSprites()) {
    SpriteDesc d;
    d.name = s.name;
    d.width = 16;
    d.height = 16;
    d.bboxRight = 15;
    d.bboxBottom = 15;
    d.frames = {0};
    Put(data.sprites, s.index, std::move(d));
  }
  AddSpriteData(w, std::move(data));
}

void AddGameTimelines(DataFileWriter& w) {
  std::vector<std::optional<TimelineDesc>> timelines;
#define GAME_TIMELINE_ROW(name, index) Put(timelines, index, TimelineDesc{#name, {}});
  QTX_ITEM_HELP_TIMELINES(GAME_TIMELINE_ROW)
#undef GAME_TIMELINE_ROW
  AddTimelines(w, std::move(timelines));
}

// --- code ----------------------------------------------------------------------

// Scripts and script-file bodies by the names of their compiled rows; the
// bodies run once at start in the order of the table. Room creation code
// and timeline moments have no place in the file yet.
void AddGameScripts(DataFileWriter& w) {
  for (int32_t i = 0; i < CompiledCode_GetCount(); ++i) {
    const std::string name = CompiledCode_Get(i)->m_pName;
    if (StartsWith(name, "qtx_Script_")) {
      w.AddScript(name, i);
    } else if (StartsWith(name, "qtx_GlobalScript_")) {
      w.AddScript(name, i);
      w.AddGlobalScript(i);
    } else if (StartsWith(name, "qtx_RoomCC_") || StartsWith(name, "Timeline_")) {
      throw std::invalid_argument(name + ": the game data has no room or timeline code yet");
    }
  }
}

}  // namespace

bool GameData_EventOfName(const std::string& event, int32_t* type, int32_t* number) {
  static const std::pair<const char*, int32_t> kTypes[] = {
      {"Create", 0},  {"Destroy", 1},    {"Alarm", 2},    {"Step", 3},     {"Collision", 4},
      {"Keyboard", 5}, {"Mouse", 6},      {"Other", 7},    {"Draw", 8},     {"KeyPress", 9},
      {"KeyRelease", 10}, {"Trigger", 11}, {"CleanUp", 12}, {"Gesture", 13}, {"PreCreate", 14},
  };
  const size_t cut = event.find('_');
  if (cut == std::string::npos) return false;
  const std::string kind = event.substr(0, cut), rest = event.substr(cut + 1);
  for (const auto& [typeName, typeNumber] : kTypes) {
    if (kind != typeName) continue;
    *type = typeNumber;
    // A collision names the other object; every other event its number.
    if (typeNumber == 4 && !rest.empty() && (rest[0] < '0' || rest[0] > '9')) {
      const GameObject* other = FindObject(rest);
      if (other == nullptr) return false;
      *number = other->index;
      return true;
    }
    if (rest.empty() || rest.size() > 6 || rest.find_first_not_of("0123456789") != std::string::npos) return false;
    *number = std::stoi(rest);
    return true;
  }
  return false;
}

std::vector<LayerPlan> GameData_BattleRoomLayers() {
  std::vector<LayerPlan> layers = {{"Floor", 1000, {}}};
  // Row 0: three soft-block variants; (0, 1) the double soft block; (0, 2)
  // the hard block.
  std::vector<uint32_t> palette(static_cast<size_t>(kBattleColumns * kBattleRows), 0);
  palette[0] = 16;
  palette[1] = 17;
  palette[2] = 18;
  palette[kBattleColumns] = 19;
  palette[2 * kBattleColumns] = 20;
  for (int zone = 0; zone < 8; ++zone) layers.push_back({"Soft" + std::to_string(zone), 900, palette});
  return layers;
}

void GameData_Describe(DataFileWriter& w) { GameData_Describe(w, {}); }

void GameData_Describe(DataFileWriter& w, const std::vector<GameDataTestObject>& testObjects) {
  g_objects.assign(std::begin(kObjects), std::end(kObjects));
  g_testParents.clear();
  g_testNames.clear();
  for (const GameDataTestObject& t : testObjects) {
    g_objects.push_back({t.index, g_testNames.emplace_back(t.name).c_str()});
    g_testParents.push_back(t.parent);
  }
  GeneralInfo& g = w.General();
  g.version = 17;
  g.projectName = "dru";
  g.displayName = "dru";
  g.gameIds[0] = 1;
  g.windowWidth = 384;
  g.windowHeight = 224;
  g.gameSpeed = 60.0f;
  w.SetOptions().flags |= OptionFlag::kCopyOnWrite;
  AddGameRooms(w);
  AddGameObjects(w);
  AddGameSprites(w);
  AddGameTimelines(w);
  AddGameScripts(w);
}

}  // namespace datafile
