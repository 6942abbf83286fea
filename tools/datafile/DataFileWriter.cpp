#include "tools/datafile/DataFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace datafile {

namespace {

constexpr uint32_t kOPTN = ChunkId("OPTN");
constexpr uint32_t kSCPT = ChunkId("SCPT");
constexpr uint32_t kGLOB = ChunkId("GLOB");
constexpr uint32_t kCVEN = ChunkId("CVEN");
constexpr uint32_t kFEAT = ChunkId("FEAT");
constexpr uint32_t kCODE = ChunkId("CODE");
constexpr uint32_t kVARI = ChunkId("VARI");
constexpr uint32_t kFUNC = ChunkId("FUNC");
constexpr uint32_t kSTRG = ChunkId("STRG");

uint32_t Pad4(uint64_t n) { return static_cast<uint32_t>((n + 3) & ~uint64_t{3}); }

uint32_t Checked(uint64_t n) {
  if (n > 0xffffffffull) throw std::invalid_argument("data file larger than 4 GB");
  return static_cast<uint32_t>(n);
}

// Offset of the room order count in the header, by version.
uint32_t RoomOrderPosition(uint8_t version) {
  if (version < 8) return 44;
  if (version < 10) return 100;
  if (version == 10) return 104;
  if (version == 11) return 112;
  if (version == 12) return 120;
  if (version == 13) return 124;
  return 128;
}

// Every use of one variable or function, in the order of the chain.
struct UseChain {
  std::vector<uint32_t> instruction;  // absolute offset of each instruction word
  std::vector<uint32_t> flags;        // variable reference bits (variables)
};

struct Uses {
  std::vector<UseChain> variables;
  std::vector<UseChain> functions;
};

Uses CollectUses(const DataFileWriter& game, const FileLayout& layout) {
  Uses uses;
  uses.variables.resize(game.Variables().size());
  uses.functions.resize(game.Functions().size());
  for (size_t i = 0; i < game.Code().size(); ++i) {
    const CodeEntry& entry = game.Code()[i];
    if (i >= layout.codeBytes.size() || layout.codeBytes[i] == 0) continue;
    for (const VariableRef& ref : entry.variableRefs) {
      uses.variables[ref.variable].instruction.push_back(layout.codeBytes[i] + ref.offset);
      uses.variables[ref.variable].flags.push_back(ref.flags);
    }
    for (const FunctionRef& ref : entry.functionRefs)
      uses.functions[ref.function].instruction.push_back(layout.codeBytes[i] + ref.offset);
  }
  return uses;
}

class GeneralChunk : public ChunkWriter {
 public:
  explicit GeneralChunk(uint32_t id) : m_id(id) {}
  uint32_t Id() const override { return m_id; }
  uint32_t Size(const DataFileWriter& game) const override {
    const GeneralInfo& g = game.General();
    uint64_t size = RoomOrderPosition(g.version) + 4 + 4ull * g.roomOrder.size();
    if (g.version >= 14) size += 40 + 4;
    return Checked(size);
  }
  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    const GeneralInfo& g = game.General();
    const uint32_t roomPos = RoomOrderPosition(g.version);
    out.Zeros(roomPos);
    auto at = [&](uint32_t offset, uint32_t size) {
      if (offset + size > roomPos) return false;
      out.Seek(offset);
      return true;
    };
    at(0, 4);
    out.U8(g.flags);
    out.U8(g.version);
    out.U16(g.field2);
    out.U32(g.field4);
    out.U32(layout.Text(g.configName));
    out.U32(g.lastInstanceId);
    out.U32(g.firstTileId);
    for (uint32_t id : g.gameIds) out.U32(id);
    if (at(40, 4)) out.U32(layout.Text(g.projectName));
    if (at(44, 16)) out.Bytes(g.field44.data(), 16);
    if (g.version >= 8) {
      if (at(60, 8)) { out.U32(g.windowWidth); out.U32(g.windowHeight); }
      if (at(68, 4)) out.U32(g.optionFlags);
      if (at(72, 4)) out.U32(g.field72);
      if (at(76, 16)) out.Bytes(g.field76.data(), 16);
      if (at(92, 8)) out.U64(g.field92);
    }
    if (g.version >= 10 && at(100, 4)) out.U32(layout.Text(g.displayName));
    if (g.version >= 11 && at(104, 8)) out.U64(g.field104);
    if (g.version >= 12 && at(112, 8)) out.U64(g.featureFlags);
    if (g.version >= 13 && at(120, 4)) out.U32(g.field120);
    if (g.version >= 14 && at(124, 4)) out.U32(g.field124);
    out.Seek(roomPos);
    out.U32(static_cast<uint32_t>(g.roomOrder.size()));
    for (uint32_t room : g.roomOrder) out.U32(room);
    if (g.version >= 14) {
      for (uint64_t v : g.afterRoomOrder) out.U64(v);
      out.F32(g.gameSpeed);
    }
  }

 private:
  uint32_t m_id;
};

class OptionsChunk : public ChunkWriter {
 public:
  uint32_t Id() const override { return kOPTN; }
  uint32_t Size(const DataFileWriter& game) const override {
    return Checked(64 + 8ull * game.GetOptions()->constants.size());
  }
  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    const Options& o = *game.GetOptions();
    out.I32(o.marker);
    out.U32(o.layoutVersion);
    out.U64(o.flags);
    out.U32(o.field16);
    out.U32(o.colour);
    out.Zeros(36);
    out.U32(static_cast<uint32_t>(o.constants.size()));
    for (const auto& [name, value] : o.constants) {
      out.U32(layout.Text(name));
      out.U32(layout.Text(value));
    }
  }
};

class ScriptChunk : public ChunkWriter {
 public:
  uint32_t Id() const override { return kSCPT; }
  uint32_t Size(const DataFileWriter& game) const override {
    uint64_t size = 4 + 4ull * game.Scripts().size();
    for (const auto& s : game.Scripts()) size += s ? 8 : 0;
    return Checked(size);
  }
  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    const auto& scripts = game.Scripts();
    out.U32(static_cast<uint32_t>(scripts.size()));
    uint32_t record = out.Absolute() + 4 * static_cast<uint32_t>(scripts.size());
    for (const auto& s : scripts) {
      out.U32(s ? record : 0);
      if (s) record += 8;
    }
    for (const auto& s : scripts) {
      if (!s) continue;
      out.U32(layout.Text(s->name));
      out.I32(s->codeIndex);
    }
  }
};

// GLOB and CVEN: a count and code indices.
class CodeListChunk : public ChunkWriter {
 public:
  explicit CodeListChunk(uint32_t id) : m_id(id) {}
  uint32_t Id() const override { return m_id; }
  uint32_t Size(const DataFileWriter& game) const override {
    return Checked(4 + 4ull * List(game).size());
  }
  void Write(const DataFileWriter& game, const FileLayout&, ByteOut& out) const override {
    const auto& list = List(game);
    out.U32(static_cast<uint32_t>(list.size()));
    for (int32_t index : list) out.I32(index);
  }

 private:
  const std::vector<int32_t>& List(const DataFileWriter& game) const {
    return m_id == kGLOB ? game.GlobalScripts() : game.GameEndScripts();
  }
  uint32_t m_id;
};

class FeatureChunk : public ChunkWriter {
 public:
  uint32_t Id() const override { return kFEAT; }
  uint32_t Size(const DataFileWriter& game) const override {
    return Checked(4 + 4ull * game.Features().size());
  }
  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    out.U32(static_cast<uint32_t>(game.Features().size()));
    for (uint32_t s : game.Features()) out.U32(layout.Text(static_cast<int32_t>(s)));
  }
};

class CodeChunk : public ChunkWriter {
 public:
  uint32_t Id() const override { return kCODE; }

  uint32_t Size(const DataFileWriter& game) const override {
    const auto& code = game.Code();
    uint64_t size = 4 + 4ull * code.size();
    if (game.CurrentLayout()) {
      size += 20ull * code.size();
      for (const CodeEntry& e : code)
        if (e.blockOwner < 0) size += Pad4(e.bytes.size());
    } else {
      for (const CodeEntry& e : code) size += Pad4(8ull + e.bytes.size());
    }
    return Checked(size);
  }

  // Record and bytecode positions, absolute, for a CODE chunk at dataStart.
  static void Place(const DataFileWriter& game, uint32_t dataStart, FileLayout& layout) {
    const auto& code = game.Code();
    layout.codeRecord.assign(code.size(), 0);
    layout.codeBytes.assign(code.size(), 0);
    uint64_t pos = dataStart + 4 + 4ull * code.size();
    if (game.CurrentLayout()) {
      for (size_t i = 0; i < code.size(); ++i, pos += 20) layout.codeRecord[i] = Checked(pos);
      for (size_t i = 0; i < code.size(); ++i) {
        if (code[i].blockOwner >= 0) continue;
        layout.codeBytes[i] = Checked(pos);
        pos += Pad4(code[i].bytes.size());
      }
      for (size_t i = 0; i < code.size(); ++i)
        if (code[i].blockOwner >= 0) layout.codeBytes[i] = layout.codeBytes[code[i].blockOwner];
    } else {
      for (size_t i = 0; i < code.size(); ++i) {
        layout.codeRecord[i] = Checked(pos);
        layout.codeBytes[i] = Checked(pos + 8);
        pos += Pad4(8ull + code[i].bytes.size());
      }
    }
  }

  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    const auto& code = game.Code();
    const bool current = game.CurrentLayout();
    out.U32(static_cast<uint32_t>(code.size()));
    for (uint32_t record : layout.codeRecord) out.U32(record);
    for (size_t i = 0; i < code.size(); ++i) {
      const CodeEntry& e = code[i];
      const CodeEntry& owner = e.blockOwner >= 0 ? code[e.blockOwner] : e;
      out.SeekAbsolute(layout.codeRecord[i]);
      out.U32(layout.Text(e.name));
      out.U32(static_cast<uint32_t>(owner.bytes.size()));
      if (current) {
        out.U16(e.locals);
        out.U16(static_cast<uint16_t>((e.argumentCount & 0x1fff) | (e.argumentFlags << 13)));
        // Relative to the position of this field.
        out.I32(static_cast<int32_t>(static_cast<int64_t>(layout.codeBytes[i]) - out.Absolute()));
        out.U32(e.blockOffset);
      }
      if (e.blockOwner < 0) {
        out.SeekAbsolute(layout.codeBytes[i]);
        out.Bytes(e.bytes.data(), e.bytes.size());
      }
    }

    // The use chains: each operand holds the distance to the next use.
    const Uses uses = CollectUses(game, layout);
    const uint32_t distanceMask = current ? 0x0fffffffu : 0x1fffffffu;
    for (const UseChain& chain : uses.variables) {
      for (size_t k = 0; k < chain.instruction.size(); ++k) {
        uint32_t next = k + 1 < chain.instruction.size() ? chain.instruction[k + 1] : chain.instruction[k];
        uint32_t distance = next - chain.instruction[k];
        out.SeekAbsolute(chain.instruction[k] + 4);
        out.U32((chain.flags[k] & ~distanceMask) | (distance & distanceMask));
      }
    }
    for (const UseChain& chain : uses.functions) {
      for (size_t k = 0; k < chain.instruction.size(); ++k) {
        uint32_t next = k + 1 < chain.instruction.size() ? chain.instruction[k + 1] : chain.instruction[k];
        out.SeekAbsolute(chain.instruction[k] + 4);
        out.U32(next - chain.instruction[k]);
      }
    }
    out.Seek(out.Size());
  }
};

class VariableChunk : public ChunkWriter {
 public:
  uint32_t Id() const override { return kVARI; }
  uint32_t Size(const DataFileWriter& game) const override {
    return Checked(game.CurrentLayout() ? 12 + 20ull * game.Variables().size()
                                        : 12ull * game.Variables().size());
  }
  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    const auto& vars = game.Variables();
    const Uses uses = CollectUses(game, layout);
    if (game.CurrentLayout()) {
      uint32_t globals = 0, maxLocals = 0;
      for (const Variable& v : vars) globals += v.instanceKind == -5 ? 1 : 0;
      for (const CodeEntry& e : game.Code()) maxLocals = std::max<uint32_t>(maxLocals, e.locals);
      const VariableHeader& h = game.VariableCounts();
      out.U32(h.globalCount.value_or(globals));
      out.U32(h.instanceCount.value_or(static_cast<uint32_t>(vars.size()) - globals));
      out.U32(h.maxLocals.value_or(maxLocals));
    }
    for (size_t i = 0; i < vars.size(); ++i) {
      const UseChain& chain = uses.variables[i];
      out.U32(layout.Text(vars[i].name));
      if (game.CurrentLayout()) {
        out.I32(vars[i].instanceKind);
        out.I32(vars[i].id);
      }
      out.U32(static_cast<uint32_t>(chain.instruction.size()));
      out.U32(chain.instruction.empty() ? 0 : chain.instruction[0]);
    }
  }
};

class FunctionChunk : public ChunkWriter {
 public:
  uint32_t Id() const override { return kFUNC; }
  uint32_t Size(const DataFileWriter& game) const override {
    return Checked((game.CurrentLayout() ? 4 : 0) + 12ull * game.Functions().size());
  }
  void Write(const DataFileWriter& game, const FileLayout& layout, ByteOut& out) const override {
    const auto& funcs = game.Functions();
    const Uses uses = CollectUses(game, layout);
    // Current layout: a use is the operand itself; older: its instruction.
    const uint32_t useShift = game.CurrentLayout() ? 4 : 0;
    if (game.CurrentLayout()) out.U32(static_cast<uint32_t>(funcs.size()));
    for (size_t i = 0; i < funcs.size(); ++i) {
      const UseChain& chain = uses.functions[i];
      out.U32(layout.Text(funcs[i]));
      out.U32(static_cast<uint32_t>(chain.instruction.size()));
      out.U32(chain.instruction.empty() ? 0 : chain.instruction[0] + useShift);
    }
  }
};

class StringChunk : public ChunkWriter {
 public:
  explicit StringChunk(const std::vector<std::string>& strings) : m_strings(strings) {}
  uint32_t Id() const override { return kSTRG; }
  uint32_t Size(const DataFileWriter&) const override {
    uint64_t size = 4 + 4ull * m_strings.size();
    for (const std::string& s : m_strings) size += Pad4(4ull + s.size() + 1);
    return Checked(size);
  }
  static void Place(const std::vector<std::string>& strings, uint32_t dataStart, FileLayout& layout) {
    layout.stringRecord.clear();
    layout.stringText.clear();
    uint64_t pos = dataStart + 4 + 4ull * strings.size();
    for (const std::string& s : strings) {
      layout.stringRecord.push_back(Checked(pos));
      layout.stringText.push_back(Checked(pos + 4));
      pos += Pad4(4ull + s.size() + 1);
    }
  }
  void Write(const DataFileWriter&, const FileLayout& layout, ByteOut& out) const override {
    out.U32(static_cast<uint32_t>(m_strings.size()));
    for (uint32_t record : layout.stringRecord) out.U32(record);
    for (const std::string& s : m_strings) {
      out.U32(static_cast<uint32_t>(s.size()));
      out.Text(s);
      out.PadTo(4);
    }
  }

 private:
  const std::vector<std::string>& m_strings;
};

class RawChunk : public ChunkWriter {
 public:
  RawChunk(uint32_t id, std::vector<uint8_t> data) : m_id(id), m_data(std::move(data)) {}
  uint32_t Id() const override { return m_id; }
  uint32_t Size(const DataFileWriter&) const override { return Checked(m_data.size()); }
  void Write(const DataFileWriter&, const FileLayout&, ByteOut& out) const override {
    out.Bytes(m_data.data(), m_data.size());
  }

 private:
  uint32_t m_id;
  std::vector<uint8_t> m_data;
};

}  // namespace

uint32_t FileLayout::Text(int32_t stringIndex) const {
  if (stringIndex < 0 || static_cast<size_t>(stringIndex) >= stringText.size()) return 0;
  return stringText[stringIndex];
}

uint32_t FileLayout::Text(const std::string& text) const {
  auto it = stringIndex.find(text);
  return it == stringIndex.end() ? 0 : Text(static_cast<int32_t>(it->second));
}

uint32_t FileLayout::Text(const std::optional<std::string>& text) const {
  return text ? Text(*text) : 0;
}

const FileLayout::Placed* FileLayout::Find(uint32_t id) const {
  for (const Placed& p : chunks)
    if (p.id == id) return &p;
  return nullptr;
}

DataFileWriter::DataFileWriter() = default;
DataFileWriter::~DataFileWriter() = default;

Options& DataFileWriter::SetOptions(Options options) {
  m_options = std::move(options);
  return *m_options;
}

uint32_t DataFileWriter::AddString(const std::string& text) {
  auto it = m_stringIndex.find(text);
  if (it != m_stringIndex.end()) return it->second;
  uint32_t index = static_cast<uint32_t>(m_strings.size());
  m_strings.push_back(text);
  m_stringIndex.emplace(text, index);
  return index;
}

int32_t DataFileWriter::FindString(const std::string& text) const {
  auto it = m_stringIndex.find(text);
  return it == m_stringIndex.end() ? -1 : static_cast<int32_t>(it->second);
}

uint32_t DataFileWriter::AddCode(const std::string& name, const Bytecode& code, uint16_t locals,
                                 uint16_t argumentCount, uint16_t argumentFlags) {
  CodeEntry entry;
  entry.name = name;
  entry.bytes = code.Bytes();
  entry.variableRefs = code.VariableRefs();
  entry.functionRefs = code.FunctionRefs();
  entry.locals = locals;
  entry.argumentCount = argumentCount;
  entry.argumentFlags = argumentFlags;
  return AddCode(std::move(entry));
}

uint32_t DataFileWriter::AddCode(CodeEntry entry) {
  AddString(entry.name);
  m_code.push_back(std::move(entry));
  return static_cast<uint32_t>(m_code.size() - 1);
}

uint32_t DataFileWriter::AddSharedCode(const std::string& name, uint32_t owner,
                                       uint32_t blockOffset, uint16_t locals,
                                       uint16_t argumentCount) {
  CodeEntry entry;
  entry.name = name;
  entry.blockOwner = static_cast<int32_t>(owner);
  entry.blockOffset = blockOffset;
  entry.locals = locals;
  entry.argumentCount = argumentCount;
  return AddCode(std::move(entry));
}

uint32_t DataFileWriter::AddVariable(const std::string& name, int32_t instanceKind, int32_t id) {
  AddString(name);
  m_variables.push_back({name, instanceKind, id});
  return static_cast<uint32_t>(m_variables.size() - 1);
}

uint32_t DataFileWriter::AddFunction(const std::string& name) {
  AddString(name);
  m_functions.push_back(name);
  return static_cast<uint32_t>(m_functions.size() - 1);
}

uint32_t DataFileWriter::AddScript(const std::string& name, int32_t codeIndex) {
  AddString(name);
  m_scripts.push_back(Script{name, codeIndex});
  return static_cast<uint32_t>(m_scripts.size() - 1);
}

void DataFileWriter::AddEmptyScriptSlot() { m_scripts.push_back(std::nullopt); }

void DataFileWriter::AddFeature(const std::string& name) { m_features.push_back(AddString(name)); }

void DataFileWriter::AddChunk(std::unique_ptr<ChunkWriter> chunk, uint32_t before) {
  m_custom.push_back({std::move(chunk), before});
}

void DataFileWriter::AddRawChunk(uint32_t id, std::vector<uint8_t> data, uint32_t before) {
  AddChunk(std::make_unique<RawChunk>(id, std::move(data)), before);
}

bool DataFileWriter::Present(const ChunkWriter& chunk) const {
  const uint32_t id = chunk.Id();
  auto it = m_presence.find(id);
  Presence presence = it == m_presence.end() ? Presence::kAuto : it->second;
  if (presence != Presence::kAuto) return presence == Presence::kAlways;
  if (id == m_general.id || id == kSTRG) return true;
  if (id == kOPTN) return m_options.has_value();
  if (id == kSCPT) return !m_scripts.empty();
  if (id == kGLOB) return !m_globalScripts.empty();
  if (id == kCVEN) return !m_gameEndScripts.empty();
  if (id == kFEAT) return !m_features.empty();
  if (id == kCODE) return !m_code.empty();
  if (id == kVARI) return !m_variables.empty();
  if (id == kFUNC) return !m_functions.empty();
  return true;
}

void DataFileWriter::Validate() const {
  for (size_t i = 0; i < m_code.size(); ++i) {
    const CodeEntry& e = m_code[i];
    const std::string where = "code entry '" + e.name + "'";
    if (e.blockOwner >= 0) {
      if (!CurrentLayout())
        throw std::invalid_argument(where + ": shared blocks need bytecode version 15 or above");
      if (static_cast<size_t>(e.blockOwner) >= m_code.size() || m_code[e.blockOwner].blockOwner >= 0)
        throw std::invalid_argument(where + ": block owner is not a code entry with bytes");
      if (!e.bytes.empty() || !e.variableRefs.empty() || !e.functionRefs.empty())
        throw std::invalid_argument(where + ": a shared entry has no bytes of its own");
    }
    if (e.argumentFlags > 7) throw std::invalid_argument(where + ": argument flags above 7");
    for (const VariableRef& r : e.variableRefs) {
      if (r.variable >= m_variables.size()) throw std::invalid_argument(where + ": unknown variable");
      if (static_cast<uint64_t>(r.offset) + 8 > e.bytes.size() || r.offset % 4 != 0)
        throw std::invalid_argument(where + ": variable use outside the code");
    }
    for (const FunctionRef& r : e.functionRefs) {
      if (r.function >= m_functions.size()) throw std::invalid_argument(where + ": unknown function");
      if (static_cast<uint64_t>(r.offset) + 8 > e.bytes.size() || r.offset % 4 != 0)
        throw std::invalid_argument(where + ": function use outside the code");
    }
  }
}

std::vector<uint8_t> DataFileWriter::Build() const {
  FileLayout layout;
  return Build(layout);
}

std::vector<uint8_t> DataFileWriter::Build(FileLayout& layout) const {
  Validate();
  layout = FileLayout{};

  // The final string table: entered strings, then header and option texts.
  layout.strings = m_strings;
  layout.stringIndex.insert(m_stringIndex.begin(), m_stringIndex.end());
  auto enter = [&](const std::string& s) {
    if (layout.stringIndex.emplace(s, static_cast<uint32_t>(layout.strings.size())).second)
      layout.strings.push_back(s);
  };
  for (const auto* s : {&m_general.configName, &m_general.projectName, &m_general.displayName})
    if (*s) enter(**s);
  if (m_options)
    for (const auto& [name, value] : m_options->constants) {
      enter(name);
      enter(value);
    }

  // Chunks in file order.
  GeneralChunk general(m_general.id);
  OptionsChunk options;
  ScriptChunk scripts;
  CodeListChunk globals(kGLOB), gameEnd(kCVEN);
  FeatureChunk features;
  CodeChunk code;
  VariableChunk variables;
  FunctionChunk functions;
  StringChunk strings(layout.strings);
  std::vector<const ChunkWriter*> order;
  for (const ChunkWriter* c : std::initializer_list<const ChunkWriter*>{
           &general, &options, &scripts, &globals, &gameEnd, &features, &code, &variables,
           &functions, &strings}) {
    if (Present(*c)) order.push_back(c);
  }
  for (const CustomChunk& c : m_custom) {
    auto at = order.end();
    if (c.before != 0)
      at = std::find_if(order.begin(), order.end(),
                        [&](const ChunkWriter* w) { return w->Id() == c.before; });
    order.insert(at, c.chunk.get());
  }

  // Place every chunk, then the strings and code inside theirs.
  std::vector<uint32_t> sizes;
  uint64_t pos = 8;
  for (const ChunkWriter* c : order) {
    uint32_t size = c->Size(*this);
    uint64_t padded = (size + uint64_t{m_alignment} - 1) / m_alignment * m_alignment;
    layout.chunks.push_back({c->Id(), Checked(pos), Checked(pos + 8), Checked(padded)});
    sizes.push_back(size);
    pos += 8 + padded;
  }
  const uint32_t total = Checked(pos);
  if (const FileLayout::Placed* p = layout.Find(kSTRG)) StringChunk::Place(layout.strings, p->dataOffset, layout);
  if (const FileLayout::Placed* p = layout.Find(kCODE)) CodeChunk::Place(*this, p->dataOffset, layout);

  std::vector<uint8_t> file(total, 0);
  StoreU32(file.data(), ChunkId("FORM"));
  StoreU32(file.data() + 4, static_cast<uint32_t>(static_cast<int64_t>(total) - 8 + m_formSizeDelta));
  for (size_t i = 0; i < order.size(); ++i) {
    const FileLayout::Placed& p = layout.chunks[i];
    StoreU32(file.data() + p.headerOffset, p.id);
    StoreU32(file.data() + p.headerOffset + 4, p.size);
    ByteOut out(file.data() + p.dataOffset, sizes[i], p.dataOffset);
    order[i]->Write(*this, layout, out);
    if (out.Position() != sizes[i])
      throw std::logic_error("chunk writer wrote fewer bytes than its size");
  }
  return file;
}

bool DataFileWriter::WriteFile(const std::string& path, std::string* error) const {
  std::vector<uint8_t> bytes;
  try {
    bytes = Build();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    if (error) *error = "cannot open " + path + " for writing";
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace datafile
