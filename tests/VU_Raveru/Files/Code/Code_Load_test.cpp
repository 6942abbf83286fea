// The game data file reader: both walks over files written by the project's
// writer, the size check, unknown and owned chunks, damaged files and the
// file read itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "GameFileBuilder.h"
#include "support/Runtime.h"
#include "tools/datafile/DataFileWriter.h"

namespace {

std::string& ConsoleText() {
  static std::string text;
  return text;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, uint32_t at) {
  uint32_t v;
  memcpy(&v, &bytes[at], 4);
  return v;
}
void PutU32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Loader calls seen by a registered owner.
struct OwnerLog {
  int calls = 0;
  uint32_t size = 0;
  std::vector<uint8_t> data;
  int resets = 0;
  int afterLoads = 0;
};
OwnerLog& Log() {
  static OwnerLog log;
  return log;
}
bool RecordingLoader(const uint8_t* chunk, uint32_t size, const uint8_t*) {
  ++Log().calls;
  Log().size = size;
  Log().data.assign(chunk, chunk + size);
  return true;
}

class CodeLoadTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ConsoleText().clear();
    g_pConsoleTextCallback = [](const char* text) { ConsoleText() += text; };
    g_GCMultithreaded = false;
    CompiledCodeLink_Create();
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    RuntimeTest::TearDown();
  }

  // A small game: header, two variables used by one code entry, a call of
  // a builtin, a script, a global script and a feature.
  static void Describe(datafile::DataFileWriter& w) {
    w.General().projectName = "Loader Demo";
    w.General().gameIds = {4242, 1, 2, 3, 4};
    w.General().roomOrder = {2, 0, 1};
    w.General().gameSpeed = 30.0f;
    w.General().windowWidth = 800;
    w.General().windowHeight = 600;
    uint32_t score = w.AddVariable("score");
    uint32_t lives = w.AddVariable("lives", -1, 1);
    uint32_t method = w.AddFunction("method");
    datafile::Bytecode code;
    code.PushVariable(score, -5);
    code.PopVariable(lives, -1, datafile::Bytecode::kVar);
    code.PushImmediate(1);
    code.Call(method, 1);
    code.Exit();
    uint32_t main = w.AddCode("qtx_Script_main", code);
    w.AddScript("qtx_Script_main", static_cast<int32_t>(main));
    datafile::Bytecode init;
    init.Exit();
    w.AddGlobalScript(static_cast<int32_t>(w.AddCode("qtx_GlobalScript_init", init)));
    w.AddFeature("login");
  }

  // Once a walk has made the variable table, its reports are thrown as
  // script exceptions (start-up takes them to the unhandled-error path);
  // here such a report counts as the walk's failure.
  template <typename Walk>
  static bool Walked(Walk walk) {
    try {
      return walk();
    } catch (XevQTXException&) {
      return false;
    }
  }

  static bool LoadBoth(std::vector<uint8_t>& bytes) {
    bool first = Code_Load(bytes.data(), bytes.size());
    bool second = Wad_ProcessChunks(bytes.data(), bytes.size());
    return first && second;
  }
};

TEST_F(CodeLoadTest, AWrittenGameLoadsBothWalks) {
  datafile::DataFileWriter w;
  Describe(w);
  datafile::FileLayout layout;
  std::vector<uint8_t> bytes = w.Build(layout);

  ASSERT_TRUE(Code_Load(bytes.data(), bytes.size()));
  EXPECT_EQ(g_GameHeader.m_version, 17);
  EXPECT_STREQ(g_GameHeader.m_pProjectName, "Loader Demo");
  EXPECT_STREQ(g_GameHeader.m_pConfigName, "Default");
  EXPECT_EQ(g_GameHeader.m_gameWords[0], 4242u);
  EXPECT_EQ(g_GameHeader.m_windowWidth, 800);
  EXPECT_TRUE(g_GameCode.m_fHasCode);
  EXPECT_TRUE(g_GameCode.m_fCurrentLayout);
  EXPECT_GT(g_BuiltinFunctionCount, 0);  // InitQTXFunctions ran
  EXPECT_NE(ConsoleText().find("Get Header Information\nInitQTXFunctions\n"), std::string::npos);
  EXPECT_EQ(g_GameData.m_stringCount, layout.strings.size());

  // VARI patched the variable operands with their ids.
  int32_t score = Variable_FindUser("score");
  int32_t lives = Variable_FindUser("lives");
  ASSERT_GE(score, VARIABLE_USER_BASE);
  ASSERT_GE(lives, VARIABLE_USER_BASE);
  EXPECT_NE(score, lives);
  const datafile::CodeEntry& entry = w.Code()[0];
  uint32_t codeAt = layout.codeBytes[0];
  ASSERT_EQ(entry.variableRefs.size(), 2u);
  uint32_t scoreRef = U32At(bytes, codeAt + entry.variableRefs[0].offset + 4);
  uint32_t livesRef = U32At(bytes, codeAt + entry.variableRefs[1].offset + 4);
  EXPECT_EQ(scoreRef & 0x07FFFFFFu, static_cast<uint32_t>(score));
  EXPECT_EQ(livesRef & 0x07FFFFFFu, static_cast<uint32_t>(lives));
  EXPECT_EQ(scoreRef & 0xF0000000u, entry.variableRefs[0].flags);

  ASSERT_TRUE(Wad_ProcessChunks(bytes.data(), bytes.size()));
  EXPECT_TRUE(g_GameHeader.m_fLoaded);
  ASSERT_EQ(g_GameHeader.m_roomOrderCount, 3);
  EXPECT_EQ(g_GameHeader.m_pRoomOrder[0], 2);
  EXPECT_EQ(g_GameHeader.m_pRoomOrder[2], 1);
  EXPECT_DOUBLE_EQ(g_GameClock.m_targetFPS.load(), 30.0);

  // FUNC patched the call operand with the builtin's index.
  ASSERT_EQ(entry.functionRefs.size(), 1u);
  int32_t method = -1;
  ASSERT_TRUE(Function_Find("method", &method));
  EXPECT_EQ(static_cast<int32_t>(U32At(bytes, codeAt + entry.functionRefs[0].offset + 4)), method);

  EXPECT_EQ(Script_Find("qtx_Script_main"), 0);
  EXPECT_EQ(g_GameCode.m_globalScriptCount, 1);
  ASSERT_EQ(g_GameData.m_featureCount, 1);
  EXPECT_STREQ(g_GameData.m_ppFeatures[0], "login");
  EXPECT_NE(g_pGlobalObject, nullptr);
  EXPECT_EQ(g_GCNewObjectGeneration, 0);
  EXPECT_NE(ConsoleText().find("Process Chunk: GEN8   "), std::string::npos);
  EXPECT_NE(ConsoleText().find("XevC lookup took "), std::string::npos);
}

TEST_F(CodeLoadTest, SizeFieldOffByOneStopsTheFirstWalkAndSkipsTheSecond) {
  for (int32_t delta : {1, -1}) {
    datafile::DataFileWriter w;
    Describe(w);
    w.SetFormSizeDelta(delta);
    std::vector<uint8_t> bytes = w.Build();
    Reports().clear();
    ConsoleText().clear();
    EXPECT_FALSE(Code_Load(bytes.data(), bytes.size()));
    ASSERT_EQ(Reports().size(), 1u);
    char expected[160];
    snprintf(expected, sizeof expected, "Error attempting to load wad file with unexpected size %d szFORM %d\n",
             static_cast<int>(bytes.size()), static_cast<int>(bytes.size()) - 8 + delta);
    EXPECT_EQ(Reports()[0], expected);
    EXPECT_EQ(ConsoleText().find("Get Header Information"), std::string::npos);

    EXPECT_TRUE(Wad_ProcessChunks(bytes.data(), bytes.size()));
    EXPECT_EQ(ConsoleText().find("Process Chunk"), std::string::npos);
    EXPECT_EQ(Script_GetCount(), 0);
  }
}

TEST_F(CodeLoadTest, UnknownChunksFailTheLoadButTheWalkGoesOn) {
  datafile::DataFileWriter w;
  Describe(w);
  w.AddRawChunk(datafile::ChunkId("ZZZZ"), {1, 2, 3, 4}, datafile::ChunkId("SCPT"));
  w.AddRawChunk(datafile::ChunkId("QQQQ"), {5, 6, 7, 8}, datafile::ChunkId("SCPT"));
  std::vector<uint8_t> bytes = w.Build();
  EXPECT_FALSE(LoadBoth(bytes));
  EXPECT_NE(ConsoleText().find("unknown Chunk ZZZZ:" + std::to_string(static_cast<int>(ChunkId("ZZZZ"))) + "\n"),
            std::string::npos);
  EXPECT_NE(ConsoleText().find("unknown Chunk QQQQ:"), std::string::npos);
  // SCPT comes after both and is still read.
  EXPECT_EQ(Script_Find("qtx_Script_main"), 0);
}

TEST_F(CodeLoadTest, HeaderIdsOtherThanGen8AreReadFirstAndUnknownSecond) {
  for (const char* id : {"GEN7", "GENL"}) {
    Function_Free();  // as at shutdown: each load registers the families afresh
    datafile::DataFileWriter w;
    Describe(w);
    w.General().id = ChunkId(id);
    std::vector<uint8_t> bytes = w.Build();
    ConsoleText().clear();
    ASSERT_TRUE(Code_Load(bytes.data(), bytes.size())) << id;
    EXPECT_STREQ(g_GameHeader.m_pProjectName, "Loader Demo");
    EXPECT_FALSE(Wad_ProcessChunks(bytes.data(), bytes.size())) << id;
    EXPECT_NE(ConsoleText().find(std::string("unknown Chunk ") + id), std::string::npos);
  }
}

TEST_F(CodeLoadTest, OwnedChunksGoToTheirRegisteredLoaderOrAreSkipped) {
  GameData_RegisterChunkLoader("SPRT", RecordingLoader, [] { ++Log().resets; }, [] { ++Log().afterLoads; });
  datafile::DataFileWriter w;
  Describe(w);
  w.AddRawChunk(datafile::ChunkId("SPRT"), {9, 8, 7, 6, 5, 4, 3, 2});
  w.AddRawChunk(datafile::ChunkId("ROOM"), {1, 2, 3, 4});  // no owner yet: skipped
  w.AddRawChunk(datafile::ChunkId("STAT"), {1, 2, 3, 4});  // passed over
  std::vector<uint8_t> bytes = w.Build();
  EXPECT_TRUE(LoadBoth(bytes));
  EXPECT_EQ(Log().calls, 1);
  EXPECT_EQ(Log().resets, 1);
  EXPECT_EQ(Log().afterLoads, 1);
  EXPECT_EQ(Log().data, (std::vector<uint8_t>{9, 8, 7, 6, 5, 4, 3, 2}));
  EXPECT_EQ(ConsoleText().find("unknown Chunk"), std::string::npos);
}

TEST_F(CodeLoadTest, AnEmptyChunkIsAnnouncedButNotLoaded) {
  GameData_RegisterChunkLoader("SPRT", RecordingLoader);
  datafile::DataFileWriter w;
  Describe(w);
  w.AddRawChunk(datafile::ChunkId("SPRT"), {});
  std::vector<uint8_t> bytes = w.Build();
  EXPECT_TRUE(LoadBoth(bytes));
  EXPECT_EQ(Log().calls, 0);
  EXPECT_NE(ConsoleText().find("Process Chunk: SPRT   0  (0.00MB)\n"), std::string::npos);
}

TEST_F(CodeLoadTest, GameSpeedIsTakenFromVersion14Only) {
  for (uint8_t version : {13, 14}) {
    datafile::DataFileWriter w;
    w.General().version = version;
    w.General().roomOrder = {0, 1};
    w.General().gameSpeed = 45.0f;
    std::vector<uint8_t> bytes = w.Build();
    g_GameClock.SetFPS(60.0);
    ASSERT_TRUE(LoadBoth(bytes)) << int(version);
    EXPECT_EQ(g_GameHeader.m_roomOrderCount, 2);
    EXPECT_DOUBLE_EQ(g_GameClock.m_targetFPS.load(), version == 14 ? 45.0 : 60.0);
    EXPECT_FALSE(g_GameCode.m_fCurrentLayout);
  }
}

// Damaged files: each ends with a report and a false result, never a read
// outside the buffer. The buffer is copied to a block of exactly its size so
// that tools that watch memory catch stray reads.
struct Damage {
  const char* name;
  void (*apply)(std::vector<uint8_t>& bytes, const datafile::FileLayout& layout);
  bool firstWalk;  // the damage shows in the first walk (else the second)
  const char* what = nullptr;  // when set, the report names it
};

const datafile::FileLayout::Placed* Chunk(const datafile::FileLayout& layout, const char* id) {
  return layout.Find(ChunkId(id));
}
void SetFormSize(std::vector<uint8_t>& bytes) { PutU32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8)); }

const Damage kDamages[] = {
    {"chunk header cut short",
     [](std::vector<uint8_t>& b, const datafile::FileLayout&) {
       b.insert(b.end(), {'A', 'B', 'C', 'D'});
       SetFormSize(b);
     },
     true},
    {"last chunk claims more than the file holds",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       const auto* last = &l.chunks.back();
       PutU32(b, last->headerOffset + 4, last->size + 4);
     },
     true},
    {"chunk size near 4 GB",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "STRG")->headerOffset + 4, 0xFFFFFFF8u);
     },
     true},
    {"string count past the chunk",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, Chunk(l, "STRG")->dataOffset, 0x40000000u); },
     true},
    {"string offset past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "STRG")->dataOffset + 4, static_cast<uint32_t>(b.size()) - 2);
     },
     true},
    {"string length past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, l.stringRecord[0], 0x7FFFFFF0u); },
     true},
    {"project name offset past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "GEN8")->dataOffset + 40, static_cast<uint32_t>(b.size()) + 100);
     },
     true},
    {"variable use chain leaves the file",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "VARI")->dataOffset + 12 + 16, static_cast<uint32_t>(b.size()) - 6);
     },
     true},
    {"variable name offset past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "VARI")->dataOffset + 12, 0xFFFFFF00u);
     },
     true},
    {"code count past the chunk",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, Chunk(l, "CODE")->dataOffset, 0x3FFFFFFFu); },
     true},
    {"function count past the chunk",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, Chunk(l, "FUNC")->dataOffset, 1000000u); },
     false},
    {"function use chain leaves the file",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "FUNC")->dataOffset + 4 + 8, static_cast<uint32_t>(b.size()) - 2);
     },
     false},
    {"function use at the file start",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, Chunk(l, "FUNC")->dataOffset + 4 + 8, 0); },
     false},
    // A code record's name outside the file (read by the interpreter's
    // code entries and printed by error reports), and its code.
    {"code name offset past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, l.codeRecord[0], 0x00FFFFF0u); },
     true, "code name outside the file"},
    {"code name offset near 4 GB",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, l.codeRecord[0], 0xFFFFFFF0u); },
     true, "code name outside the file"},
    {"code name without its terminator",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       // Three letters at the end of the last chunk, the name's offset
       // pointing at them.
       const auto& last = l.chunks.back();
       PutU32(b, last.headerOffset + 4, last.size + 3);
       b.insert(b.end(), {'x', 'y', 'z'});
       SetFormSize(b);
       PutU32(b, l.codeRecord[0], static_cast<uint32_t>(b.size()) - 3);
     },
     true, "code name outside the file"},
    {"code record outside the file",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "CODE")->dataOffset + 4, static_cast<uint32_t>(b.size()) - 8);
     },
     true, "code record outside the file"},
    {"code runs past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, l.codeRecord[0] + 4, 0x7FFFFFF0u); },
     true, "code runs past the end of the file"},
    {"window size of INT_MIN",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "GEN8")->dataOffset + 60, 0x80000000u);
       PutU32(b, Chunk(l, "GEN8")->dataOffset + 64, 0x80000000u);
     },
     true, "window size out of range"},
    {"window width past any screen",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "GEN8")->dataOffset + 60, 0x08000280u);
     },
     true, "window size out of range"},
    {"game speed NaN",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       // Three room indices, then five u64 before the speed.
       PutU32(b, Chunk(l, "GEN8")->dataOffset + 132 + 3 * 4 + 40, 0x7FC00000u);
     },
     false, "game speed out of range"},
    {"game speed of 1e30",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "GEN8")->dataOffset + 132 + 3 * 4 + 40, 0x7149F2CAu);
     },
     false, "game speed out of range"},
    // A script record's name outside the file.
    {"script name offset past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, U32At(b, Chunk(l, "SCPT")->dataOffset + 4), 0x00FFFFF0u);
     },
     false, "chunk SCPT is corrupt (script name outside the file)"},
    {"script name offset near 4 GB",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, U32At(b, Chunk(l, "SCPT")->dataOffset + 4), 0xFFFFFFF0u);
     },
     false, "chunk SCPT is corrupt (script name outside the file)"},
    {"global script count past the chunk",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) { PutU32(b, Chunk(l, "GLOB")->dataOffset, 77u); },
     false},
    {"feature name offset past the end",
     [](std::vector<uint8_t>& b, const datafile::FileLayout& l) {
       PutU32(b, Chunk(l, "FEAT")->dataOffset + 4, static_cast<uint32_t>(b.size()));
     },
     false},
};

TEST_F(CodeLoadTest, DamagedFilesEndWithAnErrorNotACrash) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    Function_Free();  // as at shutdown: each load registers the families afresh
    datafile::DataFileWriter w;
    Describe(w);
    datafile::FileLayout layout;
    std::vector<uint8_t> bytes = w.Build(layout);
    damage.apply(bytes, layout);
    std::vector<uint8_t> exact(bytes);
    exact.shrink_to_fit();
    Reports().clear();
    bool first = Walked([&] { return Code_Load(exact.data(), exact.size()); });
    bool second = Walked([&] { return Wad_ProcessChunks(exact.data(), exact.size()); });
    if (damage.firstWalk) {
      EXPECT_FALSE(first);
    } else {
      EXPECT_TRUE(first);
      EXPECT_FALSE(second);
    }
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().back().rfind("Error attempting to load wad file", 0), 0u) << Reports().back();
    if (damage.what) EXPECT_NE(Reports().back().find(damage.what), std::string::npos) << Reports().back();
  }
}

// Found by the fuzzing harness: a header count of 2^31 - 1 instance
// variables sized the name table (13 GB). The counts are cut to the
// records of the chunk.
TEST_F(CodeLoadTest, VariableCountsAreBoundedByTheRecords) {
  datafile::DataFileWriter w;
  Describe(w);
  w.VariableCounts().globalCount = 0x7FFFFFFFu;
  w.VariableCounts().instanceCount = 0xFFFFFFFFu;
  std::vector<uint8_t> bytes = w.Build();
  ASSERT_TRUE(LoadBoth(bytes));
  EXPECT_EQ(g_GameData.m_globalVariableCount, 2);
  EXPECT_EQ(g_GameData.m_instanceVariableCount, 2);
  EXPECT_GE(Variable_FindUser("score"), VARIABLE_USER_BASE);
}

TEST_F(CodeLoadTest, TooShortFilesAreRefused) {
  for (size_t size : {0u, 4u, 7u}) {
    std::vector<uint8_t> bytes(size + 1, 0);  // never null data
    Reports().clear();
    EXPECT_FALSE(Code_Load(bytes.data(), size));
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Wad_ProcessChunks(bytes.data(), size));  // nothing to walk
  }
  EXPECT_FALSE(Wad_ProcessChunks(nullptr, 0));
}

TEST_F(CodeLoadTest, AnUnknownFunctionNameEndsTheProcess) {
  datafile::DataFileWriter w;
  Describe(w);
  uint32_t missing = w.AddFunction("no_such_builtin_anywhere");
  datafile::Bytecode code;
  code.Call(missing, 0);
  code.Exit();
  w.AddCode("qtx_Script_other", code);
  std::vector<uint8_t> bytes = w.Build();
  EXPECT_EXIT(
      {
        Error_SetReportHook([](const char* m) { fputs(m, stderr); });
        try {
          LoadBoth(bytes);
        } catch (XevQTXException& e) {
          Error_UnhandledException(XevQTXException::GetValue(&e));  // as start-up does
        }
      }, ::testing::ExitedWithCode(1),
              "Error on load\nUnable to find function no_such_builtin_anywhere");
}

// The room order sits where the header's version puts it; the offsets are
// those of the chunk layout, written here by hand.
TEST_F(CodeLoadTest, RoomOrderIsReadAtTheOffsetOfEveryHeaderVersion) {
  const struct {
    uint8_t version;
    uint32_t countAt;
  } cases[] = {{6, 44},   {7, 44},   {8, 100},  {9, 100},  {10, 104}, {11, 112},
               {12, 120}, {13, 124}, {14, 128}, {15, 128}, {16, 128}, {17, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.version));
    Function_Free();  // as at shutdown: each load registers the families afresh
    GameFileBuilder b;
    b.AddU32(ChunkId("GEN8"));
    const uint32_t sizeAt = b.AddU32(0);
    const uint32_t gen = b.Here();
    b.bytes.resize(gen + 200, 0);
    b.bytes[gen + 1] = c.version;
    b.PutU32(gen + c.countAt, 3);
    b.PutU32(gen + c.countAt + 4, 4);
    b.PutU32(gen + c.countAt + 8, 6);
    b.PutU32(gen + c.countAt + 12, 8);
    b.PutU32(sizeAt, 200);
    b.PutU32(4, static_cast<uint32_t>(b.bytes.size() - 8));
    ASSERT_TRUE(LoadBoth(b.bytes));
    ASSERT_EQ(g_GameHeader.m_roomOrderCount, 3);
    EXPECT_EQ(g_GameHeader.m_pRoomOrder[0], 4);
    EXPECT_EQ(g_GameHeader.m_pRoomOrder[1], 6);
    EXPECT_EQ(g_GameHeader.m_pRoomOrder[2], 8);
  }
}

// Version 14 bytecode is rewritten to the current opcodes once.
TEST_F(CodeLoadTest, OldBytecodeIsTranslatedOnce) {
  GameFileBuilder b;
  // GEN8 of version 14 with an empty room order.
  b.AddU32(ChunkId("GEN8"));
  uint32_t sizeAt = b.AddU32(0);
  uint32_t genStart = b.Here();
  b.bytes.push_back(0);
  b.bytes.push_back(14);
  b.bytes.resize(genStart + 176, 0);
  b.PutU32(sizeAt, b.Here() - genStart);
  // Code records first, then the CODE chunk pointing at them.
  b.AddU32(ChunkId("DAFL"));
  uint32_t dataSizeAt = b.AddU32(0);
  uint32_t dataStart = b.Here();
  uint32_t record = b.AddOldCode("old", {0x12000000u,                  // old comparison kind 2
                                         0x4F020000u, 7,              // old push.i with an int operand
                                         0x9F000000u,                 // old opcode 0x1F (top bits 100)
                                         0x33000000u});               // old comparison with top bits 001
  b.PutU32(dataSizeAt, b.Here() - dataStart);
  b.AddU32(ChunkId("CODE"));
  b.AddU32(8);
  b.AddU32(1);
  b.AddU32(record);
  b.PutU32(4, static_cast<uint32_t>(b.bytes.size() - 8));

  ASSERT_TRUE(LoadBoth(b.bytes));
  const uint32_t code = record + 8;
  EXPECT_EQ(U32At(b.bytes, code), (21u << 24) | (2u << 8));
  EXPECT_EQ(U32At(b.bytes, code + 4), 0x40020000u | (19u << 24));  // 0x0F becomes 19, bit 30 stays
  EXPECT_EQ(U32At(b.bytes, code + 8), 7u);                          // the operand is not touched
  EXPECT_EQ(U32At(b.bytes, code + 12), 0x80000000u | (31u << 24));
  // The kind is the whole byte less 0x10 (0x23), not its low five bits less 0x10.
  EXPECT_EQ(U32At(b.bytes, code + 16), 0x20000000u | (21u << 24) | (0x23u << 8));
  ASSERT_TRUE(Wad_ProcessChunks(b.bytes.data(), b.bytes.size()));
  EXPECT_EQ(U32At(b.bytes, code), (21u << 24) | (2u << 8));
}

// ---------------------------------------------------------------------------
// Reading the file

std::string TempPath(const char* name) {
  return ::testing::TempDir() + "loader_" + std::to_string(getpid()) + "_" + name;
}

TEST_F(CodeLoadTest, RunnerLoadGameReadsTheFileAndItsDebugSymbols) {
  datafile::DataFileWriter w;
  Describe(w);
  std::string path = TempPath("game.win");
  ASSERT_TRUE(w.WriteFile(path));
  // A debug symbol file with a DBGI and an INST chunk.
  GameFileBuilder d;
  d.AddU32(ChunkId("DBGI"));
  d.AddU32(8);
  d.AddU32(0);
  d.AddU32(0);
  d.AddU32(ChunkId("INST"));
  d.AddU32(4);
  d.AddU32(0);
  d.PutU32(4, static_cast<uint32_t>(d.bytes.size() - 8));
  std::string debugPath = TempPath("game.xevdebug");
  FILE* f = fopen(debugPath.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(d.bytes.data(), 1, d.bytes.size(), f);
  fclose(f);

  RunnerLoadGame(path.c_str());
  ASSERT_NE(g_GameData.m_pData, nullptr);
  EXPECT_EQ(g_GameData.m_size, w.Build().size());
  EXPECT_NE(ConsoleText().find("RunnerLoadGame: " + path + "\n"), std::string::npos);
  EXPECT_NE(ConsoleText().find("Reading File " + path + " took "), std::string::npos);
  EXPECT_NE(ConsoleText().find("Process Chunk: DBGI   8\n"), std::string::npos);
  EXPECT_NE(g_GameCode.m_pDebugLines, nullptr);
  EXPECT_NE(g_GameData.m_pDebugInstances, nullptr);
  EXPECT_EQ(std::string(ProgramDirectory_Get()) + "/", path.substr(0, path.rfind('/') + 1));

  EXPECT_TRUE(Code_Load(g_GameData.m_pData, g_GameData.m_size));
  EXPECT_TRUE(LoadGameData());
  EXPECT_EQ(Script_Find("qtx_Script_main"), 0);
  GameData_Free();
  EXPECT_EQ(g_GameData.m_pData, nullptr);
  EXPECT_EQ(g_GameCode.m_pDebugLines, nullptr);
  unlink(path.c_str());
  unlink(debugPath.c_str());
}

TEST_F(CodeLoadTest, ADebugSymbolFileWithAWrongSizeIsIgnored) {
  std::string path = TempPath("other.win");
  std::string debugPath = TempPath("other.xevdebug");
  GameFileBuilder d;
  d.AddU32(ChunkId("DBGI"));
  d.AddU32(400);  // runs past the end
  d.PutU32(4, static_cast<uint32_t>(d.bytes.size() - 8));
  FILE* f = fopen(debugPath.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(d.bytes.data(), 1, d.bytes.size(), f);
  fclose(f);
  EXPECT_FALSE(DebugSymbols_Load(path.c_str()));
  EXPECT_EQ(g_GameCode.m_pDebugStart, nullptr);
  d.PutU32(4, 1);  // size field wrong
  f = fopen(debugPath.c_str(), "wb");
  fwrite(d.bytes.data(), 1, d.bytes.size(), f);
  fclose(f);
  EXPECT_FALSE(DebugSymbols_Load(path.c_str()));
  unlink(debugPath.c_str());
}

TEST_F(CodeLoadTest, AMissingGameFileEndsTheProcess) {
  std::string path = TempPath("missing.win");
  EXPECT_EXIT(
      {
        g_pConsoleTextCallback = [](const char* text) { fputs(text, stderr); };
        RunnerLoadGame(path.c_str());
      }, ::testing::ExitedWithCode(1), "Unable to find game!!: " + path);
}

}  // namespace
