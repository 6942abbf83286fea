#include "VU_Raveru/Files/IO/File_Objects.h"

#include <cstring>

#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

namespace {

class BufferedFileTest : public FileSandbox {
 protected:
  static void Saved(const char* name, const std::string& bytes) {
    ASSERT_TRUE(LoadSave_WriteSaveFile(name, bytes.data(), static_cast<int32_t>(bytes.size()))) << name;
  }
};

std::string ReadAll(BufferedFile* f) {
  std::string s;
  while (!f->IsEOF()) s += static_cast<char>(f->ReadByte());
  return s;
}

TEST_F(BufferedFileTest, WriteThenReadRoundTripThroughSaveArea) {
  BufferedFile* f = BufferedFile_Open("sub/notes.txt", "wt");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->WriteText("a\nb\r\nc"), 7u);  // one lone LF gains a CR
  const uint8_t raw[3] = {0, 0xFF, 7};
  EXPECT_EQ(f->WriteBytes(raw, 1, 3), 3u);
  EXPECT_EQ(ReadText(MapSave("sub/notes.txt")), "<missing>");  // nothing before close
  EXPECT_TRUE(f->Close());
  const std::string expected = std::string("a\r\nb\r\nc") + std::string("\0\xFF\x07", 3);
  EXPECT_EQ(ReadText(MapSave("sub/notes.txt")), expected);

  BufferedFile* r = BufferedFile_Open("sub/notes.txt", "r");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetPosition(), 0);
  EXPECT_TRUE(r->IsEOLN() == false);
  EXPECT_EQ(ReadAll(r), expected);
  EXPECT_FALSE(r->Close());  // read-only: nothing written
}

TEST_F(BufferedFileTest, MissingFileAndModes) {
  EXPECT_EQ(BufferedFile_Open("missing.txt", "r"), nullptr);
  EXPECT_EQ(BufferedFile_Open("missing.txt", "rt"), nullptr);
  // Append on a missing file starts empty and writable.
  BufferedFile* a = BufferedFile_Open("log.txt", "a");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsEOF());
  a->WriteBytes("one", 1, 3);
  EXPECT_TRUE(a->Close());
  a = BufferedFile_Open("log.txt", "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetPosition(), 3);
  a->WriteBytes("two", 1, 3);
  EXPECT_TRUE(a->Close());
  EXPECT_EQ(ReadText(MapSave("log.txt")), "onetwo");
  // "w" drops the old contents even when closed at once.
  BufferedFile* w = BufferedFile_Open("log.txt", "w");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(ReadText(MapSave("log.txt")), "");
}

TEST_F(BufferedFileTest, GameFolderReadFirstAndWritesGoToSaveArea) {
  WriteText(Game() + "/level.txt", "game");
  BufferedFile* u = BufferedFile_Open("level.txt", "r+");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->GetPosition(), 0);
  u->WriteBytes("G", 1, 1);
  EXPECT_TRUE(u->Close());
  EXPECT_EQ(ReadText(Game() + "/level.txt"), "game");
  EXPECT_EQ(ReadText(MapSave("level.txt")), "Game");
}

TEST_F(BufferedFileTest, ByteOrderMarkSkippedOnlyInTextMode) {
  Saved("bom.txt", "\xEF\xBB\xBFhi");
  BufferedFile* t = BufferedFile_Open("bom.txt", "rt");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetPosition(), 3);
  EXPECT_EQ(ReadAll(t), "hi");
  t->Close();
  BufferedFile* b = BufferedFile_Open("bom.txt", "rb");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetPosition(), 0);
  b->Close();
}

TEST_F(BufferedFileTest, ReadByteAtEndKeepsAdvancing) {
  Saved("x.bin", "Z");
  BufferedFile* f = BufferedFile_Open("x.bin", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ReadByte(), 'Z');
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f->ReadByte(), 0xFF);
    EXPECT_TRUE(f->IsEOF());
    EXPECT_TRUE(f->IsEOLN());
  }
  EXPECT_EQ(f->GetPosition(), 4);
  char out[4] = {};
  EXPECT_EQ(f->ReadBytes(out, 1, 4), 0u);
  f->Close();
}

TEST_F(BufferedFileTest, ReadRealSeekAndLines) {
  Saved("nums.txt", "  12.5\n-3e2x\r\n");
  BufferedFile* f = BufferedFile_Open("nums.txt", "rt");
  ASSERT_NE(f, nullptr);
  double v = -1;
  EXPECT_EQ(f->ReadReal(&v), 4);
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_TRUE(f->IsEOLN());
  EXPECT_EQ(f->ReadReal(&v), 4);
  EXPECT_DOUBLE_EQ(v, -300.0);
  EXPECT_EQ(f->ReadReal(&v), 0);  // "x" is no number
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(f->Seek(0, 0), 0);
  EXPECT_EQ(f->Seek(2, 1), 2);
  EXPECT_EQ(f->Seek(2, 2), 12);
  EXPECT_EQ(f->Seek(5, 9), 12);  // unknown whence leaves it
  f->Seek(0, 2);
  EXPECT_EQ(f->ReadReal(&v), 0);
  f->Close();
}

TEST_F(BufferedFileTest, RefusedPathAndLastCloseWins) {
  BufferedFile* bad = BufferedFile_Open("../../outside.txt", "w");
  if (bad != nullptr) {
    bad->WriteBytes("x", 1, 1);
    EXPECT_FALSE(bad->Close());
  }
  EXPECT_EQ(ReadText(m_root + "/outside.txt"), "<missing>");
  EXPECT_EQ(ReadText(m_root + "/data/outside.txt"), "<missing>");

  BufferedFile* one = BufferedFile_Open("same.txt", "w");
  BufferedFile* two = BufferedFile_Open("same.txt", "w");
  ASSERT_TRUE(one && two);
  one->WriteText("first");
  two->WriteText("second");
  EXPECT_TRUE(two->Close());
  EXPECT_TRUE(one->Close());
  EXPECT_EQ(ReadText(MapSave("same.txt")), "first");
}

}  // namespace
