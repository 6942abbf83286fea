#include <string>

#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Runtime.h"

namespace {

class BuiltInVariableTest : public RuntimeTest {
 protected:
  void TearDown() override {
    Variable_BuiltIn_Clear();
    RuntimeTest::TearDown();
  }
};

bool GetX(CInstance* self, int32_t, RValue* out) {
  RValue_AssignReal(out, self->x);
  return true;
}
bool SetX(CInstance* self, int32_t, const RValue* value) {
  self->x = static_cast<float>(RValue_ToReal(value));
  return true;
}
bool GetIndex(CInstance*, int32_t arrayIndex, RValue* out) {
  RValue_AssignReal(out, arrayIndex);
  return true;
}

TEST_F(BuiltInVariableTest, AddFindAndNames) {
  Variable_BuiltIn_Add("x", GetX, SetX);
  Variable_BuiltIn_Add("id", GetIndex, nullptr);
  EXPECT_EQ(g_BuiltInVariableCount, 2);
  EXPECT_EQ(Variable_BuiltIn_Find("x"), 0);
  EXPECT_EQ(Variable_BuiltIn_Find("id"), 1);
  EXPECT_EQ(Variable_BuiltIn_Find("y"), -1);
  EXPECT_TRUE(g_BuiltInVariables[0].m_fSettable);
  EXPECT_FALSE(g_BuiltInVariables[1].m_fSettable);
  EXPECT_STREQ(Variable_BuiltIn_GetName(1), "id");
  EXPECT_STREQ(Variable_BuiltIn_GetName(2), "<unknown built-in variable>");
  EXPECT_STREQ(Variable_BuiltIn_GetName(-1), "<unknown built-in variable>");
}

TEST_F(BuiltInVariableTest, ARegisteredNameAgainWinsLookupsWithTheLaterEntry) {
  Variable_BuiltIn_Add("twice", GetIndex, nullptr);
  Variable_BuiltIn_Add("twice", GetX, SetX);
  EXPECT_EQ(Variable_BuiltIn_Find("twice"), 1);
  EXPECT_EQ(g_BuiltInVariableCount, 2);
}

TEST_F(BuiltInVariableTest, TheFiveHundredAndFirstIsRefused) {
  for (int i = 0; i < BUILTIN_VARIABLE_CAPACITY; ++i)
    Variable_BuiltIn_Add(("b" + std::to_string(i)).c_str(), GetIndex, nullptr);
  EXPECT_EQ(Variable_BuiltIn_Find("b499"), 499);
  testing::internal::CaptureStdout();
  Variable_BuiltIn_Add("one_too_many", GetIndex, nullptr);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("INTERNAL ERROR: Adding too many variables"), std::string::npos);
  EXPECT_EQ(g_BuiltInVariableCount, BUILTIN_VARIABLE_CAPACITY);
  EXPECT_EQ(Variable_BuiltIn_Find("one_too_many"), -1);
}

TEST_F(BuiltInVariableTest, GetAndSetCallTheEntryAndRefuseWhatTheyCannotServe) {
  Variable_BuiltIn_Add("x", GetX, SetX);
  Variable_BuiltIn_Add("index", GetIndex, nullptr);
  CInstance* inst = new CInstance(5, 6, 100001, 0, false);
  Value out;
  RValue_InitReal(&out, 9);
  EXPECT_TRUE(Variable_BuiltIn_Get(inst, 0, ARRAY_NO_INDEX, &out));
  EXPECT_EQ(out->val, 5.0);
  EXPECT_TRUE(Variable_BuiltIn_Get(inst, 1, 3, &out));
  EXPECT_EQ(out->val, 3.0);

  RValue seven;
  seven.flags = 0;
  RValue_InitReal(&seven, 7);
  EXPECT_TRUE(Variable_BuiltIn_Set(inst, 0, ARRAY_NO_INDEX, &seven));
  EXPECT_EQ(inst->x, 7.0f);
  EXPECT_FALSE(Variable_BuiltIn_Set(inst, 1, ARRAY_NO_INDEX, &seven));
  EXPECT_FALSE(Variable_BuiltIn_Set(inst, 10000, ARRAY_NO_INDEX, &seven));

  // Above 9999 nothing is touched; an empty entry leaves out unset.
  RValue_AssignReal(&out, 1);
  EXPECT_FALSE(Variable_BuiltIn_Get(inst, 10000, ARRAY_NO_INDEX, &out));
  EXPECT_EQ(out->kind, VALUE_REAL);
  EXPECT_FALSE(Variable_BuiltIn_Get(inst, 2, ARRAY_NO_INDEX, &out));
  EXPECT_EQ(out->kind, VALUE_UNSET);
}

TEST_F(BuiltInVariableTest, ClearEmptiesTheTableItsIndexAndTheGlobalFlags) {
  Variable_BuiltIn_Add("x", GetX, SetX);
  Variable_BuiltIn_RecordInstanceCount();
  Variable_GlobalFlags_Init();
  Variable_BuiltIn_Clear();
  EXPECT_EQ(g_BuiltInVariableCount, 0);
  EXPECT_EQ(g_BuiltInInstanceVariableCount, 0);
  EXPECT_EQ(Variable_BuiltIn_Find("x"), -1);
  EXPECT_EQ(g_BuiltInVariables[0].m_pName, nullptr);
  EXPECT_EQ(Variable_GlobalFlags_Count(), 0);
  // The table takes new entries from the start again.
  Variable_BuiltIn_Add("y", GetX, nullptr);
  EXPECT_EQ(Variable_BuiltIn_Find("y"), 0);
}

TEST_F(BuiltInVariableTest, GlobalFlagsStartWithTenThousandZerosAndGrowForLaterIds) {
  Variable_GlobalFlags_Init();
  EXPECT_EQ(Variable_GlobalFlags_Count(), GLOBAL_FLAGS_START_COUNT);
  EXPECT_FALSE(Variable_IsGlobal(VARIABLE_USER_BASE));
  Variable_SetGlobalFlag(VARIABLE_USER_BASE + 3, true);
  EXPECT_TRUE(Variable_IsGlobal(VARIABLE_USER_BASE + 3));
  EXPECT_FALSE(Variable_IsGlobal(VARIABLE_USER_BASE + 4));
  // Builtin ids and ids past the table are not global.
  EXPECT_FALSE(Variable_IsGlobal(3));
  EXPECT_FALSE(Variable_IsGlobal(VARIABLE_USER_BASE + GLOBAL_FLAGS_START_COUNT + 5));
  Variable_SetGlobalFlag(VARIABLE_USER_BASE + GLOBAL_FLAGS_START_COUNT + 5, true);
  EXPECT_TRUE(Variable_IsGlobal(VARIABLE_USER_BASE + GLOBAL_FLAGS_START_COUNT + 5));
  EXPECT_TRUE(Variable_IsGlobal(VARIABLE_USER_BASE + 3));
}

}  // namespace
