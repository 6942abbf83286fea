// Shared set-up for tests of the value runtime: pools on, a global object
// and root container, a clean collector.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Platform/MemoryManager.h"

// Enters objects 0..count-1 with these names in a fresh object table.
inline void SetObjectNames(const char* const* names, int32_t count) {
  Object_ResetTable();
  for (int32_t i = 0; i < count; ++i)
    if (names[i]) Object_Add(i, names[i], 0, -1);
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryManager::Init();
    Run_MarkMainThread();
    if (!g_pGlobalObject) GlobalObject_Create(0);
    g_pCurrentSelf = nullptr;
    g_fCopyOnWrite = true;
    g_GCMultithreaded = false;
    g_fHeadless = true;
    // The start-up's families, which the first walk of a data file registers.
    Runner_SetBuiltinFamilies();
    Reports().clear();
    Error_SetReportHook([](const char* m) { Reports().emplace_back(m); });
  }
  void TearDown() override { Error_SetReportHook(nullptr); }

  // Every Error_Report message since the test began.
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
  }

  // The one report made since the last call ("" when none); fails on more.
  static std::string TakeReport() {
    std::vector<std::string> r = Reports();
    Reports().clear();
    EXPECT_LE(r.size(), 1u);
    return r.empty() ? std::string() : r.back();
  }

  // A value that releases itself.
  struct Value {
    RValue v;
    Value() {
      v.kind = VALUE_UNDEFINED;
      v.flags = 0;
      v.v64 = 0;
    }
    ~Value() { RValue_Destroy(&v); }
    RValue* operator&() { return &v; }
    RValue* operator->() { return &v; }
  };

  // A weak reference held by the global object, to watch a target die.
  static CWeakRef* Watch(XevObjectBase* target) {
    CWeakRef* ref = new CWeakRef();
    ref->m_pTarget = target;
    target->AddWeakRef(ref);
    static int n = 0;
    g_pGlobalObject->AddMemberObject(("watch" + std::to_string(n++)).c_str(), ref);
    return ref;
  }

  // Calls a registered builtin by name with plain argument values.
  static void CallBuiltin(RValue* result, const char* name, std::vector<RValue> values, CInstance* self = nullptr,
                          CInstance* other = nullptr) {
    int32_t index = Function_FindBuiltin(name);
    ASSERT_GE(index, 0) << name;
    std::vector<RValue*> pointers;
    for (RValue& v : values) pointers.push_back(&v);
    Builtin_CallByIndex(self, other, result, static_cast<int>(pointers.size()), index, pointers.data());
  }

  static XevObjectBase* NewStruct() {
    RValue tmp;
    tmp.kind = VALUE_UNDEFINED;
    tmp.flags = 0;
    tmp.v64 = 0;
    return RValue_SetNewPlainObject(&tmp, 0);
  }

  // Runs one complete pass of generation g.
  static void Collect(int g) {
    static int frame = 0;
    GC_CollectPass(g, ++frame, true);
  }
};
