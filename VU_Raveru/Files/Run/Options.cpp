#include "VU_Raveru/Files/Run/Options.h"

#include "VU_Raveru/Platform/ByteRead.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Json.h"
#include "VU_Raveru/Files/IO/IniFile.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

#define OPTIONS_TAG "VU_Raveru\\Files\\Run\\Options"

TPreGraphicsCall g_pPreGraphicsCall = nullptr;
int32_t g_VertexBufferMethod = 0;
int32_t g_AlternateSyncMethod = 0;
int32_t g_OptionsOrientations[4] = {1, 1, 1, 1};

uint64_t g_OptionFlags = 0;
bool g_fOptionFullScreen = false;
bool g_fOptionShowCursor = true;
bool g_fOptionAltEnterFullScreen = true;
bool g_fOptionPauseWhenInactive = false;
bool g_fCollisionCompatibility = false;
bool g_fAudioSwitch = true;
bool g_fInstanceChangeCompatibility = false;
bool g_fOptionBit35 = false;
uint32_t g_OptionColour = 0xffffff;
int32_t g_DefaultDrawColour = 0xffffff;
int32_t g_GameVersion[4] = {0, 0, 0, 0};

int32_t g_OptionConstantCount = 0;
char** g_ppOptionConstantNames = nullptr;
char** g_ppOptionConstantValues = nullptr;

namespace {

// Bits of the flags word.
constexpr uint64_t Bit(int n) { return 1ull << n; }
constexpr uint64_t STORED_BITS = Bit(1) | Bit(3) | Bit(5) | Bit(20) | Bit(21) | Bit(22);

const char* Value(IniFile* ini, const char* section, const char* key) {
  IniKey* k = ini->FindKey(section, key);
  return k ? k->m_pValue : nullptr;
}

int32_t ReadOrientation(const char* value) {
  if (strcmp(value, "True") == 0) return 1;
  if (strcmp(value, "False") == 0) return 0;
  return atoi(value) != 0 ? 1 : 0;
}

void FreeConstants() {
  for (int32_t i = 0; i < g_OptionConstantCount; ++i) {
    if (g_ppOptionConstantNames) MemFree(g_ppOptionConstantNames[i]);
    if (g_ppOptionConstantValues) MemFree(g_ppOptionConstantValues[i]);
  }
  MemFree(g_ppOptionConstantNames);
  MemFree(g_ppOptionConstantValues);
  g_ppOptionConstantNames = g_ppOptionConstantValues = nullptr;
  g_OptionConstantCount = 0;
}


// The zero-terminated text at offset, or null when it does not end inside
// the file.
const char* FileText(const uint8_t* fileStart, uint64_t fileSize, uint32_t offset) {
  if (!fileStart || offset >= fileSize) return nullptr;
  const void* end = memchr(fileStart + offset, 0, static_cast<size_t>(fileSize - offset));
  return end ? reinterpret_cast<const char*>(fileStart + offset) : nullptr;
}

bool OPTN_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  return Options_LoadChunk(chunk, size, fileStart, g_GameCode.m_fileSize);
}

}  // namespace

// options.ini -----------------------------------------------------------------

void Options_ReadPreGraphics(IniFile* ini) {
  if (!ini) return;
  std::vector<IniSection*> sections(static_cast<size_t>(ini->SectionCount()));
  ini->GetSectionsInOrder(sections.data());
  for (IniSection* s : sections) {
    const char* library = Value(ini, s->m_pName, "PreGraphicsInitFile");
    if (!library) continue;
    const char* argument = Value(ini, s->m_pName, "PreGraphicsInitArg");
    if (g_pPreGraphicsCall) g_pPreGraphicsCall(library, "PreGraphicsInitialisation", argument ? argument : "");
  }
  if (!g_fCommandLineVertexBufferMethod) {
    if (const char* v = Value(ini, "Windows", "VertexBufferMethod")) g_VertexBufferMethod = atoi(v);
  }
  if (!g_fCommandLineSyncMethod) {
    if (const char* v = Value(ini, "Windows", "AlternateSyncMethod")) g_AlternateSyncMethod = atoi(v);
  }
  if (!g_fCommandLineSleepMargin) {
    if (const char* v = Value(ini, "Windows", "SleepMargin")) {
      const int32_t margin = atoi(v);
      g_SleepMargin = margin < 0 ? 0 : margin;
    }
  }
}

void Options_ReadDefaults(IniFile* ini) {
  if (!ini) return;
  if (const char* v = Value(ini, "DEFAULT", "Debug")) {
    if (atoi(v) != 0) {
      g_fDebugOverlay = true;
      g_DebugOverlayMask = OPTIONS_DEBUG_OVERLAY_MASK;
    }
  }
  if (const char* v = Value(ini, "DEFAULT", "Trace")) {
    if (atoi(v) != 0) g_fCallTrace = true;
  }
  static const char* const ORIENTATIONS[4] = {"OrientLandscape", "OrientLandscapeFlipped", "OrientPortrait",
                                              "OrientPortraitFlipped"};
  for (int i = 0; i < 4; ++i)
    if (const char* v = Value(ini, "DEFAULT", ORIENTATIONS[i])) g_OptionsOrientations[i] = ReadOrientation(v);
}

// The options chunk ----------------------------------------------------------

void Options_ResetChunk() {
  g_fOptionFullScreen = false;
  g_fOptionShowCursor = true;
  g_fOptionAltEnterFullScreen = true;
  g_fShowErrorDialog = true;
  g_fOptionPauseWhenInactive = false;
  g_fAbortOnError = false;
  g_OptionFlags &= ~(Bit(0) | STORED_BITS | Bit(15));
  g_OptionFlags |= Bit(4) | Bit(9);
  g_OptionColour = 0xffffff;
  FreeConstants();
}

bool Options_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart, uint64_t fileSize) {
  // A short or unknown chunk is read as one of the old layout.
  if (!chunk || size < 64) return true;
  int32_t marker;
  memcpy(&marker, chunk, 4);
  if (marker >= 0 || ReadU32(chunk + 4) != 2) return true;

  uint64_t flags;
  memcpy(&flags, chunk + 8, 8);
  g_OptionFlags = flags;
  g_fOptionFullScreen = (flags & Bit(0)) && !g_fGameRunInAWindow;
  g_fOptionShowCursor = flags & Bit(4);
  g_fOptionAltEnterFullScreen = flags & Bit(9);
  g_fOptionPauseWhenInactive = flags & Bit(15);
  g_fAbortOnError = flags & Bit(21);
  g_fCollisionCompatibility = flags & Bit(27);
  g_fPathLimitsOff = (!g_fWallpaper && (flags & Bit(28))) ? 1 : 0;
  g_fCopyOnWrite = flags & Bit(29);
  g_fJsonParsingSwitch = !(flags & Bit(30));
  g_fStrictNumberParsing = !(flags & Bit(31));
  g_fMethodCallOtherIsSelf = !(flags & Bit(32));
  g_fAudioSwitch = !(flags & Bit(33));
  g_fInstanceChangeCompatibility = flags & Bit(34);
  g_fOptionBit35 = flags & Bit(35);
  g_OptionColour = ReadU32(chunk + 20);

  // Only the constants whose records lie in the chunk and whose texts end
  // inside the file are read.
  uint32_t count = ReadU32(chunk + 60);
  if (count > (size - 64) / 8) count = (size - 64) / 8;
  struct Pair {
    const char* name;
    const char* value;
  };
  std::vector<Pair> pairs;
  for (uint32_t i = 0; i < count; ++i) {
    const char* name = FileText(fileStart, fileSize, ReadU32(chunk + 64 + 8 * i));
    const char* value = FileText(fileStart, fileSize, ReadU32(chunk + 68 + 8 * i));
    if (name && value) pairs.push_back({name, value});
  }

  // First pass: the two constants applied at once.
  int32_t kept = static_cast<int32_t>(pairs.size());
  for (const Pair& p : pairs) {
    if (strcmp(p.name, "@@SleepMargin") == 0) {
      const int32_t margin = atoi(p.value);
      g_SleepMargin = margin < 0 ? 0 : margin;
      --kept;
    } else if (strcmp(p.name, "@@DrawColour") == 0) {
      g_DefaultDrawColour = static_cast<int32_t>(strtoll(p.value, nullptr, 0));
      --kept;
    }
  }

  FreeConstants();
  if (kept > 0) {
    g_ppOptionConstantNames =
        static_cast<char**>(MemoryManager::Alloc(sizeof(char*) * kept, OPTIONS_TAG, __LINE__, true));
    g_ppOptionConstantValues =
        static_cast<char**>(MemoryManager::Alloc(sizeof(char*) * kept, OPTIONS_TAG, __LINE__, true));
  }
  static const char* const VERSIONS[4] = {"@@VersionMajor", "@@VersionMinor", "@@VersionBuild", "@@VersionRevision"};
  for (const Pair& p : pairs) {
    if (strcmp(p.name, "@@SleepMargin") == 0 || strcmp(p.name, "@@DrawColour") == 0) continue;
    for (int v = 0; v < 4; ++v)
      if (strcmp(p.name, VERSIONS[v]) == 0) g_GameVersion[v] = atoi(p.value);
    g_ppOptionConstantNames[g_OptionConstantCount] = MemStrDup(p.name);
    g_ppOptionConstantValues[g_OptionConstantCount] = MemStrDup(p.value);
    ++g_OptionConstantCount;
  }
  return true;
}

void Options_RegisterChunk() { GameData_RegisterChunkLoader("OPTN", OPTN_Load, Options_ResetChunk); }

char* ChooseGameFile() { return nullptr; }
