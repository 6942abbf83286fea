// Sources read as text, for the checks of the game's boundary and lists and
// of the engine's layers: every file under a folder with its lines, the
// includes of a file, and the mentions of a macro at the start of a line.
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

struct SourceFile {
  std::string path;  // "game/core/Grid.h", from the top of the tree
  std::vector<std::string> lines;

  std::string Stem() const { return std::filesystem::path(path).stem().string(); }
  // A file of the game's helper layer.
  bool InLayer() const { return path.rfind("game/qtx/", 0) == 0; }
  std::string Where(size_t index) const { return path + ":" + std::to_string(index + 1); }
};

// Every file under a folder of the tree ("game", "VU_Raveru"), by path.
inline std::vector<SourceFile> SourceTree(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path root = DRU_SOURCE_DIR;
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    if (!entry.is_regular_file()) continue;
    SourceFile f{fs::relative(entry.path(), root).generic_string(), {}};
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) f.lines.push_back(line);
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

// Every file under game/.
inline std::vector<SourceFile> GameSources() { return SourceTree("game"); }

// An #include line: its delimiter ('"' or '<', 0 when the line names no
// header in either form) and the name between the delimiters.
struct IncludeLine {
  size_t index;
  char delimiter;
  std::string name;
};
inline std::vector<IncludeLine> Includes(const SourceFile& f) {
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
inline std::vector<MacroUse> MacroUses(const SourceFile& f, const std::string& macro) {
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

// Problems one to a line, for a failure message.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}
