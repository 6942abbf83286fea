#include "VU_Raveru/Files/Support/HighScore.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Globals_Start.h"
#include "VU_Raveru/Platform/MemoryManager.h"

HighScoreEntry g_HighScores[HIGHSCORE_PLACES];
uint8_t g_fHighScoreLoaded = 0;
uint8_t g_fHighScoreChanged = 0;

namespace {

constexpr const char* kFileName = "hiscore.dat";
constexpr int32_t kMaxNameLength = 256;
bool g_fReset = false;

char* CopyName(const char* text, int32_t length) {
  char* copy = static_cast<char*>(
      MemoryManager::Alloc(static_cast<size_t>(length) + 1, "VU_Raveru\\Files\\Support\\HighScore", 0, true));
  if (length > 0) memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

void SetName(HighScoreEntry& entry, char* name) {
  if (entry.m_pName != nullptr) MemoryManager::Free(entry.m_pName);
  entry.m_pName = name;
}

int32_t ReadInt32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

void PutInt32(uint8_t* p, int32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

}  // namespace

void HighScore_Reset() {
  const char* name = "";
  if (g_pHighScoreDefaultName != nullptr && g_pHighScoreDefaultName->m_pText != nullptr)
    name = g_pHighScoreDefaultName->m_pText;
  for (HighScoreEntry& entry : g_HighScores) {
    SetName(entry, CopyName(name, static_cast<int32_t>(strlen(name))));
    entry.m_score = 0;
  }
  g_fReset = true;
}

void HighScore_Add(const char* name, int32_t score) {
  int32_t place = 0;
  while (place < HIGHSCORE_PLACES && g_HighScores[place].m_score >= score) ++place;
  if (place == HIGHSCORE_PLACES) return;
  SetName(g_HighScores[HIGHSCORE_PLACES - 1], nullptr);
  for (int32_t i = HIGHSCORE_PLACES - 1; i > place; --i) g_HighScores[i] = g_HighScores[i - 1];
  if (name == nullptr) name = "";
  g_HighScores[place].m_pName = CopyName(name, static_cast<int32_t>(strlen(name)));
  g_HighScores[place].m_score = score;
  g_fHighScoreChanged = 1;
}

const char* HighScore_GetName(int32_t place) {
  if (place < 1 || place > HIGHSCORE_PLACES) return nullptr;
  return g_HighScores[place - 1].m_pName;
}

int32_t HighScore_GetValue(int32_t place) {
  if (place < 1 || place > HIGHSCORE_PLACES) return 0;
  return g_HighScores[place - 1].m_score;
}

void HighScore_Load() {
  g_fHighScoreChanged = 0;
  char path[1024];
  if (LoadSave_MapSavePath(path, sizeof path, kFileName) != 0 || path[0] == '\0') return;
  int32_t size = 0;
  char* data = LoadSave_ReadWholeFile(path, &size);
  if (data == nullptr) return;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
  if (size >= 8 && memcmp(bytes, "HISC", 4) == 0 && size >= ReadInt32(bytes + 4)) {
    int32_t at = 8;
    for (HighScoreEntry& entry : g_HighScores) {
      // Every read stays inside the file.
      if (size - at < 4) break;
      int32_t length = ReadInt32(bytes + at);
      if (length < 0 || length > kMaxNameLength) break;
      int32_t padded = (length + 3) & ~3;
      if (size - at - 4 - padded < 4) break;
      at += 4;
      SetName(entry, length == 0 ? nullptr : CopyName(reinterpret_cast<const char*>(bytes + at), length));
      at += padded;
      entry.m_score = ReadInt32(bytes + at);
      at += 4;
    }
  }
  MemoryManager::Free(data);
}

void HighScore_Save() {
  if (!g_fHighScoreChanged) return;
  char path[1024];
  if (LoadSave_MapSavePath(path, sizeof path, kFileName) == 0 && path[0] != '\0') {
    File_CreateParentDirectories(path);
    FILE* file = LoadSave_fopen(path, "wb");
    if (file != nullptr) {
      uint8_t word[4];
      fwrite("HISC", 1, 4, file);
      PutInt32(word, 0);
      fwrite(word, 1, 4, file);
      int32_t total = 8;
      static const uint8_t kPad[3] = {0xF0, 0xF0, 0xF0};
      for (const HighScoreEntry& entry : g_HighScores) {
        int32_t length = entry.m_pName != nullptr ? static_cast<int32_t>(strlen(entry.m_pName)) : 0;
        if (length > kMaxNameLength) length = kMaxNameLength;  // longer names would not load back
        PutInt32(word, length);
        fwrite(word, 1, 4, file);
        if (length > 0) fwrite(entry.m_pName, 1, length, file);
        int32_t pad = ((length + 3) & ~3) - length;
        fwrite(kPad, 1, pad, file);
        // A nameless entry keeps its score.
        PutInt32(word, entry.m_score);
        fwrite(word, 1, 4, file);
        total += 4 + length + pad + 4;
      }
      fseek(file, 4, SEEK_SET);
      PutInt32(word, total);
      fwrite(word, 1, 4, file);
      fclose(file);
    }
  }
  g_fHighScoreChanged = 0;
}

void HighScore_EnsureLoaded() {
  if (!g_fReset) HighScore_Reset();
  if (g_fHighScoreLoaded) return;
  g_fHighScoreLoaded = 1;
  HighScore_Load();
}

void HighScore_Free() {
  for (HighScoreEntry& entry : g_HighScores) {
    SetName(entry, nullptr);
    entry.m_score = 0;
  }
  g_fReset = false;
  g_fHighScoreLoaded = 0;
  g_fHighScoreChanged = 0;
}
