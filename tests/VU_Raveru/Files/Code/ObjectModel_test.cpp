#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"
#include "support/Runtime.h"

#if defined(DRU_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

class ObjectModelTest : public RuntimeTest {};

TEST_F(ObjectModelTest, ReadingAnAbsentMemberAddsOneUnsetSlot) {
  XevObjectBase* proto = NewStruct();
  XevObjectBase* obj = NewStruct();
  obj->m_pPrototype = proto;
  int32_t id = Variable_FindOrAdd("absent");
  RValue* first = obj->GetVariableForRead(id);
  EXPECT_EQ(first->kind, VALUE_UNSET);
  EXPECT_EQ(obj->FindOwnVariable(id), first);
  // A later prototype member is hidden by the unset own slot.
  proto->AddMemberReal("absent", 1.0);
  EXPECT_EQ(obj->GetVariableForRead(id), first);
}

TEST_F(ObjectModelTest, PrototypeMembersAreReadThereAndWrittenOwn) {
  XevObjectBase* proto = NewStruct();
  XevObjectBase* obj = NewStruct();
  obj->m_pPrototype = proto;
  RValue* protoSlot = proto->AddMemberReal("shared", 3.0);
  int32_t id = Variable_FindOrAdd("shared");
  EXPECT_EQ(obj->GetVariableForRead(id), protoSlot);
  EXPECT_EQ(obj->FindOwnVariable(id), nullptr);
  RValue* own = obj->GetVariableForWrite(id);
  EXPECT_NE(own, protoSlot);
  EXPECT_EQ(obj->GetVariableForRead(id), own);
}

RValue& AnswerGetter(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_AssignReal(&result, 42.0);
  return result;
}

TEST_F(ObjectModelTest, APropertyMemberReadsAsItsGetter) {
  XevObjectBase* obj = NewStruct();
  XevObjectBase* property = Property_Create(obj, AnswerGetter, nullptr);
  obj->AddMemberObject("answer", property);
  RValue* read = obj->GetVariableForRead(Variable_FindOrAdd("answer"));
  EXPECT_EQ(read->kind, VALUE_REAL);
  EXPECT_EQ(read->val, 42.0);
}

TEST_F(ObjectModelTest, BuildersStoreTheirKindsAndRespectExtensibility) {
  XevObjectBase* obj = NewStruct();
  EXPECT_EQ(obj->AddMemberBool("flag", 0x100)->val, 0.0);  // only the low byte counts
  EXPECT_EQ(obj->AddMemberBool("flag", 1)->kind, VALUE_BOOL);
  EXPECT_EQ(obj->AddMemberInt("i", 7)->kind, VALUE_REAL);
  EXPECT_EQ(obj->AddMemberInt64("l", 7)->kind, VALUE_INT64);
  EXPECT_EQ(obj->AddMemberRef("r", 0x100000100000003LL)->kind, VALUE_REF);
  RValue* s = obj->AddMemberString("s", "text", 5);
  EXPECT_STREQ(RValue_GetString(s), "text");
  EXPECT_EQ(s->flags, 5u);
  EXPECT_TRUE(obj->HasMember("s"));
  EXPECT_FALSE(obj->HasMember("never"));
  obj->m_flags &= ~OBJFLAG_EXTENSIBLE;
  EXPECT_EQ(obj->AddMemberReal("late", 1.0), nullptr);
  EXPECT_EQ(obj->FindMember("late"), nullptr);
}

TEST_F(ObjectModelTest, DiscardedStructsKeepSmallMapsForReuse) {
  struct Case {
    int members;
    bool keepsMap;
  };
  for (Case c : {Case{5, true}, Case{12, false}}) {
    XevObjectBase* obj = NewStruct();
    for (int i = 0; i < c.members; ++i) obj->AddMemberReal(Variable_FindOrAdd(("m" + std::to_string(i)).c_str()), i);
    obj->Discard(true);
    EXPECT_EQ(obj->m_slot, -1);
    EXPECT_EQ(g_ObjectPools[OBJECT_KIND_STRUCT], obj);
    EXPECT_EQ(obj->m_pVars != nullptr, c.keepsMap) << c.members;
    XevObjectBase* reused = XevObjectBase_Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT);
    EXPECT_EQ(reused, obj);
    if (c.keepsMap) {
      EXPECT_EQ(reused->m_pVars->m_numUsed, 0);
      EXPECT_EQ(reused->m_pVars->m_curSize, 8);
    }
    EXPECT_GE(reused->m_slot, 0);
  }
}

#if defined(DRU_SANITIZE)
// Recycled value slots are poisoned for the sanitizer until handed out
// again, whether the main thread or a background batch freed them.
TEST_F(ObjectModelTest, RecycledSlotsArePoisonedUntilReused) {
  XevObjectBase* obj = NewStruct();
  RValue* slot = obj->AddMemberReal("kept", 1.0);
  obj->Discard(false);
  EXPECT_TRUE(__asan_address_is_poisoned(slot));
  EXPECT_EQ(VariableSlot_Alloc(), slot);
  EXPECT_EQ(__asan_region_is_poisoned(slot, sizeof(RValue)), nullptr);
  EXPECT_DEATH(
      {
        XevObjectBase* dead = NewStruct();
        RValue* stale = dead->AddMemberReal("stale", 2.0);
        dead->Discard(false);
        RValue_InitReal(stale, 3.0);
      },
      "use-after-poison");

  g_GCMultithreaded = true;
  XevObjectBase* batched = NewStruct();
  RValue* batchedSlot = batched->AddMemberReal("batched", 1.0);
  GC_CollectPass(0, 1, false);
  while (g_GCState == 1) GC_CollectPass(0, 1, false);
  GC_FinishBackgroundBatch();
  EXPECT_TRUE(__asan_address_is_poisoned(batchedSlot));
}
#endif

TEST_F(ObjectModelTest, DiscardRecyclesValueSlotsAndReleasesStrings) {
  Value s;
  RValue_SetString(&s, "held");
  XevObjectBase* obj = NewStruct();
  obj->AddMember("s", &s);
  EXPECT_EQ(s->pStr->m_refCount, 2);
  int32_t recycled = g_numRecycledSlots;
  obj->Discard(false);
  EXPECT_EQ(s->pStr->m_refCount, 1);
  EXPECT_EQ(g_numRecycledSlots, recycled + 1);
}

TEST_F(ObjectModelTest, WeakReferencesLoseTheirTarget) {
  XevObjectBase* target = NewStruct();
  CWeakRef* a = new CWeakRef();
  CWeakRef* b = new CWeakRef();
  a->m_pTarget = target;
  b->m_pTarget = target;
  target->AddWeakRef(a);
  target->AddWeakRef(b);
  int32_t refId = Variable_FindOrAdd("ref");
  EXPECT_EQ(a->GetVariableForRead(refId)->pObj, target);
  // Unlinking one weak reference moves the last entry into its place.
  a->Unlink();
  ASSERT_EQ(target->m_numWeakRefs, 1u);
  EXPECT_EQ(target->m_pWeakRefs[0], b);
  target->Unlink();
  EXPECT_EQ(b->m_pTarget, nullptr);
  EXPECT_EQ(b->GetVariableForRead(refId)->kind, VALUE_UNDEFINED);
  RValue result;
  RValue_InitUndefined(&result);
  CWeakRef_GetRef(&result, b, 0);
  EXPECT_EQ(Reports().back(), "trying to index a property which is not an array");
}

TEST_F(ObjectModelTest, ObjectTableGrowsByHalfAndReusesFreedSlots) {
  GCObjectTable table;
  std::vector<XevObjectBase*> objs;
  for (int i = 0; i < 129; ++i) objs.push_back(reinterpret_cast<XevObjectBase*>(0x1000 + i * 16));
  for (int i = 0; i < 128; ++i) EXPECT_EQ(table.Add(objs[i]), i);
  EXPECT_EQ(table.m_capacity, 128);
  table.Remove(5);
  EXPECT_EQ(table.Add(objs[128]), 5);
  EXPECT_EQ(table.Add(objs[0]), 128);
  EXPECT_EQ(table.m_capacity, 193);
  EXPECT_EQ(table.m_count, 129);
  EXPECT_TRUE(table.IsOccupied(128));
  EXPECT_FALSE(table.IsOccupied(129));
  table.Release();
}

TEST_F(ObjectModelTest, InstancesStartWithTheirDefaults) {
  CInstance* inst = new CInstance(10, 20, 100001, 3, false);
  EXPECT_EQ(inst->m_kind, OBJECT_KIND_INSTANCE);
  EXPECT_EQ(inst->xstart, 10);
  EXPECT_EQ(inst->yprevious, 20);
  EXPECT_EQ(inst->i_id, 100001);
  EXPECT_EQ(inst->i_objectIndex, 3);
  EXPECT_EQ(inst->alarm[11], -1);
  EXPECT_EQ(inst->gravity_direction, 270);
  EXPECT_EQ(inst->image_blend, 0xFFFFFFu);
  ASSERT_NE(inst->m_pPrototype, nullptr);
  EXPECT_STREQ(inst->m_pPrototype->m_pClassName, "[[Instance]]");
  EXPECT_GE(inst->m_slot, 0);
}

}  // namespace
