#include "tools/datadump/DataDump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace datadump {

namespace {

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

constexpr uint32_t Id(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

// Bounds-checked reads over the whole file; `what` names the field in errors.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  void Need(uint64_t offset, uint64_t count, const char* what) const {
    if (offset > m_size || count > m_size - offset)
      throw ParseError(Format("%s at offset %llu (%llu bytes) lies past the end of the file (%zu bytes)",
                              what, static_cast<unsigned long long>(offset),
                              static_cast<unsigned long long>(count), m_size));
  }
  uint8_t U8(uint64_t at, const char* what) const {
    Need(at, 1, what);
    return m_data[at];
  }
  uint16_t U16(uint64_t at, const char* what) const {
    Need(at, 2, what);
    return static_cast<uint16_t>(m_data[at] | (m_data[at + 1] << 8));
  }
  uint32_t U32(uint64_t at, const char* what) const {
    Need(at, 4, what);
    const uint8_t* p = m_data + at;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  int32_t I32(uint64_t at, const char* what) const { return static_cast<int32_t>(U32(at, what)); }
  uint64_t U64(uint64_t at, const char* what) const {
    return U32(at, what) | (static_cast<uint64_t>(U32(at + 4, what)) << 32);
  }
  float F32(uint64_t at, const char* what) const {
    uint32_t bits = U32(at, what);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // The zero-terminated text at an absolute offset.
  std::string Text(uint32_t offset, const char* what) const {
    Need(offset, 1, what);
    const void* end = std::memchr(m_data + offset, 0, m_size - offset);
    if (end == nullptr)
      throw ParseError(Format("%s at offset %u is not terminated inside the file", what, offset));
    return std::string(reinterpret_cast<const char*>(m_data + offset),
                       static_cast<const uint8_t*>(end) - (m_data + offset));
  }
  std::optional<std::string> OptionalText(uint32_t offset, const char* what) const {
    if (offset == 0) return std::nullopt;
    return Text(offset, what);
  }
  size_t Size() const { return m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
};

// A count followed by that many 4-byte entries must fit inside the chunk.
uint32_t CountedTable(const Reader& r, const Chunk& c, uint32_t entrySize, const char* what) {
  uint32_t count = r.U32(c.offset + 8, what);
  if (c.size < 4 || count > (c.size - 4) / entrySize)
    throw ParseError(Format("%s count %u does not fit its chunk of %u bytes", what, count, c.size));
  return count;
}

uint32_t RoomOrderPosition(uint8_t version) {
  if (version < 8) return 44;
  if (version < 10) return 100;
  if (version == 10) return 104;
  if (version == 11) return 112;
  if (version == 12) return 120;
  if (version == 13) return 124;
  return 128;
}

void ParseGeneral(const Reader& r, const Chunk& c, ParsedFile& f) {
  const uint64_t d = c.offset + 8;
  General g;
  g.id = c.id;
  if (c.size < 2) throw ParseError("header chunk too short");
  g.flags = r.U8(d, "header flags");
  g.version = r.U8(d + 1, "header version");
  const uint32_t roomPos = RoomOrderPosition(g.version);
  if (c.size < roomPos + 4u)
    throw ParseError(Format("header chunk of %u bytes too short for version %u", c.size, g.version));
  g.configName = r.OptionalText(r.U32(d + 8, "config name"), "config name");
  g.firstInstanceId = r.U32(d + 12, "first instance id");
  g.firstTileId = r.U32(d + 16, "first tile id");
  for (int i = 0; i < 5; ++i) g.gameIds[i] = r.U32(d + 20 + 4 * i, "game id");
  g.projectName = r.OptionalText(r.U32(d + 40, "project name"), "project name");
  if (g.version >= 8) {
    g.windowWidth = r.U32(d + 60, "window width");
    g.windowHeight = r.U32(d + 64, "window height");
    g.optionFlags = r.U32(d + 68, "option flags");
  }
  if (g.version >= 10) g.displayName = r.OptionalText(r.U32(d + 100, "display name"), "display name");
  if (g.version >= 12) g.featureFlags = r.U64(d + 112, "feature flags");
  const uint32_t rooms = r.U32(d + roomPos, "room count");
  if (rooms > (c.size - roomPos - 4) / 4)
    throw ParseError(Format("room order count %u does not fit the header chunk", rooms));
  for (uint32_t i = 0; i < rooms; ++i) g.roomOrder.push_back(r.U32(d + roomPos + 4 + 4ull * i, "room order"));
  if (g.version >= 14) {
    const uint64_t speedAt = roomPos + 4 + 4ull * rooms + 40;
    if (speedAt + 4 > c.size) throw ParseError("header chunk ends before the game speed");
    g.gameSpeed = r.F32(d + speedAt, "game speed");
  }
  f.currentLayout = g.version >= 15;
  f.general = std::move(g);
}

void ParseStrings(const Reader& r, const Chunk& c, ParsedFile& f) {
  uint32_t count = CountedTable(r, c, 4, "STRG");
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = r.U32(c.offset + 12 + 4ull * i, "STRG offset");
    uint32_t length = r.U32(record, "string length");
    r.Need(record + 4ull, length + 1ull, "string text");
    std::string text = r.Text(record + 4, "string text");
    if (text.size() != length)
      throw ParseError(Format("string %u at offset %u: length %u but text of %zu bytes", i, record,
                              length, text.size()));
    f.strings.push_back({record, std::move(text)});
  }
}

void ParseCode(const Reader& r, const Chunk& c, ParsedFile& f) {
  uint32_t count = CountedTable(r, c, 4, "CODE");
  for (uint32_t i = 0; i < count; ++i) {
    CodeRecord rec;
    rec.record = r.U32(c.offset + 12 + 4ull * i, "CODE offset");
    rec.name = r.Text(r.U32(rec.record, "code name"), "code name");
    rec.length = r.U32(rec.record + 4ull, "code length");
    if (f.currentLayout) {
      rec.locals = r.U16(rec.record + 8ull, "code locals");
      rec.argumentWord = r.U16(rec.record + 10ull, "code arguments");
      int64_t bytes = static_cast<int64_t>(rec.record) + 12 + r.I32(rec.record + 12ull, "code offset");
      rec.blockOffset = r.U32(rec.record + 16ull, "code block offset");
      if (bytes < 0) throw ParseError(Format("code %u: bytecode before the start of the file", i));
      rec.bytes = static_cast<uint32_t>(bytes);
    } else {
      rec.bytes = rec.record + 8;
    }
    r.Need(rec.bytes, rec.length, "bytecode");
    f.code.push_back(std::move(rec));
  }
}

// Follows a use chain; `operandShift` is where the distance sits relative
// to a use, `bits` how many low bits hold it (signed).
void FollowUses(const Reader& r, UseTable& t, uint32_t count, uint32_t operandShift, int bits) {
  if (count > r.Size() / 4)
    throw ParseError(Format("'%s': %u uses cannot fit in the file", t.name.c_str(), count));
  uint64_t at = t.firstUse;
  for (uint32_t k = 0; k < count; ++k) {
    t.uses.push_back(static_cast<uint32_t>(at));
    uint32_t raw = r.U32(at + operandShift, "use operand");
    int64_t distance;
    if (bits == 32) {
      distance = static_cast<int32_t>(raw);
    } else {
      uint32_t low = raw & ((1u << bits) - 1);
      distance = (low & (1u << (bits - 1))) ? static_cast<int64_t>(low) - (int64_t{1} << bits) : low;
    }
    int64_t next = static_cast<int64_t>(at) + distance;
    if (k + 1 < count && (next < 0 || static_cast<uint64_t>(next) >= r.Size()))
      throw ParseError(Format("'%s': use chain leaves the file", t.name.c_str()));
    at = static_cast<uint64_t>(next);
  }
}

void ParseVariables(const Reader& r, const Chunk& c, ParsedFile& f) {
  const uint64_t d = c.offset + 8;
  uint64_t pos = 0;
  uint32_t recordSize = 12;
  if (f.currentLayout) {
    if (c.size < 12) throw ParseError("VARI chunk shorter than its header");
    f.globalCount = r.U32(d, "VARI globals");
    f.instanceCount = r.U32(d + 4, "VARI instances");
    f.maxLocals = r.U32(d + 8, "VARI locals");
    pos = 12;
    recordSize = 20;
  }
  for (; pos + recordSize <= c.size; pos += recordSize) {
    uint32_t name = r.U32(d + pos, "variable name");
    if (name == 0) {
      if (f.currentLayout) break;
      throw ParseError("variable without a name");
    }
    UseTable t;
    t.name = r.Text(name, "variable name");
    uint64_t rest = d + pos + 4;
    if (f.currentLayout) {
      t.instanceKind = r.I32(rest, "variable kind");
      t.id = r.I32(rest + 4, "variable id");
      rest += 8;
    }
    uint32_t count = r.U32(rest, "variable uses");
    t.firstUse = r.U32(rest + 4, "variable first use");
    FollowUses(r, t, count, 4, f.currentLayout ? 28 : 29);
    f.variables.push_back(std::move(t));
  }
}

void ParseFunctions(const Reader& r, const Chunk& c, ParsedFile& f) {
  uint64_t pos = c.offset + 8;
  uint64_t count = c.size / 12;
  if (f.currentLayout) {
    count = CountedTable(r, c, 12, "FUNC");
    pos += 4;
  }
  for (uint64_t i = 0; i < count; ++i, pos += 12) {
    UseTable t;
    t.name = r.Text(r.U32(pos, "function name"), "function name");
    uint32_t uses = r.U32(pos + 4, "function uses");
    t.firstUse = r.U32(pos + 8, "function first use");
    FollowUses(r, t, uses, f.currentLayout ? 0 : 4, 32);
    f.functions.push_back(std::move(t));
  }
}

void ParseScripts(const Reader& r, const Chunk& c, ParsedFile& f) {
  uint32_t count = CountedTable(r, c, 4, "SCPT");
  for (uint32_t i = 0; i < count; ++i) {
    ScriptEntry s;
    s.record = r.U32(c.offset + 12 + 4ull * i, "SCPT offset");
    if (s.record != 0) {
      s.empty = false;
      s.name = r.Text(r.U32(s.record, "script name"), "script name");
      s.codeIndex = r.I32(s.record + 4ull, "script code index");
    }
    f.scripts.push_back(std::move(s));
  }
}

void ParseIndexList(const Reader& r, const Chunk& c, std::vector<int32_t>& list, const char* what) {
  uint32_t count = CountedTable(r, c, 4, what);
  for (uint32_t i = 0; i < count; ++i) list.push_back(r.I32(c.offset + 12 + 4ull * i, what));
}

void ParseFeatures(const Reader& r, const Chunk& c, ParsedFile& f) {
  uint32_t count = CountedTable(r, c, 4, "FEAT");
  for (uint32_t i = 0; i < count; ++i)
    f.features.push_back(r.Text(r.U32(c.offset + 12 + 4ull * i, "feature"), "feature name"));
}

void ParseOptions(const Reader& r, const Chunk& c, ParsedFile& f) {
  const uint64_t d = c.offset + 8;
  OptionsData o;
  if (c.size < 4) throw ParseError("OPTN chunk too short");
  o.marker = r.I32(d, "OPTN marker");
  if (o.marker < 0) {
    if (c.size < 64) throw ParseError("OPTN chunk too short for its layout");
    o.layoutVersion = r.U32(d + 4, "OPTN version");
    o.flags = r.U64(d + 8, "OPTN flags");
    o.colour = r.U32(d + 20, "OPTN colour");
    uint32_t count = r.U32(d + 60, "OPTN constants");
    if (count > (c.size - 64) / 8)
      throw ParseError(Format("OPTN constant count %u does not fit its chunk", count));
    for (uint32_t i = 0; i < count; ++i) {
      std::string name = r.Text(r.U32(d + 64 + 8ull * i, "constant name"), "constant name");
      std::string value = r.Text(r.U32(d + 68 + 8ull * i, "constant value"), "constant value");
      o.constants.emplace_back(std::move(name), std::move(value));
    }
  }
  f.options = std::move(o);
}

std::string Quote(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "(none)"; }

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

std::string DataDump_ChunkName(uint32_t id) {
  std::string name;
  for (int i = 0; i < 4; ++i) {
    char ch = static_cast<char>((id >> (8 * i)) & 0xff);
    name += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
  }
  return name;
}

bool DataDump_Parse(const uint8_t* data, size_t size, ParsedFile& f, std::string& error) {
  f = ParsedFile{};
  f.fileSize = size;
  try {
    Reader r(data, size);
    if (size < 8) throw ParseError(Format("file of %zu bytes is too short for the FORM header", size));
    if (size > 0xffffffffull) throw ParseError("file larger than 4 GB");
    if (r.U32(0, "FORM") != Id("FORM")) throw ParseError("the file does not start with FORM");
    f.formSize = r.U32(4, "FORM size");
    if (static_cast<uint64_t>(f.formSize) + 8 != size)
      throw ParseError(Format("FORM size %u does not match the file size %zu - 8", f.formSize, size));

    for (uint64_t pos = 8; pos < size;) {
      if (size - pos < 8) throw ParseError(Format("chunk header at offset %llu is cut off",
                                                  static_cast<unsigned long long>(pos)));
      Chunk c{r.U32(pos, "chunk id"), static_cast<uint32_t>(pos), r.U32(pos + 4, "chunk size"), false};
      if (c.size > size - pos - 8)
        throw ParseError(Format("chunk %s at offset %u: size %u runs past the end of the file",
                                DataDump_ChunkName(c.id).c_str(), c.offset, c.size));
      f.chunks.push_back(c);
      pos += 8 + static_cast<uint64_t>(c.size);
    }

    // The header first: its version selects the code layouts.
    for (Chunk& c : f.chunks) {
      if ((c.id == Id("GEN8") || c.id == Id("GEN7") || c.id == Id("GENL")) && c.size != 0 && !f.general) {
        ParseGeneral(r, c, f);
        c.known = true;
      }
    }
    for (Chunk& c : f.chunks) {
      if (c.size == 0) continue;
      if (c.id == Id("STRG")) ParseStrings(r, c, f);
      else if (c.id == Id("CODE")) ParseCode(r, c, f);
      else if (c.id == Id("VARI")) ParseVariables(r, c, f);
      else if (c.id == Id("FUNC")) ParseFunctions(r, c, f);
      else if (c.id == Id("SCPT")) ParseScripts(r, c, f);
      else if (c.id == Id("GLOB")) ParseIndexList(r, c, f.globalScripts, "GLOB");
      else if (c.id == Id("CVEN")) ParseIndexList(r, c, f.gameEndScripts, "CVEN");
      else if (c.id == Id("FEAT")) ParseFeatures(r, c, f);
      else if (c.id == Id("OPTN")) ParseOptions(r, c, f);
      else continue;
      c.known = true;
    }
  } catch (const ParseError& e) {
    error = e.what();
    return false;
  }
  return true;
}

std::string DataDump_Format(const ParsedFile& f) {
  std::string out;
  out += Format("FORM size %u, file %zu bytes, %zu chunks\n", f.formSize, f.fileSize, f.chunks.size());
  for (const Chunk& c : f.chunks)
    out += Format("  %s offset %u size %u%s\n", DataDump_ChunkName(c.id).c_str(), c.offset, c.size,
                  c.known || c.size == 0 ? "" : " (not shown)");

  if (f.general) {
    const General& g = *f.general;
    out += Format("%s: version %u, flags 0x%02x\n", DataDump_ChunkName(g.id).c_str(), g.version, g.flags);
    out += "  config " + Quote(g.configName) + ", project " + Quote(g.projectName) + ", display " +
           Quote(g.displayName) + "\n";
    out += Format("  game id %u, first instance id %u, first tile id %u\n", g.gameIds[0],
                  g.firstInstanceId, g.firstTileId);
    out += Format("  window %ux%u, option flags 0x%08x, feature flags 0x%016llx\n", g.windowWidth,
                  g.windowHeight, g.optionFlags, static_cast<unsigned long long>(g.featureFlags));
    out += Format("  room order (%zu):", g.roomOrder.size());
    for (uint32_t room : g.roomOrder) out += Format(" %u", room);
    out += "\n";
    if (g.gameSpeed) out += Format("  game speed %g\n", *g.gameSpeed);
  }
  if (f.options) {
    const OptionsData& o = *f.options;
    out += Format("OPTN: marker %d, layout %u, flags 0x%09llx, colour 0x%06x\n", o.marker,
                  o.layoutVersion, static_cast<unsigned long long>(o.flags), o.colour);
    out += Format("  copy on write %s, strict number parsing %s, caller self for methods %s\n",
                  OnOff(o.flags >> 29 & 1), OnOff(!(o.flags >> 31 & 1)), OnOff(!(o.flags >> 32 & 1)));
    out += Format("  constants (%zu):\n", o.constants.size());
    for (const auto& [name, value] : o.constants)
      out += "    " + name + " = \"" + value + "\"\n";
  }
  if (!f.scripts.empty() || std::any_of(f.chunks.begin(), f.chunks.end(), [](const Chunk& c) { return c.id == Id("SCPT"); })) {
    out += Format("SCPT (%zu):\n", f.scripts.size());
    for (size_t i = 0; i < f.scripts.size(); ++i) {
      const ScriptEntry& s = f.scripts[i];
      if (s.empty) out += Format("  [%zu] (empty)\n", i);
      else out += Format("  [%zu] \"%s\" code %d\n", i, s.name.c_str(), s.codeIndex);
    }
  }
  auto list = [&](const char* id, const std::vector<int32_t>& v) {
    if (v.empty()) return;
    out += Format("%s (%zu):", id, v.size());
    for (int32_t index : v) out += Format(" %d", index);
    out += "\n";
  };
  list("GLOB", f.globalScripts);
  list("CVEN", f.gameEndScripts);
  if (!f.features.empty()) {
    out += Format("FEAT (%zu):\n", f.features.size());
    for (const std::string& s : f.features) out += "  \"" + s + "\"\n";
  }
  if (!f.code.empty()) {
    out += Format("CODE (%zu, %s layout):\n", f.code.size(), f.currentLayout ? "current" : "older");
    for (size_t i = 0; i < f.code.size(); ++i) {
      const CodeRecord& c = f.code[i];
      out += Format("  [%zu] \"%s\" length %u locals %u arguments %u flags %u bytes @%u block +%u\n", i,
                    c.name.c_str(), c.length, c.locals, c.argumentWord & 0x1fff, c.argumentWord >> 13,
                    c.bytes, c.blockOffset);
    }
  }
  auto uses = [&](const UseTable& t) {
    std::string s = Format(" uses %zu:", t.uses.size());
    for (uint32_t u : t.uses) s += Format(" @%u", u);
    return s + "\n";
  };
  if (!f.variables.empty()) {
    out += Format("VARI (%zu): globals %u, instance variables %u, max locals %u\n", f.variables.size(),
                  f.globalCount, f.instanceCount, f.maxLocals);
    for (size_t i = 0; i < f.variables.size(); ++i) {
      const UseTable& t = f.variables[i];
      out += Format("  [%zu] \"%s\" kind %d id %d", i, t.name.c_str(), t.instanceKind, t.id) + uses(t);
    }
  }
  if (!f.functions.empty()) {
    out += Format("FUNC (%zu):\n", f.functions.size());
    for (size_t i = 0; i < f.functions.size(); ++i)
      out += Format("  [%zu] \"%s\"", i, f.functions[i].name.c_str()) + uses(f.functions[i]);
  }
  if (!f.strings.empty()) {
    out += Format("STRG (%zu):\n", f.strings.size());
    for (size_t i = 0; i < f.strings.size(); ++i)
      out += Format("  [%zu] @%u \"%s\"\n", i, f.strings[i].record, f.strings[i].text.c_str());
  }
  return out;
}

bool DataDump_ParseFile(const std::string& path, ParsedFile& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return DataDump_Parse(bytes.data(), bytes.size(), out, error);
}

}  // namespace datadump
