#include "VU_Raveru/Files/Function/Function_Stubs.h"

#include <set>
#include <string>

#include "support/Runtime.h"
#include "support/Values.h"

namespace {

class StubsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    InitQTXFunctions();
  }
  void TearDown() override {
    Function_Free();
    RuntimeTest::TearDown();
  }
};

// Every name of the list is a stub row: a subsystem that lands one of them
// registers it before the stubs and must delete it from the list.
TEST_F(StubsTest, EveryListedNameIsAStubAndNoLandedFamilyProvidesOne) {
  int32_t count = 0;
  const char* const* names = Stubs_Names(&count);
  ASSERT_GT(count, 0);
  std::set<std::string> seen;
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_TRUE(seen.insert(names[i]).second) << names[i] << " is listed twice";
    const int32_t row = Function_FindBuiltin(names[i]);
    ASSERT_GE(row, 0) << names[i];
    EXPECT_TRUE(Stubs_IsStub(row)) << names[i] << " is built now: delete it from the stub list";
  }
  EXPECT_FALSE(Stubs_IsStub(Function_FindBuiltin("abs")));
  EXPECT_FALSE(Stubs_IsStub(-1));
}

// A stub returns undefined and says so on the debug console once.
TEST_F(StubsTest, AStubDoesNothingReturnsUndefinedAndReportsItsFirstCall) {
  int32_t count = 0;
  const char* name = Stubs_Names(&count)[0];
  Value first, second;
  RValue_AssignReal(&first.v, 7);
  ::testing::internal::CaptureStdout();
  CallBuiltin(&first.v, name, {testvalues::Real(1)});
  CallBuiltin(&second.v, name, {});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(RValue_Kind(&first.v), VALUE_UNDEFINED);
  EXPECT_EQ(RValue_Kind(&second.v), VALUE_UNDEFINED);
  EXPECT_EQ(out, std::string(name) + " is not built yet: the call does nothing and returns undefined\n");
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
