// Where builtins live and how they plug in: a builtin is registered only by
// a registrar <Family>_AddBuiltins, in a source of Files/Function
// (Function_<Family>.cpp) or, for a family of the shell, in its folder's
// <Folder>_Builtins.cpp; a registrar calls no other registrar; every
// registrar is in the start-up's list of families (Runner_Registrars.cpp)
// once, and the list names no other; a routine's signature is spelt
// BUILTIN(name), never written out.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/Sources.h"

namespace {

const char* const kList = "VU_Raveru/Files/Run/Runner_Registrars.cpp";
const char* const kTable = "VU_Raveru/Files/Function/Function_Table.";

// Sources that may hold registrars: Files/Function, and the family file of
// a shell folder.
bool RegistrarHome(const std::string& path) {
  static const std::regex home(
      R"(VU_Raveru/Files/Function/Function_\w+\.cpp|VU_Raveru/Files/(Run|Extension)/\1_Builtins\.cpp)");
  return std::regex_match(path, home);
}

// What breaks the rule in the files, each as "path:line: ..." (or "path:
// ..."), the sources of the start-up's list among them.
std::vector<std::string> BuiltinProblems(const std::vector<SourceFile>& files) {
  static const std::regex written(
      R"(\bvoid\s+\w+\s*\(\s*RValue\s*\*\s*\w*\s*,\s*CInstance\s*\*\s*\w*\s*,\s*CInstance\s*\*\s*\w*\s*,\s*int\s+\w*\s*,\s*RValue\s*\*)");
  static const std::regex header(R"(^(?:static\s+)?void\s+(\w+)\s*\(\s*\)\s*\{)");
  static const std::regex topLevel(R"(^[A-Za-z].*\)\s*(const\s*)?\{)");
  static const std::regex registrar(R"(\b(\w+_AddBuiltins)\s*\(\s*\))");
  static const std::regex named(R"(\b(\w+_AddBuiltins)\b)");
  std::vector<std::string> out;
  std::map<std::string, std::string> defined;  // registrar, where
  std::vector<std::pair<std::string, std::string>> listed;
  for (const SourceFile& f : files) {
    const bool table = f.path.rfind(kTable, 0) == 0;
    const bool list = f.path == kList;
    std::string inside;  // the registrar whose body this is, if any
    for (size_t i = 0; i < f.lines.size(); ++i) {
      const std::string& line = f.lines[i];
      if (!table && std::regex_search(line, written))
        out.push_back(f.Where(i) + ": a builtin's signature written out; spell it BUILTIN(name)");
      std::smatch m;
      if (std::regex_search(line, m, topLevel)) {
        inside.clear();
        if (std::regex_search(line, m, header) && m[1].str().size() > 12 &&
            m[1].str().compare(m[1].str().size() - 12, 12, "_AddBuiltins") == 0) {
          inside = m[1].str();
          if (!defined.emplace(inside, f.Where(i)).second)
            out.push_back(f.Where(i) + ": " + inside + " is defined twice");
          if (!RegistrarHome(f.path))
            out.push_back(f.Where(i) + ": " + inside +
                          " lives outside Files/Function/Function_<Family>.cpp and the shell's <Folder>_Builtins.cpp");
        }
      }
      if (list) {
        for (std::sregex_iterator it(line.begin(), line.end(), named), end; it != end; ++it)
          listed.emplace_back((*it)[1].str(), f.Where(i));
        continue;
      }
      if (table) continue;
      if (line.find("Function_Add(") != std::string::npos && inside.empty())
        out.push_back(f.Where(i) + ": Function_Add outside a registrar <Family>_AddBuiltins");
      if (!inside.empty()) {
        for (std::sregex_iterator it(line.begin(), line.end(), registrar), end; it != end; ++it)
          if ((*it)[1].str() != inside)
            out.push_back(f.Where(i) + ": " + inside + " calls the registrar " + (*it)[1].str() +
                          "; the start-up's list names it instead");
        // A registrar's body ends with a closing brace at the start of a
        // line, or on its own line when it is one line long.
        if (line == "}" || (line.back() == '}' && line.find("_AddBuiltins()") != std::string::npos)) inside.clear();
      }
    }
  }
  std::set<std::string> seen;
  for (const auto& [name, where] : listed) {
    if (!seen.insert(name).second) out.push_back(where + ": " + name + " is listed twice");
    if (defined.count(name) == 0) out.push_back(where + ": " + name + " is listed but no source defines it");
  }
  for (const auto& [name, where] : defined)
    if (seen.count(name) == 0) out.push_back(where + ": " + name + " is not in the start-up's list (" + kList + ")");
  return out;
}

TEST(EngineBuiltinsTest, EveryRegistrarFollowsTheRuleAndIsListedOnce) {
  const std::vector<SourceFile> files = SourceTree("VU_Raveru");
  EXPECT_GT(files.size(), 200u);
  const std::vector<std::string> problems = BuiltinProblems(files);
  EXPECT_TRUE(problems.empty()) << "builtins against the rule:\n" << Joined(problems);
}

TEST(EngineBuiltinsTest, EachBreakOfTheRuleIsNamedByFileAndLine) {
  const std::vector<SourceFile> files = {
      {"VU_Raveru/Files/Function/Function_Good.cpp",
       {
           "BUILTIN(F_Good) { RValue_AssignReal(result, 1); }",
           "void Good_AddBuiltins() {",
           "  Function_Add(\"good\", F_Good, 0);",
           "  Other_AddBuiltins();",
           "}",
           "void Helper() { Function_Add(\"stray\", F_Good, 0); }",
       }},
      {"VU_Raveru/Files/IO/IO_Thing.cpp",
       {
           "void F_Thing(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {}",
           "void Other_AddBuiltins() { Function_Add(\"thing\", F_Thing, 0); }",
       }},
      {"VU_Raveru/Files/Run/Run_Builtins.cpp", {"void Run_AddBuiltins() {", "}"}},
      {"VU_Raveru/Files/Run/Runner_Registrars.cpp",
       {"    {\"Game..\", {Good_AddBuiltins, Gone_AddBuiltins}},", "    {\"Misc..\", {Good_AddBuiltins}},"}},
      {"VU_Raveru/Files/Function/Function_Table.h",
       {"#define BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args)"}},
  };
  const std::vector<std::string> expected = {
      "VU_Raveru/Files/Function/Function_Good.cpp:4: Good_AddBuiltins calls the registrar Other_AddBuiltins; the "
      "start-up's list names it instead",
      "VU_Raveru/Files/Function/Function_Good.cpp:6: Function_Add outside a registrar <Family>_AddBuiltins",
      "VU_Raveru/Files/IO/IO_Thing.cpp:1: a builtin's signature written out; spell it BUILTIN(name)",
      "VU_Raveru/Files/IO/IO_Thing.cpp:2: Other_AddBuiltins lives outside Files/Function/Function_<Family>.cpp and "
      "the shell's <Folder>_Builtins.cpp",
      "VU_Raveru/Files/Run/Runner_Registrars.cpp:1: Gone_AddBuiltins is listed but no source defines it",
      "VU_Raveru/Files/Run/Runner_Registrars.cpp:2: Good_AddBuiltins is listed twice",
      "VU_Raveru/Files/IO/IO_Thing.cpp:2: Other_AddBuiltins is not in the start-up's list "
      "(VU_Raveru/Files/Run/Runner_Registrars.cpp)",
      "VU_Raveru/Files/Run/Run_Builtins.cpp:1: Run_AddBuiltins is not in the start-up's list "
      "(VU_Raveru/Files/Run/Runner_Registrars.cpp)",
  };
  EXPECT_EQ(BuiltinProblems(files), expected);
}

}  // namespace
