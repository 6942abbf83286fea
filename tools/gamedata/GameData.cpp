#include "tools/gamedata/GameData.h"

#include <cstring>
#include <optional>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace datafile {

namespace {
bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// The game's objects at their indices in the object table. Their events
// come with the sources that define them.
struct GameObject {
  int32_t index;
  const char* name;
};
constexpr GameObject kObjects[] = {
    {166, "obj_fmod"},     // the sound object; holds the announcer's lists
    {650, "obj_online"},   // the online session; holds the UTF-8 scratch buffer
    {880, "obj_tevlive"},  // the live-coding library's object
};

void AddGameObjects(DataFileWriter& w) {
  std::vector<std::optional<ObjectDesc>> objects;
  for (const GameObject& o : kObjects) {
    if (objects.size() <= static_cast<size_t>(o.index)) objects.resize(static_cast<size_t>(o.index) + 1);
    objects[static_cast<size_t>(o.index)] = ObjectDesc{o.name};
  }
  AddObjects(w, std::move(objects));
}
}  // namespace

void GameData_Describe(DataFileWriter& w) {
  GeneralInfo& g = w.General();
  g.version = 17;
  g.projectName = "dru";
  g.displayName = "dru";
  g.gameIds[0] = 1;
  g.windowWidth = 384;
  g.windowHeight = 224;
  // The room order names rooms of the file: one empty room to start in.
  g.roomOrder = {0};
  AddRooms(w, {RoomDesc{"rm_start"}});
  AddGameObjects(w);
  g.gameSpeed = 60.0f;
  w.SetOptions().flags |= OptionFlag::kCopyOnWrite;

  // Scripts and script-file bodies by the names of their compiled rows; the
  // bodies run once at start in the order of the table.
  for (int32_t i = 0; i < CompiledCode_GetCount(); ++i) {
    const char* name = CompiledCode_Get(i)->m_pName;
    if (StartsWith(name, "qtx_Script_")) {
      w.AddScript(name, i);
    } else if (StartsWith(name, "qtx_GlobalScript_")) {
      w.AddScript(name, i);
      w.AddGlobalScript(i);
    }
  }
}

}  // namespace datafile
