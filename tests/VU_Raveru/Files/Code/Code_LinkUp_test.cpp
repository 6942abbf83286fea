// Link-up of the compiled code's name records after the second walk, and
// game preparation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Runtime.h"
#include "tools/datafile/DataFileWriter.h"

namespace {

std::string& ConsoleText() {
  static std::string text;
  return text;
}

RValue& GameFunction(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }
bool ReadNothing(CInstance*, int32_t, RValue*) { return true; }

class CodeLinkUpTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ConsoleText().clear();
    g_pConsoleTextCallback = [](const char* text) { ConsoleText() += text; };
    g_GCMultithreaded = false;
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    RuntimeTest::TearDown();
  }

  // Two scripts; "method" shadows the builtin of that name.
  static std::vector<uint8_t> Game(datafile::DataFileWriter& w) {
    w.General().projectName = "Link";
    datafile::Bytecode body;
    body.Exit();
    uint32_t main = w.AddCode("qtx_Script_main", body);
    uint32_t shadow = w.AddCode("method", body);
    w.AddScript("qtx_Script_main", static_cast<int32_t>(main));
    w.AddScript("method", static_cast<int32_t>(shadow));
    return w.Build();
  }

  static bool Load(std::vector<uint8_t>& bytes) {
    CompiledCodeLink_Create();
    return Code_Load(bytes.data(), bytes.size()) && Wad_ProcessChunks(bytes.data(), bytes.size());
  }
};

TEST_F(CodeLinkUpTest, CompiledRowsAndFunctionRecordsLinkByName) {
  NameRecord mainRecord{"qtx_Script_main", 0};
  NameRecord untouched{"qtx_Object_thing_Step_0", 77};
  NameRecord shadowed{"method", 0};
  NameRecord builtin{"gc_collect", 0};
  NameRecord unknown{"no_such_function", 0};
  NameRecord* functions[] = {&shadowed, &builtin, &unknown, nullptr};
  CompiledCode_Add("qtx_Script_main", GameFunction, &mainRecord);
  CompiledCode_Add("method", GameFunction, nullptr);                           // no record: skipped
  CompiledCode_Add("qtx_Object_thing_Step_0", GameFunction, &untouched);  // not a function name
  CompiledCodeLink_SetTables(nullptr, 0, functions);

  datafile::DataFileWriter w;
  std::vector<uint8_t> bytes = Game(w);
  ASSERT_TRUE(Load(bytes));

  EXPECT_EQ(mainRecord.m_slot, FUNCTION_INDEX_SCRIPT + 0);
  EXPECT_EQ(shadowed.m_slot, FUNCTION_INDEX_SCRIPT + 1);  // the script wins over the builtin
  int32_t gcCollect = -1;
  ASSERT_TRUE(Function_Find("gc_collect", &gcCollect));
  EXPECT_EQ(builtin.m_slot, gcCollect);
  EXPECT_EQ(unknown.m_slot, -1);
  EXPECT_EQ(untouched.m_slot, 77);
  EXPECT_NE(ConsoleText().find(" ms with 3 userfuncs 3 patched funcs 0 vars\n"), std::string::npos)
      << ConsoleText();

  // The scripts take their rows by code index.
  ASSERT_TRUE(PrepareGame());
  ASSERT_NE(Script_Get(0)->m_pCompiled, nullptr);
  EXPECT_STREQ(Script_Get(0)->m_pCompiled->m_pName, "qtx_Script_main");
  EXPECT_NE(ConsoleText().find("Script_Prepare() \n"), std::string::npos);
  EXPECT_NE(ConsoleText().find("Finished PrepareGame() \n"), std::string::npos);
}

TEST_F(CodeLinkUpTest, VariableRecordsGetUserIdsThenBuiltinsAndExistingNames) {
  Variable_BuiltIn_Add("room_speed", ReadNothing, nullptr);
  int32_t roomSpeed = Variable_BuiltIn_Find("room_speed");
  NameRecord score{"score", -1};
  NameRecord lives{"lives", -1};
  NameRecord builtinVar{"room_speed", -1};
  NameRecord again{"score", -1};
  NameRecord extra{"extra_name", -1};
  NameRecord* variables[] = {&score, &lives, &builtinVar, &again, &extra, nullptr};
  CompiledCodeLink_SetTables(variables, 2, nullptr);

  datafile::DataFileWriter w;
  std::vector<uint8_t> bytes = Game(w);
  ASSERT_TRUE(Load(bytes));

  EXPECT_EQ(score.m_slot, VARIABLE_USER_BASE + 0);
  EXPECT_EQ(lives.m_slot, VARIABLE_USER_BASE + 1);
  EXPECT_EQ(builtinVar.m_slot, roomSpeed);
  EXPECT_EQ(again.m_slot, score.m_slot);
  EXPECT_GT(extra.m_slot, lives.m_slot);  // a new user variable
  EXPECT_STREQ(Variable_GetName(lives.m_slot), "lives");
  EXPECT_EQ(Variable_FindUser("score"), score.m_slot);
  // Names added later continue after the linked ones.
  EXPECT_EQ(Variable_FindOrAdd("later"), extra.m_slot + 1);
  EXPECT_STREQ(Variable_GetName(extra.m_slot), "extra_name");
  EXPECT_NE(ConsoleText().find("patched funcs 5 vars\n"), std::string::npos);
}

// Without variable records of the compiled code, the ids the VARI chunk gave
// the file's bytecode stay those of their names.
TEST_F(CodeLinkUpTest, VariChunkIdsSurviveALinkWithoutVariables) {
  datafile::DataFileWriter w;
  uint32_t hp = w.AddVariable("hp");
  datafile::Bytecode body;
  body.PushVariable(hp, -5);
  body.Exit();
  w.AddScript("qtx_Script_main", static_cast<int32_t>(w.AddCode("qtx_Script_main", body)));
  datafile::FileLayout layout;
  std::vector<uint8_t> bytes = w.Build(layout);
  CompiledCodeLink_SetTables(nullptr, 0, nullptr);
  ASSERT_TRUE(Load(bytes));
  int32_t id = Variable_FindUser("hp");
  ASSERT_GE(id, VARIABLE_USER_BASE);
  uint32_t operand;
  memcpy(&operand, &bytes[layout.codeBytes[0] + w.Code()[0].variableRefs[0].offset + 4], 4);
  EXPECT_EQ(static_cast<int32_t>(operand & 0x07FFFFFF), id);
  EXPECT_STREQ(Variable_GetName(id), "hp");
  EXPECT_GT(Variable_FindOrAdd("fresh"), id);
}

TEST_F(CodeLinkUpTest, AScriptThatCannotBePreparedFailsTheGame) {
  // Interpreted code without a CODE chunk cannot be prepared.
  g_fCompiledCode = false;
  datafile::DataFileWriter w;
  w.AddScript("qtx_Script_lost", 0);
  w.SetPresence(ChunkId("CODE"), datafile::DataFileWriter::Presence::kNever);
  std::vector<uint8_t> bytes;
  try {
    bytes = w.Build();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "writer refuses a script without code: " << e.what();
  }
  ASSERT_TRUE(Load(bytes));
  EXPECT_FALSE(PrepareGame());
  EXPECT_NE(ConsoleText().find("Failed to compile the scripts.\n"), std::string::npos);
  EXPECT_EQ(ConsoleText().find("TimeLine_Prepare"), std::string::npos);
  ASSERT_FALSE(Reports().empty());
  EXPECT_EQ(Reports().back().rfind("COMPILATION ERROR in Script: qtx_Script_lost\n", 0), 0u);
  g_fCompiledCode = true;
}

TEST_F(CodeLinkUpTest, GlobalInitMakesTheGlobalFlagTable) {
  Variable_GlobalFlags_Resize(3);
  Variable_Global_Init();
  EXPECT_EQ(Variable_GlobalFlags_Count(), GLOBAL_FLAGS_START_COUNT);
  EXPECT_FALSE(Variable_IsGlobal(VARIABLE_USER_BASE));
}

}  // namespace
