// ds_stack, ds_queue and ds_priority: their orders, the queue's compaction
// and reuse of its block, the priority queue's ties and reordering on
// delete, copies, and the collector seeing the values they hold.
#include <string>
#include <vector>

#include "DsFixture.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Function/Function_DS_Sequences.h"

namespace {

using namespace testvalues;

class DsSequenceTest : public DsTest {
 protected:
  static double Number(const RValue* v) { return v ? RValue_ToReal(v) : -1; }
};

TEST_F(DsSequenceTest, StackPopsInReverseOrder) {
  CDS_Stack* stack = DsStack_Get(DsStack_Create());
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->Pop(), nullptr);
  EXPECT_EQ(stack->Top(), nullptr);
  for (double d : {1.0, 2.0, 3.0}) {
    RValue v = Real(d);
    stack->Push(&v);
  }
  EXPECT_EQ(stack->Size(), 3);
  EXPECT_EQ(Number(stack->Top()), 3);
  std::vector<double> popped;
  while (RValue* v = stack->Pop()) popped.push_back(Number(v));
  EXPECT_EQ(popped, (std::vector<double>{3, 2, 1}));
  EXPECT_TRUE(stack->Empty());
}

TEST_F(DsSequenceTest, QueueCompactsOnceDeadSlotsOutnumberTheLive) {
  CDS_Queue* queue = DsQueue_Get(DsQueue_Create());
  for (int i = 1; i <= 20; ++i) {
    RValue v = Real(i);
    queue->Enqueue(&v);
  }
  EXPECT_EQ(Number(queue->Tail()), 20);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(Number(queue->Dequeue()), i);
  EXPECT_EQ(queue->m_head, 16);  // 16 dead slots: not yet
  EXPECT_EQ(Number(queue->Dequeue()), 17);
  EXPECT_EQ(queue->m_head, 0);
  EXPECT_EQ(queue->m_tail, 3);
  EXPECT_EQ(queue->Size(), 3);
  EXPECT_EQ(Number(queue->Head()), 18);
  EXPECT_EQ(Number(queue->Tail()), 20);
  // The slots the live values left read as 0.
  EXPECT_EQ(RValue_Kind(&queue->m_pItems[17]), VALUE_REAL);
  EXPECT_EQ(queue->m_pItems[17].val, 0.0);
}

TEST_F(DsSequenceTest, ClearedQueueStartsAgainAtSlotZero) {
  CDS_Queue* queue = DsQueue_Get(DsQueue_Create());
  Str text("held");
  for (int i = 0; i < 3; ++i) queue->Enqueue(&text.v);
  queue->Dequeue();
  queue->Clear();
  EXPECT_TRUE(queue->Empty());
  EXPECT_EQ(queue->Dequeue(), nullptr);
  EXPECT_EQ(text.v.pStr->m_refCount, 1);  // every slot let go, dead ones too
  RValue v = Real(7);
  queue->Enqueue(&v);
  EXPECT_EQ(queue->m_head, 0);
  EXPECT_EQ(queue->m_tail, 1);
  EXPECT_EQ(Number(queue->Head()), 7);
}

TEST_F(DsSequenceTest, PriorityTiesGoToTheFirstAndDeletingReorders) {
  CDS_Priority* queue = DsPriority_Get(DsPriority_Create());
  Str a("a"), b("b"), c("c");
  RValue five = Real(5), one = Real(1);
  queue->Add(&a.v, &five);
  queue->Add(&b.v, &five);
  queue->Add(&c.v, &one);
  EXPECT_EQ(Text(queue->FindMax()), "a");
  EXPECT_EQ(Text(queue->FindMin()), "c");
  Value out;
  queue->DeleteMax(&out.v);
  EXPECT_EQ(Text(&out.v), "a");
  ASSERT_EQ(queue->Size(), 2);
  EXPECT_EQ(Text(&queue->m_pValues[0]), "c");  // the last took the freed place
  EXPECT_EQ(Text(&queue->m_pValues[1]), "b");
  queue->DeleteMax(&out.v);
  EXPECT_EQ(Text(&out.v), "b");
  queue->DeleteMin(&out.v);
  EXPECT_EQ(Text(&out.v), "c");
  queue->DeleteMin(&out.v);
  EXPECT_EQ(RValue_Kind(&out.v), VALUE_REAL);
  EXPECT_EQ(out.v.val, 0.0);
  EXPECT_EQ(queue->FindMax(), nullptr);
}

TEST_F(DsSequenceTest, PriorityValueOperations) {
  CDS_Priority* queue = DsPriority_Get(DsPriority_Create());
  RValue values[] = {Real(10), Real(20), Real(30)};
  RValue priorities[] = {Real(3), Real(1), Real(2)};
  for (int i = 0; i < 3; ++i) queue->Add(&values[i], &priorities[i]);
  RValue twenty = Real(20), missing = Real(99), nine = Real(9), undefined = Undef();
  EXPECT_EQ(Number(queue->FindPriority(&twenty)), 1);
  EXPECT_EQ(queue->FindPriority(&missing), nullptr);
  queue->ChangePriority(&missing, &nine);  // no such value: nothing
  queue->ChangePriority(&twenty, &nine);
  EXPECT_EQ(Number(queue->FindMax()), 20);
  queue->DeleteValue(&twenty);
  EXPECT_EQ(queue->Size(), 2);
  EXPECT_EQ(Number(queue->FindMax()), 10);
  // An undefined priority never wins the maximum but does win the minimum.
  queue->Add(&nine, &undefined);
  EXPECT_EQ(Number(queue->FindMax()), 10);
  EXPECT_EQ(Number(queue->FindMin()), 9);
}

TEST_F(DsSequenceTest, CopiesHoldTheirOwnValues) {
  CDS_Stack* stack = DsStack_Get(DsStack_Create());
  CDS_Stack* stackCopy = DsStack_Get(DsStack_Create());
  CDS_Queue* queue = DsQueue_Get(DsQueue_Create());
  CDS_Queue* queueCopy = DsQueue_Get(DsQueue_Create());
  CDS_Priority* priority = DsPriority_Get(DsPriority_Create());
  CDS_Priority* priorityCopy = DsPriority_Get(DsPriority_Create());
  Str text("shared");
  RValue one = Real(1);
  stack->Push(&text.v);
  queue->Enqueue(&one);
  queue->Enqueue(&text.v);
  queue->Dequeue();
  priority->Add(&text.v, &one);
  stackCopy->CopyFrom(stack);
  queueCopy->CopyFrom(queue);
  priorityCopy->CopyFrom(priority);
  stack->Clear();
  queue->Clear();
  priority->Clear();
  EXPECT_EQ(Text(stackCopy->Top()), "shared");
  EXPECT_EQ(queueCopy->m_head, 1);
  EXPECT_EQ(Text(queueCopy->Head()), "shared");
  EXPECT_EQ(Text(priorityCopy->FindMin()), "shared");
  stackCopy->CopyFrom(nullptr);
  EXPECT_TRUE(stackCopy->Empty());
}

// Structs held only by a structure survive a collection, popped and
// dequeued ones too while their slots still hold them; destroying every
// structure lets them go.
TEST_F(DsSequenceTest, CollectorSeesTheValuesHeld) {
  CDS_Stack* stack = DsStack_Get(DsStack_Create());
  CDS_Queue* queue = DsQueue_Get(DsQueue_Create());
  CDS_Priority* priority = DsPriority_Get(DsPriority_Create());
  Value s[4];
  for (Value& v : s) RValue_InitObject(&v.v, NewStruct());
  stack->Push(&s[0].v);
  queue->Enqueue(&s[1].v);
  RValue one = Real(1);
  priority->Add(&one, &s[2].v);
  stack->Push(&s[3].v);
  ASSERT_NE(stack->m_pProxy, nullptr);
  ASSERT_NE(queue->m_pProxy, nullptr);
  ASSERT_NE(priority->m_pProxy, nullptr);
  std::vector<CWeakRef*> watched;
  for (Value& v : s) {
    watched.push_back(Watch(v.v.pObj));
    RValue_Clear(&v.v);
  }
  RValue* popped = stack->Pop();
  RValue* dequeued = queue->Dequeue();
  Collect(4);
  for (CWeakRef* w : watched) EXPECT_NE(w->m_pTarget, nullptr);
  EXPECT_EQ(popped->pObj, watched[3]->m_pTarget);
  EXPECT_EQ(dequeued->pObj, watched[1]->m_pTarget);

  Ds_DestroyAll();
  Collect(4);
  for (CWeakRef* w : watched) EXPECT_EQ(w->m_pTarget, nullptr);
}

}  // namespace
