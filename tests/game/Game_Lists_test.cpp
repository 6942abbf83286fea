// Lists of the game that must agree with another list: declared scripts
// with defined ones, sources with the script file or object they hold,
// defined scripts with the compiled code table and the game's data file,
// and the name records (builtins, builtin variables) with the engine's
// tables after the link-up.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "support/GameCode.h"
#include "support/Sources.h"

namespace {

// Game code outside the helper layer.
std::vector<SourceFile> GameCodeSources() {
  std::vector<SourceFile> out;
  for (SourceFile& f : GameSources())
    if (!f.InLayer()) out.push_back(std::move(f));
  return out;
}

// What breaks the source lists, one line each: a declared script that no
// source defines, a source whose script file or object is not named after
// it, a script file and an object in one source, two sources of one name.
// A stub script (QTX_STUB_SCRIPT) stands for a script not written yet.
std::vector<std::string> SourceListProblems(const std::vector<SourceFile>& files) {
  std::set<std::string> defined;
  for (const SourceFile& f : files)
    for (const char* macro : {"QTX_SCRIPT", "QTX_STUB_SCRIPT"})
      for (const MacroUse& u : MacroUses(f, macro)) defined.insert(u.args.at(0));

  std::vector<std::string> out;
  std::map<std::string, std::string> byStem;
  for (const SourceFile& f : files) {
    for (const MacroUse& u : MacroUses(f, "QTX_DECLARE_SCRIPT"))
      if (defined.count(u.args.at(0)) == 0)
        out.push_back(f.Where(u.index) + ": " + u.args[0] + " is declared but no source defines it");
    const std::vector<MacroUse> scriptFiles = MacroUses(f, "QTX_SCRIPT_FILE");
    const std::vector<MacroUse> events = MacroUses(f, "QTX_EVENT");
    for (const MacroUse& u : scriptFiles)
      if (u.args.at(0) != f.Stem())
        out.push_back(f.Where(u.index) + ": script file " + u.args[0] + " in a source not named after it");
    if (scriptFiles.size() > 1) out.push_back(f.path + ": more than one script file");
    for (const MacroUse& u : events)
      if (u.args.at(0) != f.Stem())
        out.push_back(f.Where(u.index) + ": event of object " + u.args[0] + " in a source not named after it");
    if (!scriptFiles.empty() && !events.empty()) out.push_back(f.path + ": a script file and an object's events");
    if (f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".cpp") == 0) {
      auto [it, fresh] = byStem.emplace(f.Stem(), f.path);
      if (!fresh) out.push_back(f.path + ": named like " + it->second);
    }
  }
  return out;
}

TEST(GameListsTest, DeclaredScriptsAreDefinedAndSourcesAreNamedAfterWhatTheyHold) {
  const std::vector<SourceFile> files = GameCodeSources();
  int declared = 0;
  for (const SourceFile& f : files) declared += static_cast<int>(MacroUses(f, "QTX_DECLARE_SCRIPT").size());
  EXPECT_GT(declared, 50);
  const std::vector<std::string> problems = SourceListProblems(files);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(GameListsTest, EachDisagreementIsNamedByFileAndLine) {
  const std::vector<SourceFile> files = {
      {"game/core/Things.h",
       {"#pragma once", "QTX_DECLARE_SCRIPT(thing_a)", "QTX_DECLARE_SCRIPT(thing_b)", "QTX_DECLARE_SCRIPT(thing_d)"}},
      {"game/stubs/Stub_Scripts.cpp", {"QTX_STUB_SCRIPT(thing_d)"}},
      {"game/core/thing_a.cpp", {"QTX_SCRIPT_FILE(thing_a)", "QTX_SCRIPT(thing_a) { return V(); }"}},
      {"game/core/misnamed.cpp", {"QTX_SCRIPT_FILE(thing_c)", "QTX_SCRIPT(thing_c) { return V(); }"}},
      {"game/core/two.cpp", {"QTX_SCRIPT_FILE(two)", "QTX_SCRIPT_FILE(two)"}},
      {"game/enemies/obj_bat.cpp", {"QTX_EVENT(obj_bat, Create_0) { return V(); }",
                                    "QTX_EVENT(obj_rat, Step_0) { return V(); }"}},
      {"game/items/obj_bat.cpp", {"QTX_EVENT(obj_bat, Step_0) { return V(); }"}},
      {"game/core/both.cpp", {"QTX_SCRIPT_FILE(both)", "QTX_EVENT(both, Draw_0) { return V(); }"}},
  };
  const std::vector<std::string> expected = {
      "game/core/Things.h:3: thing_b is declared but no source defines it",
      "game/core/misnamed.cpp:1: script file thing_c in a source not named after it",
      "game/core/two.cpp: more than one script file",
      "game/enemies/obj_bat.cpp:2: event of object obj_rat in a source not named after it",
      "game/items/obj_bat.cpp: named like game/enemies/obj_bat.cpp",
      "game/core/both.cpp: a script file and an object's events",
  };
  EXPECT_EQ(SourceListProblems(files), expected);
}

class GameListsRunTest : public GameCodeTest {};

// Every script and script file that a source defines is a row of the
// compiled code table, and the data file written from the table runs that
// row: the script by its name (also through its name record), the file's
// body among the global scripts.
TEST_F(GameListsRunTest, DefinedScriptsAreRegisteredAndInTheDataFile) {
  std::vector<std::string> problems;
  int scripts = 0;
  for (const SourceFile& f : GameCodeSources()) {
    for (const MacroUse& u : MacroUses(f, "QTX_SCRIPT")) {
      ++scripts;
      const std::string name = u.args.at(0);
      const CompiledCodeEntry* row = CompiledCode_Get(CompiledCode_Find(("qtx_Script_" + name).c_str()));
      const int32_t index = Script_FindByName(name.c_str());
      const CScript* script = index >= 100000 ? Script_Get(index - 100000) : nullptr;
      if (row == nullptr || script == nullptr || script->m_pCompiled != row || row->m_pNameRecord == nullptr ||
          row->m_pNameRecord->m_slot != index)
        problems.push_back(f.Where(u.index) + ": script " + name);
    }
    for (const MacroUse& u : MacroUses(f, "QTX_SCRIPT_FILE")) {
      const CompiledCodeEntry* row = CompiledCode_Get(CompiledCode_Find(("qtx_GlobalScript_" + u.args.at(0)).c_str()));
      bool run = false;
      for (int32_t i = 0; row && i < g_GlobalScriptCount; ++i) run = run || g_ppGlobalScripts[i]->m_pCompiled == row;
      if (!run) problems.push_back(f.Where(u.index) + ": script file " + u.args[0]);
    }
  }
  EXPECT_GT(scripts, 50);
  EXPECT_TRUE(problems.empty()) << "not registered or not in the data file:\n" << Joined(problems);
}

// The builtin records name builtins (or scripts) that the link-up found,
// and the builtin variable records name builtin variables rather than
// becoming variables of the game. A builtin declared missing
// (QTX_MISSING_BUILTIN) may stay unresolved until the engine has it.
TEST_F(GameListsRunTest, NameRecordsResolveAfterTheLinkUp) {
  ASSERT_NE(g_pCompiledCodeLink, nullptr);
  std::vector<std::string> problems;
  std::set<std::string> functions;
  for (NameRecord** r = g_pCompiledCodeLink->m_ppFunctions; *r; ++r) {
    functions.insert((*r)->m_pName);
    int32_t index = -1;
    const bool found = Function_Find((*r)->m_pName, &index);
    if (!found && qtx::IsMissingBuiltin(*r) && (*r)->m_slot < 0) continue;
    if (!found || (*r)->m_slot != index) problems.push_back(std::string("function ") + (*r)->m_pName);
  }
  // The records of Builtins.h are among them.
  for (const char* name : {"abs", "clamp", "array_length", "@@NewQTXArray@@"}) EXPECT_EQ(functions.count(name), 1u);

  NameRecord** variables = g_pCompiledCodeLink->m_ppVariables;
  for (int32_t i = g_pCompiledCodeLink->m_userVariableCount; variables[i]; ++i) {
    const int32_t id = Variable_BuiltIn_Find(variables[i]->m_pName);
    if (id < 0 || variables[i]->m_slot != id) problems.push_back(std::string("variable ") + variables[i]->m_pName);
  }
  EXPECT_TRUE(problems.empty()) << "names that the engine does not know:\n" << Joined(problems);
  EXPECT_GE(functions.size(), 30u);
}

}  // namespace
