// Code entries, code buffers and the script table: loading SCPT, lookups,
// preparation, dispatch tables and running scripts and builtins by index.
#include <stdexcept>
#include <vector>

#include "support/Runtime.h"
#include "support/Values.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "GameFileBuilder.h"

namespace {

using namespace testvalues;

class ScriptTest : public RuntimeTest {
 protected:
  void TearDown() override {
    Script_Free();
    Function_Free();
    CompiledCode_Free();
    g_GameCode = GameCodeData();
    g_fCompiledCode = true;
    New_Room = ROOM_CHANGE_NONE;
    RuntimeTest::TearDown();
  }
  // Loads the SCPT chunk of records (0: empty slot) from the file.
  void LoadScripts(GameFileBuilder& file, const std::vector<uint32_t>& records) {
    uint32_t chunk = file.AddSCPT(records);
    ASSERT_TRUE(SCPT_Load(file.At(chunk), file.Here() - chunk, file.Start()));
  }
  // Makes the file and its CODE records the game's code.
  static void UseCode(const GameFileBuilder& file, uint32_t offsetsAt, int32_t count) {
    g_GameCode.m_pFileStart = file.Start();
    g_GameCode.m_fileSize = file.bytes.size();
    g_GameCode.m_fHasCode = true;
    g_GameCode.m_codeCount = count;
    g_GameCode.m_pCodeOffsets = file.At(offsetsAt);
  }
};

TEST_F(ScriptTest, LookupsByNumberFunctionIndexAndName) {
  GameFileBuilder file;
  uint32_t alpha = file.AddScript("qtx_Script_alpha", 0);
  uint32_t beta = file.AddScript("beta", 1);
  LoadScripts(file, {alpha, 0, beta});

  EXPECT_EQ(Script_GetCount(), 3);
  EXPECT_STREQ(Script_GetName(0), "alpha");
  EXPECT_STREQ(Script_GetName(100000), "alpha");
  EXPECT_STREQ(Script_GetName(2), "beta");
  for (int32_t n : {1, 100001, 3, 100003, -1}) {
    EXPECT_STREQ(Script_GetName(n), "<undefined>") << n;
    EXPECT_FALSE(Script_Exists(n)) << n;
  }
  for (int32_t n : {0, 2, 100000, 100002}) EXPECT_TRUE(Script_Exists(n)) << n;
  EXPECT_EQ(Script_Get(1), nullptr);
  EXPECT_EQ(Script_Get(3), nullptr);
  ASSERT_NE(Script_Get(0), nullptr);
  EXPECT_EQ(Script_Get(0)->m_CodeIndex, 0);

  EXPECT_EQ(Script_Find("qtx_Script_alpha"), 0);
  EXPECT_EQ(Script_Find("alpha"), -1);
  EXPECT_EQ(Script_Find("beta"), 2);
  EXPECT_EQ(Script_Find(nullptr), -1);

  ASSERT_EQ(g_ScriptNameCount, 3);
  EXPECT_STREQ(g_ppScriptNames[1], "Missing Func");
  std::vector<int32_t> ids;
  Script_GetIds(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{100000, 100001, 100002}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ScriptTest, FindByNamePrefersTheLastMatchingSlot) {
  GameFileBuilder file;
  uint32_t a = file.AddScript("qtx_Script_dup", 0);
  uint32_t b = file.AddScript("dup", 1);
  uint32_t c = file.AddScript("qtx_Script_dup", 2);
  uint32_t d = file.AddScript("other", 3);
  LoadScripts(file, {a, b, c, d});
  EXPECT_EQ(Script_FindByName("dup"), 100002);
  EXPECT_EQ(Script_FindByName("other"), 100003);
  EXPECT_EQ(Script_FindByName("missing"), -1);
  EXPECT_EQ(Script_FindByName(nullptr), -1);
}

TEST_F(ScriptTest, LoadingAgainWithoutInitReportsTheNamesMismatch) {
  GameFileBuilder file;
  uint32_t a = file.AddScript("one", 0);
  uint32_t b = file.AddScript("two", 1);
  LoadScripts(file, {a, b});
  EXPECT_TRUE(Reports().empty());
  LoadScripts(file, {a, b});
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "Script_Main_names mismatch");
  // Loading went on.
  EXPECT_EQ(Script_Find("two"), 1);

  Reports().clear();
  Script_Init();
  EXPECT_EQ(Script_GetCount(), 0);
  EXPECT_EQ(Script_Find("two"), -1);
  LoadScripts(file, {a});
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Script_GetCount(), 1);
}

TEST_F(ScriptTest, LoadNeverReadsPastTheChunkOrTheFile) {
  GameFileBuilder file;
  uint32_t a = file.AddScript("inside", 0);
  uint32_t chunk = file.AddU32(1000);  // claims 1000 slots, holds 2
  file.AddU32(a);
  file.AddU32(0x7ffffff0);  // a record far outside the file
  g_GameCode.m_pFileStart = file.Start();
  g_GameCode.m_fileSize = file.bytes.size();
  ASSERT_TRUE(SCPT_Load(file.At(chunk), 12, file.Start()));
  EXPECT_EQ(Script_GetCount(), 2);
  EXPECT_STREQ(Script_GetName(0), "inside");
  EXPECT_FALSE(Script_Exists(1));
}

// A compiled script body: sums its arguments and checks how it was called.
RValue** s_seenArgv = nullptr;
RValue* s_seenCurrentArgs = nullptr;
int32_t s_seenCurrentCount = -1;
CInstance* s_seenSelf = nullptr;
RValue& SumScript(CInstance* self, CInstance* other, RValue& result, int argc, RValue** argv) {
  s_seenArgv = argv;
  s_seenCurrentArgs = g_pCurrentArgs;
  s_seenCurrentCount = g_CurrentArgCount;
  s_seenSelf = self;
  double sum = 0;
  for (int i = 0; i < argc; ++i) sum += argv[i]->val;
  RValue_AssignReal(&result, sum);
  return result;
}
RValue& OtherCode(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

TEST_F(ScriptTest, NativeScriptRunsWithPointersToTheCallersArguments) {
  ASSERT_EQ(CompiledCode_Add("qtx_Script_sum", SumScript), 0);
  ASSERT_EQ(CompiledCode_Add("qtx_Object_o_0_0", OtherCode), 1);
  GameFileBuilder file;
  uint32_t sum = file.AddScript("qtx_Script_sum", 0);
  LoadScripts(file, {sum});
  // A miss before preparation must not hide the script afterwards.
  EXPECT_EQ(Script_FindByFunction(SumScript), nullptr);
  ASSERT_TRUE(Script_Prepare());
  CScript* script = Script_Get(0);
  EXPECT_EQ(script->m_pCompiled, CompiledCode_Get(0));
  EXPECT_EQ(script->GetCode(), nullptr);
  EXPECT_EQ(Script_FindByFunction(SumScript), script);
  EXPECT_EQ(Script_FindByFunction(OtherCode), nullptr);
  EXPECT_EQ(Script_FindByCodeIndex(0), script);
  EXPECT_EQ(Script_FindByCodeIndex(1), nullptr);

  RValue outer[1] = {Real(0)};
  g_pCurrentArgs = outer;
  g_CurrentArgCount = 1;
  RValue args[3] = {Real(1), Real(2), Real(4)};
  Value result;
  CInstance* self = reinterpret_cast<CInstance*>(g_pGlobalObject);
  EXPECT_TRUE(Script_Run(100000, self, self, 3, &result, args));
  EXPECT_EQ(result->val, 7.0);
  ASSERT_NE(s_seenArgv, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s_seenArgv[i], &args[i]);
  EXPECT_EQ(s_seenCurrentArgs, args);
  EXPECT_EQ(s_seenCurrentCount, 3);
  EXPECT_EQ(s_seenSelf, self);
  EXPECT_EQ(g_pCurrentArgs, outer);
  EXPECT_EQ(g_CurrentArgCount, 1);

  // Freed scripts are not found through the caches any more.
  Script_Free();
  EXPECT_EQ(Script_FindByFunction(SumScript), nullptr);
  EXPECT_EQ(Script_FindByCodeIndex(0), nullptr);
}

const char* s_traceName = nullptr;
int32_t s_traceLine = 0;
std::string s_builtinName;
RValue* s_builtinArgs = nullptr;
int s_builtinArgc = -1;
void RecordingBuiltin(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  s_traceName = g_pStackTrace ? g_pStackTrace->m_pName : nullptr;
  s_traceLine = g_pStackTrace ? g_pStackTrace->m_line : 0;
  s_builtinName = Builtin_GetName();
  s_builtinArgs = args;
  s_builtinArgc = argc;
  RValue_AssignReal(result, 99);
}
void ThrowingBuiltin(RValue*, CInstance*, CInstance*, int, RValue*) { throw std::runtime_error("thrown"); }
void Nothing(RValue*, CInstance*, CInstance*, int, RValue*) {}

TEST_F(ScriptTest, BuiltinRunsUnderAStackRecordWithLineMinusOne) {
  Function_Add("first", Nothing, 0);
  Function_Add("recording", RecordingBuiltin, -1);
  RValue args[2] = {Real(1), Real(2)};
  Value result;
  EXPECT_TRUE(Script_Run(1, nullptr, nullptr, 2, &result, args));
  EXPECT_EQ(result->val, 99.0);
  EXPECT_STREQ(s_traceName, "recording");
  EXPECT_EQ(s_traceLine, -1);
  EXPECT_EQ(s_builtinName, "recording");
  EXPECT_EQ(s_builtinArgs, args);
  EXPECT_EQ(s_builtinArgc, 2);
  EXPECT_EQ(g_pStackTrace, nullptr);
  EXPECT_STREQ(Builtin_GetName(), "Unknown Function");
}

TEST_F(ScriptTest, StateIsRestoredWhenABuiltinThrows) {
  Function_Add("throwing", ThrowingBuiltin, 0);
  RValue outer[1] = {Real(0)};
  g_pCurrentArgs = outer;
  g_CurrentArgCount = 1;
  Value result;
  EXPECT_THROW(Script_Run(0, nullptr, nullptr, 0, &result, nullptr), std::runtime_error);
  EXPECT_EQ(g_pStackTrace, nullptr);
  EXPECT_EQ(g_pCurrentBuiltin, nullptr);
  EXPECT_EQ(g_pCurrentArgs, outer);
  EXPECT_EQ(g_CurrentArgCount, 1);
}

TEST_F(ScriptTest, IndexesOutsideTheTablesFailAndKeepTheCurrentArguments) {
  Function_Add("only", Nothing, 0);
  GameFileBuilder file;
  uint32_t a = file.AddScript("qtx_Script_a", 0);
  LoadScripts(file, {a, 0});
  RValue outer[2] = {Real(0), Real(1)};
  g_pCurrentArgs = outer;
  g_CurrentArgCount = 2;
  for (int32_t index : {100005, 100001, 1, -1, 99999}) {
    Value result;
    RValue_AssignReal(&result, 3);
    EXPECT_FALSE(Script_Run(index, nullptr, nullptr, 0, &result, nullptr)) << index;
    EXPECT_EQ(result->val, 3.0);
    EXPECT_EQ(g_pCurrentArgs, outer);
    EXPECT_EQ(g_CurrentArgCount, 2);
  }
  // A script whose compiled row does not exist has nothing to call.
  ASSERT_TRUE(Script_Prepare());
  Value result;
  EXPECT_FALSE(Script_Run(100000, nullptr, nullptr, 0, &result, nullptr));
}

TEST_F(ScriptTest, RunWithArgListPassesNoMoreThanTheListHolds) {
  Function_Add("recording", RecordingBuiltin, -1);
  RValue values[2] = {Real(5), Real(6)};
  ScriptArgList list = {2, values};
  Value result;
  EXPECT_TRUE(Script_RunWithArgList(0, nullptr, nullptr, 2, &result, &list));
  EXPECT_EQ(s_builtinArgs, values);
  EXPECT_EQ(s_builtinArgc, 2);
  EXPECT_TRUE(Script_RunWithArgList(0, nullptr, nullptr, 5, &result, &list));
  EXPECT_EQ(s_builtinArgc, 2);
  EXPECT_TRUE(Script_RunWithArgList(0, nullptr, nullptr, 3, &result, nullptr));
  EXPECT_EQ(s_builtinArgs, nullptr);
  EXPECT_EQ(s_builtinArgc, 0);
}

TEST_F(ScriptTest, CodeEntryFromTheCompiledTable) {
  CompiledCode_Add("qtx_GlobalScript_setup", OtherCode);
  CompiledCode_Add("qtx_Object_o_0_0", OtherCode);
  int32_t before = g_TotalCodeBlocks;
  {
    CCode script(0);
    CCode event(1 | static_cast<int32_t>(0x80000000u), 1);
    CCode missing(7);
    EXPECT_STREQ(script.m_pName, "qtx_GlobalScript_setup");
    EXPECT_EQ(script.m_pCompiled, CompiledCode_Get(0));
    EXPECT_EQ(script.m_offset, 1);
    EXPECT_EQ(script.m_kind, 1);
    EXPECT_EQ(event.m_offset, 0);
    EXPECT_EQ(event.m_kind, 2);
    EXPECT_EQ(event.m_CodeIndex, 1);
    EXPECT_EQ(event.m_flags, static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(missing.m_pName, nullptr);
    EXPECT_EQ(missing.m_pCompiled, nullptr);
    EXPECT_EQ(RValue_Kind(&script.m_value), VALUE_UNSET);
    EXPECT_EQ(g_TotalCodeBlocks, before + 3);
    EXPECT_EQ(g_pFirstCode, &missing);
  }
  EXPECT_EQ(g_TotalCodeBlocks, before);
}

TEST_F(ScriptTest, CodeEntryFromTheCodeChunk) {
  g_fCompiledCode = false;
  GameFileBuilder file;
  uint32_t current = file.AddCode("qtx_Script_s", {0x01000000, 0x02000000}, 3, 2 | (5 << 13), 12);
  uint32_t old = file.AddOldCode("qtx_Object_o", {0x03000000});
  uint32_t offsets = file.AddOffsets({current, old});
  UseCode(file, offsets, 2);

  CCode entry(0 | static_cast<int32_t>(0x80000000u));
  EXPECT_STREQ(entry.m_pName, "qtx_Script_s");
  EXPECT_EQ(entry.m_localCount, 3);
  EXPECT_EQ(entry.m_argumentCount, 2);
  EXPECT_EQ(entry.m_offset, 12);
  EXPECT_EQ(entry.m_flags, static_cast<int32_t>(0x80000005u));
  ASSERT_NE(entry.m_pVM, nullptr);
  EXPECT_EQ(entry.m_pVM->m_size, 8);
  EXPECT_EQ(entry.m_pVM->m_localCount, 3);
  EXPECT_EQ(entry.m_pVM->m_argumentWord, 2 | (5 << 13));
  EXPECT_EQ(entry.m_pVM->m_pCode, file.At(current + 20));
  EXPECT_EQ(entry.m_pVMDebugInfo, nullptr);

  g_GameCode.m_fCurrentLayout = false;
  CCode older(1);
  EXPECT_STREQ(older.m_pName, "qtx_Object_o");
  ASSERT_NE(older.m_pVM, nullptr);
  EXPECT_EQ(older.m_pVM->m_size, 4);
  EXPECT_EQ(older.m_pVM->m_pCode, file.At(old + 8));

  CCode outside(2);
  EXPECT_EQ(outside.m_pName, nullptr);
  EXPECT_EQ(outside.m_pVM, nullptr);
}

// Name offsets outside the file, or names whose end is not inside it:
// code entries have no name, and the script chunk is refused with the
// loader's report.
TEST_F(ScriptTest, NamesThatDoNotEndInsideTheFileAreNotTaken) {
  g_fCompiledCode = false;
  for (uint32_t nameAt : {0x00FFFFF0u, 0xFFFFFFF0u, 0u /* the last byte, unterminated */}) {
    SCOPED_TRACE(nameAt);
    GameFileBuilder file;
    uint32_t code = file.AddCode("qtx_Script_s", {0x01000000}, 0, 0, 0);
    uint32_t script = file.AddScript("qtx_Script_s", 0);
    uint32_t offsets = file.AddOffsets({code});
    uint32_t chunk = file.AddSCPT({script});
    file.bytes.push_back('x');
    if (nameAt == 0) nameAt = file.Here() - 1;
    file.PutU32(code, nameAt);
    file.PutU32(script, nameAt);
    UseCode(file, offsets, 1);

    CCode entry(0);
    EXPECT_EQ(entry.m_pName, nullptr);
    EXPECT_NE(entry.m_pVM, nullptr);  // the code itself is fine

    Reports().clear();
    EXPECT_FALSE(SCPT_Load(file.At(chunk), 8, file.Start()));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "Error attempting to load wad file: chunk SCPT is corrupt (script name outside the file)\n");
    EXPECT_EQ(Script_GetCount(), 0);
    Script_Init();
  }
}

TEST_F(ScriptTest, CodeThatRunsPastTheFileIsNotTaken) {
  g_fCompiledCode = false;
  GameFileBuilder file;
  uint32_t record = file.AddCode("qtx_Script_s", {0x01000000}, 0, 0, 0);
  file.PutU32(record + 4, 4096);  // length beyond the end of the file
  uint32_t offsets = file.AddOffsets({record});
  UseCode(file, offsets, 1);
  CCode entry(0);
  EXPECT_STREQ(entry.m_pName, "qtx_Script_s");
  EXPECT_EQ(entry.m_pVM, nullptr);
}

TEST_F(ScriptTest, ScriptWithEmptyCodeSucceedsAndLeavesTheResult) {
  g_fCompiledCode = false;
  GameFileBuilder file;
  uint32_t code = file.AddCode("qtx_Script_empty", {}, 0, 0, 0);
  uint32_t offsets = file.AddOffsets({code});
  uint32_t script = file.AddScript("qtx_Script_empty", 0);
  UseCode(file, offsets, 1);
  LoadScripts(file, {script});
  ASSERT_TRUE(Script_Prepare());
  ASSERT_NE(Script_Get(0)->GetCode(), nullptr);
  ASSERT_NE(Script_Get(0)->GetCode()->m_pVM, nullptr);
  EXPECT_EQ(Script_FindByCodeIndex(0), Script_Get(0));

  Value result;
  RValue_AssignReal(&result, 5);
  EXPECT_TRUE(Script_Run(100000, nullptr, nullptr, 0, &result, nullptr));
  EXPECT_EQ(result->val, 5.0);
}

TEST_F(ScriptTest, PreparationWithoutACodeChunkFails) {
  g_fCompiledCode = false;
  GameFileBuilder file;
  uint32_t script = file.AddScript("qtx_Script_lost", 0);
  LoadScripts(file, {script});
  RValue_SetString(&g_ErrorLast, "pending text");
  EXPECT_FALSE(Script_Prepare());
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "COMPILATION ERROR in Script: qtx_Script_lost\npending text");
}

int s_globalRuns = 0;
CInstance* s_globalSelf = nullptr;
CInstance* s_globalOther = nullptr;
RValue& GlobalBody(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  ++s_globalRuns;
  s_globalSelf = self;
  s_globalOther = other;
  return result;
}
RValue& QuittingBody(CInstance* self, CInstance* other, RValue& result, int argc, RValue** argv) {
  New_Room = ROOM_CHANGE_QUIT;
  return GlobalBody(self, other, result, argc, argv);
}

TEST_F(ScriptTest, GlobalScriptsRunOnTheGlobalObjectUntilAQuitRequest) {
  CompiledCode_Add("qtx_GlobalScript_a", GlobalBody);
  CompiledCode_Add("qtx_GlobalScript_b", QuittingBody);
  CompiledCode_Add("qtx_GlobalScript_c", GlobalBody);
  GameFileBuilder file;
  uint32_t glob = file.AddU32(0);
  file.AddU32(1);
  file.AddU32(2);
  g_GameCode.m_pGlobalScripts = file.At(glob);
  g_GameCode.m_globalScriptCount = 3;

  ASSERT_TRUE(Script_Prepare());
  EXPECT_EQ(s_globalRuns, 2);
  EXPECT_EQ(s_globalSelf, reinterpret_cast<CInstance*>(g_pGlobalObject));
  EXPECT_EQ(s_globalOther, reinterpret_cast<CInstance*>(g_pGlobalObject));
  ASSERT_EQ(g_GlobalScriptCount, 2);
  EXPECT_STREQ(g_ppGlobalScripts[1]->m_pName, "qtx_GlobalScript_b");
}

// Distinct opaque handlers.
void HandlerPop() {}
void HandlerConv() {}
void HandlerCall() {}
void HandlerPush() {}
void HandlerOther() {}
void DirectLocalStore() {}
void DirectIntToVariable() {}
void DirectBuiltin() {}
void DirectScript() {}

TEST_F(ScriptTest, DispatchTablesChooseDirectFormsAndAreShared) {
  Function_Add("b0", Nothing, 0);
  g_VMHandlers.m_opcode[0x05] = HandlerPop;
  g_VMHandlers.m_opcode[0x07] = HandlerConv;
  g_VMHandlers.m_opcode[0x19] = HandlerCall;
  g_VMHandlers.m_opcode[0x0A] = HandlerPush;
  g_VMHandlers.m_opcode[0x01] = HandlerOther;
  g_VMHandlers.m_localStore = DirectLocalStore;
  g_VMHandlers.m_intToVariable = DirectIntToVariable;
  g_VMHandlers.m_builtinCall = DirectBuiltin;
  g_VMHandlers.m_scriptCall = DirectScript;

  const uint32_t operand = 0x40000000;
  const std::vector<uint32_t> words = {
      0x05000000 | operand | (5 << 16) | (5 << 20) | 0xfff9, 0,  // pop local, both types 5
      0x07000000 | (0x52 << 16),                                 // conv int to variable
      0x19000000 | operand | (2 << 16), 0,                       // call builtin 0
      0x19000000 | operand | (2 << 16), 100001,                  // call script 1
      0x19000000 | operand | (2 << 16), 499999,                  // not a direct form
      0x0A000000 | operand, 0, 0,                                // push with an 8-byte operand
      0x19000000 | operand | (2 << 16), 0xffffffff,              // unknown function (-1)
      0x01000000,                                                // plain instruction
  };
  GameFileBuilder file;
  uint32_t at = file.Here();
  for (uint32_t w : words) file.AddU32(w);
  g_GameCode.m_pFileStart = file.Start();
  g_GameCode.m_fileSize = file.bytes.size();

  VMBuffer* first = new VMBuffer;
  first->m_pCode = const_cast<uint8_t*>(file.At(at));
  first->m_fCodeInFile = true;
  first->m_size = static_cast<int32_t>(words.size() * 4);
  first->Prepare();
  EXPECT_EQ(VMBuffer_CountInstructions(first), 8);
  const VMHandler expected[] = {DirectLocalStore, DirectIntToVariable, DirectBuiltin, DirectScript,
                                HandlerCall,      HandlerPush,         HandlerCall,   HandlerOther};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(first->m_pHandlers[i], expected[i]) << i;
  const std::vector<int32_t> positions = {0, -1, 1, 2, -1, 3, -1, 4, -1, 5, -1, -1, 6, -1, 7, -1};
  EXPECT_EQ(std::vector<int32_t>(first->m_pPositions, first->m_pPositions + 16), positions);

  // A second buffer over the same code takes the tables over and keeps
  // them usable after the first buffer is gone.
  VMBuffer* second = new VMBuffer;
  second->m_pCode = first->m_pCode;
  second->m_fCodeInFile = true;
  second->m_size = first->m_size;
  second->Prepare();
  EXPECT_EQ(second->m_pHandlers, first->m_pHandlers);
  EXPECT_EQ(second->m_pPositions, first->m_pPositions);
  delete first;
  EXPECT_EQ(second->m_pPositions[14], 7);
  VMBuffer third;
  third.m_pCode = second->m_pCode;
  third.m_fCodeInFile = true;
  third.m_size = second->m_size;
  third.Prepare();
  EXPECT_EQ(third.m_pHandlers, second->m_pHandlers);
  delete second;
  EXPECT_EQ(third.m_pHandlers[7], HandlerOther);
  third.ReleaseTables();
  EXPECT_EQ(third.m_pHandlers, nullptr);
  third.Prepare();
  EXPECT_EQ(third.m_pHandlers[0], DirectLocalStore);
  // The tables go while the handlers that free them are still installed.
  third.ReleaseTables();
  g_VMHandlers = VMDispatchHandlers();
}

}  // namespace
