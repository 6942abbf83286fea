#include "tools/gamedata/GameData.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace datafile {

namespace {
bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }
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
