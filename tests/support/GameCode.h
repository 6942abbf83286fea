// Tests of game code: the game's functions installed as compiled code, the
// game's own data file linked and started the way dru starts it, and calls
// of game scripts by script index and through their global method values.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn_Table.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "game/qtx/Qtx_Engine.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/gamedata/GameData.h"

class GameCodeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // As dru starts: builtin variables, then the game's functions.
    Variable_BuiltIn_Init();
    Game_Install();
    datafile::DataFileWriter w;
    datafile::GameData_Describe(w, TestObjects());
    ASSERT_TRUE(StartFromData(w.Build()));
  }

 public:
  using V = qtx::V;

  // Objects a test adds to the game's data file (set before SetUp).
  static std::vector<datafile::GameDataTestObject>& TestObjects() {
    static std::vector<datafile::GameDataTestObject> objects;
    return objects;
  }

  // Calls script `name` by its script index (100000 + slot), with self.
  static V Script(const char* name, std::initializer_list<V> args = {}, XevObjectBase* self = nullptr) {
    int32_t index = Script_FindByName(name);
    EXPECT_GE(index, 100000) << name;
    std::vector<RValue> flat;
    for (const V& a : args) flat.push_back(*qtx::Raw(a));
    V result;
    Script_Run(index, reinterpret_cast<CInstance*>(self), nullptr, static_cast<int32_t>(flat.size()), qtx::Raw(result),
               flat.data());
    return result;
  }

  // Calls the method value that the script-file body bound to the global
  // variable `name`.
  static V Method(const char* name, std::initializer_list<V> args = {}) {
    V function = Global(name);
    EXPECT_TRUE(FunctionValue_IsCallable(qtx::Raw(function))) << name;
    std::vector<RValue*> pointers;
    for (const V& a : args) pointers.push_back(const_cast<RValue*>(qtx::Raw(a)));
    V result;
    FunctionValue_Call(nullptr, nullptr, qtx::Raw(result), static_cast<int>(pointers.size()), qtx::Raw(function),
                       pointers.data());
    return result;
  }

  static V Global(const char* name) {
    int32_t id = Variable_Find(name);
    RValue* slot = id >= 0 && g_pGlobalObject ? g_pGlobalObject->FindOwnVariable(id) : nullptr;
    return slot ? V(qtx::Of(*slot)) : V();
  }
  static void SetGlobal(const char* name, const V& value) {
    Variable_SetGlobal(Variable_FindOrAdd(name), ARRAY_NO_INDEX, qtx::Raw(value));
  }

  // A new array of n zeros.
  static V Zeros(int32_t n) {
    V a;
    for (int32_t i = 0; i < n; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(a), i), 0.0);
    return a;
  }
  // A new array of numbers.
  static V Array(std::initializer_list<double> items) {
    V a;
    int32_t i = 0;
    for (double d : items) {
      RValue* slot = RValue_ArrayElementForWrite(qtx::Raw(a), i++);
      RValue_AssignReal(slot, d);
    }
    return a;
  }
  static double At(const V& array, int32_t i) {
    RValue* e = RValue_ArrayElementOrNull(const_cast<RValue*>(qtx::Raw(array)), i);
    return e ? RValue_ToReal(e) : -999999.0;
  }
};
