// Bytecode that a damaged or hostile data file may hold: the checks made
// before code first runs, the run-time checks of what only a run can tell,
// and random and mutated code that must end in errors, never in a crash.
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "tests/VU_Raveru/Files/Code/VM_Harness.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/VM_Internal.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"

namespace {

constexpr int16_t kArgumentScope = -15;

using Body = std::function<void(Bytecode&, datafile::DataFileWriter&)>;

class VMMalformedTest : public VMTest {
 protected:
  void SetUp() override {
    VMTest::SetUp();
    if (Function_FindBuiltin("vm_test_pointer") < 0) {
      // A pointer value to memory that holds no value.
      Function_Add("vm_test_pointer", [](RValue* r, CInstance*, CInstance*, int, RValue*) {
        r->kind = VALUE_PTR;
        r->flags = RVFLAG_ELEMENT_REF;
        r->ptr = reinterpret_cast<void*>(0x10);
      }, 0);
      // The second of two arguments.
      Function_Add("vm_test_second", [](RValue* r, CInstance*, CInstance*, int, RValue* args) {
        RValue_CopyConstruct(r, &args[1]);
      }, 2);
      // The kind of object the current self is (it must be one); the self
      // is noted.
      Function_Add("vm_test_self_kind", [](RValue* r, CInstance*, CInstance*, int, RValue*) {
        Selves().push_back(g_pCurrentSelf);
        RValue_InitReal(r, g_pCurrentSelf ? g_pCurrentSelf->m_kind : -1);
      }, 0);
    }
  }

  static std::vector<XevObjectBase*>& Selves() {
    static std::vector<XevObjectBase*> selves;
    return selves;
  }

  // Runs script n with its reports on the error stream; a fatal report ends
  // the process or comes back as a thrown runtime error, which ends it here.
  void RunReporting(int32_t n, std::vector<RValue> args = {}) {
    Error_SetReportHook([](const char* m) { fputs(m, stderr); });
    try {
      Run(n, std::move(args));
    } catch (XevQTXException&) {
      exit(-1);
    }
  }

  // Runs script n's code straight (Script_Run turns a run that reported an
  // error into "ERROR"); its result.
  static RValue RunCode(int32_t n) {
    RValue result;
    result.flags = 0;
    RValue_InitUndefined(&result);
    g_VMCallBridge.m_pExecute(g_ppScripts[n]->GetCode(), g_pGlobalObject, g_pGlobalObject, &result, nullptr, 0,
                              nullptr, nullptr);
    return result;
  }

  // Adds a script of one body; its number.
  static int32_t Add(datafile::DataFileWriter& w, const char* name, const Body& body, uint16_t arguments = 0) {
    Bytecode b;
    body(b, w);
    return static_cast<int32_t>(w.AddScript(name, static_cast<int32_t>(w.AddCode(name, b, 0, arguments))));
  }
};

struct MalformedCase {
  const char* name;
  Body body;
  const char* message;
};

// Two code records over the same bytes but of other lengths: each buffer
// decodes its own length (the tables of one never serve the other).
TEST_F(VMMalformedTest, BuffersOverTheSameBytesOfOtherLengthsDecodeTheirOwn) {
  Bytecode b;
  for (int16_t i = 0; i < 4; ++i) b.PushImmediate(i);
  uint8_t* bytes = static_cast<uint8_t*>(MemoryManager::Alloc(b.Size(), __FILE__, __LINE__, false));
  memcpy(bytes, b.Bytes().data(), b.Size());
  VMBuffer shorter, longer;
  shorter.m_pCode = longer.m_pCode = bytes;
  shorter.m_size = 4;
  longer.m_size = static_cast<int32_t>(b.Size());
  shorter.Prepare();
  longer.Prepare();
  EXPECT_EQ(VMBuffer_CountInstructions(&shorter), 1);
  EXPECT_EQ(VMBuffer_CountInstructions(&longer), 4);
  EXPECT_EQ(longer.m_pPositions[3], 3);
  longer.ReleaseTables();
  longer.m_pCode = nullptr;  // the shorter one frees the bytes
}

// Each damaged script is refused with its own error before it runs.
TEST_F(VMMalformedTest, DamagedCodeIsRefusedBeforeItRuns) {
  const MalformedCase cases[] = {
      {"operand_past_the_end", [](Bytecode& b, auto&) { b.Emit(Bytecode::Word(Bytecode::kOpPush, 0, 0, 0)); },
       "at 0: the instruction runs past the end of the code"},
      {"jump_outside", [](Bytecode& b, auto&) { b.Branch(Bytecode::kOpBranch, 400); b.Exit(); },
       "at 0: jump to 400, where no instruction starts"},
      {"jump_into_an_operand",
       [](Bytecode& b, auto&) {
         b.PushDouble(1);
         b.Popz(Bytecode::kDouble);
         b.Branch(Bytecode::kOpBranch, 4);
       },
       "at 16: jump to 4, where no instruction starts"},
      {"unknown_push_type", [](Bytecode& b, auto&) { b.Emit(Bytecode::Word(Bytecode::kOpPush, 9, 0, 0)); b.Exit(); },
       "push of type 9"},
      {"string_outside_the_table",
       [](Bytecode& b, auto& w) {
         w.AddString("x");
         b.PushString(9999);
         b.Popz(6);
         b.Exit();
       },
       "string 9999 outside the string table"},
      {"builtin_with_too_few_arguments",
       [](Bytecode& b, auto& w) { b.Call(w.AddFunction("vm_test_raise"), 0); b.Ret(5); },
       "call of vm_test_raise with 0 arguments, it takes 1"},
      {"more_arguments_than_values",
       [](Bytecode& b, auto& w) {
         b.PushDouble(1); b.Conv(0, 5);
         b.Call(w.AddFunction("vm_test_sum"), 3);
         b.Ret(5);
       },
       "call: the stack is empty"},
      {"builtin_that_does_not_exist", [](Bytecode& b, auto&) { b.CallIndex(99999, 0); b.Ret(5); },
       "call of builtin 99999, which does not exist"},
      {"script_that_does_not_exist", [](Bytecode& b, auto&) { b.CallIndex(100050, 0); b.Ret(5); },
       "call of script 50, which does not exist"},
      {"numbers_added_as_strings",
       [](Bytecode& b, auto&) {
         b.PushDouble(1);
         b.PushDouble(2);
         b.Op(Bytecode::kOpAdd, 6, 6);
         b.Exit();
       },
       "operator: the item on the stack is of another type"},
      {"a_number_released_as_a_string", [](Bytecode& b, auto&) { b.PushDouble(1); b.Popz(6); b.Exit(); },
       "popz: the item on the stack is of another type"},
      {"end_of_with_without_its_start", [](Bytecode& b, auto&) { b.Branch(Bytecode::kOpPopEnv, 0); b.Exit(); },
       "end of with: the stack is empty"},
      {"paths_that_disagree",
       [](Bytecode& b, auto&) {
         b.PushImmediate(1);
         uint32_t skip = b.Branch(Bytecode::kOpBranchTrue);
         b.PushDouble(5);
         b.Patch(skip, static_cast<int32_t>(b.Size()));
         b.Exit();
       },
       "the stack differs between the paths that meet here"},
      {"a_number_returned_as_a_value", [](Bytecode& b, auto&) { b.PushDouble(1); b.Ret(5); },
       "return: the item on the stack is of another type"},
      {"unknown_break", [](Bytecode& b, auto&) { b.Break(-20); b.Exit(); }, "break instruction ff0fffec"},
      {"a_with_state_copied",
       [](Bytecode& b, auto&) {
         b.PushImmediate(-1);
         uint32_t enter = b.Branch(Bytecode::kOpPushEnv);
         b.Emit(Bytecode::Word(Bytecode::kOpDup, 0, 0, 4));
         uint32_t leave = b.Branch(Bytecode::kOpPopEnv, static_cast<int32_t>(enter) + 4);
         b.Patch(enter, static_cast<int32_t>(leave));
         b.Exit();
       },
       "dup: copies the state of a with block"},
      {"a_swap_that_splits_an_item",
       [](Bytecode& b, auto&) {
         b.PushDouble(1); b.Conv(0, 5);
         b.PushImmediate(2);
         b.Emit(Bytecode::Word(Bytecode::kOpPop, 15, 2, 1));  // the int below the next 4 bytes
         b.Exit();
       },
       "stack swap: the bytes split a stack item"},
  };
  for (const MalformedCase& c : cases) {
    datafile::DataFileWriter w;
    Add(w, c.name, c.body);
    ASSERT_TRUE(Load(w)) << c.name;
    EXPECT_EXIT(RunReporting(0), ::testing::ExitedWithCode(255),
                std::string("malformed bytecode in ") + c.name + ".*" + c.message)
        << c.name;
  }
}

// A called script whose code takes more than its stack holds (its first
// instruction pops into the caller's frame) is refused at the call.
TEST_F(VMMalformedTest, ACalledScriptThatPopsItsFrameIsRefused) {
  datafile::DataFileWriter w;
  Add(w, "caller", [](Bytecode& b, auto&) { b.CallIndex(100001, 0); b.Ret(5); });
  Add(w, "underflows", [](Bytecode& b, auto&) { b.Popz(5); b.Popz(5); b.Exit(); });
  ASSERT_TRUE(Load(w));
  EXPECT_EXIT(RunReporting(0), ::testing::ExitedWithCode(255), "malformed bytecode in underflows at 0: popz: the stack is empty");
  // With errors suppressed the call gives undefined and the caller goes on.
  g_fErrorsSuppressed = true;
  RValue r = RunCode(0);
  g_fErrorsSuppressed = false;
  EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
}

// Try handlers: a catch position where no instruction starts, and one whose
// code does not take the stack that the handler resumes with.
TEST_F(VMMalformedTest, TryHandlersAreCheckedWhenTheyAreSet) {
  struct HandlerCase {
    const char* name;
    bool midInstruction;
    const char* message;
  };
  const HandlerCase cases[] = {
      {"catch_inside_an_instruction", true, "try handler at .*, where no instruction starts"},
      {"catch_over_the_wrong_stack", false, "operator: the item on the stack is of another type"},
  };
  for (const HandlerCase& c : cases) {
    datafile::DataFileWriter w;
    uint32_t hook = w.AddFunction("@@try_hook@@");
    Bytecode b;
    uint32_t catchAt = EmitTryHook(b, hook);
    b.Exit();
    // The handler: adds two doubles, but it is given the thrown value.
    int32_t handler = static_cast<int32_t>(b.Size());
    b.Op(Bytecode::kOpAdd, 0, 0);
    b.Exit();
    if (c.midInstruction) handler = static_cast<int32_t>(catchAt) + 2;
    w.AddScript(c.name, static_cast<int32_t>(w.AddCode(CodeWithCatch(c.name, b, catchAt, handler))));
    ASSERT_TRUE(Load(w));
    EXPECT_EXIT(RunReporting(0), ::testing::ExitedWithCode(255), std::string("malformed bytecode in ") + c.name + ".*" + c.message)
        << c.name;
  }
}

// Code that takes away the values under its try handler before a throw:
// the handler is not resumed on a stack it was not checked for.
TEST_F(VMMalformedTest, ATryHandlerWhoseStackWasTakenAwayIsNotResumed) {
  datafile::DataFileWriter w;
  uint32_t hook = w.AddFunction("@@try_hook@@");
  uint32_t raise = w.AddFunction("vm_test_raise");
  Bytecode b;
  b.PushDouble(1); b.Conv(0, 5);  // the value the handler stands on
  uint32_t catchAt = EmitTryHook(b, hook);
  b.Popz(5);        // taken away
  b.PushDouble(2);  // a number in its place
  b.PushString(w.AddString("boom")); b.Conv(6, 5);
  b.Call(raise, 1);
  b.Popz(5);
  b.Popz(0);
  b.Exit();
  int32_t handler = static_cast<int32_t>(b.Size());
  b.Popz(5);  // the thrown value
  b.Ret(5);   // the value below it
  w.AddScript("takes_away", static_cast<int32_t>(w.AddCode(CodeWithCatch("takes_away", b, catchAt, handler))));
  ASSERT_TRUE(Load(w));
  EXPECT_EXIT(RunReporting(0), ::testing::ExitedWithCode(255),
              "malformed bytecode: the stack under the try handler at [0-9]+ has changed");
}

// A scope or with target popped from the stack that decoding could not see
// is refused when it turns out to need a value on the stack.
TEST_F(VMMalformedTest, StackTargetsFromComputedScopesAreRefused) {
  struct ScopeCase {
    const char* name;
    bool with;
    const char* message;
  };
  const ScopeCase cases[] = {
      {"computed_scope", false, "Variable scope -9 without its target on the stack"},
      {"computed_with_target", true, "with target -9 without its value on the stack"},
  };
  datafile::DataFileWriter w;
  uint32_t field = w.AddVariable("field", -1);
  int32_t argument0 = VMTest::Argument0();
  for (const ScopeCase& c : cases) {
    Add(w, c.name, [&](Bytecode& b, auto&) {
      b.PushRef(argument0, kArgumentScope);
      b.Conv(5, 2);  // the scope: argument0, -9 at run time
      if (c.with) {
        uint32_t enter = b.Branch(Bytecode::kOpPushEnv);
        uint32_t leave = b.Branch(Bytecode::kOpPopEnv, static_cast<int32_t>(b.Size()));
        b.Patch(enter, static_cast<int32_t>(leave));
        b.Exit();
      } else {
        b.PushVariable(field, -1, Bytecode::kRefNoIndex);
        b.Ret(5);
      }
    }, 1);
  }
  ASSERT_TRUE(Load(w));
  for (int32_t n = 0; n < 2; ++n) {
    // Any other scope is an ordinary reference.
    g_fErrorsSuppressed = true;
    Run(n, {Real(-4)});
    g_fErrorsSuppressed = false;
    EXPECT_EXIT(RunReporting(n, {Real(-9)}), ::testing::ExitedWithCode(255), cases[n].message) << cases[n].name;
  }
}

// Pointer values that the interpreter did not make as element references
// are never followed as array slots.
TEST_F(VMMalformedTest, ForeignPointersAreNotTakenForArraySlots) {
  datafile::DataFileWriter w;
  uint32_t pointer = w.AddFunction("vm_test_pointer");
  Add(w, "popaf", [&](Bytecode& b, auto&) {
    b.PushDouble(1); b.Conv(0, 5);  // the value
    b.Call(pointer, 0);             // the "array slot"
    b.PushImmediate(0);
    b.Break(-3);
    b.PushDouble(2); b.Conv(0, 5);
    b.Ret(5);
  });
  Add(w, "pushac", [&](Bytecode& b, auto&) {
    b.Call(pointer, 0);
    b.PushImmediate(0);
    b.Break(-4);
    b.Ret(5);
  });
  ASSERT_TRUE(Load(w));
  RValue r = RunCode(0);
  EXPECT_EQ(RValue_ToReal(&r), 2);
  r = RunCode(1);
  EXPECT_EQ(RValue_Kind(&r), VALUE_PTR);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Array setup incorrect", "variable is not an array"}));
}

// setowner makes its token the current self; it stays an object that the
// code reading the current self can look at, the same one for one token.
TEST_F(VMMalformedTest, OwnerTokensAreObjects) {
  datafile::DataFileWriter w;
  uint32_t kind = w.AddFunction("vm_test_self_kind");
  Add(w, "owner", [&](Bytecode& b, auto&) {
    for (int32_t token : {12345, 7, 12345}) {
      b.PushInt(token);
      b.Break(-5);
      b.Call(kind, 0);
      b.Popz(5);
    }
    b.Exit();
  });
  ASSERT_TRUE(Load(w));
  Selves().clear();
  Run(0);
  ASSERT_EQ(Selves().size(), 3u);
  EXPECT_NE(Selves()[0], nullptr);
  EXPECT_EQ(Selves()[0], Selves()[2]);
  EXPECT_NE(Selves()[0], Selves()[1]);
}

// Calls that give a callee fewer values than it reads, or that call
// nothing, keep the stack as the call instruction promises.
TEST_F(VMMalformedTest, CallsKeepTheStackWhateverTheyCall) {
  datafile::DataFileWriter w;
  // A function value that names nothing: the call's values give way to
  // one undefined result, the value pushed before them stays.
  Add(w, "calls_nothing", [&](Bytecode& b, auto& w2) {
    b.PushDouble(7); b.Conv(0, 5);
    b.PushDouble(1); b.Conv(0, 5);
    b.PushDouble(2); b.Conv(0, 5);
    b.PushImmediate(-1); b.Conv(2, 5);
    b.PushString(w2.AddString("not a function")); b.Conv(6, 5);
    b.CallValue(2);
    b.Popz(5);
    b.Ret(5);
  });
  // A script without code: its arguments give way to undefined too.
  Add(w, "calls_no_code", [&](Bytecode& b, auto&) {
    b.PushDouble(7); b.Conv(0, 5);
    b.PushDouble(1); b.Conv(0, 5);
    b.PushDouble(2); b.Conv(0, 5);
    b.CallIndex(100002, 2);
    b.Popz(5);
    b.Ret(5);
  });
  Add(w, "no_code", [](Bytecode& b, auto&) { b.Exit(); });
  // A script that declares far more arguments than one stack block holds.
  datafile::CodeEntry wide;
  wide.name = "wide";
  Bytecode exits;
  exits.PushDouble(3); exits.Conv(0, 5); exits.Ret(5);
  wide.bytes = exits.Bytes();
  wide.argumentCount = 4000;
  w.AddScript("wide", static_cast<int32_t>(w.AddCode(wide)));
  Add(w, "calls_wide", [](Bytecode& b, auto&) { b.CallIndex(100003, 0); b.Ret(5); });
  ASSERT_TRUE(Load(w));
  CCode* noCode = g_ppScripts[2]->GetCode();
  delete noCode->m_pVM;
  noCode->m_pVM = nullptr;
  RValue r = RunCode(0);
  EXPECT_EQ(RValue_ToReal(&r), 7);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Invalid callv target #2"}));
  r = RunCode(1);
  EXPECT_EQ(RValue_ToReal(&r), 7);
  r = RunCode(4);
  EXPECT_EQ(RValue_ToReal(&r), 3);
}

// A dup of bytes that span a value (as swaps of mixed items do) gives the
// copy a reference of its own: both copies can be released.
TEST_F(VMMalformedTest, ADupOfBytesGivesCopiedValuesTheirOwnReferences) {
  datafile::DataFileWriter w;
  uint32_t text = w.AddString("held twice");
  Add(w, "dup_bytes", [&](Bytecode& b, auto&) {
    b.PushString(text);
    b.Conv(6, 5);
    b.PushImmediate(3);
    b.Emit(Bytecode::Word(Bytecode::kOpDup, 2, 0, 4));  // the value and the int: 20 bytes
    b.Popz(2);
    b.Popz(5);
    b.Popz(2);
    b.Ret(5);
  });
  ASSERT_TRUE(Load(w));
  RValue r = RunCode(0);
  EXPECT_STREQ(RValue_GetStringOrEmpty(&r), "held twice");
  EXPECT_EQ(r.pStr->m_refCount, 1);
  RValue_Destroy(&r);
}

// A native method called with fewer arguments than it takes reads the
// missing ones as undefined.
TEST_F(VMMalformedTest, ANativeMethodGivenTooFewArgumentsReadsUndefined) {
  int32_t index = Function_FindBuiltin("vm_test_second");
  ASSERT_GE(index, 0);
  datafile::DataFileWriter w;
  Add(w, "short_call", [&](Bytecode& b, auto&) {
    b.PushDouble(5); b.Conv(0, 5);      // argument 0
    b.PushImmediate(-1); b.Conv(2, 5);  // the value below
    b.PushInt(index); b.Conv(2, 5);     // the builtin by its index
    b.CallValue(1);
    b.Ret(5);
  });
  ASSERT_TRUE(Load(w));
  RValue r = Run(0);
  EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
}

// A number repeated a string past the longest text is refused with an
// error and gives the empty string; a small repeat still works.
TEST_F(VMMalformedTest, RepeatingAStringPastTheLongestTextIsRefused) {
  datafile::DataFileWriter w;
  uint32_t ab = w.AddString("ab");
  for (int32_t times : {1 << 30, 3}) {
    Add(w, times == 3 ? "small" : "huge", [&](Bytecode& b, auto&) {
      b.PushInt(times);
      b.PushString(ab);
      b.Op(Bytecode::kOpMul, 6, 2);
      b.Conv(6, 5);
      b.Ret(5);
    });
  }
  ASSERT_TRUE(Load(w));
  RValue r = RunCode(0);
  EXPECT_STREQ(RValue_GetStringOrEmpty(&r), "");
  RValue_Destroy(&r);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"string repeated 1073741824 times would be 2147483648 bytes long"}));
  r = RunCode(1);
  EXPECT_STREQ(RValue_GetStringOrEmpty(&r), "ababab");
  RValue_Destroy(&r);
}

// ---------------------------------------------------------------------------
// Random and mutated code: every program is refused or runs to an end (a
// result or an error); none crashes. The programs stay inside the
// interpreter: calls name the summing test builtin, variables are user
// variables, and jumps go forward so that every run ends.

class VMFuzz {
 public:
  explicit VMFuzz(uint32_t seed) : m_random(seed) {}

  uint32_t Next(uint32_t bound) { return bound ? static_cast<uint32_t>(m_random() % bound) : 0; }

  // An instruction word an assembler could write, with its operand words.
  void Instruction(std::vector<uint32_t>& out) {
    static const uint8_t kOpcodes[] = {0xC0, 0xC0, 0xC0, 0x84, 0xC1, 0xC2, 0x45, 0x45, 0x86, 0x07, 0x07, 0x08,
                                       0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14,
                                       0x15, 0xB6, 0xB7, 0xB8, 0xD9, 0xBA, 0xBB, 0x9C, 0x9D, 0x9E, 0xFF};
    static const uint8_t kTypes[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 15};
    static const int16_t kScopes[] = {-1, -2, -5, -6, -7, -7, -8, -9, -10, -13, -14, -15, -16, 0, 3};
    uint8_t op = kOpcodes[Next(sizeof kOpcodes)];
    uint8_t t1 = kTypes[Next(sizeof kTypes)], t2 = kTypes[Next(sizeof kTypes)];
    int16_t immediate = Next(3) == 0 ? kScopes[Next(sizeof kScopes / sizeof kScopes[0])]
                                     : static_cast<int16_t>(static_cast<int32_t>(Next(9)) - 2);
    if (op == 0xFF) {
      out.push_back(Bytecode::Word(op, 15, 0, static_cast<int16_t>(-static_cast<int32_t>(Next(12)))));
      if (Next(4) == 0) out.back() |= 0x40000000u | (2u << 16), out.push_back(Next(0x20000000u));
      return;
    }
    if (op == 0xB6 || op == 0xB7 || op == 0xB8 || op == 0xBA || op == 0xBB) {
      uint32_t word = (static_cast<uint32_t>(op) << 24) | (1 + Next(6));
      if (op == 0xBB && Next(3) == 0) word |= 0xF00000u;
      out.push_back(word);
      return;
    }
    if (op == 0xD9) t1 = Next(4) == 0 ? 5 : 2;
    if (op == 0x15) immediate = static_cast<int16_t>((1 + Next(6)) << 8);
    uint32_t word = Bytecode::Word(op, t1, t2, immediate);
    out.push_back(word);
    if (!(word & 0x40000000u)) return;
    switch (t1) {
      case 0: case 3: out.push_back(Next(4) ? 0 : static_cast<uint32_t>(m_random())); out.push_back(Next(4) ? 0x40000000u : static_cast<uint32_t>(m_random())); break;
      case 5: out.push_back((Next(16) << 28) | (100000 + Next(8))); break;
      case 1: case 2: case 4: case 6: case 7: out.push_back(Next(3) ? Next(16) : static_cast<uint32_t>(m_random())); break;
      default: break;
    }
  }

  std::vector<uint32_t> Random() {
    std::vector<uint32_t> words;
    uint32_t count = 2 + Next(24);
    while (words.size() < count) Instruction(words);
    return words;
  }

  std::vector<uint32_t> Mutate(std::vector<uint32_t> words) {
    for (uint32_t edits = 1 + Next(3); edits > 0 && !words.empty(); --edits) {
      size_t at = Next(static_cast<uint32_t>(words.size()));
      switch (Next(5)) {
        case 0: words[at] ^= 1u << Next(32); break;
        case 1: {
          std::vector<uint32_t> one;
          Instruction(one);
          words[at] = one[0];
          break;
        }
        case 2: std::swap(words[at], words[Next(static_cast<uint32_t>(words.size()))]); break;
        case 3: words.resize(at + 1); break;
        default: {
          std::vector<uint32_t> one;
          Instruction(one);
          words.insert(words.begin() + static_cast<ptrdiff_t>(at), one.begin(), one.end());
          break;
        }
      }
    }
    return words;
  }

  // Keeps a program inside the interpreter and finite (see above).
  static void Confine(std::vector<uint32_t>& words, int32_t sum) {
    static const int8_t kOperand[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < words.size();) {
      uint32_t& word = words[i];
      uint32_t handler = (word >> 24) & 31;
      uint32_t t1 = (word >> 16) & 15;
      bool operand = (word & 0x40000000u) != 0;
      if (handler >= 22 && handler <= 27 && handler != 25) {
        int32_t offset = static_cast<int32_t>(word << 9) >> 9;
        if (offset <= 0) word = (word & 0xFF800000u) | static_cast<uint32_t>(1 - offset % 8);
      }
      if (handler == 25 && t1 != 2) word = 0x84000000u;  // no function values: push.i 0
      size_t size = operand ? static_cast<size_t>(kOperand[(word >> 16) & 15]) / 4 : 0;
      if (handler == 7 && ((word >> 20) & 15) == 1) word ^= 3u << 20;  // no float bits read as ints
      if (handler == 4 || (handler == 0 && (t1 == 15 || !operand)))  // small immediates
        word = (word & 0xFFFF0000u) | static_cast<uint16_t>(static_cast<int16_t>(word & 0xffff) % 17);
      if (i + size < words.size() && size > 0) {
        uint32_t& first = words[i + 1];
        if (handler == 25) first = static_cast<uint32_t>(sum);
        // Small numbers: the programs' arrays and strings stay small.
        if (handler == 0 && (t1 == 2 || t1 == 4)) first = static_cast<uint32_t>(static_cast<int32_t>(first) % 17);
        if (handler == 0 && (t1 == 0 || t1 == 3) && i + 2 < words.size()) {
          static const double kNumbers[] = {0, 1, 2, -1, 0.5, 3.75, -2.5, 1e-6};
          double d = kNumbers[first % 8];
          uint64_t bits;
          memcpy(&bits, &d, 8);
          if (t1 == 3) bits = first % 17;
          words[i + 1] = static_cast<uint32_t>(bits);
          words[i + 2] = static_cast<uint32_t>(bits >> 32);
        }
        bool reference = (handler == 0 || handler == 5) ? t1 == 5 || ((word >> 20) & 15) == 5
                                                        : handler >= 1 && handler <= 3;
        if (reference) first = (first & 0xF0000000u) | (100000 + first % 8);
      }
      i += 1 + size;
    }
  }

 private:
  std::mt19937 m_random;
};

TEST_F(VMMalformedTest, RandomAndMutatedCodeNeverCrashes) {
  int32_t sum = Function_FindBuiltin("vm_test_sum");
  ASSERT_GE(sum, 0);
  // Seeds: programs that decode and run.
  std::vector<std::vector<uint32_t>> seeds;
  auto seed = [&seeds](const std::function<void(Bytecode&)>& body) {
    Bytecode b;
    body(b);
    std::vector<uint32_t> words(b.Size() / 4);
    memcpy(words.data(), b.Bytes().data(), b.Size());
    seeds.push_back(words);
  };
  seed([](Bytecode& b) {  // locals and arithmetic
    b.PushDouble(3); b.Conv(0, 5); b.PopRef(100001, -7, 5);
    b.PushRef(100001, -7); b.PushDouble(2); b.Op(Bytecode::kOpMul, 0, 5);
    b.PushRef(100001, -7); b.Op(Bytecode::kOpAdd, 5, 5);
    b.PushInt(7); b.Op(Bytecode::kOpMod, 2, 5); b.Ret(5);
  });
  seed([sum](Bytecode& b) {  // strings, conversions and a builtin call
    b.PushInt(3); b.Conv(2, 5); b.PushDouble(1.5); b.Conv(0, 5);
    b.CallIndex(sum, 2); b.Emit(Bytecode::Word(Bytecode::kOpDup, 5, 0, 0));
    b.Conv(5, 6); b.Op(Bytecode::kOpAdd, 6, 5); b.Popz(5);
    b.PushInt(2); b.Conv(2, 6); b.Conv(6, 5); b.Ret(5);
  });
  seed([](Bytecode& b) {  // arrays through the break operations
    b.PushDouble(5); b.Conv(0, 5); b.PushImmediate(2); b.PopRef(100002, -7, 5, Bytecode::kRefScopeInWord);
    b.PushRef(100002, -7); b.PushImmediate(4); b.Break(-4);
    b.PushDouble(6); b.Conv(0, 5); b.Emit(Bytecode::Word(Bytecode::kOpPop, 15, 5, 0x0004));
    b.PushImmediate(1); b.Break(-3);
    b.PushRef(100002, -7); b.PushImmediate(2); b.Break(-2); b.Break(-10); b.Popz(2); b.Ret(5);
  });
  seed([](Bytecode& b) {  // a with block over self, compare and branch
    b.PushImmediate(-1);
    uint32_t enter = b.Branch(Bytecode::kOpPushEnv);
    uint32_t body = b.PushDouble(1); b.Conv(0, 5); b.PopRef(100003, -1, 5);
    uint32_t leave = b.Branch(Bytecode::kOpPopEnv, static_cast<int32_t>(body));
    b.Patch(enter, static_cast<int32_t>(leave));
    b.PushRef(100003, -1); b.PushDouble(1); b.Set(Bytecode::kEqual, 0, 5);
    uint32_t skip = b.Branch(Bytecode::kOpBranchFalse);
    b.PushImmediate(-9); b.Conv(2, 5); b.Exit();
    b.Patch(skip, static_cast<int32_t>(b.Size()));
    b.PushRef(100003, -1); b.PushImmediate(-9); b.PushRef(100003, -1, Bytecode::kRefNoIndex); b.Ret(5);
  });
  seed([](Bytecode& b) {  // delete mode, swaps and stack scopes
    b.PushDouble(1); b.Conv(0, 5); b.PopRef(100004, -7, 5);
    b.Emit(Bytecode::Word(Bytecode::kOpPop, 5, 8, -7), Bytecode::kRefPlain | 100004);
    b.PushImmediate(1); b.PushImmediate(2);
    b.Emit(Bytecode::Word(Bytecode::kOpDup, 2, 0, static_cast<int16_t>(0x8000 | (1 << 11) | 1)));
    b.Op(Bytecode::kOpSub, 2, 2); b.Conv(2, 5); b.Op(Bytecode::kOpAdd, 5, 5);
    b.Break(-6); b.Popz(4); b.Break(-7); b.Ret(5);
  });

  g_fErrorsSuppressed = true;
  VMFuzz fuzz(20261218);
  int32_t refused = 0, ran = 0;
  const int32_t kPrograms = 3000;
  for (int32_t n = 0; n < kPrograms; ++n) {
    std::vector<uint32_t> words = n % 4 == 0 ? fuzz.Random() : fuzz.Mutate(seeds[n % seeds.size()]);
    VMFuzz::Confine(words, sum);
    CCode* code = new CCode(0x7ffffff0);
    code->m_pName = "fuzzed";
    code->m_pVM = new VMBuffer;
    size_t bytes = words.size() * 4;
    code->m_pVM->m_pCode = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
    memcpy(code->m_pVM->m_pCode, words.data(), bytes);
    code->m_pVM->m_size = static_cast<int32_t>(bytes);
    code->m_localCount = 8;
    code->m_pVM->Prepare();
    char why[256];
    if (VM_CheckEntry(code, code->m_pVM, why, sizeof why)) ++ran;
    else ++refused;
    RValue result;
    result.flags = 0;
    RValue_InitUndefined(&result);
    try {
      g_VMCallBridge.m_pExecute(code, g_pGlobalObject, g_pGlobalObject, &result, nullptr, 0, nullptr, nullptr);
    } catch (XevQTXException&) {
    }
    RValue_Destroy(&result);
    g_Exception.m_fUnwinding = false;
    g_Exception.m_fPending = false;
    delete code;
    Reports().clear();
  }
  g_fErrorsSuppressed = false;
  // Both roads are taken often: the checks refuse, and checked code runs.
  EXPECT_GT(refused, kPrograms / 10);
  EXPECT_GT(ran, kPrograms / 10);
}

}  // namespace
