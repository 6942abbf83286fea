#include <set>
#include <string>

#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Runtime.h"

namespace {

class VariableNamesTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Variable_BuiltIn_Clear();
    Variable_Tables_Reset(0, 0, 4);
  }
  void TearDown() override {
    Variable_BuiltIn_Clear();
    RuntimeTest::TearDown();
  }
};

bool NoGetter(CInstance*, int32_t, RValue*) { return false; }

TEST_F(VariableNamesTest, NewNamesTakeConsecutiveIdsAndKeepThem) {
  int32_t a = Variable_FindOrAdd("alpha");
  int32_t b = Variable_Global_FindOrAdd("beta", 7, 9);
  EXPECT_EQ(a, VARIABLE_USER_BASE);
  EXPECT_EQ(b, VARIABLE_USER_BASE + 1);
  EXPECT_EQ(Variable_FindOrAdd("alpha"), a);
  EXPECT_EQ(Variable_FindOrAddUser("beta"), b);
  EXPECT_EQ(Variable_FindUser("beta"), b);
  EXPECT_EQ(Variable_FindUser("gamma"), -1);
  EXPECT_STREQ(Variable_GetName(a), "alpha");
  EXPECT_STREQ(Variable_GetName(123, b), "beta");
}

TEST_F(VariableNamesTest, IdsContinueAfterTheHighestLinkedIdWhicheverOperationAdds) {
  Variable_FindOrAdd("first");
  Variable_AddUserName("linked", VARIABLE_USER_BASE + 10);
  std::set<int32_t> ids = {Variable_FindOrAdd("first"), Variable_FindUser("linked")};
  int32_t c = Variable_FindOrAdd("c");
  int32_t d = Variable_FindOrAddUser("d");
  int32_t e = Variable_Global_FindOrAdd("e", 0, 0);
  EXPECT_EQ(c, VARIABLE_USER_BASE + 11);
  EXPECT_EQ(d, VARIABLE_USER_BASE + 12);
  EXPECT_EQ(e, VARIABLE_USER_BASE + 13);
  ids.insert({c, d, e});
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_STREQ(Variable_GetName(VARIABLE_USER_BASE + 10), "linked");
  // The gap between the two blocks names nothing.
  EXPECT_STREQ(Variable_GetName(VARIABLE_USER_BASE + 5), "<unknown variable>");
}

TEST_F(VariableNamesTest, AddUserNameReplacesTheIdOfAnExistingName) {
  int32_t a = Variable_FindOrAdd("moved");
  Variable_AddUserName("moved", VARIABLE_USER_BASE + 40);
  EXPECT_NE(a, VARIABLE_USER_BASE + 40);
  EXPECT_EQ(Variable_FindUser("moved"), VARIABLE_USER_BASE + 40);
  EXPECT_EQ(Variable_FindOrAdd("moved"), VARIABLE_USER_BASE + 40);
  EXPECT_STREQ(Variable_GetName(VARIABLE_USER_BASE + 40), "moved");
}

TEST_F(VariableNamesTest, BuiltinNamesAndTheLookupOrderOfEachOperation) {
  Variable_BuiltIn_Add("x", NoGetter, nullptr);
  Variable_BuiltIn_Add("y", NoGetter, nullptr);
  // A user variable of a builtin's name exists in the map.
  Variable_AddUserName("x", VARIABLE_USER_BASE + 3);
  EXPECT_EQ(Variable_FindOrAddUser("x"), 0);
  EXPECT_EQ(Variable_FindOrAdd("x"), VARIABLE_USER_BASE + 3);
  EXPECT_EQ(Variable_Find("x"), VARIABLE_USER_BASE + 3);
  EXPECT_EQ(Variable_FindUser("x"), VARIABLE_USER_BASE + 3);
  // Without a user entry the builtin index comes back and nothing is added.
  EXPECT_EQ(Variable_FindOrAdd("y"), 1);
  EXPECT_EQ(Variable_Find("y"), 1);
  EXPECT_EQ(Variable_FindUser("y"), -1);
  EXPECT_EQ(Variable_Find("nothing"), -1);
}

TEST_F(VariableNamesTest, FindByKindServesBuiltinsAlwaysAndUserNamesForSomeKinds) {
  Variable_BuiltIn_Add("speed", NoGetter, nullptr);
  int32_t user = Variable_FindOrAdd("hp");
  struct Case {
    const char* name;
    int32_t kind;
    int32_t expected;
  };
  const Case cases[] = {
      {"speed", 3, 0}, {"speed", 0, 0}, {"hp", 0, user}, {"hp", 1, user}, {"hp", 2, user},
      {"hp", 4, user}, {"hp", 3, -1},   {"hp", 5, -1},   {"nope", 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Variable_FindByKind(c.name, c.kind), c.expected) << c.name << " kind " << c.kind;
}

TEST_F(VariableNamesTest, GetNameFallbacks) {
  Variable_BuiltIn_Add("x", NoGetter, nullptr);
  Variable_FindOrAdd("known");
  struct Case {
    int32_t id;
    const char* name;
  };
  const Case cases[] = {
      {0, "x"},
      {1, "<unknown built-in variable>"},
      {99999, "<unknown built-in variable>"},
      {-1, "<unknown built-in variable>"},
      {VARIABLE_USER_BASE, "known"},
      {VARIABLE_USER_BASE + 1, "<unknown variable>"},
      {INT32_MAX, "<unknown variable>"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Variable_GetName(0, c.id), c.name) << c.id;
}

TEST_F(VariableNamesTest, ManyNamesSurviveGrowthOfTheArrayAndTheMap) {
  Variable_Tables_Reset(0, 0, 0);
  for (int i = 0; i < 1000; ++i) {
    std::string name = "v" + std::to_string(i);
    EXPECT_EQ(Variable_FindOrAdd(name.c_str()), VARIABLE_USER_BASE + i);
  }
  for (int i = 0; i < 1000; i += 37) {
    std::string name = "v" + std::to_string(i);
    EXPECT_EQ(Variable_FindUser(name.c_str()), VARIABLE_USER_BASE + i);
    EXPECT_EQ(Variable_GetName(VARIABLE_USER_BASE + i), name);
  }
}

TEST_F(VariableNamesTest, ResetForgetsEveryName) {
  Variable_FindOrAdd("old");
  Variable_Tables_Reset(10, 2, 8);
  EXPECT_EQ(Variable_FindUser("old"), -1);
  EXPECT_EQ(Variable_FindOrAdd("new"), VARIABLE_USER_BASE);
}

}  // namespace
