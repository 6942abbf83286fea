// The game's boundary: game code includes headers of game/ only (of the
// helper layer, only the public ones that Script.h brings) and a few
// standard headers; the layer's public headers keep to the same rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/Sources.h"

namespace {

// The standard headers that game code may include. None of them declares
// the C library's round, floor or abs, which would win the overload
// against the builtins for plain-number arguments (round(2.5) rounding
// away from zero), and none reaches files, clocks, threads or random
// sources past the engine.
const std::set<std::string> kStandardHeaders = {"cstddef", "cstdint", "initializer_list", "type_traits", "utility"};

// The layer's headers that game code sees: Script.h and what it includes.
std::set<std::string> PublicLayerHeaders(const std::vector<SourceFile>& files) {
  std::set<std::string> seen;
  std::vector<std::string> todo = {"game/qtx/Script.h"};
  while (!todo.empty()) {
    const std::string path = todo.back();
    todo.pop_back();
    if (!seen.insert(path).second) continue;
    for (const SourceFile& f : files) {
      if (f.path != path) continue;
      for (const IncludeLine& inc : Includes(f))
        if (inc.delimiter == '"' && inc.name.rfind("game/qtx/", 0) == 0) todo.push_back(inc.name);
    }
  }
  return seen;
}

// The includes of a file of game code that break the rule, each as
// "path:line: the line".
std::vector<std::string> IncludeProblems(const SourceFile& f, const std::set<std::string>& layerHeaders) {
  std::vector<std::string> out;
  for (const IncludeLine& inc : Includes(f)) {
    bool ok = false;
    if (inc.delimiter == '<') {
      ok = kStandardHeaders.count(inc.name) > 0;
    } else if (inc.delimiter == '"') {
      ok = inc.name.rfind("game/", 0) == 0 && inc.name.find("..") == std::string::npos &&
           (inc.name.rfind("game/qtx/", 0) != 0 || layerHeaders.count(inc.name) > 0);
    }
    if (!ok) out.push_back(f.Where(inc.index) + ": " + f.lines[inc.index]);
  }
  return out;
}

TEST(GameBoundaryTest, GameCodeIncludesGameHeadersOnly) {
  const std::vector<SourceFile> files = GameSources();
  const std::set<std::string> layer = PublicLayerHeaders(files);
  EXPECT_EQ(layer, (std::set<std::string>{"game/qtx/Builtins.h", "game/qtx/Qtx.h", "game/qtx/Script.h"}));

  std::vector<std::string> problems;
  int checked = 0;
  for (const SourceFile& f : files) {
    // The layer's own sources see the engine; its public headers do not.
    if (f.InLayer() && layer.count(f.path) == 0) continue;
    ++checked;
    for (const std::string& p : IncludeProblems(f, layer)) problems.push_back(p);
  }
  EXPECT_GT(checked, 60);
  EXPECT_TRUE(problems.empty()) << "includes outside the game's boundary:\n" << Joined(problems);
}

TEST(GameBoundaryTest, EachIncludeOutsideIsNamedByFileAndLine) {
  const SourceFile f{"game/core/thing.cpp",
                     {
                         "#include \"game/core/Grid.h\"",
                         "#include \"VU_Raveru/Files/Code/RValue.h\"",
                         "#include <cstdint>",
                         "#include <cmath>",
                         "#include \"../../VU_Raveru/Files/Code/RValue.h\"",
                         "#include \"game/qtx/Qtx_Engine.h\"",
                         "  #  include \"game/../VU_Raveru/Files/Code/RValue.h\"",
                         "// #include \"VU_Raveru/Files/Code/RValue.h\"",
                         "#include HEADER",
                         "#include \"core/Grid.h\"",
                         "#include \"game/qtx/Script.h\"",
                     }};
  const std::set<std::string> layer = {"game/qtx/Script.h", "game/qtx/Qtx.h"};
  const std::vector<std::string> expected = {
      "game/core/thing.cpp:2: #include \"VU_Raveru/Files/Code/RValue.h\"",
      "game/core/thing.cpp:4: #include <cmath>",
      "game/core/thing.cpp:5: #include \"../../VU_Raveru/Files/Code/RValue.h\"",
      "game/core/thing.cpp:6: #include \"game/qtx/Qtx_Engine.h\"",
      "game/core/thing.cpp:7:   #  include \"game/../VU_Raveru/Files/Code/RValue.h\"",
      "game/core/thing.cpp:9: #include HEADER",
      "game/core/thing.cpp:10: #include \"core/Grid.h\"",
  };
  EXPECT_EQ(IncludeProblems(f, layer), expected);
}

}  // namespace
