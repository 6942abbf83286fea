// Games for the tests of room layers and their builtins: a data file of
// objects, rooms with layer records, sprites and tilesets, started the way
// dru starts it (every builtin family registered, the layer hooks in), and
// calls of builtins by name with plain or text arguments.
#pragma once
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "support/Game.h"
#include "support/RefValues.h"
#include "support/Values.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"
#include "tools/datafile/SpriteChunks.h"

class LayerGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g_fWarningsAsErrors = false;
  }
  void TearDown() override {
    m_texts.clear();
    g_fWarningsAsErrors = false;
    GameData_Free();
    Function_Free();
    GameTest::TearDown();
  }

  // A data file of the rooms (room 0 first), sprite data and objects (one
  // plain object when none are given).
  static std::vector<uint8_t> Data(std::vector<std::optional<datafile::RoomDesc>> rooms,
                                   datafile::SpriteData sprites = {},
                                   std::vector<std::optional<datafile::ObjectDesc>> objects = {}) {
    datafile::DataFileWriter w;
    if (objects.empty()) objects.push_back(datafile::ObjectDesc{"obj_test"});
    datafile::AddObjects(w, std::move(objects));
    if (!sprites.sprites.empty() || !sprites.tilesets.empty()) datafile::AddSpriteData(w, std::move(sprites));
    datafile::AddRooms(w, std::move(rooms));
    w.General().roomOrder = {0};
    return w.Build();
  }

  static bool Start(std::vector<std::optional<datafile::RoomDesc>> rooms, datafile::SpriteData sprites = {},
                    std::vector<std::optional<datafile::ObjectDesc>> objects = {}) {
    EventDispatch_InstallHooks();
    return StartFromData(Data(std::move(rooms), std::move(sprites), std::move(objects)));
  }

  // A text argument that lives until the test ends.
  RValue Text(const char* text) {
    m_texts.push_back(std::make_unique<Value>());
    RValue_SetString(&m_texts.back()->v, text);
    return m_texts.back()->v;
  }

  // The result of a builtin as a number (reals and bools), NaN for other kinds.
  static double Num(const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
    const uint32_t kind = RValue_Kind(&r.v);
    return kind == VALUE_REAL || kind == VALUE_BOOL ? r.v.val : std::numeric_limits<double>::quiet_NaN();
  }
  // The index of a ref result of a type, or -999 for any other result.
  static int64_t RefIndex(const char* name, std::vector<RValue> args, uint32_t type) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
    if (RValue_Kind(&r.v) != VALUE_REF || static_cast<uint32_t>(static_cast<uint64_t>(r.v.v64) >> 32) != type)
      return -999;
    return static_cast<int32_t>(r.v.v64);
  }
  // Runs a builtin for its effect.
  static void Do(const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args));
  }

  // Warnings become reports while a test looks at them.
  static void CatchWarnings() { g_fWarningsAsErrors = true; }
  static bool Reported(const std::string& text) {
    for (const std::string& r : Reports())
      if (r == text) return true;
    return false;
  }

  static CRoom* Room() { return g_pCurrentRoom; }
  static RoomLayer* LayerNamed(const char* name) { return Layer_FindByName(g_pCurrentRoom, name); }

 private:
  std::vector<std::unique_ptr<Value>> m_texts;
};
