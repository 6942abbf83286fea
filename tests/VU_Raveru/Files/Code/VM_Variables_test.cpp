#include "tests/VU_Raveru/Files/Code/VM_Harness.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"

namespace {

constexpr int32_t kLocalA = 100050;
constexpr int32_t kLocalS = 100051;

class VMVariablesTest : public VMTest {
 protected:
  void SetUp() override {
    VMTest::SetUp();
    g_fVMTolerateBadReferences = false;
    if (Function_FindBuiltin("vm_test_struct") < 0)
      Function_Add("vm_test_struct", [](RValue* r, CInstance*, CInstance*, int, RValue*) {
        Struct_Create(r);
      }, 0);
    if (Function_FindBuiltin("vm_test_undefined") < 0)
      Function_Add("vm_test_undefined", [](RValue*, CInstance*, CInstance*, int, RValue*) {}, 0);
  }
  void TearDown() override {
    g_fVMTolerateBadReferences = false;
    VMTest::TearDown();
  }
};

// Statics: the first run initialises the static counter (isstaticok false,
// setstatic), later runs find it set and keep counting.
TEST_F(VMVariablesTest, StaticScopeIsInitialisedOnceAndKept) {
  datafile::DataFileWriter w;
  uint32_t count = w.AddVariable("st_count");
  Bytecode b;
  b.Break(-6);  // isstaticok
  uint32_t skip = b.Branch(Bytecode::kOpBranchTrue);
  b.PushDouble(10);
  b.Conv(Bytecode::kDouble, Bytecode::kVar);
  b.PopVariable(count, -16, Bytecode::kVar);
  b.Break(-7);  // setstatic
  b.Patch(skip, static_cast<int32_t>(b.Size()));
  b.PushVariable(count, -16);
  b.PushDouble(1);
  b.Op(Bytecode::kOpAdd, Bytecode::kDouble, Bytecode::kVar);
  b.PopVariable(count, -16, Bytecode::kVar);
  b.PushVariable(count, -16);
  b.Ret(5);
  w.AddScript("counter", static_cast<int32_t>(w.AddCode("counter", b)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 11);
  r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 12);
  CCode* code = g_ppScripts[0]->GetCode();
  ASSERT_NE(code->m_pStatic, nullptr);
  EXPECT_STREQ(code->m_pStatic->m_pClassName, "counter");
  EXPECT_EQ(g_ppScripts[0]->m_pStatic, code->m_pStatic);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// s[3] = 5 on a struct and a[1] = 8 on an array through the keyed scope,
// read back the same way: 5 * 10 + 8.
TEST_F(VMVariablesTest, KeyedScopeStoresAndReadsStructMembersAndElements) {
  datafile::DataFileWriter w;
  uint32_t newStruct = w.AddFunction("vm_test_struct");
  Bytecode b;
  b.Call(newStruct, 0);
  b.PopRef(kLocalS, -7, Bytecode::kVar);
  b.PushInt(0);
  b.PushInt(0);
  b.PopRef(kLocalA, -7, Bytecode::kInt, Bytecode::kRefScopeInWord);  // a[0] = 0
  // s[3] = 5
  b.PushDouble(5); b.Conv(0, 5);
  b.PushRef(kLocalS, -7);
  b.PushDouble(3); b.Conv(0, 5);
  b.PopRef(0, -10, Bytecode::kVar);
  // a[1] = 8
  b.PushDouble(8); b.Conv(0, 5);
  b.PushRef(kLocalA, -7);
  b.PushDouble(1); b.Conv(0, 5);
  b.PopRef(0, -10, Bytecode::kVar);
  // s[3] * 10 + a[1]
  b.PushRef(kLocalS, -7);
  b.PushDouble(3); b.Conv(0, 5);
  b.PushRef(0, -10);
  b.PushDouble(10);
  b.Op(Bytecode::kOpMul, 0, 5);
  b.PushRef(kLocalA, -7);
  b.PushDouble(1); b.Conv(0, 5);
  b.PushRef(0, -10);
  b.Op(Bytecode::kOpAdd, 5, 5);
  b.Ret(5);
  w.AddScript("keyed", static_cast<int32_t>(w.AddCode("keyed", b, 2)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 58);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// An undefined container reads undefined when bad references are
// tolerated, and is reported otherwise.
TEST_F(VMVariablesTest, KeyedReadOfUndefinedReportsUnlessTolerated) {
  datafile::DataFileWriter w;
  uint32_t undefinedValue = w.AddFunction("vm_test_undefined");
  Bytecode b;
  b.Call(undefinedValue, 0);
  b.PushDouble(3); b.Conv(0, 5);
  b.PushRef(0, -10);
  b.Ret(5);
  w.AddScript("bad", static_cast<int32_t>(w.AddCode("bad", b)));
  ASSERT_TRUE(Load(w));
  g_fVMTolerateBadReferences = true;
  RValue r = Run(0);
  EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
  g_fVMTolerateBadReferences = false;
  Run(0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find(".3(0, -2147483648) cannot be resolved."), std::string::npos) << Reports()[0];
}

// a[5][1] = 9 on a local array of length 2 through pushac and popaf: the
// outer array grows and element 5 becomes an array; read back with pushaf.
TEST_F(VMVariablesTest, PushacGrowsTheOuterArrayAndPopafStoresInTheInner) {
  datafile::DataFileWriter w;
  Bytecode b;
  b.PushInt(7);
  b.PushInt(1);
  b.PopRef(kLocalA, -7, Bytecode::kInt, Bytecode::kRefScopeInWord);  // a[1] = 7
  b.PushDouble(9); b.Conv(0, 5);
  b.PushRef(kLocalA, -7);
  b.PushInt(5);
  b.Break(-4);  // pushac
  b.PushInt(1);
  b.Break(-3);  // popaf
  b.PushRef(kLocalA, -7);
  b.PushInt(5);
  b.Break(-2);  // pushaf: a[5]
  b.PushInt(1);
  b.Break(-2);  // pushaf: a[5][1]
  b.Ret(5);
  w.AddScript("nested", static_cast<int32_t>(w.AddCode("nested", b, 1)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 9);
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// A number naming no function reports the index and, unless tolerated, the
// invalid target.
TEST_F(VMVariablesTest, CallvOfAnInvalidIndexReportsUnlessTolerated) {
  datafile::DataFileWriter w;
  Bytecode b;
  b.PushDouble(42); b.Conv(0, 5);        // left below the call
  b.PushDouble(0); b.Conv(0, 5);         // the value below (self)
  b.PushDouble(77777); b.Conv(0, 5);     // the function value
  b.CallValue(0);
  b.Popz(Bytecode::kVar);                // the value below
  b.Ret(5);                              // 42
  w.AddScript("callv", static_cast<int32_t>(w.AddCode("callv", b)));
  ASSERT_TRUE(Load(w));
  for (bool tolerate : {false, true}) {
    g_fVMTolerateBadReferences = tolerate;
    Reports().clear();
    Run(0);
    bool invalid = false, index = false;
    for (const std::string& s : Reports()) {
      invalid |= s.find("Invalid callv target #2") != std::string::npos;
      index |= s.find("attempting to call invalid function with script index 77777") != std::string::npos;
    }
    EXPECT_TRUE(index);
    EXPECT_EQ(invalid, !tolerate);
  }
}

}  // namespace
