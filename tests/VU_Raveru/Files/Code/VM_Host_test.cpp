// What the interpreter asks of the program around it: the window-message
// pump during long runs.
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "tests/VU_Raveru/Files/Code/VM_Harness.h"

namespace {

int s_pumps = 0;

// Every 4096th branch pumps the messages through the host's hook, in the
// threaded loop and in the loop a debugger uses; without a hook nothing is
// pumped and the run goes on.
TEST_F(VMTest, EveryFourThousandNinetySixthBranchPumpsTheHostsMessages) {
  constexpr int32_t kBranches = 3 * 4096;
  Bytecode b;
  for (int32_t i = 0; i < kBranches; ++i) b.Branch(Bytecode::kOpBranch, static_cast<int32_t>(b.Size()) + 4);
  b.PushInt(7);
  b.Conv(Bytecode::kInt, Bytecode::kVar);
  b.Ret(Bytecode::kVar);
  datafile::DataFileWriter w;
  w.AddScript("jumps", static_cast<int32_t>(w.AddCode("jumps", b)));
  ASSERT_TRUE(Load(w));

  g_VMHost.ProcessMessages = [] { ++s_pumps; };
  for (bool debugger : {false, true}) {
    SCOPED_TRACE(debugger ? "debugger loop" : "threaded loop");
    g_VMDebugger.m_fConnected = debugger;
    s_pumps = 0;
    RValue r = Run(0);
    EXPECT_EQ(RValue_ToReal(&r), 7.0);
    EXPECT_EQ(s_pumps, 3);
  }
  g_VMDebugger.m_fConnected = false;

  g_VMHost.ProcessMessages = nullptr;
  s_pumps = 0;
  RValue r = Run(0);
  EXPECT_EQ(RValue_ToReal(&r), 7.0);
  EXPECT_EQ(s_pumps, 0);
  EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
