#include "tests/VU_Raveru/Files/Code/VM_Harness.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"

namespace {

constexpr int32_t kLocal = 100050;

std::vector<CWeakRef*> g_watched;

// A weak reference the global object holds, to see whether obj is freed.
CWeakRef* WatchObject(XevObjectBase* obj) {
  CWeakRef* ref = new CWeakRef();
  ref->m_pTarget = obj;
  obj->AddWeakRef(ref);
  g_pGlobalObject->AddMemberObject(("vm_watch" + std::to_string(g_watched.size())).c_str(), ref);
  return ref;
}

// Builtins: a new struct; a new one-element array holding a new struct; a
// full collection reporting how many watched objects are still alive.
void AddRootBuiltins() {
  if (Function_FindBuiltin("vm_test_new_struct") >= 0) return;
  Function_Add("vm_test_new_struct", [](RValue* r, CInstance*, CInstance*, int, RValue*) {
    XevObjectBase* obj = RValue_SetNewPlainObject(r, 0);
    g_watched.push_back(WatchObject(obj));
  }, 0);
  Function_Add("vm_test_new_array", [](RValue* r, CInstance*, CInstance*, int, RValue*) {
    RValue_MakeArray(r, 1);
    RValue* slot = RValue_ArrayElementForWrite(r, 0);
    RValue_Destroy(slot);
    XevObjectBase* obj = RValue_SetNewPlainObject(slot, 0);
    GC_WriteBarrier(r->pArr->m_pThing, obj);
    g_watched.push_back(WatchObject(obj));
  }, 0);
  Function_Add("vm_test_collect", [](RValue* r, CInstance*, CInstance*, int, RValue*) {
    GC_CollectPass(0, 1000, true);
    GC_CollectPass(4, 1001, true);
    int alive = 0;
    for (CWeakRef* w : g_watched) alive += w->m_pTarget != nullptr;
    RValue_InitReal(r, alive);
  }, 0);
}

class VMRootsTest : public VMTest {
 protected:
  void SetUp() override {
    VMTest::SetUp();
    g_watched.clear();
    AddRootBuiltins();
  }
};

// A struct in a local, a struct and an array as stack temporaries, and the
// argument of a nested call all survive a collection run from inside the
// code; once the code has returned they are collectable.
TEST_F(VMRootsTest, ObjectsHeldByRunningCodeSurviveACollection) {
  datafile::DataFileWriter w;
  uint32_t newStruct = w.AddFunction("vm_test_new_struct");
  uint32_t newArray = w.AddFunction("vm_test_new_array");
  uint32_t collect = w.AddFunction("vm_test_collect");
  // script 1 (callee): collects while its argument and the caller's stack
  // hold the objects.
  Bytecode inner;
  inner.Call(collect, 0);
  inner.Ret(5);
  // script 0
  Bytecode b;
  b.Call(newStruct, 0);
  b.PopRef(kLocal, -7, Bytecode::kVar);  // a local
  b.Call(newStruct, 0);                  // a stack temporary
  b.PushInt(7);                          // a 4-byte item on top of it
  b.Conv(Bytecode::kInt, Bytecode::kVar);
  b.Call(newArray, 0);                   // an array temporary
  b.Call(newStruct, 0);                  // the callee's argument
  b.CallIndex(100001, 1);
  b.Ret(5);
  w.AddScript("outer", static_cast<int32_t>(w.AddCode("outer", b, 1)));
  w.AddScript("inner", static_cast<int32_t>(w.AddCode("inner", inner, 0, 1)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  ASSERT_EQ(g_watched.size(), 4u);
  EXPECT_EQ(RValue_ToReal(&r), 4);
  Collect(0);
  Collect(4);
  for (CWeakRef* ref : g_watched) EXPECT_EQ(ref->m_pTarget, nullptr);
}

}  // namespace
