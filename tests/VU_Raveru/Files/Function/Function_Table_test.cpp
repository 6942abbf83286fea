// The builtin function table: registration, duplicates, growth, lookups
// across scripts and builtins, replacement and release, and the run of the
// families the start-up hands over.

#include <string>

#include "support/Announced.h"
#include "support/Runtime.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Code/GameFileBuilder.h"

namespace {

void RoutineA(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 1); }
void RoutineB(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 2); }

class FunctionTableTest : public RuntimeTest {
 protected:
  void TearDown() override {
    Script_Free();
    Function_Free();
    RuntimeTest::TearDown();
  }
};

TEST_F(FunctionTableTest, NameRegisteredTwiceResolvesToLaterRowAndReportsOnce) {
  Function_Add("twice", RoutineA, 1);
  Function_Add("other", RoutineA, 0);
  Function_Add("twice", RoutineB, 3, true);

  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Function_Add being called twice for the same function name twice");
  int32_t index = 99;
  ASSERT_TRUE(Function_Find("twice", &index));
  EXPECT_EQ(index, 2);

  // The earlier row keeps working under its own index.
  const char* name = nullptr;
  TRoutine routine = nullptr;
  int32_t argc = -5;
  Function_GetInfo(0, &name, &routine, &argc);
  EXPECT_STREQ(name, "twice");
  EXPECT_EQ(routine, RoutineA);
  EXPECT_EQ(argc, 1);
  Function_GetInfo(2, &name, &routine, &argc);
  EXPECT_EQ(routine, RoutineB);
  EXPECT_EQ(argc, 3);
  EXPECT_EQ(g_BuiltinFunctionCount, 3);
}

TEST_F(FunctionTableTest, GrowthBy500RowsKeepsEveryIndex) {
  static std::string names[501];
  for (int i = 0; i < 501; ++i) {
    names[i] = "builtin_" + std::to_string(i);
    Function_Add(names[i].c_str(), (i % 2) ? RoutineB : RoutineA, i);
    if (i == 499) {
      EXPECT_EQ(g_BuiltinFunctionCapacity, 500);
    }
  }
  EXPECT_EQ(g_BuiltinFunctionCapacity, 1000);
  EXPECT_EQ(g_BuiltinFunctionCount, 501);
  EXPECT_TRUE(Reports().empty());
  for (int i : {0, 1, 250, 499, 500}) {
    int32_t index = -7;
    ASSERT_TRUE(Function_Find(names[i].c_str(), &index)) << i;
    EXPECT_EQ(index, i);
    const char* name = nullptr;
    TRoutine routine = nullptr;
    int32_t argc = -5;
    Function_GetInfo(i, &name, &routine, &argc);
    EXPECT_EQ(name, names[i].c_str());
    EXPECT_EQ(routine, (i % 2) ? RoutineB : RoutineA);
    EXPECT_EQ(argc, i);
  }
}

TEST_F(FunctionTableTest, FindOfNullEmptyOrUnknownGivesFalseAndMinusOne) {
  Function_Add("known", RoutineA, 0);
  for (const char* name : {static_cast<const char*>(nullptr), "", "unknown"}) {
    int32_t index = 42;
    EXPECT_FALSE(Function_Find(name, &index));
    EXPECT_EQ(index, -1);
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(FunctionTableTest, ScriptShadowsBuiltinOfTheSameName) {
  Function_Add("shared_name", RoutineA, 0);
  Function_Add("only_builtin", RoutineA, 0);
  GameFileBuilder file;
  uint32_t first = file.AddScript("a_script", 0);
  uint32_t second = file.AddScript("shared_name", 1);
  uint32_t chunk = file.AddSCPT({first, second});
  ASSERT_TRUE(SCPT_Load(file.At(chunk), file.Here() - chunk, file.Start()));

  int32_t index = -1;
  ASSERT_TRUE(Function_Find("shared_name", &index));
  EXPECT_EQ(index, 100001);
  ASSERT_TRUE(Function_Find("a_script", &index));
  EXPECT_EQ(index, 100000);
  ASSERT_TRUE(Function_Find("only_builtin", &index));
  EXPECT_EQ(index, 1);
}

TEST_F(FunctionTableTest, GetInfoOutsideTheTableWritesNothing) {
  Function_Add("one", RoutineA, 2);
  for (int32_t index : {-1, 1, 100000, 500000}) {
    const char* name = "kept";
    TRoutine routine = RoutineB;
    int32_t argc = 77;
    Function_GetInfo(index, &name, &routine, &argc);
    EXPECT_STREQ(name, "kept") << index;
    EXPECT_EQ(routine, RoutineB);
    EXPECT_EQ(argc, 77);
  }
}

TEST_F(FunctionTableTest, ReplaceSwapsTheRoutineOfAKnownNameOnly) {
  Function_Add("swap_me", RoutineA, 4);
  Function_Replace("never_registered", RoutineB);
  EXPECT_EQ(g_BuiltinFunctionCount, 1);
  EXPECT_EQ(g_pBuiltinFunctions[0].m_pFunction, RoutineA);
  int32_t index = -1;
  EXPECT_FALSE(Function_Find("never_registered", &index));

  Function_Replace("swap_me", RoutineB);
  EXPECT_EQ(g_pBuiltinFunctions[0].m_pFunction, RoutineB);
  EXPECT_STREQ(g_pBuiltinFunctions[0].m_pName, "swap_me");
  EXPECT_EQ(g_pBuiltinFunctions[0].m_argumentCount, 4);
}

TEST_F(FunctionTableTest, FreeEmptiesTheTableAndItsNames) {
  Function_Add("gone", RoutineA, 0);
  Function_Free();
  EXPECT_EQ(g_BuiltinFunctionCount, 0);
  EXPECT_EQ(g_BuiltinFunctionCapacity, 0);
  EXPECT_EQ(g_pBuiltinFunctions, nullptr);
  // No name may lead to a row that is gone.
  int32_t index = 5;
  EXPECT_FALSE(Function_Find("gone", &index));
  EXPECT_EQ(index, -1);
  // A later registration starts afresh, without a duplicate report.
  Function_Add("gone", RoutineB, 0);
  EXPECT_TRUE(Reports().empty());
  ASSERT_TRUE(Function_Find("gone", &index));
  EXPECT_EQ(index, 0);
}

void AddA() { Function_Add("a", RoutineA, 0); }
void AddB() { Function_Add("b", RoutineB, 1); }
void AddC() { Function_Add("c", RoutineA, 2); }

TEST_F(FunctionTableTest, InitRunsTheFamiliesHandedOverInOrderAnnouncingEach) {
  static const BuiltinFamily families[] = {
      {"One..", {AddA, AddB}},
      {"Empty..", {}},
      {nullptr, {AddC}},  // not announced
  };
  Function_SetFamilies(families, std::size(families));
  EXPECT_EQ(Announced(), "One..Empty..Fini\n");
  ASSERT_EQ(g_BuiltinFunctionCount, 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(g_pBuiltinFunctions[i].m_pName, std::string(1, 'a' + i).c_str());
  EXPECT_TRUE(Reports().empty());

  // No families: nothing registered, still the closing line.
  Function_Free();
  Function_SetFamilies(nullptr, 5);
  EXPECT_EQ(Announced(), "Fini\n");
  EXPECT_EQ(g_BuiltinFunctionCount, 0);
}

}  // namespace
