#include "VU_Raveru/Files/IO/LoadSave_Paths.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "platform/win32/Files.h"

namespace {

constexpr size_t PATH_SIZE = 2048;

char s_gameFolderPrefix[PATH_SIZE];
#define GAME_SAVE_FOLDER_NAME "dru"
char s_saveFolderName[256] = GAME_SAVE_FOLDER_NAME;
char s_savePrePend[PATH_SIZE];
char s_programPath[PATH_SIZE];
bool s_programPathRead = false;

void CopyText(char* out, size_t size, const char* text) {
  const size_t n = text ? strlen(text) : 0;
  if (n + 1 > size) {
    out[0] = '\0';
    return;
  }
  memcpy(out, text ? text : "", n + 1);
}

}  // namespace

const char* GetGameFolderPrefix() {
  // Follows the reader's game folder (fixed once the data file is chosen).
  const char* folder = ProgramDirectory_Get();
  s_gameFolderPrefix[0] = '\0';
  if (!folder || !folder[0]) return s_gameFolderPrefix;
  char full[PATH_SIZE];
  if (!Files_GetFullPath(folder, full, sizeof full)) return s_gameFolderPrefix;
  const size_t n = strlen(full);
  if (n + 2 > sizeof s_gameFolderPrefix) return s_gameFolderPrefix;
  snprintf(s_gameFolderPrefix, sizeof s_gameFolderPrefix, "%s%s", full, full[n - 1] == '/' ? "" : "/");
  return s_gameFolderPrefix;
}

const char* WorkingDirectory_Get() { return GetGameFolderPrefix(); }

void SaveFolder_SetName(const char* name) {
  CopyText(s_saveFolderName, sizeof s_saveFolderName, name);
  s_savePrePend[0] = '\0';
}

void SaveFolder_SetGameName() { SaveFolder_SetName(GAME_SAVE_FOLDER_NAME); }

const char* SaveFolder_GetName() { return s_saveFolderName; }

const char* GetSavePrePend() {
  if (s_savePrePend[0] || !s_saveFolderName[0]) return s_savePrePend;
  char folder[PATH_SIZE];
  if (!Files_GetUserDataFolder(folder, sizeof folder)) return s_savePrePend;
  // The name must stay below the per-user folder.
  char base[PATH_SIZE + 2];
  char joined[PATH_SIZE];
  snprintf(base, sizeof base, "%s%s", folder, strcmp(folder, "/") == 0 ? "" : "/");
  if (!Files_CombinePath(base, s_saveFolderName, joined, sizeof joined)) return s_savePrePend;
  const size_t f = strlen(base);
  if (strncmp(joined, base, f) != 0 || !joined[f] || strlen(joined) + 2 > sizeof s_savePrePend) return s_savePrePend;
  const size_t j = strlen(joined);
  memcpy(s_savePrePend, joined, j);
  s_savePrePend[j] = '/';
  s_savePrePend[j + 1] = '\0';
  g_pSilentConsole->Output("SavePrePend = %s\n", s_savePrePend);
  return s_savePrePend;
}

void SavePrePend_Clear() {
  s_savePrePend[0] = '\0';
  s_saveFolderName[0] = '\0';
}

const char* GetProgramPath() {
  if (!s_programPathRead) {
    s_programPathRead = true;
    Files_GetProgramPath(s_programPath, sizeof s_programPath);
  }
  return s_programPath;
}
