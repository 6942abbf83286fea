// The game's sources read as text, for the checks of the game's boundary
// and of its lists: every file under game/ with its lines, the includes of
// a file, and the mentions of a helper-layer macro at the start of a line.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#ifndef DRU_SOURCE_DIR
#error "DRU_SOURCE_DIR names the source tree"
#endif

struct GameSource {
  std::string path;  // "game/core/Grid.h"
  std::vector<std::string> lines;

  std::string Stem() const { return std::filesystem::path(path).stem().string(); }
  bool InLayer() const { return path.rfind("game/qtx/", 0) == 0; }
  std::string Where(size_t index) const { return path + ":" + std::to_string(index + 1); }
};

// Every file under game/, by path.
inline std::vector<GameSource> GameSources() {
  namespace fs = std::filesystem;
  const fs::path root = DRU_SOURCE_DIR;
  std::vector<GameSource> files;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
    if (!entry.is_regular_file()) continue;
    GameSource f{fs::relative(entry.path(), root).generic_string(), {}};
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) f.lines.push_back(line);
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(), [](const GameSource& a, const GameSource& b) { return a.path < b.path; });
  return files;
}

// An #include line: its delimiter ('"' or '<', 0 when the line names no
// header in either form) and the name between the delimiters.
struct IncludeLine {
  size_t index;
  char delimiter;
  std::string name;
};
inline std::vector<IncludeLine> Includes(const GameSource& f) {
  static const std::regex directive(R"(^\s*#\s*include\b(.*)$)");
  static const std::regex header(R"(^\s*(["<])([^">]*)[">])");
  std::vector<IncludeLine> out;
  for (size_t i = 0; i < f.lines.size(); ++i) {
    std::smatch m, h;
    if (!std::regex_match(f.lines[i], m, directive)) continue;
    const std::string rest = m[1].str();
    if (std::regex_search(rest, h, header))
      out.push_back({i, h[1].str()[0], h[2].str()});
    else
      out.push_back({i, 0, rest});
  }
  return out;
}

// MACRO(a, b, ...) at the start of a line: the line and the arguments.
struct MacroUse {
  size_t index;
  std::vector<std::string> args;
};
inline std::vector<MacroUse> MacroUses(const GameSource& f, const std::string& macro) {
  const std::regex use("^\\s*" + macro + "\\(([^)]*)\\)");
  static const std::regex arg(R"(\w+)");
  std::vector<MacroUse> out;
  for (size_t i = 0; i < f.lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_search(f.lines[i], m, use)) continue;
    MacroUse u{i, {}};
    const std::string args = m[1].str();
    for (std::sregex_iterator it(args.begin(), args.end(), arg), end; it != end; ++it) u.args.push_back(it->str());
    out.push_back(std::move(u));
  }
  return out;
}
