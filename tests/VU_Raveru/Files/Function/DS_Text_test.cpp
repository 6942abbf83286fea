// The text form of the data structures: golden records of each kind, the
// three versions and the legacy form, the compact map form, and texts whose
// counts, versions or nesting would harm the reader.
#include <string>
#include <vector>

#include "DsFixture.h"
#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Sequences.h"
#include "VU_Raveru/Files/Function/Function_DS_Text.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Support/Support_Stream.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

using namespace testvalues;

class DsTextTest : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    Console().clear();
    g_pConsoleTextCallback = [](const char* text) { Console() += text; };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    DsTest::TearDown();
  }
  static std::string& Console() {
    static std::string text;
    return text;
  }
  // Takes over a text made by a writer.
  static std::string Take(char* text) {
    std::string out = text ? text : "";
    MemoryManager::Free(text);
    return out;
  }
  static CDS_List* List() { return DsList_GetByIndex(DsList_Create()); }
};

// Hexadecimal of little-endian fields.
std::string I32(int32_t v) {
  char buffer[9];
  uint32_t u = static_cast<uint32_t>(v);
  snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", u & 255, (u >> 8) & 255, (u >> 16) & 255, u >> 24);
  return buffer;
}

TEST_F(DsTextTest, GoldenRecords) {
  CDS_List* list = List();
  Str ab("ab");
  RValue one = Real(1), undefined = Undef();
  list->Add(&one);
  list->Add(&ab.v);
  list->Add(&undefined);
  EXPECT_EQ(Take(list->WriteText()), "2F010000" "03000000" "00000000" "000000000000F03F" "01000000" "02000000" "6162"
                                     "05000000");

  CDS_Map map;
  EXPECT_EQ(Take(map.WriteText()), "9301000000000000");

  CDS_Grid grid(2, 3);
  for (int32_t x = 0; x < 2; ++x)
    for (int32_t y = 0; y < 3; ++y) RValue_InitInt(grid.Cell(x, y), 10 * x + y);
  std::string cells;
  for (int v : {0, 1, 2, 10, 11, 12}) {
    RValue r = Real(v);
    ByteStream s;
    DsStream_WriteValue(&s, &r);
    cells += Take(s.ToHex());
  }
  EXPECT_EQ(Take(grid.WriteText()), I32(603) + I32(2) + I32(3) + cells);

  CDS_Stack stack;
  RValue i32 = Int32(-2), i64 = Int64(0x0102030405060708), yes = Bool(true);
  stack.Push(&i32);
  stack.Push(&i64);
  stack.Push(&yes);
  EXPECT_EQ(Take(stack.WriteText()), I32(103) + I32(3) + I32(7) + I32(-2) + I32(10) + "0807060504030201" + I32(13) +
                                         "000000000000F03F");

  CDS_Priority priority;
  RValue two = Real(2);
  priority.Add(&ab.v, &two);
  EXPECT_EQ(Take(priority.WriteText()),
            I32(503) + I32(1) + I32(0) + "0000000000000040" + I32(1) + I32(2) + "6162");
}

// A queue writes every slot of its storage, dead ones included, and reads
// back with its head and tail.
TEST_F(DsTextTest, QueueKeepsItsDeadSlots) {
  CDS_Queue queue;
  for (int i = 1; i <= 3; ++i) {
    RValue v = Real(i);
    queue.Enqueue(&v);
  }
  queue.Dequeue();
  std::string text = Take(queue.WriteText());
  EXPECT_EQ(text.substr(0, 32), I32(203) + I32(3) + I32(1) + I32(16));
  EXPECT_EQ(text.size(), 32u + 16u * 24u);
  CDS_Queue back;
  ASSERT_TRUE(back.ReadText(text.c_str(), false));
  EXPECT_EQ(back.m_head, 1);
  EXPECT_EQ(back.m_tail, 3);
  EXPECT_EQ(back.m_capacity, 16);
  EXPECT_EQ(RValue_ToReal(back.Head()), 2.0);
  EXPECT_EQ(RValue_ToReal(back.Tail()), 3.0);
  EXPECT_EQ(RValue_ToReal(&back.m_pItems[0]), 1.0);
}

TEST_F(DsTextTest, RoundTripsOfEveryKind) {
  CDS_List* list = List();
  Str text("héllo");
  Value nested, inner;
  RValue_MakeArray(&inner.v, 0);
  RValue_ArrayStore(&inner.v, &text.v, nullptr, 0);
  RValue_MakeArray(&nested.v, 0);
  RValue_ArrayStore(&nested.v, &inner.v, nullptr, 1);
  RValue values[] = {Real(2.5), text.v, nested.v, Int64(-7), Int32(9), Bool(false), Undef(), Ref(0x2000001, 4)};
  for (const RValue& v : values) list->Add(&v);
  std::string written = Take(list->WriteText());
  // Lower-case digits read the same.
  std::string lower = written;
  for (char& c : lower) c = static_cast<char>(tolower(c));
  for (const std::string& form : {written, lower}) {
    CDS_List* back = List();
    ASSERT_TRUE(back->ReadText(form.c_str(), false));
    ASSERT_EQ(back->Size(), 8);
    EXPECT_EQ(back->m_capacity, 8);
    for (int32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(RValue_Kind(back->GetItem(i)), RValue_Kind(&values[i])) << i;
      if (RValue_Kind(&values[i]) != VALUE_ARRAY) {
        EXPECT_EQ(RValue_Compare(back->GetItem(i), &values[i], 0, false), 0) << i;
      }
    }
    const RValue* array = back->GetItem(2);
    ASSERT_EQ(array->pArr->m_length, 2);
    const RValue* innerBack = &array->pArr->m_pItems[1];
    ASSERT_EQ(RValue_Kind(innerBack), VALUE_ARRAY);
    EXPECT_EQ(Text(&innerBack->pArr->m_pItems[0]), "héllo");
  }

  CDS_Map map;
  Str key("k");
  RValue three = Real(3);
  map.Add(&key.v, &nested.v);
  map.Add(&three, &text.v);
  CDS_Map mapBack;
  ASSERT_TRUE(mapBack.ReadText(Take(map.WriteText()).c_str()));
  EXPECT_EQ(mapBack.Size(), 2);
  EXPECT_EQ(Text(&mapBack.Find(&three)->m_value), "héllo");
  EXPECT_EQ(RValue_Kind(&mapBack.Find(&key.v)->m_value), VALUE_ARRAY);

  CDS_Grid grid(2, 2), gridBack(5, 5);
  grid.Store(grid.Cell(1, 0), &text.v);
  ASSERT_TRUE(gridBack.ReadText(Take(grid.WriteText()).c_str(), false));
  EXPECT_EQ(gridBack.m_width, 2);
  EXPECT_EQ(gridBack.m_height, 2);
  EXPECT_EQ(Text(gridBack.Cell(1, 0)), "héllo");

  CDS_Stack stack, stackBack;
  stack.Push(&text.v);
  stack.Push(&three);
  ASSERT_TRUE(stackBack.ReadText(Take(stack.WriteText()).c_str(), false));
  EXPECT_EQ(RValue_ToReal(stackBack.Pop()), 3.0);
  EXPECT_EQ(Text(stackBack.Pop()), "héllo");

  CDS_Priority priority, priorityBack;
  priority.Add(&text.v, &three);
  priority.Add(&key.v, &values[0]);
  ASSERT_TRUE(priorityBack.ReadText(Take(priority.WriteText()).c_str(), false));
  EXPECT_EQ(Text(priorityBack.FindMax()), "héllo");
  EXPECT_EQ(Text(priorityBack.FindMin()), "k");
}

TEST_F(DsTextTest, OlderVersionsAndTheLegacyForm) {
  // Second version: a one-row array is one-dimensional, two rows nest.
  std::string oneRow = I32(302) + I32(1) + I32(2) + I32(1) + I32(2) + I32(0) + "000000000000F03F" + I32(0) +
                       "0000000000000040";
  std::string twoRows = I32(302) + I32(1) + I32(2) + I32(2) + I32(1) + I32(0) + "000000000000F03F" + I32(0);
  // First version: arrays are always rows.
  std::string first = I32(301) + I32(2) + I32(2) + I32(1) + I32(1) + I32(1) + I32(1) + "41" + I32(5);
  // Legacy: {kind, real, text} for every element.
  std::string legacy = I32(301) + I32(2) + I32(0) + "0000000000001440" + I32(0) + I32(1) +
                       "0000000000000000" + I32(2) + "6869";
  CDS_List* list = List();
  ASSERT_TRUE(list->ReadText(oneRow.c_str(), false));
  const RValue* a = list->GetItem(0);
  ASSERT_EQ(a->pArr->m_length, 2);
  EXPECT_EQ(a->pArr->m_pItems[1].val, 2.0);

  ASSERT_TRUE(list->ReadText(twoRows.c_str(), false));
  a = list->GetItem(0);
  ASSERT_EQ(a->pArr->m_length, 2);
  EXPECT_EQ(RValue_Kind(&a->pArr->m_pItems[0]), VALUE_ARRAY);
  EXPECT_EQ(a->pArr->m_pItems[0].pArr->m_length, 1);
  EXPECT_EQ(a->pArr->m_pItems[1].pArr->m_length, 0);

  ASSERT_TRUE(list->ReadText(first.c_str(), false));
  ASSERT_EQ(list->Size(), 2);
  a = list->GetItem(0);
  ASSERT_EQ(a->pArr->m_length, 1);
  EXPECT_EQ(Text(&a->pArr->m_pItems[0].pArr->m_pItems[0]), "A");
  EXPECT_EQ(RValue_Kind(list->GetItem(1)), VALUE_UNDEFINED);  // nothing read after kind 5

  ASSERT_TRUE(list->ReadText(legacy.c_str(), true));
  ASSERT_EQ(list->Size(), 2);
  EXPECT_EQ(list->GetItem(0)->val, 5.0);
  EXPECT_EQ(Text(list->GetItem(1)), "hi");
}

TEST_F(DsTextTest, RefusedVersionsLeaveTheStructureAlone) {
  CDS_List* list = List();
  RValue one = Real(1);
  list->Add(&one);
  CDS_Map map;
  Str key("k");
  map.Add(&key.v, &one);
  CDS_Stack stack;
  stack.Push(&one);
  std::string priorityText = I32(501) + I32(0);
  EXPECT_FALSE(list->ReadText(priorityText.c_str(), false));
  EXPECT_FALSE(list->ReadText("", false));
  EXPECT_FALSE(list->ReadText(nullptr, false));
  EXPECT_FALSE(stack.ReadText(I32(304).c_str(), false));
  // Maps too are left alone by a refused version or a too short text.
  EXPECT_FALSE(map.ReadText(priorityText.c_str()));
  EXPECT_FALSE(map.ReadText("9"));
  EXPECT_EQ(list->Size(), 1);
  EXPECT_EQ(map.Size(), 1);
  EXPECT_EQ(stack.Size(), 1);
}

TEST_F(DsTextTest, CompactMapFormKeepsTheFirstOfRepeatedKeys) {
  CDS_Map map;
  Str old("old");
  RValue one = Real(1);
  map.Add(&old.v, &one);
  // "ab" -> real 2.0 (pattern 4000...), real 1.5 (3FF8, low digits left out)
  // -> "x", then "ab" again -> "second".
  std::string text = std::string("1:6162:4000000000000000,") + "2:3FF8:78," + "3:6162:7365636F6E64";
  ASSERT_TRUE(map.ReadText(text.c_str()));
  EXPECT_EQ(map.Size(), 2);
  EXPECT_FALSE(map.Exists(&old.v));
  Str ab("ab");
  RValue oneHalf = Real(1.5);
  ASSERT_TRUE(map.Exists(&ab.v));
  EXPECT_EQ(map.Find(&ab.v)->m_value.val, 2.0);
  EXPECT_EQ(Text(&map.Find(&oneHalf)->m_value), "x");
}

// Counts and shapes larger than the data, negative counts, and a queue's
// head and tail outside its slots leave consistent structures; nothing is
// sized by the count alone.
TEST_F(DsTextTest, CountsAreBoundedByTheData) {
  CDS_List* list = List();
  ASSERT_TRUE(list->ReadText((I32(303) + I32(0x7FFFFFFF) + I32(0) + "000000000000F03F").c_str(), false));
  EXPECT_LE(list->m_capacity, 3);
  EXPECT_EQ(list->GetItem(0)->val, 1.0);
  ASSERT_TRUE(list->ReadText((I32(303) + I32(-5)).c_str(), false));
  EXPECT_EQ(list->Size(), 0);
  ASSERT_TRUE(list->ReadText((I32(303) + I32(1) + I32(2) + I32(0x7FFFFFFF)).c_str(), false));
  EXPECT_EQ(list->GetItem(0)->pArr->m_length, 0);
  ASSERT_TRUE(list->ReadText((I32(303) + I32(1) + I32(1) + I32(0x7FFFFFFF) + "41").c_str(), false));
  EXPECT_EQ(Text(list->GetItem(0)), "A");

  CDS_Grid grid(1, 1);
  ASSERT_TRUE(grid.ReadText((I32(603) + I32(100000) + I32(100000) + I32(7) + I32(3)).c_str(), false));
  EXPECT_LE(static_cast<int64_t>(grid.m_width) * grid.m_height, 2);
  EXPECT_EQ(RValue_Kind(grid.Cell(0, 0)), VALUE_INT32);
  ASSERT_TRUE(grid.ReadText((I32(603) + I32(-3) + I32(4)).c_str(), false));
  EXPECT_EQ(grid.m_pCells, nullptr);

  CDS_Queue queue;
  ASSERT_TRUE(queue.ReadText((I32(203) + I32(50) + I32(-2) + I32(2) + I32(5) + I32(5)).c_str(), false));
  EXPECT_EQ(queue.m_capacity, 2);
  EXPECT_EQ(queue.m_head, 0);
  EXPECT_EQ(queue.m_tail, 2);
  ASSERT_TRUE(queue.ReadText((I32(203) + I32(1) + I32(3) + I32(4)).c_str(), false));
  EXPECT_LE(queue.m_head, queue.m_tail);
  EXPECT_TRUE(queue.Empty());

  CDS_Priority priority;
  ASSERT_TRUE(priority.ReadText((I32(503) + I32(1000000)).c_str(), false));
  EXPECT_TRUE(priority.Empty());
  CDS_Map map;
  ASSERT_TRUE(map.ReadText((I32(403) + I32(1000000) + I32(5) + I32(5)).c_str()));
  EXPECT_EQ(map.Size(), 1);
}

TEST_F(DsTextTest, UnsupportedKindsAndSelfHoldingArrays) {
  CDS_List* list = List();
  Value s;
  RValue_InitObject(&s.v, NewStruct());
  list->Add(&s.v);
  std::string text = Take(list->WriteText());
  EXPECT_EQ(text, I32(303) + I32(1) + I32(6));
  CDS_List* back = List();
  ASSERT_TRUE(back->ReadText(text.c_str(), false));
  EXPECT_EQ(RValue_Kind(back->GetItem(0)), VALUE_UNDEFINED);
  EXPECT_EQ(Console(),
            "Attempting to WriteValue for unsupported type 6\n"
            "Attempting to ReadValue for unsupported type 6\n");

  // An array that holds itself writes the inner meeting as empty.
  Value self;
  RValue_MakeArray(&self.v, 1);
  self.v.pArr->m_pItems[0] = self.v;  // no reference taken: undone below
  ByteStream stream;
  DsStream_WriteValue(&stream, &self.v);
  EXPECT_EQ(Take(stream.ToHex()), I32(2) + I32(1) + I32(2) + I32(0));
  RValue_InitReal(&self.v.pArr->m_pItems[0], 0.0);
}

// Deeply nested arrays neither overflow the reader's stack nor leave
// anything half made.
TEST_F(DsTextTest, DeepNestingIsCut) {
  std::string text = I32(303) + I32(1);
  for (int i = 0; i < 5000; ++i) text += I32(2) + I32(1);
  CDS_List* list = List();
  ASSERT_TRUE(list->ReadText(text.c_str(), false));
  ASSERT_EQ(list->Size(), 1);
  int depth = 0;
  for (const RValue* v = list->GetItem(0); RValue_Kind(v) == VALUE_ARRAY && v->pArr->m_length > 0;
       v = &v->pArr->m_pItems[0])
    ++depth;
  EXPECT_GT(depth, 100);
  EXPECT_LE(depth, 1001);
}

// Arrays that reads put into cells (and the arrays of cells read over)
// belong to the collector: once the grid is gone, a full collection takes
// them all, in a headless run too (the fuzz harness runs headless between
// its inputs), so reading and destroying grids again and again takes no
// more memory.
TEST_F(DsTextTest, ArraysReadIntoGridsGoWithTheGridAndACollection) {
  Str text("cell");
  Value inner, outer;
  RValue_MakeArray(&inner.v, 0);
  RValue_MakeArray(&outer.v, 0);
  RValue_ArrayStore(&inner.v, &text.v, nullptr, 0);
  RValue_ArrayStore(&outer.v, &inner.v, nullptr, 2);
  CDS_Grid source(3, 2);
  source.Store(source.Cell(0, 0), &outer.v);
  source.Store(source.Cell(2, 1), &inner.v);
  source.Store(source.Cell(1, 1), &text.v);
  Str written(Take(source.WriteText()).c_str());

  const bool headless = g_fHeadless;
  g_fHeadless = true;
  const int32_t objects = g_GCObjectTable.m_count;
  auto round = [&] {
    for (int i = 0; i < 40; ++i) {
      Value grid;
      Call(grid, "ds_grid_create", {Real(1), Real(1)});
      Value ignored;
      for (int read = 0; read < 2; ++read) Call(ignored, "ds_grid_read", {grid.v, written.v, Real(0)});
      EXPECT_EQ(RValue_Kind(DsGrid_Get(IndexOf(grid.v))->Cell(0, 0)), VALUE_ARRAY);
      Call(ignored, "ds_grid_destroy", {grid.v});
    }
    GC_CollectAll();
    EXPECT_EQ(g_GCObjectTable.m_count, objects);
    int64_t now, freeBytes, peak;
    MemoryManager::ComputeUsage(&now, &freeBytes, &peak);
    return now;
  };
  // Every round frees every object it made; its memory stays level but for
  // the collector's own tables, which settle after a few rounds (a string
  // of a cell read over and kept would add kilobytes a round).
  std::vector<int64_t> used;
  for (int i = 0; i < 12; ++i) used.push_back(round());
  EXPECT_LT(used[11] - used[3], 1024);
  g_fHeadless = headless;
}

}  // namespace
