#include "tools/datafile/DataFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "tools/datadump/DataDump.h"
#include "tools/datafile/DemoGame.h"

using datafile::Bytecode;
using datafile::ChunkId;
using datafile::DataFileWriter;
using datafile::FileLayout;
using datafile::LoadU32;

namespace {

uint32_t U32(const std::vector<uint8_t>& f, uint32_t at) {
  EXPECT_LE(at + 4ull, f.size());
  return at + 4ull <= f.size() ? LoadU32(f.data() + at) : 0;
}

uint64_t U64(const std::vector<uint8_t>& f, uint32_t at) {
  return U32(f, at) | (static_cast<uint64_t>(U32(f, at + 4)) << 32);
}

// The text at a name offset, checked against the string record layout: a
// u32 length right before the text, the text zero-terminated, inside STRG.
std::string NameAt(const std::vector<uint8_t>& f, const FileLayout& layout, uint32_t offset) {
  const FileLayout::Placed* strg = layout.Find(ChunkId("STRG"));
  EXPECT_NE(strg, nullptr);
  if (strg == nullptr || offset < strg->dataOffset + 4 || offset >= strg->dataOffset + strg->size) {
    ADD_FAILURE() << "name offset " << offset << " is not inside STRG";
    return {};
  }
  const char* text = reinterpret_cast<const char*>(f.data() + offset);
  size_t length = strnlen(text, f.size() - offset);
  EXPECT_LT(offset + length, f.size());
  EXPECT_EQ(U32(f, offset - 4), length);
  return std::string(text, length);
}

datadump::ParsedFile Parse(const std::vector<uint8_t>& f) {
  datadump::ParsedFile parsed;
  std::string error;
  EXPECT_TRUE(datadump::DataDump_Parse(f.data(), f.size(), parsed, error)) << error;
  return parsed;
}

// A game with every table filled: two code entries sharing variables and a
// function, a shared-block entry, scripts with an empty slot, features.
void DescribeFull(DataFileWriter& w, uint8_t version) {
  w.General().version = version;
  w.General().projectName = "proj";
  w.General().roomOrder = {3, 1, 2};
  const uint32_t a = w.AddVariable("alpha", -5, 0);
  const uint32_t b = w.AddVariable("beta", -1, 7);
  const uint32_t show = w.AddFunction("show_debug_message");
  Bytecode first;
  first.PushVariable(a, -5);
  first.Call(show, 1);
  first.PopVariable(b, -1, Bytecode::kVar, Bytecode::kRefPlain | Bytecode::kRefInstanceId);
  first.Exit();
  Bytecode second;
  second.PushInt(5);
  second.PopVariable(a, -5, Bytecode::kInt);
  second.PushVariable(a, -5);
  second.Call(show, 1);
  second.Ret(Bytecode::kVar);
  w.AddCode("qtx_Script_first", first, 2, 1);
  w.AddCode("qtx_GlobalScript_second", second, 4, 3, 5);
  w.AddScript("qtx_Script_first", 0);
  w.AddEmptyScriptSlot();
  w.AddScript("qtx_Script_flagged", static_cast<int32_t>(0x80000001u));
  w.AddGlobalScript(1);
  w.AddGameEndScript(0);
  w.AddGameEndScript(1);
  w.AddFeature("feat_one");
  w.AddFeature("feat_two");
  w.SetOptions().constants = {{"@@SleepMargin", "4"}, {"key", "value"}};
}

}  // namespace

TEST(DataFileWriterTest, ContainerAndChunksAreLaidOutBackToBack) {
  DataFileWriter w;
  DescribeFull(w, 17);
  w.AddRawChunk(ChunkId("XTRA"), {1, 2, 3}, ChunkId("CODE"));
  w.AddRawChunk(ChunkId("NONE"), {});
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);

  ASSERT_GE(f.size(), 8u);
  EXPECT_EQ(std::memcmp(f.data(), "FORM", 4), 0);
  EXPECT_EQ(U32(f, 4), f.size() - 8);

  const std::vector<std::string> expected = {"GEN8", "OPTN", "SCPT", "GLOB", "CVEN", "FEAT",
                                             "XTRA", "CODE", "VARI", "FUNC", "STRG", "NONE"};
  ASSERT_EQ(layout.chunks.size(), expected.size());
  uint32_t pos = 8;
  for (size_t i = 0; i < expected.size(); ++i) {
    const FileLayout::Placed& c = layout.chunks[i];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + pos), 4), expected[i]);
    EXPECT_EQ(c.headerOffset, pos);
    EXPECT_EQ(U32(f, pos + 4), c.size);
    EXPECT_EQ(c.size % 4, 0u) << expected[i];
    pos += 8 + c.size;
  }
  EXPECT_EQ(pos, f.size());
  // Padding of a raw chunk counts in its size and is zero.
  const FileLayout::Placed* extra = layout.Find(ChunkId("XTRA"));
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->size, 4u);
  EXPECT_EQ(f[extra->dataOffset + 3], 0);
  EXPECT_EQ(layout.Find(ChunkId("NONE"))->size, 0u);

  // Without alignment the raw chunk keeps its own size.
  w.SetChunkAlignment(1);
  FileLayout unaligned;
  w.Build(unaligned);
  EXPECT_EQ(unaligned.Find(ChunkId("XTRA"))->size, 3u);
}

TEST(DataFileWriterTest, DemoGameRoundTripsThroughTheDump) {
  DataFileWriter w;
  datafile::DemoGame_Describe(w);
  const std::vector<uint8_t> f = w.Build();
  const datadump::ParsedFile p = Parse(f);

  ASSERT_TRUE(p.general);
  EXPECT_EQ(p.general->version, 17);
  EXPECT_EQ(p.general->projectName, "qtx_demo");
  EXPECT_EQ(p.general->configName, "Default");
  EXPECT_EQ(p.general->gameIds[0], 1001u);
  EXPECT_EQ(p.general->windowWidth, 640u);
  EXPECT_EQ(p.general->windowHeight, 360u);
  EXPECT_EQ(p.general->roomOrder, std::vector<uint32_t>{0});
  ASSERT_TRUE(p.general->gameSpeed);
  EXPECT_FLOAT_EQ(*p.general->gameSpeed, 60.0f);

  ASSERT_EQ(p.scripts.size(), 2u);
  for (const auto& s : p.scripts) {
    EXPECT_FALSE(s.empty);
    EXPECT_EQ(s.name.rfind("qtx_Script_", 0), 0u) << s.name;
    ASSERT_LT(static_cast<size_t>(s.codeIndex), p.code.size());
    EXPECT_EQ(p.code[s.codeIndex].name, s.name);
  }
  ASSERT_EQ(p.globalScripts.size(), 1u);
  EXPECT_EQ(p.code[p.globalScripts[0]].name.rfind("qtx_GlobalScript_", 0), 0u);
  ASSERT_EQ(p.variables.size(), 1u);
  EXPECT_EQ(p.variables[0].uses.size(), 2u);
  ASSERT_TRUE(p.options);
  EXPECT_EQ(p.options->constants.size(), 3u);

  const std::string text = datadump::DataDump_Format(p);
  EXPECT_NE(text.find("qtx_Script_demo_answer"), std::string::npos);
  EXPECT_NE(text.find("GEN8 offset 8 size 180"), std::string::npos);
}

TEST(DataFileWriterTest, HeaderFieldsSitAtTheirOffsets) {
  DataFileWriter w;
  auto& g = w.General();
  g.flags = 0x81;
  g.version = 17;
  g.configName.reset();
  g.projectName = "proj";
  g.displayName = "Shown";
  g.lastInstanceId = 123456;
  g.firstTileId = 7654321;
  g.gameIds = {11, 12, 13, 14, 15};
  g.windowWidth = 1280;
  g.windowHeight = 720;
  g.optionFlags = 0x400;
  g.featureFlags = (1ull << 57) | 4;
  g.roomOrder = {5, 9};
  g.gameSpeed = 30.0f;
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);
  const uint32_t d = layout.Find(ChunkId("GEN8"))->dataOffset;

  EXPECT_EQ(f[d], 0x81);
  EXPECT_EQ(f[d + 1], 17);
  EXPECT_EQ(U32(f, d + 8), 0u);  // no configuration name
  EXPECT_EQ(U32(f, d + 12), 123456u);
  EXPECT_EQ(U32(f, d + 16), 7654321u);
  EXPECT_EQ(U32(f, d + 20), 11u);
  EXPECT_EQ(U32(f, d + 36), 15u);
  EXPECT_EQ(NameAt(f, layout, U32(f, d + 40)), "proj");
  EXPECT_EQ(U32(f, d + 60), 1280u);
  EXPECT_EQ(U32(f, d + 64), 720u);
  EXPECT_EQ(U32(f, d + 68), 0x400u);
  EXPECT_EQ(NameAt(f, layout, U32(f, d + 100)), "Shown");
  EXPECT_EQ(U64(f, d + 112), (1ull << 57) | 4);
  EXPECT_EQ(U32(f, d + 128), 2u);
  EXPECT_EQ(U32(f, d + 132), 5u);
  EXPECT_EQ(U32(f, d + 136), 9u);
  float speed;
  std::memcpy(&speed, f.data() + d + 172 + 8, 4);
  EXPECT_EQ(speed, 30.0f);
  EXPECT_EQ(layout.Find(ChunkId("GEN8"))->size, 176u + 8);
}

TEST(DataFileWriterTest, RoomOrderMovesWithTheHeaderVersion) {
  struct Case { uint8_t version; uint32_t countAt; bool speed; };
  const Case cases[] = {{7, 44, false},   {8, 100, false},  {9, 100, false},
                        {10, 104, false}, {11, 112, false}, {12, 120, false},
                        {13, 124, false}, {14, 128, true},  {17, 128, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.version));
    DataFileWriter w;
    w.General().version = c.version;
    w.General().roomOrder = {4, 6, 8};
    FileLayout layout;
    const std::vector<uint8_t> f = w.Build(layout);
    const FileLayout::Placed* gen = layout.Find(ChunkId("GEN8"));
    EXPECT_EQ(U32(f, gen->dataOffset + c.countAt), 3u);
    EXPECT_EQ(U32(f, gen->dataOffset + c.countAt + 12), 8u);
    EXPECT_EQ(gen->size, c.countAt + 16 + (c.speed ? 44u : 0u));
    const datadump::ParsedFile p = Parse(f);
    ASSERT_TRUE(p.general);
    EXPECT_EQ(p.general->roomOrder, (std::vector<uint32_t>{4, 6, 8}));
    EXPECT_EQ(p.general->gameSpeed.has_value(), c.speed);
  }
}

TEST(DataFileWriterTest, CodeRecordsOfTheCurrentLayout) {
  DataFileWriter w;
  DescribeFull(w, 17);
  const uint32_t shared = w.AddSharedCode("qtx_Script_inner", 1, 8, 1, 2);
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);
  const uint32_t d = layout.Find(ChunkId("CODE"))->dataOffset;

  ASSERT_EQ(U32(f, d), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const uint32_t record = U32(f, d + 4 + 4 * i);
    EXPECT_EQ(record, layout.codeRecord[i]);
    const datafile::CodeEntry& e = w.Code()[i];
    EXPECT_EQ(NameAt(f, layout, U32(f, record)), e.name);
    const datafile::CodeEntry& owner = e.blockOwner >= 0 ? w.Code()[e.blockOwner] : e;
    EXPECT_EQ(U32(f, record + 4), owner.bytes.size());
    EXPECT_EQ(f[record + 8] | f[record + 9] << 8, e.locals);
    EXPECT_EQ(f[record + 10] | f[record + 11] << 8, e.argumentCount | e.argumentFlags << 13);
    const int32_t relative = static_cast<int32_t>(U32(f, record + 12));
    const uint32_t bytes = record + 12 + relative;
    EXPECT_EQ(bytes, layout.codeBytes[i]);
    EXPECT_EQ(bytes % 4, 0u);
    EXPECT_EQ(U32(f, record + 16), e.blockOffset);
    // Instruction words come through unchanged (operands are use chains).
    EXPECT_EQ(U32(f, bytes), LoadU32(owner.bytes.data()));
  }
  EXPECT_EQ(layout.codeBytes[shared], layout.codeBytes[1]);
  EXPECT_EQ(f[layout.codeRecord[1] + 11] >> 5, 5);  // argument flags in the top 3 bits

  const datadump::ParsedFile p = Parse(f);
  ASSERT_EQ(p.code.size(), 3u);
  EXPECT_EQ(p.code[2].name, "qtx_Script_inner");
  EXPECT_EQ(p.code[2].blockOffset, 8u);
  EXPECT_EQ(p.code[2].bytes, p.code[1].bytes);
}

TEST(DataFileWriterTest, UseChainsLinkEveryOperand) {
  for (uint8_t version : {uint8_t{17}, uint8_t{14}}) {
    SCOPED_TRACE(static_cast<int>(version));
    const bool current = version >= 15;
    DataFileWriter w;
    DescribeFull(w, version);
    FileLayout layout;
    const std::vector<uint8_t> f = w.Build(layout);

    // Expected instruction positions: alpha is used at 0 in the first code,
    // at 8 and 16 in the second; show at 8 in the first and 24 in the second.
    const uint32_t c0 = layout.codeBytes[0], c1 = layout.codeBytes[1];
    const std::vector<uint32_t> alpha = {c0 + 0, c1 + 8, c1 + 16};
    const std::vector<uint32_t> show = {c0 + 8, c1 + 24};

    const uint32_t vari = layout.Find(ChunkId("VARI"))->dataOffset;
    const uint32_t recordAt = current ? vari + 12 : vari;
    const uint32_t recordSize = current ? 20 : 12;
    EXPECT_EQ(NameAt(f, layout, U32(f, recordAt)), "alpha");
    EXPECT_EQ(NameAt(f, layout, U32(f, recordAt + recordSize)), "beta");
    const uint32_t useField = current ? recordAt + 12 : recordAt + 4;
    if (current) {
      EXPECT_EQ(U32(f, vari), 1u);      // one global
      EXPECT_EQ(U32(f, vari + 4), 1u);  // one other
      EXPECT_EQ(U32(f, vari + 8), 4u);  // largest local count
      EXPECT_EQ(static_cast<int32_t>(U32(f, recordAt + 4)), -5);
      EXPECT_EQ(static_cast<int32_t>(U32(f, recordAt + recordSize + 8)), 7);
    }
    EXPECT_EQ(U32(f, useField), 3u);
    EXPECT_EQ(U32(f, useField + 4), alpha[0]);
    const uint32_t mask = current ? 0x0fffffffu : 0x1fffffffu;
    for (size_t k = 0; k + 1 < alpha.size(); ++k) {
      const uint32_t operand = U32(f, alpha[k] + 4);
      EXPECT_EQ(operand & mask, (alpha[k + 1] - alpha[k]) & mask);
      EXPECT_EQ(operand & ~mask & 0xe0000000u, Bytecode::kRefPlain & ~mask & 0xe0000000u);
    }
    // beta keeps its instance-id bit beside the distance.
    EXPECT_EQ(U32(f, layout.codeBytes[0] + 16 + 4) & Bytecode::kRefInstanceId, Bytecode::kRefInstanceId);

    const uint32_t func = layout.Find(ChunkId("FUNC"))->dataOffset;
    const uint32_t funcRecord = current ? func + 4 : func;
    if (current) {
      EXPECT_EQ(U32(f, func), 1u);
    }
    EXPECT_EQ(layout.Find(ChunkId("FUNC"))->size, current ? 16u : 12u);
    EXPECT_EQ(NameAt(f, layout, U32(f, funcRecord)), "show_debug_message");
    EXPECT_EQ(U32(f, funcRecord + 4), 2u);
    // Current layout: the use is the operand; older: the instruction.
    const uint32_t first = U32(f, funcRecord + 8);
    EXPECT_EQ(first, current ? show[0] + 4 : show[0]);
    EXPECT_EQ(f[show[0] + 3], 0xD9);
    EXPECT_EQ(U32(f, show[0] + 4), show[1] - show[0]);

    const datadump::ParsedFile p = Parse(f);
    ASSERT_EQ(p.variables.size(), 2u);
    EXPECT_EQ(p.variables[0].uses, alpha);
    ASSERT_EQ(p.functions.size(), 1u);
    EXPECT_EQ(p.functions[0].uses.size(), 2u);
    EXPECT_EQ(p.functions[0].uses[1], current ? show[1] + 4 : show[1]);
  }
}

TEST(DataFileWriterTest, OlderCodeRecordsCarryTheirBytecode) {
  DataFileWriter w;
  DescribeFull(w, 14);
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);
  const uint32_t record = layout.codeRecord[1];
  EXPECT_EQ(NameAt(f, layout, U32(f, record)), "qtx_GlobalScript_second");
  EXPECT_EQ(U32(f, record + 4), w.Code()[1].bytes.size());
  EXPECT_EQ(layout.codeBytes[1], record + 8);
  EXPECT_EQ(std::memcmp(f.data() + record + 8, w.Code()[1].bytes.data(), 8), 0);

  DataFileWriter shared;
  shared.General().version = 14;
  Bytecode b;
  b.Exit();
  shared.AddCode("a", b);
  shared.AddSharedCode("b", 0, 0);
  EXPECT_THROW(shared.Build(), std::invalid_argument);
}

TEST(DataFileWriterTest, ScriptsListsAndFeatures) {
  DataFileWriter w;
  DescribeFull(w, 17);
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);

  const uint32_t scpt = layout.Find(ChunkId("SCPT"))->dataOffset;
  ASSERT_EQ(U32(f, scpt), 3u);
  EXPECT_EQ(U32(f, scpt + 8), 0u);  // the empty slot
  const uint32_t r0 = U32(f, scpt + 4), r2 = U32(f, scpt + 12);
  EXPECT_EQ(NameAt(f, layout, U32(f, r0)), "qtx_Script_first");
  EXPECT_EQ(U32(f, r0 + 4), 0u);
  EXPECT_EQ(NameAt(f, layout, U32(f, r2)), "qtx_Script_flagged");
  EXPECT_EQ(U32(f, r2 + 4), 0x80000001u);

  const uint32_t glob = layout.Find(ChunkId("GLOB"))->dataOffset;
  EXPECT_EQ(U32(f, glob), 1u);
  EXPECT_EQ(U32(f, glob + 4), 1u);
  const uint32_t cven = layout.Find(ChunkId("CVEN"))->dataOffset;
  EXPECT_EQ(U32(f, cven), 2u);
  EXPECT_EQ(U32(f, cven + 8), 1u);
  const uint32_t feat = layout.Find(ChunkId("FEAT"))->dataOffset;
  EXPECT_EQ(U32(f, feat), 2u);
  EXPECT_EQ(NameAt(f, layout, U32(f, feat + 8)), "feat_two");

  const datadump::ParsedFile p = Parse(f);
  ASSERT_EQ(p.scripts.size(), 3u);
  EXPECT_TRUE(p.scripts[1].empty);
  EXPECT_EQ(p.gameEndScripts, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(p.features, (std::vector<std::string>{"feat_one", "feat_two"}));
}

TEST(DataFileWriterTest, OptionsFlagsAndConstants) {
  DataFileWriter w;
  auto& o = w.SetOptions();
  o.flags = datafile::OptionFlag::kCopyOnWrite | datafile::OptionFlag::kStrictNumbersOff |
            datafile::OptionFlag::kMethodSelfOff;
  o.colour = 0x123456;
  o.constants = {{"@@DrawColour", "0xff"}, {"name", "value"}};
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);
  const uint32_t d = layout.Find(ChunkId("OPTN"))->dataOffset;

  EXPECT_LT(static_cast<int32_t>(U32(f, d)), 0);
  EXPECT_EQ(U32(f, d + 4), 2u);
  EXPECT_EQ(U32(f, d + 8), (1u << 29) | (1u << 31));
  EXPECT_EQ(U32(f, d + 12), 1u);  // bit 32
  EXPECT_EQ(U32(f, d + 20), 0x123456u);
  EXPECT_EQ(U32(f, d + 60), 2u);
  EXPECT_EQ(NameAt(f, layout, U32(f, d + 64)), "@@DrawColour");
  EXPECT_EQ(NameAt(f, layout, U32(f, d + 68)), "0xff");
  EXPECT_EQ(NameAt(f, layout, U32(f, d + 76)), "value");

  const std::string text = datadump::DataDump_Format(Parse(f));
  EXPECT_NE(text.find("copy on write on, strict number parsing off, caller self for methods off"),
            std::string::npos)
      << text;
}

TEST(DataFileWriterTest, StringsAreEnteredOnceAndAligned) {
  DataFileWriter w;
  EXPECT_EQ(w.AddString("shared"), w.AddString("shared"));
  Bytecode b;
  b.Exit();
  w.AddCode("shared", b);
  w.AddScript("shared", 0);
  w.General().projectName = "shared";
  w.AddString("");
  w.AddString("odd");
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);
  EXPECT_EQ(layout.strings, (std::vector<std::string>{"shared", "", "odd", "Default"}));
  const uint32_t strg = layout.Find(ChunkId("STRG"))->dataOffset;
  ASSERT_EQ(U32(f, strg), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t record = U32(f, strg + 4 + 4 * i);
    EXPECT_EQ(record % 4, 0u);
    EXPECT_EQ(record, layout.stringRecord[i]);
    EXPECT_EQ(U32(f, record), layout.strings[i].size());
    EXPECT_EQ(f[record + 4 + layout.strings[i].size()], 0);
  }
  // Every reference to "shared" is the same text.
  EXPECT_EQ(U32(f, layout.codeRecord[0]), layout.stringText[0]);
  EXPECT_EQ(U32(f, layout.Find(ChunkId("GEN8"))->dataOffset + 40), layout.stringText[0]);
}

TEST(DataFileWriterTest, CustomChunkWritersSeeTheLayout) {
  // A later asset chunk: a count and the text offset of each name.
  class NamesChunk : public datafile::ChunkWriter {
   public:
    uint32_t Id() const override { return ChunkId("OBJT"); }
    uint32_t Size(const DataFileWriter&) const override { return 12; }
    void Write(const DataFileWriter&, const FileLayout& layout, datafile::ByteOut& out) const override {
      out.U32(2);
      out.U32(layout.Text(std::string("obj_a")));
      out.U32(layout.Text(std::string("obj_b")));
    }
  };
  DataFileWriter w;
  w.AddString("obj_a");
  w.AddString("obj_b");
  w.AddChunk(std::make_unique<NamesChunk>(), ChunkId("STRG"));
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);
  const uint32_t d = layout.Find(ChunkId("OBJT"))->dataOffset;
  EXPECT_EQ(NameAt(f, layout, U32(f, d + 4)), "obj_a");
  EXPECT_EQ(NameAt(f, layout, U32(f, d + 8)), "obj_b");
  EXPECT_LT(layout.Find(ChunkId("OBJT"))->headerOffset, layout.Find(ChunkId("STRG"))->headerOffset);

  // A writer that writes fewer bytes than it announced is caught.
  class ShortChunk : public datafile::ChunkWriter {
   public:
    uint32_t Id() const override { return ChunkId("SHRT"); }
    uint32_t Size(const DataFileWriter&) const override { return 8; }
    void Write(const DataFileWriter&, const FileLayout&, datafile::ByteOut& out) const override { out.U32(1); }
  };
  w.AddChunk(std::make_unique<ShortChunk>());
  EXPECT_THROW(w.Build(), std::logic_error);
}

TEST(DataFileWriterTest, PresenceAndHeaderIds) {
  DataFileWriter w;
  w.General().id = ChunkId("GENL");
  w.SetPresence(ChunkId("CODE"), DataFileWriter::Presence::kAlways);
  w.SetPresence(ChunkId("STRG"), DataFileWriter::Presence::kNever);
  w.General().projectName = "gone";
  FileLayout layout;
  const std::vector<uint8_t> f = w.Build(layout);
  ASSERT_EQ(layout.chunks.size(), 2u);
  EXPECT_EQ(layout.chunks[0].id, ChunkId("GENL"));
  EXPECT_EQ(layout.chunks[1].id, ChunkId("CODE"));
  EXPECT_EQ(layout.chunks[1].size, 4u);  // an empty code table
  EXPECT_EQ(U32(f, layout.chunks[0].dataOffset + 40), 0u);  // no STRG: no text

  const datadump::ParsedFile p = Parse(f);
  ASSERT_TRUE(p.general);
  EXPECT_EQ(p.general->id, ChunkId("GENL"));
}

TEST(DataFileWriterTest, InvalidDescriptionsAreRefused) {
  {
    DataFileWriter w;
    datafile::CodeEntry e;
    e.name = "bad";
    e.bytes = {0, 0, 0, 0};
    e.variableRefs.push_back({0, 0, 0});  // no variable, and no operand room
    w.AddCode(e);
    EXPECT_THROW(w.Build(), std::invalid_argument);
    std::string error;
    EXPECT_FALSE(w.WriteFile("/tmp/never-written.win", &error));
    EXPECT_FALSE(error.empty());
  }
  {
    DataFileWriter w;
    Bytecode b;
    b.Call(3, 0);  // function index never added
    w.AddCode("c", b);
    EXPECT_THROW(w.Build(), std::invalid_argument);
  }
}

TEST(DataFileWriterTest, WritesFilesThatParseBack) {
  DataFileWriter w;
  datafile::DemoGame_Describe(w);
  const std::string path = "/tmp/dru_datafile_test_" + std::to_string(getpid()) + ".win";
  std::string error;
  ASSERT_TRUE(w.WriteFile(path, &error)) << error;
  datadump::ParsedFile p;
  EXPECT_TRUE(datadump::DataDump_ParseFile(path, p, error)) << error;
  EXPECT_EQ(p.fileSize, w.Build().size());
  std::remove(path.c_str());

  EXPECT_FALSE(w.WriteFile("/nonexistent-dir/x.win", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.win"), std::string::npos);
}
