// The debug builtins: message output, placeholders, the overlay switches and
// the debug_event commands.
#include <gtest/gtest.h>

#include <string>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Debug.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"

using testvalues::Bool;
using testvalues::Real;
using testvalues::Undef;

namespace {

std::string g_captured;
void Capture(const char* text) { g_captured += text; }

class DebugBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Debug_AddBuiltins();
    g_captured.clear();
    g_pConsoleTextCallback = Capture;
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    DsTables_FreeAll();
    BuiltinTest::TearDown();
  }
  struct Str : Value {
    explicit Str(const char* text) { RValue_SetString(&v, text); }
  };
  // A member of the struct a call left in m_result, or null.
  RValue* Member(const char* name) {
    if (RValue_Kind(&m_result) != VALUE_OBJECT) return nullptr;
    return m_result.pObj->FindMember(name);
  }
};

TEST_F(DebugBuiltinTest, DebugEventSwitchesTheSettings) {
  struct {
    const char* command;
    bool* flag;
    bool want;
  } cases[] = {
      {"VMBadRefsIgnore", &g_fVMTolerateBadReferences, true},
      {"VMBadRefsCrash", &g_fVMTolerateBadReferences, false},
      {"VMTraceOn", &g_fVMTrace, true},
      {"VMTraceOff", &g_fVMTrace, false},
      {"MultithreadGCOff", &g_GCMultithreaded, false},
      {"MultithreadGCOn", &g_GCMultithreaded, true},
      {"OutputDebugOn", &g_fOutputDebugString, true},
      {"OutputDebugOff", &g_fOutputDebugString, false},
      {"ErrorOnWarning", &g_fWarningsAsErrors, true},
      {"BreakOnError", &g_fBreakOnError, true},
  };
  for (auto& c : cases) {
    Str command(c.command);
    Call("debug_event", {command.v});
    EXPECT_EQ(*c.flag, c.want) << c.command;
    EXPECT_EQ(RValue_Kind(&m_result), VALUE_OBJECT) << c.command;
  }
  g_fWarningsAsErrors = false;
  g_fOutputDebugString = false;
}

TEST_F(DebugBuiltinTest, DebugEventComparesOnlyItsPrefix) {
  g_fVMTolerateBadReferences = false;
  Str ignore("VMBadRefsIgnoreXYZ"), shortText("VMBadRefs"), unknown("NoSuchCommand");
  Call("debug_event", {shortText.v});
  EXPECT_FALSE(g_fVMTolerateBadReferences);
  Call("debug_event", {unknown.v});
  EXPECT_EQ(RValue_Kind(&m_result), VALUE_OBJECT);
  Call("debug_event", {ignore.v});
  EXPECT_TRUE(g_fVMTolerateBadReferences);
}

TEST_F(DebugBuiltinTest, ResourceCountsQuietFillsTheStruct) {
  DsList_Create();
  DsList_Create();
  Str command("ResourceCounts");
  Call("debug_event", {command.v, Bool(true)});
  ASSERT_NE(Member("listCount"), nullptr);
  EXPECT_EQ(Member("listCount")->val, 2);
  EXPECT_EQ(Member("listMaxIndex")->val, 1);
  EXPECT_EQ(Member("gridMaxIndex")->val, -1);
  EXPECT_EQ(g_captured.find("Resource Counts"), std::string::npos);
  Call("debug_event", {command.v});
  EXPECT_NE(g_captured.find("DS Lists: 2 (Max Index 1 Allocated Size 2)\n"), std::string::npos);
}

TEST_F(DebugBuiltinTest, LongMessagesPrintInPieces) {
  std::string text(2500, 'x');
  Str s(text.c_str());
  Call("show_debug_message", {s.v});
  EXPECT_EQ(g_captured, text + "\n");
  g_captured.clear();
  Call("show_debug_message", {Real(5), Real(6)});
  EXPECT_EQ(g_captured, "5\n");
}

TEST_F(DebugBuiltinTest, PlaceholdersTakeTheOtherArguments) {
  Str format("{1} and {0}, {2}");
  Call("show_debug_message", {format.v, Real(1), Real(2)});
  EXPECT_EQ(g_captured, "2 and 1, {2}\n");
  g_captured.clear();
  Value items;
  RValue_MakeArray(&items.v, 2);
  RValue_AssignReal(RValue_ArrayElementForWrite(&items.v, 0), 7);
  RValue_SetString(RValue_ArrayElementForWrite(&items.v, 1), "b");
  Str ext("{0}{1}{0}");
  Call("show_debug_message_ext", {ext.v, items.v});
  EXPECT_EQ(g_captured, "7b7\n");
}

TEST_F(DebugBuiltinTest, OverlaySwitches) {
  g_DebugOverlayMask = 0;
  Call("show_debug_overlay", {Bool(true), Undef(), Real(10)});
  EXPECT_EQ(g_DebugOverlayMask, 0x40000002u);
  EXPECT_EQ(g_DebugOverlaySettings.m_collapse, 0x40000002u);
  EXPECT_EQ(g_DebugOverlaySettings.m_scale, 4.0f);
  EXPECT_TRUE(Call("is_debug_overlay_open", {}).val != 0);
  Call("show_debug_overlay", {Bool(false), Bool(false), Undef(), Real(-3)});
  EXPECT_EQ(g_DebugOverlayMask, 0x2u);
  EXPECT_EQ(g_DebugOverlaySettings.m_collapse, 0x40000000u);
  EXPECT_EQ(g_DebugOverlaySettings.m_alpha, 0.0f);
  Call("show_debug_log", {Bool(true)});
  EXPECT_EQ(g_DebugOverlayMask, 0x40000006u);
  Call("show_debug_log", {Bool(false)});
  EXPECT_EQ(g_DebugOverlayMask, 0x2u);
}

}  // namespace
