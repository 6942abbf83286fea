// The ds_stack_*, ds_queue_* and ds_priority_* builtins over handles: the
// priority queue's tie order, stack and queue orders across the queue's
// compaction, the write and read builtins of every family, handle errors,
// the stack fast paths and the order in which the family registers.
#include <string>
#include <vector>

#include "DsFixture.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Sequences.h"

namespace {

using namespace testvalues;

class DsSequenceBuiltinTest : public DsTest {
 protected:
  static RValue New(const char* create) {
    Value r;
    Call(r, create, {});
    RValue h = r.v;
    r.v = Undef();
    return h;
  }
  // The results of calling name on h until it gives undefined (at most n).
  static std::string Drain(const char* name, RValue h, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      Value r;
      Call(r, name, {h});
      if (RValue_Kind(&r.v) == VALUE_UNDEFINED) break;
      out += RValue_Kind(&r.v) == VALUE_STRING ? Text(&r.v) : std::to_string(static_cast<int>(r->val));
    }
    return out;
  }
};

TEST_F(DsSequenceBuiltinTest, PriorityTieOrderGoldenCases) {
  struct Case {
    std::vector<std::pair<const char*, double>> adds;
    const char* name;  // builtin drained
    const char* order;
  } cases[] = {
      // Equal keys: the earliest stored wins, then the last pair moved in.
      {{{"A", 1}, {"B", 1}, {"C", 1}}, "ds_priority_delete_min", "ACB"},
      {{{"A", 2}, {"B", 1}, {"C", 1}}, "ds_priority_delete_min", "BCA"},
      {{{"A", 1}, {"B", 1}, {"C", 1}}, "ds_priority_delete_max", "ACB"},
      {{{"A", 1}, {"B", 3}, {"C", 2}, {"D", 3}}, "ds_priority_delete_max", "BDCA"},
      {{{"A", 5}, {"B", 1}, {"C", 5}, {"D", 1}, {"E", 1}}, "ds_priority_delete_min", "BEDAC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    RValue q = New("ds_priority_create");
    for (auto& [value, priority] : c.adds) Call("ds_priority_add", {q, Str(value).v, Real(priority)});
    std::string order;
    for (size_t i = 0; i < c.adds.size(); ++i) {
      Value r;
      Call(r, c.name, {q});
      order += Text(&r.v);
    }
    EXPECT_EQ(order, c.order);
    // Empty: the delete forms give real 0, the find forms undefined.
    EXPECT_EQ(CallReal(c.name, {q}), 0);
    Value found;
    Call(found, "ds_priority_find_max", {q});
    EXPECT_EQ(RValue_Kind(&found.v), VALUE_UNDEFINED);
    Call("ds_priority_destroy", {q});
  }
}

TEST_F(DsSequenceBuiltinTest, PriorityComparesWithinThePrecision) {
  RValue q = New("ds_priority_create");
  Call("ds_priority_add", {q, Str("A").v, Real(1)});
  Call("ds_priority_add", {q, Str("B").v, Real(1.000000001)});
  Value r;
  Call(r, "ds_priority_find_max", {q});
  EXPECT_EQ(Text(&r.v), "A");  // equal within 1e-08: the first stays
  Call("ds_set_precision", {Real(0)});
  Call(r, "ds_priority_find_max", {q});
  EXPECT_EQ(Text(&r.v), "B");

  RValue p = New("ds_priority_create");
  Call("ds_priority_add", {p, Real(3), Str("three").v});
  Call(r, "ds_priority_find_priority", {p, Real(3.4)});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
  Call("ds_set_precision", {Real(-0.5)});
  Call(r, "ds_priority_find_priority", {p, Real(3.4)});
  EXPECT_EQ(Text(&r.v), "three");
  // change_priority of a missing value changes nothing; delete_value takes
  // the first equal one.
  Call("ds_priority_change_priority", {p, Real(9), Real(0)});
  EXPECT_EQ(Text(&Call("ds_priority_find_priority", {p, Real(3)})), "three");
  Call("ds_priority_delete_value", {p, Real(3.2)});
  EXPECT_EQ(CallReal("ds_priority_size", {p}), 0);
  EXPECT_EQ(CallReal("ds_priority_empty", {p}), 1);
}

TEST_F(DsSequenceBuiltinTest, StackAndQueueOrders) {
  RValue s = New("ds_stack_create");
  Call("ds_stack_push", {s, Real(1), Real(2), Real(3)});
  Call("ds_stack_push", {s});  // the stack alone: nothing
  EXPECT_EQ(CallReal("ds_stack_size", {s}), 3);
  EXPECT_EQ(RealResult("ds_stack_top", {s}), 3);
  EXPECT_EQ(Drain("ds_stack_pop", s, 5), "321");
  EXPECT_EQ(CallReal("ds_stack_empty", {s}), 1);

  RValue q = New("ds_queue_create");
  Call("ds_queue_enqueue", {q, Real(1), Real(2), Real(3)});
  EXPECT_EQ(RealResult("ds_queue_head", {q}), 1);
  EXPECT_EQ(RealResult("ds_queue_tail", {q}), 3);
  // Dequeues and enqueues in turn carry the order across compactions.
  std::string out;
  for (int i = 4; i <= 23; ++i) {
    Call("ds_queue_enqueue", {q, Real(i)});
    out += std::to_string(static_cast<int>(RealResult("ds_queue_dequeue", {q}))) + ",";
  }
  EXPECT_EQ(out, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,");
  EXPECT_EQ(CallReal("ds_queue_size", {q}), 3);
  EXPECT_EQ(Drain("ds_queue_dequeue", q, 5), "212223");
}

TEST_F(DsSequenceBuiltinTest, PopAndDequeueHandTheValueOver) {
  Str held("held");
  RValue s = New("ds_stack_create");
  RValue q = New("ds_queue_create");
  Call("ds_stack_push", {s, held.v});
  Call("ds_queue_enqueue", {q, held.v});
  EXPECT_EQ(held.v.pStr->m_refCount, 3);
  {
    Value a, b;
    Call(a, "ds_stack_pop", {s});
    Call(b, "ds_queue_dequeue", {q});
    EXPECT_EQ(Text(&a.v), "held");
    EXPECT_EQ(Text(&b.v), "held");
  }
  // Neither structure keeps a reference to what it gave out.
  EXPECT_EQ(held.v.pStr->m_refCount, 1);
}

TEST_F(DsSequenceBuiltinTest, HandleErrorsAndSlotReuse) {
  RValue a = New("ds_stack_create");
  RValue b = New("ds_stack_create");
  Call("ds_stack_destroy", {a});
  EXPECT_TRUE(Reports().empty());
  Call("ds_stack_destroy", {a});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "ds_stack_destroy argument 1 invalid reference to (ds_stack) - requested 0 max is 2");
  Reports().clear();
  Call("ds_queue_size", {b});
  ASSERT_GE(Reports().size(), 1u);  // the first report ends the builtin in a game
  EXPECT_EQ(Reports()[0], "ds_queue_size argument 1 incorrect type (ds_stack) expecting a ds_queue");
  Reports().clear();
  RValue c = New("ds_stack_create");
  EXPECT_EQ(IndexOf(c), 0);  // the freed slot, lowest first
  Call("ds_stack_push", {Real(1), Real(5)});  // a plain number names the slot
  EXPECT_EQ(CallReal("ds_stack_size", {b}), 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DsSequenceBuiltinTest, WriteAndReadBuiltinsOfEveryFamily) {
  struct Family {
    const char* create;
    const char* fill;
    const char* write;
    const char* read;
    const char* destroy;
  } families[] = {
      {"ds_stack_create", "ds_stack_push", "ds_stack_write", "ds_stack_read", "ds_stack_destroy"},
      {"ds_queue_create", "ds_queue_enqueue", "ds_queue_write", "ds_queue_read", "ds_queue_destroy"},
      {"ds_list_create", "ds_list_add", "ds_list_write", "ds_list_read", "ds_list_destroy"},
      {"ds_priority_create", "ds_priority_add", "ds_priority_write", "ds_priority_read", "ds_priority_destroy"},
      {"ds_map_create", "ds_map_add", "ds_map_write", "ds_map_read", "ds_map_destroy"},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.create);
    RValue from = New(f.create);
    Call(f.fill, {from, Str("k").v, Real(2.5)});
    Value text;
    Call(text, f.write, {from});
    ASSERT_EQ(RValue_Kind(&text.v), VALUE_STRING);
    EXPECT_GT(Text(&text.v).size(), 8u);
    RValue to = New(f.create);
    Call(f.read, {to, text.v});
    Value again;
    Call(again, f.write, {to});
    EXPECT_EQ(Text(&again.v), Text(&text.v));
    // A grid's text is no text of this family: nothing changes.
    Value grid, gridText;
    Call(grid, "ds_grid_create", {Int32(1), Int32(1)});
    Call(gridText, "ds_grid_write", {grid.v});
    Call(f.read, {to, gridText.v});
    Call(again, f.write, {to});
    EXPECT_EQ(Text(&again.v), Text(&text.v));
    Call("ds_grid_destroy", {grid.v});
    Call(f.destroy, {from});
    Call(f.destroy, {to});
  }
  EXPECT_TRUE(Reports().empty()) << Reports()[0];

  Value g, copy, text;
  Call(g, "ds_grid_create", {Int32(2), Int32(1)});
  Call("ds_grid_set", {g.v, Int32(1), Int32(0), Str("x").v});
  Call(text, "ds_grid_write", {g.v});
  Call(copy, "ds_grid_create", {Int32(5), Int32(5)});
  Call("ds_grid_read", {copy.v, text.v});
  EXPECT_EQ(CallReal("ds_grid_width", {copy.v}), 2);
  EXPECT_EQ(Text(&Call("ds_grid_get", {copy.v, Int32(1), Int32(0)})), "x");
}

TEST_F(DsSequenceBuiltinTest, StackFastPaths) {
  Value h;
  EXPECT_EQ(ds_stack_create_direct(&h.v), &h.v);
  EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(h->v64) >> 32), REFTYPE_DS_STACK);
  RValue one = Real(1), two = Real(2);
  RValue* args[] = {&h.v, &one, &two};
  ds_stack_push_direct(3, args);
  EXPECT_EQ(Drain("ds_stack_pop", h.v, 5), "21");
  RValue map = NewMap();
  RValue* wrong[] = {&map, &one};
  ds_stack_push_direct(2, wrong);
  ASSERT_GE(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("expecting a ds_stack"), std::string::npos);
}

TEST_F(DsSequenceBuiltinTest, FamiliesRegisterInTheirOrder) {
  const char* const kFirsts[] = {"ds_set_precision", "ds_exists",          "ds_stack_create", "ds_queue_create",
                                 "ds_list_create",   "ds_map_create",      "ds_priority_create",
                                 "ds_grid_create"};
  int32_t previous = -1;
  for (const char* name : kFirsts) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GT(index, previous) << name;
    previous = index;
  }
  EXPECT_EQ(Function_FindBuiltin("ds_stack_read") + 1, Function_FindBuiltin("ds_queue_create"));
  EXPECT_EQ(Function_FindBuiltin("ds_map_read") + 1, Function_FindBuiltin("ds_priority_create"));
  EXPECT_EQ(Function_FindBuiltin("ds_priority_read") + 1, Function_FindBuiltin("ds_grid_create"));
}

}  // namespace
