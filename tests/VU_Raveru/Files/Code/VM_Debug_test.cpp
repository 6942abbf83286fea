#include "tests/VU_Raveru/Files/Code/VM_Harness.h"
#include "VU_Raveru/Files/Debug/Profiler.h"
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Files/Run/Run_State.h"

namespace {

// Three lines, then a "#line" directive naming another file at line 40
// (the directive line itself is line 40).
const char kSource[] = "a = 1;\nb = 2;\n\xC3\xA9t = 3;\n#line other.qtx 40\nd = 4;\ne = 5;";

TEST(VMDebugLines, PairsMapCodeOffsetsToLinesFilesAndTexts) {
  const VMLineEntry pairs[] = {{0, 0}, {8, 7}, {20, 14}, {32, 40}};
  EXPECT_EQ(DebugInfo_FindLineEntry(pairs, sizeof pairs, -4), nullptr);
  EXPECT_EQ(DebugInfo_FindLineEntry(pairs, sizeof pairs, 0), &pairs[0]);
  EXPECT_EQ(DebugInfo_FindLineEntry(pairs, sizeof pairs, 19), &pairs[1]);
  EXPECT_EQ(DebugInfo_FindLineEntry(pairs, sizeof pairs, 1000), &pairs[3]);
  EXPECT_EQ(DebugInfo_FindLineEntry(nullptr, 0, 0), nullptr);

  struct Case {
    int32_t position;  // code points
    int32_t line;
    const char* file;
    const char* text;
  };
  // "é" is one code point of two bytes: positions after it count it once.
  const Case cases[] = {
      {0, 1, nullptr, "a = 1;"},
      {7, 2, nullptr, "b = 2;"},
      {14, 3, nullptr, "\xC3\xA9t = 3;"},
      {30, 40, "other.qtx", "#line other.qtx 40"},  // the directive's own line
      {41, 41, "other.qtx", "d = 4;"},
      {48, 42, "other.qtx", "e = 5;"},
  };
  for (const Case& c : cases) {
    VMLineEntry pair{0, c.position};
    char* file = nullptr;
    EXPECT_EQ(Debug_GetSourceLine(&pair, kSource, &file), c.line) << c.position;
    if (c.file) {
      ASSERT_NE(file, nullptr) << c.position;
      EXPECT_STREQ(file, c.file);
      MemoryManager::Free(file);
    } else {
      EXPECT_EQ(file, nullptr) << c.position;
    }
    EXPECT_STREQ(Debug_GetSourceLineText(&pair, kSource), c.text) << c.position;
  }
  VMLineEntry past{0, 500};
  EXPECT_EQ(Debug_GetSourceLine(&past, kSource, nullptr), -1);
}

int32_t g_seenLine = -1;
std::string g_seenText;
int g_stops = 0;

class VMDebugTest : public VMTest {
 protected:
  void SetUp() override {
    VMTest::SetUp();
    g_seenLine = -1;
    g_stops = 0;
    VM_ResetBreakpoints();
    g_fVMBreakpointsLifted = false;
    g_pVMPauseLoop = [] { ++g_stops; };
    if (Function_FindBuiltin("vm_test_where") < 0)
      Function_Add("vm_test_where", [](RValue*, CInstance*, CInstance*, int, RValue*) {
        VMSourceLocation where;
        if (VM_GetSourceLocation(g_pVMExec, &where)) {
          g_seenLine = where.m_line;
          g_seenText = where.m_pLineText;
        }
      }, 0);
  }
  void TearDown() override {
    g_pVMPauseLoop = nullptr;
    VM_ResetBreakpoints();
    VMTest::TearDown();
  }
  // The code word at offset of script n's code.
  static uint32_t* CodeWord(int32_t n, uint32_t offset) {
    CCode* code = g_ppScripts[n]->GetCode();
    return reinterpret_cast<uint32_t*>(code->m_pVM->m_pCode + code->m_offset + offset);
  }
};

// The location of a builtin call inside interpreted code comes from the
// code's line table and source text.
TEST_F(VMDebugTest, ARunningCallKnowsItsSourceLine) {
  datafile::DataFileWriter w;
  uint32_t where = w.AddFunction("vm_test_where");
  Bytecode b;
  b.PushImmediate(1);
  b.Popz(Bytecode::kInt);
  uint32_t call = b.Call(where, 0);
  b.Ret(5);
  w.AddScript("located", static_cast<int32_t>(w.AddCode("located", b)));
  ASSERT_TRUE(Load(w));
  CCode* code = g_ppScripts[0]->GetCode();
  const VMLineEntry pairs[] = {{0, 0}, {static_cast<int32_t>(call), 7}};
  code->m_pVMDebugInfo = new VMBuffer;
  code->m_pVMDebugInfo->m_size = sizeof pairs;
  code->m_pVMDebugInfo->m_pCode = static_cast<uint8_t*>(MemoryManager::Alloc(sizeof pairs, "test", __LINE__, false));
  memcpy(code->m_pVMDebugInfo->m_pCode, pairs, sizeof pairs);
  code->m_pSourceText = kSource;
  Run(0);
  EXPECT_EQ(g_seenLine, 2);
  EXPECT_EQ(g_seenText, "b = 2;");
}

// 1 + 2 with a breakpoint on the add: the stop is taken once per pass, the
// add runs exactly once, and the break word is planted again afterwards
// unless the breakpoints are lifted.
TEST_F(VMDebugTest, ABreakpointStopsRunsTheReplacedInstructionOnceAndRearms) {
  datafile::DataFileWriter w;
  Bytecode b;
  b.PushDouble(1);
  b.PushDouble(2);
  uint32_t add = b.Op(Bytecode::kOpAdd, Bytecode::kDouble, Bytecode::kDouble);
  b.Conv(Bytecode::kDouble, Bytecode::kVar);
  b.Ret(5);
  w.AddScript("sum", static_cast<int32_t>(w.AddCode("sum", b)));
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);  // prepares the code before the word is replaced
  ASSERT_EQ(RValue_ToReal(&r), 3);
  uint32_t* word = CodeWord(0, add);
  uint32_t original = *word;
  VM_AddBreakpoint(word, 0, nullptr);
  VM_ArmBreakpoints();
  ASSERT_EQ(*word, VM_BREAK_WORD);
  for (int pass = 1; pass <= 2; ++pass) {
    r = Run(0);
    EXPECT_EQ(RValue_ToReal(&r), 3) << pass;
    EXPECT_EQ(g_stops, pass);
    EXPECT_EQ(*word, VM_BREAK_WORD) << pass;
  }
  g_fVMBreakpointsLifted = true;
  r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 3);
  EXPECT_EQ(*word, original);
  EXPECT_EQ(g_stops, 3);
  g_fVMBreakpointsLifted = false;
  VM_ClearBreakpoint(word);
  r = Run(0);
  EXPECT_EQ(g_stops, 3);
  EXPECT_EQ(*word, original);
}

// A breakpoint that stops pauses the profiler; one whose condition says
// no leaves it running.
TEST_F(VMDebugTest, ABreakpointStopPausesTheProfiler) {
  datafile::DataFileWriter w;
  Bytecode b;
  uint32_t push = b.PushDouble(1);
  b.Conv(Bytecode::kDouble, Bytecode::kVar);
  b.Ret(5);
  w.AddScript("one", static_cast<int32_t>(w.AddCode("one", b)));
  ASSERT_TRUE(Load(w));
  Run(0);
  static const uint8_t kCondition[1] = {0};
  for (bool stops : {false, true}) {
    Profiler::SetPaused(false);
    g_pVMBreakpointCondition = stops ? [](const VMBreakpoint*) { return true; }
                                     : [](const VMBreakpoint*) { return false; };
    uint32_t* word = CodeWord(0, push);
    VM_AddBreakpoint(word, 1, kCondition);
    VM_ArmBreakpoints();
    RValue r = Run(0);
    EXPECT_EQ(RValue_ToReal(&r), 1);
    EXPECT_EQ(Profiler::IsPaused(), stops);
    EXPECT_EQ(g_stops, stops ? 1 : 0);
    VM_RestoreBreakpoints();
    VM_ClearBreakpoint(word);
  }
  g_pVMBreakpointCondition = nullptr;
  Profiler::SetPaused(false);
}

TEST(VMBreakpointTable, DuplicatesAreIgnoredAndOnly255EntriesAreUsed) {
  VM_ResetBreakpoints();
  static uint32_t words[300];
  for (int i = 0; i < 300; ++i) words[i] = 0x1000u + static_cast<uint32_t>(i);
  VM_AddBreakpoint(&words[0], 0, nullptr);
  VM_AddBreakpoint(&words[0], 4, nullptr);
  EXPECT_EQ(VM_FindBreakpoint(&words[0])->m_conditionLength, 0);
  for (int i = 1; i < 300; ++i) VM_AddBreakpoint(&words[i], 0, nullptr);
  EXPECT_NE(VM_FindBreakpoint(&words[254]), nullptr);
  EXPECT_EQ(VM_FindBreakpoint(&words[255]), nullptr);
  EXPECT_EQ(g_VMBreakpoints[VM_BREAKPOINT_COUNT - 1].m_pAddress, nullptr);
  VM_ArmBreakpoints();
  EXPECT_EQ(words[254], VM_BREAK_WORD);
  EXPECT_EQ(words[255], 0x1000u + 255);
  VM_RestoreBreakpoints();
  EXPECT_EQ(words[254], 0x1000u + 254);
  VM_ClearBreakpoint(&words[3]);
  EXPECT_EQ(VM_FindBreakpoint(&words[3]), nullptr);
  VM_AddBreakpoint(&words[299], 0, nullptr);
  EXPECT_NE(VM_FindBreakpoint(&words[299]), nullptr);
  VM_ResetBreakpoints();
}

}  // namespace

namespace {

class VMCallstackTest : public RuntimeTest {};

// Innermost first, lines shown one-based, a closing 0, and at most max.
TEST_F(VMCallstackTest, DebugGetCallstackListsTheStackTraceRecords) {
  StackTraceRecord outer, inner;
  StackTrace_Push(&outer, "outer_script", 4);
  StackTrace_Push(&inner, "some_builtin", -1);
  struct Case {
    std::vector<RValue> args;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{}, {"some_builtin", "outer_script:5"}},
      {{Real(1)}, {"some_builtin"}},
  };
  for (const Case& c : cases) {
    Value result;
    std::vector<RValue> args = c.args;
    F_DebugGetCallstack(&result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    ASSERT_EQ(RValue_Kind(&result), VALUE_ARRAY);
    ASSERT_EQ(RefArray_GetLength(result->pArr), static_cast<int32_t>(c.names.size()) + 1);
    for (size_t i = 0; i < c.names.size(); ++i)
      EXPECT_STREQ(RValue_GetStringOrEmpty(&result->pArr->m_pItems[i]), c.names[i].c_str());
    EXPECT_EQ(RValue_ToReal(&result->pArr->m_pItems[c.names.size()]), 0);
  }
  StackTrace_Pop(&inner);
  StackTrace_Pop(&outer);
}

}  // namespace

// With a debugger connected, step into stops once at the first instruction
// that has a source line, remembers it and turns stepping off; the code
// still runs to its result.
TEST_F(VMDebugTest, StepIntoStopsOnceWithADebuggerConnected) {
  datafile::DataFileWriter w;
  Bytecode b;
  b.PushDouble(1);
  b.PushDouble(2);
  b.Op(Bytecode::kOpAdd, Bytecode::kDouble, Bytecode::kDouble);
  b.Conv(Bytecode::kDouble, Bytecode::kVar);
  b.Ret(5);
  w.AddScript("stepped", static_cast<int32_t>(w.AddCode("stepped", b)));
  ASSERT_TRUE(Load(w));
  CCode* code = g_ppScripts[0]->GetCode();
  const VMLineEntry pairs[] = {{0, 0}, {12, 7}};
  code->m_pVMDebugInfo = new VMBuffer;
  code->m_pVMDebugInfo->m_size = sizeof pairs;
  code->m_pVMDebugInfo->m_pCode = static_cast<uint8_t*>(MemoryManager::Alloc(sizeof pairs, "test", __LINE__, false));
  memcpy(code->m_pVMDebugInfo->m_pCode, pairs, sizeof pairs);
  code->m_pSourceText = kSource;
  g_VMDebugger = VMDebuggerState{};
  g_VMDebugger.m_fConnected = true;
  g_VMDebugger.m_stepMode = 0;
  RValue r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 3);
  EXPECT_EQ(g_stops, 1);
  EXPECT_EQ(g_VMDebugger.m_stepMode, -1);
  EXPECT_EQ(g_VMDebugger.m_lastLine, 1);
  // A break-now request stops even without a source text.
  code->m_pSourceText = "";
  g_VMDebugger.m_fBreakNow = true;
  r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 3);
  EXPECT_EQ(g_stops, 2);
  EXPECT_FALSE(g_VMDebugger.m_fBreakNow);
  g_VMDebugger = VMDebuggerState{};
}

namespace {
int Bottomless(volatile int depth) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  return Bottomless(depth + 1) + pad[0];
}
}  // namespace

// Running out of native stack inside an interpreted run ends the program
// with the overflow report.
TEST_F(VMDebugTest, NativeStackOverflowInsideARunExitsWithTheReport) {
  Function_Add("vm_test_bottomless", [](RValue*, CInstance*, CInstance*, int, RValue*) { Bottomless(0); }, 0);
  datafile::DataFileWriter w;
  uint32_t f = w.AddFunction("vm_test_bottomless");
  Bytecode b;
  b.Call(f, 0);
  b.Ret(5);
  w.AddScript("deep", static_cast<int32_t>(w.AddCode("deep", b)));
  ASSERT_TRUE(Load(w));
  g_fHeadless = true;
  EXPECT_EXIT(Run(0), ::testing::ExitedWithCode(1), "Stack Overflow detected!!! exiting...");
}
