#include "tools/datadump/DataDump.h"

#include <gtest/gtest.h>

#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/DemoGame.h"

namespace {

std::vector<uint8_t> DemoFile(int32_t formSizeDelta = 0, datafile::FileLayout* layout = nullptr) {
  datafile::DataFileWriter w;
  datafile::DemoGame_Describe(w);
  w.AddFunction("show_debug_message");
  w.AddFeature("feature");
  w.SetFormSizeDelta(formSizeDelta);
  datafile::FileLayout unused;
  return w.Build(layout ? *layout : unused);
}

bool ParseBytes(const std::vector<uint8_t>& f, std::string& error) {
  datadump::ParsedFile p;
  return datadump::DataDump_Parse(f.data(), f.size(), p, error);
}

}  // namespace

TEST(DataDumpTest, FormSizeMismatchIsRefused) {
  for (int32_t delta : {1, -1}) {
    const std::vector<uint8_t> f = DemoFile(delta);
    EXPECT_EQ(datafile::LoadU32(f.data() + 4), f.size() - 8 + delta);
    std::string error;
    EXPECT_FALSE(ParseBytes(f, error));
    EXPECT_NE(error.find("FORM size"), std::string::npos) << error;
  }
}

TEST(DataDumpTest, EveryTruncationFailsCleanly) {
  datafile::FileLayout layout;
  const std::vector<uint8_t> full = DemoFile(0, &layout);
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    std::string error;
    EXPECT_FALSE(ParseBytes(cut, error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  // A FORM size patched to the cut size: the chunk walk finds the cut in
  // the last chunk.
  const uint32_t lastId = layout.chunks.back().id;
  const std::string last{static_cast<char>(lastId), static_cast<char>(lastId >> 8), static_cast<char>(lastId >> 16),
                         static_cast<char>(lastId >> 24)};
  std::vector<uint8_t> cut(full.begin(), full.end() - 10);
  datafile::StoreU32(cut.data() + 4, static_cast<uint32_t>(cut.size() - 8));
  std::string error;
  EXPECT_FALSE(ParseBytes(cut, error));
  EXPECT_NE(error.find(last), std::string::npos) << error;
}

TEST(DataDumpTest, CorruptFieldsNeverReadOutsideTheFile) {
  // Every word of the file set to a large value in turn: each parse either
  // succeeds or fails with a message, without reading past the buffer.
  const std::vector<uint8_t> full = DemoFile();
  for (size_t at = 8; at + 4 <= full.size(); at += 4) {
    for (uint32_t value : {0xfffffff0u, 0x7fffffffu, static_cast<uint32_t>(full.size())}) {
      std::vector<uint8_t> f = full;
      datafile::StoreU32(f.data() + at, value);
      std::string error;
      datadump::ParsedFile p;
      if (!datadump::DataDump_Parse(f.data(), f.size(), p, error)) {
        EXPECT_FALSE(error.empty()) << at;
      }
    }
  }
}

TEST(DataDumpTest, UnknownAndEmptyChunksAreListed) {
  datafile::DataFileWriter w;
  w.AddRawChunk(datafile::ChunkId("ZZZZ"), {9, 9, 9, 9, 9, 9, 9, 9});
  w.AddRawChunk(datafile::ChunkId("CODE"), {});  // empty: no table read
  const std::vector<uint8_t> f = w.Build();
  datadump::ParsedFile p;
  std::string error;
  ASSERT_TRUE(datadump::DataDump_Parse(f.data(), f.size(), p, error)) << error;
  const std::string text = datadump::DataDump_Format(p);
  EXPECT_NE(text.find("ZZZZ offset"), std::string::npos) << text;
  EXPECT_NE(text.find("size 8 (not shown)"), std::string::npos) << text;
  EXPECT_NE(text.find("CODE offset"), std::string::npos) << text;
  EXPECT_TRUE(p.code.empty());
}
