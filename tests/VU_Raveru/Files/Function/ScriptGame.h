// A small compiled game for the script and event builtins: a script
// `sum`, obj_parent with user event 0 and Alarm 0, obj_child (its child)
// with its own user event 0 that calls event_inherited, and one room with
// an instance of each (ids 100001 and 100002). Every handler logs a line.
#pragma once
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_Event.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "support/CompiledGame.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace scriptgame {

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// What the last run of `sum` saw.
inline int& SumArgc() {
  static int argc = -1;
  return argc;
}
inline int32_t& SumAllowance() {
  static int32_t allowance = -1;
  return allowance;
}

inline std::string Where(CInstance* self, const char* what) {
  return std::string(what) + " " + std::to_string(self->i_id) + " " + std::to_string(g_CurrentEventType) + "/" +
         std::to_string(g_CurrentEventNumber);
}

inline RValue& Sum(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  SumArgc() = argc;
  SumAllowance() = g_PendingConstructions;
  double total = 0;
  for (int i = 0; i < argc; ++i) total += RValue_ToReal(args[i]);
  RValue_AssignReal(&result, total);
  return result;
}
inline RValue& ParentUser0(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Calls().push_back(Where(self, "parent user0"));
  return result;
}
inline RValue& ParentAlarm0(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Calls().push_back(Where(self, "parent alarm0"));
  return result;
}
inline RValue& ChildUser0(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  Calls().push_back(Where(self, "child user0"));
  event_inherited_direct(self, other);
  Calls().push_back(Where(self, "child user0 after"));
  return result;
}
inline RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

class ScriptGameTest : public CompiledGameTest {
 protected:
  void SetUp() override {
    CompiledGameTest::SetUp();
    Calls().clear();
    SumArgc() = -1;
  }

  static bool Start() {
    datafile::DataFileWriter w;
    int32_t sum = AddFunction(w, "qtx_Script_sum", Sum);
    w.AddScript("qtx_Script_sum", sum);
    int32_t parentUser = AddFunction(w, "qtx_Object_obj_parent_Other_10", ParentUser0);
    int32_t parentAlarm = AddFunction(w, "qtx_Object_obj_parent_Alarm_0", ParentAlarm0);
    int32_t childUser = AddFunction(w, "qtx_Object_obj_child_Other_10", ChildUser0);
    AddFunction(w, "qtx_Object_unused", Nothing);

    datafile::ObjectDesc parent{"obj_parent"};
    parent.events.push_back({7, 10, parentUser});
    parent.events.push_back({2, 0, parentAlarm});
    datafile::ObjectDesc child{"obj_child"};
    child.parent = 0;
    child.events.push_back({7, 10, childUser});
    datafile::AddObjects(w, {parent, child});

    datafile::RoomDesc room{"rm_main"};
    room.instances.push_back({0, 0, 0, 100001});
    room.instances.push_back({0, 0, 1, 100002});
    datafile::AddRooms(w, {room});
    w.General().roomOrder = {0};
    w.General().lastInstanceId = 100002;
    EventDispatch_InstallHooks();
    bool started = StartFromData(w.Build());
    // Only what the test itself does is checked.
    Reports().clear();
    return started;
  }

  // Calls a builtin by name as code of self would.
  static void CallAs(CInstance* self, RValue* result, const char* name, std::vector<RValue> values) {
    int32_t index = Function_FindBuiltin(name);
    ASSERT_GE(index, 0) << name;
    std::vector<RValue*> pointers;
    for (RValue& v : values) pointers.push_back(&v);
    Builtin_CallByIndex(self, self, result, static_cast<int>(pointers.size()), index, pointers.data());
  }
};

}  // namespace scriptgame
