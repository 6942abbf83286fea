#include "VU_Raveru/Files/IO/LoadSave.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Files/IO/LoadSave_Paths.h"
#include "VU_Raveru/Files/Run/JobManager.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "platform/win32/Files.h"

#define LOADSAVE_TAG "VU_Raveru\\Files\\IO\\Win32\\LoadSave"

uint8_t g_fPathLimitsOff = 0;
PathAllowEntry* g_pReadAllowList = nullptr;
PathAllowEntry* g_pWriteAllowList = nullptr;

namespace {

constexpr int32_t MAP_SIZE = 2048;
constexpr int32_t MAP_SIZE_SHORT = 1024;
constexpr size_t FOLDER_BUFFER = 260;
constexpr size_t FIND_NAME_LIMIT = 8191;

char s_tempDirectory[FOLDER_BUFFER];
bool s_tempCreated = false;
char s_cacheDirectory[FOLDER_BUFFER];
bool s_cacheCreated = false;

void SetEmpty(char* out, int32_t size) {
  if (out && size > 0) out[0] = '\0';
}

bool Put(char* out, int32_t size, const char* text) {
  const size_t n = strlen(text);
  if (!out || size <= 0 || n + 1 > static_cast<size_t>(size)) {
    SetEmpty(out, size);
    return false;
  }
  memcpy(out, text, n + 1);
  return true;
}

// prefix, one '/', then rest without its leading separators.
bool PutJoined(char* out, int32_t size, const char* prefix, const char* rest) {
  while (*rest == '/') ++rest;
  const size_t p = strlen(prefix);
  const bool slash = p && prefix[p - 1] != '/' && *rest;
  const size_t n = p + (slash ? 1 : 0) + strlen(rest);
  if (!out || size <= 0 || n + 1 > static_cast<size_t>(size)) {
    SetEmpty(out, size);
    return false;
  }
  memcpy(out, prefix, p);
  if (slash) out[p] = '/';
  strcpy(out + p + (slash ? 1 : 0), rest);
  return true;
}

// path lies in folder: folder is a byte prefix ending at a separator.
bool InFolder(const char* path, const char* folder) {
  const size_t n = strlen(folder);
  if (n == 0 || strncmp(path, folder, n) != 0) return false;
  return folder[n - 1] == '/' || path[n] == '\0' || path[n] == '/';
}

// The game folder without its trailing separator ("/" for the root).
void GameFolder(char* out, size_t size) {
  const char* prefix = GetGameFolderPrefix();
  size_t n = strlen(prefix);
  if (n + 1 > size) n = 0;
  memcpy(out, prefix, n);
  out[n] = '\0';
  if (n > 1 && out[n - 1] == '/') out[n - 1] = '\0';
}

// One code point of UTF-8 text (a stray byte stands for itself).
uint32_t NextCodePoint(const unsigned char*& p) {
  const uint32_t c = *p++;
  int extra = 0;
  uint32_t cp = c;
  if (c >= 0xF0 && c < 0xF8) extra = 3, cp = c & 0x07;
  else if (c >= 0xE0) extra = (c < 0xF0) ? 2 : 0, cp = (c < 0xF0) ? (c & 0x0F) : c;
  else if (c >= 0xC0) extra = 1, cp = c & 0x1F;
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (*p++ & 0x3F);
  }
  return cp;
}

uint32_t LowerCodePoint(uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F))
    return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper ? (c & 1) : !(c & 1)) return c + 1;
  }
  return c;
}

// Case-insensitive: 0 no match, 1 equal, 2 entry is a prefix of path
// ending at a separator.
int ComparePath(const char* entry, const char* path) {
  auto e = reinterpret_cast<const unsigned char*>(entry);
  auto p = reinterpret_cast<const unsigned char*>(path);
  uint32_t last = 0;
  while (*e) {
    if (!*p) return 0;
    last = LowerCodePoint(NextCodePoint(e));
    if (last != LowerCodePoint(NextCodePoint(p))) return 0;
  }
  if (!*p) return 1;
  return (last == '/' || *p == '/') ? 2 : 0;
}

bool IsRelativeName(const char* name) {
  char native[MAP_SIZE];
  if (!Files_ToNative(name, native, sizeof native)) return false;
  return native[0] != '/';
}

struct AsyncRead {
  char* m_pPath;
  TLoadSaveAsyncCallback m_pCallback;
  void* m_pUser;
};

void AsyncReadJob(void* data) {
  AsyncRead* request = static_cast<AsyncRead*>(data);
  int32_t size = 0;
  char* buffer = LoadSave_ReadWholeFile(request->m_pPath, &size);
  if (!buffer) size = 0;
  request->m_pCallback(buffer, size, request->m_pUser);
  MemFree(request->m_pPath);
  MemFree(request);
}

char* NewString(const char* text, size_t length) {
  char* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, LOADSAVE_TAG, __LINE__, false));
  memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

struct FindState {
  FileFindList* m_pList;
  uint32_t m_mask;
};

void FindAdd(void* user, const char* name, uint32_t attributes) {
  FindState* state = static_cast<FindState*>(user);
  if (attributes & FILE_ATTR_DIRECTORY) {
    if (!(state->m_mask & FILE_ATTR_DIRECTORY)) return;
  } else if (!(state->m_mask == 0 || state->m_mask == FILE_ATTR_DIRECTORY || (attributes & 0x37 & state->m_mask))) {
    return;
  }
  // Each name once (a file in both places keeps its save-area place).
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return;
  FileFindList* list = state->m_pList;
  for (int32_t i = 0; i < list->m_count; ++i)
    if (strcmp(list->m_ppNames[i], name) == 0) return;
  list->m_ppNames = static_cast<char**>(
      MemoryManager::ReAlloc(list->m_ppNames, sizeof(char*) * (list->m_count + 1), LOADSAVE_TAG, __LINE__, false));
  size_t n = strlen(name);
  if (n > FIND_NAME_LIMIT) {
    n = FIND_NAME_LIMIT;
    // Do not split a UTF-8 sequence.
    while (n && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  }
  list->m_ppNames[list->m_count++] = NewString(name, n);
}

}  // namespace

// Path mapping ----------------------------------------------------------------

int32_t LoadSave_MapBundlePath(char* out, int32_t size, const char* name) {
  SetEmpty(out, size);
  if (!name) return -1;
  char cwd[MAP_SIZE];
  char full[MAP_SIZE];
  char game[MAP_SIZE];
  if (!Files_GetCurrentDirectory(cwd, sizeof cwd) || !Files_GetFullPath(name, full, sizeof full)) return 0;
  GameFolder(game, sizeof game);
  if (InFolder(full, cwd)) {
    if (!game[0] || InFolder(full, game))
      Put(out, size, full);
    else
      PutJoined(out, size, game, full + strlen(cwd));
    return 0;
  }
  const char* working = WorkingDirectory_Get();
  if (working[0] && InFolder(full, working)) {
    PutJoined(out, size, game, full + strlen(working));
    return 0;
  }
  if (g_fPathLimitsOff || PathAllowList_Contains(g_pReadAllowList, full)) Put(out, size, full);
  return 0;
}

int32_t LoadSave_MapSavePath(char* out, int32_t size, const char* name) {
  SetEmpty(out, size);
  if (!name || !name[0]) return -1;
  char cwd[MAP_SIZE];
  char combined[MAP_SIZE];
  if (!Files_GetCurrentDirectory(cwd, sizeof cwd)) cwd[0] = '\0';
  const char* save = GetSavePrePend();
  Files_CombinePath(save, name, combined, sizeof combined);
  const bool onList = combined[0] && PathAllowList_Contains(g_pWriteAllowList, combined);
  if (!g_fPathLimitsOff && save[0]) {
    bool mapped = false;
    bool done = false;
    // Already inside the save area (tested first: the save area may lie
    // below the current directory).
    if (InFolder(combined, save)) {
      mapped = Put(out, size, combined);
      done = true;
    } else if (IsRelativeName(name)) {
      // A relative name that climbs out of the save area is refused below.
    } else if (cwd[0] && InFolder(combined, cwd)) {
      mapped = PutJoined(out, size, save, combined + strlen(cwd));
      done = true;
    } else {
      const char* working = WorkingDirectory_Get();
      if (working[0] && InFolder(combined, working)) {
        mapped = PutJoined(out, size, save, combined + strlen(working));
        done = true;
      }
    }
    if (done) {
      if (!mapped) return -1;
      if (onList) g_pDebugConsole->Output("Warning! Save location - redirected to: '%s'\n", out);
      return 0;
    }
  }
  if ((g_fPathLimitsOff || onList) && combined[0]) return Put(out, size, combined) ? 0 : -1;
  g_pDebugConsole->Output("Error! not allowing file operation with filename '%s'.\n", combined);
  return -1;
}

// Whole files -------------------------------------------------------------------

char* LoadSave_ReadWholeFile(const char* path, int32_t* size) {
  if (size) *size = 0;
  // A folder opens on POSIX; here it is no file.
  if (!path || !Files_IsFile(path)) return nullptr;
  FILE* file = fopen(path, "rb");
  if (!file) return nullptr;
  setvbuf(file, nullptr, _IOFBF, 32768);
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  if (length < 0 || length >= INT32_MAX || fseek(file, 0, SEEK_SET) != 0) {
    fclose(file);
    return nullptr;
  }
  char* buffer = static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(length) + 1, LOADSAVE_TAG, __LINE__, false));
  const size_t read = fread(buffer, 1, static_cast<size_t>(length), file);
  fclose(file);
  if (read != static_cast<size_t>(length)) {
    MemFree(buffer);
    return nullptr;
  }
  buffer[length] = '\0';
  if (size) *size = static_cast<int32_t>(length);
  return buffer;
}

char* LoadSave_ReadBundleFile(const char* name, int32_t* size) {
  char path[MAP_SIZE];
  LoadSave_MapBundlePath(path, MAP_SIZE, name);
  if (!path[0]) {
    if (size) *size = 0;
    return nullptr;
  }
  return LoadSave_ReadWholeFile(path, size);
}

char* LoadSave_ReadSaveFile(const char* name, int32_t* size) {
  char path[MAP_SIZE];
  if (LoadSave_MapSavePath(path, MAP_SIZE, name) != 0) {
    if (size) *size = 0;
    return nullptr;
  }
  return LoadSave_ReadWholeFile(path, size);
}

bool LoadSave_ReadBundleFileAsync(const char* name, TLoadSaveAsyncCallback callback, void* user) {
  if (!name || !callback) return false;
  char path[MAP_SIZE];
  LoadSave_MapBundlePath(path, MAP_SIZE, name);
  JobManager* manager = g_pJobManager ? g_pJobManager : JobManager_Create();
  if (!manager) return false;
  AsyncRead* request = static_cast<AsyncRead*>(MemoryManager::Alloc(sizeof(AsyncRead), LOADSAVE_TAG, __LINE__, true));
  request->m_pPath = MemStrDup(path);
  request->m_pCallback = callback;
  request->m_pUser = user;
  if (manager->Submit(AsyncReadJob, 0, request, -1, nullptr, 0, false) == -1) {
    MemFree(request->m_pPath);
    MemFree(request);
    return false;
  }
  return true;
}

bool LoadSave_WriteSaveFile(const char* name, const void* data, int32_t length) {
  if (length < 0 || (!data && length > 0)) return false;
  char path[MAP_SIZE];
  if (LoadSave_MapSavePath(path, MAP_SIZE, name) != 0) return false;
  File_CreateParentDirectories(path);
  FILE* file = fopen(path, "wb");
  if (!file) return false;
  const size_t written = length ? fwrite(data, 1, static_cast<size_t>(length), file) : 0;
  const bool closed = fclose(file) == 0;
  return written == static_cast<size_t>(length) && closed;
}

bool LoadSave_ReplaceSaveFile(const char* name, const void* data, int32_t length) {
  if (length < 0 || (!data && length > 0)) return false;
  char path[MAP_SIZE];
  if (LoadSave_MapSavePath(path, MAP_SIZE, name) != 0) return false;
  File_CreateParentDirectories(path);
  std::string temporary = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  bool done = false;
  if (fd >= 0) {
    size_t written = 0;
    while (written < static_cast<size_t>(length)) {
      const ssize_t n = write(fd, static_cast<const char*>(data) + written, static_cast<size_t>(length) - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    done = written == static_cast<size_t>(length) && fsync(fd) == 0;
    done = close(fd) == 0 && done;
    // mkstemp makes the file private; a saved file gets the usual bits.
    done = done && fchmodat(AT_FDCWD, temporary.c_str(), 0644, 0) == 0;
    done = done && rename(temporary.c_str(), path) == 0;
    if (!done) unlink(temporary.c_str());
  }
  if (!done) g_pDebugConsole->Output("Unable to write '%s': %s\n", path, strerror(errno));
  return done;
}

bool LoadSave_DeleteSaveFile(const char* name) {
  char path[MAP_SIZE];
  if (LoadSave_MapSavePath(path, MAP_SIZE, name) != 0) return false;
  return Files_DeleteFile(path);
}

bool LoadSave_BundleFileExists(const char* name) {
  char path[MAP_SIZE];
  LoadSave_MapBundlePath(path, MAP_SIZE, name);
  return LoadSave_PathIsFile(path);
}

bool LoadSave_SaveFileExists(const char* name) {
  char path[MAP_SIZE];
  if (LoadSave_MapSavePath(path, MAP_SIZE, name) != 0) return false;
  return LoadSave_PathIsFile(path);
}

bool LoadSave_PathIsFile(const char* path) { return path && path[0] && Files_IsFile(path); }

FILE* LoadSave_fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return fopen(path, mode);
}

// Folders, search and names ----------------------------------------------------

bool DirectoryExists(const char* path) { return path && Files_IsDirectory(path); }

bool Directory_Create(const char* path) {
  if (!path || !path[0]) return false;
  char native[MAP_SIZE];
  if (!Files_ToNative(path, native, sizeof native)) return false;
  if (Files_IsDirectory(native)) return true;
  char parent[MAP_SIZE];
  strcpy(parent, native);
  char* slash = strrchr(parent, '/');
  if (slash) *slash = '\0';
  else parent[0] = '\0';
  if (parent[0] && !Directory_Create(parent)) return false;
  const uint32_t error = Files_CreateDirectory(native);
  if (error == 0 || Files_IsDirectory(native)) return true;
  g_pDebugConsole->Output("Error creating directory %s (error code %u)\n", path, error);
  return false;
}

void Directory_Destroy(const char* path) {
  if (!path) return;
  char native[MAP_SIZE];
  if (Files_ToNative(path, native, sizeof native)) Directory_RemoveTree(native);
}

void File_CreateParentDirectories(const char* path) {
  if (!path) return;
  const char* a = strrchr(path, '/');
  const char* b = strrchr(path, '\\');
  const char* last = a > b ? a : b;
  if (!last) return;
  const size_t n = static_cast<size_t>(last - path);
  if (n == 0 || n >= MAP_SIZE) return;
  char parent[MAP_SIZE];
  memcpy(parent, path, n);
  parent[n] = '\0';
  Directory_Create(parent);
}

int32_t File_Rename(const char* oldPath, const char* newPath) {
  if (!oldPath || !newPath) return -1;
  return Files_Rename(oldPath, newPath);
}

uint32_t File_GetAttributes(const char* name) {
  char path[MAP_SIZE_SHORT];
  uint32_t attributes = FILE_ATTR_INVALID;
  if (LoadSave_MapSavePath(path, MAP_SIZE_SHORT, name) == 0) attributes = Files_GetAttributes(path);
  if (attributes == FILE_ATTR_INVALID) {
    LoadSave_MapBundlePath(path, MAP_SIZE_SHORT, name);
    attributes = Files_GetAttributes(path);
  }
  if (attributes == FILE_ATTR_INVALID) return 0;
  return attributes & 0x37;
}

void FileFind_Collect(FileFindList* list, const char* savePattern, const char* bundlePattern, uint32_t mask) {
  if (!list) return;
  FileFind_Free(list);
  FindState state{list, mask};
  Files_Find(savePattern, FindAdd, &state);
  Files_Find(bundlePattern, FindAdd, &state);
}

void FileFind_Free(FileFindList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->m_count; ++i) MemFree(list->m_ppNames[i]);
  MemFree(list->m_ppNames);
  list->m_ppNames = nullptr;
  list->m_count = 0;
  list->m_position = 0;
}

char* Filename_GetDrive(const char* path) {
  if (path && path[0] && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    return NewString(path, 2);
  return NewString("", 0);
}

char* Filename_GetExtension(const char* path) {
  if (!path) return NewString("", 0);
  // Only a dot of the last path piece starts an extension.
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  const char* dot = strrchr(name, '.');
  return dot ? NewString(dot, strlen(dot)) : NewString("", 0);
}

char* Filename_GetName(const char* path) {
  if (!path) return NewString("", 0);
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return NewString(name, strlen(name));
}

char* GetCurrentDirectoryUtf8() {
  char cwd[MAP_SIZE];
  if (!Files_GetCurrentDirectory(cwd, sizeof cwd)) cwd[0] = '\0';
  return NewString(cwd, strlen(cwd));
}

// Temporary and cache folders ---------------------------------------------------

void TempDirectory_Create() {
  if (s_tempCreated) return;
  char temp[FOLDER_BUFFER + 1];
  const uint32_t length = Files_GetTempPath(temp, sizeof temp);
  if (length == 0) {
    g_pDebugConsole->Output("Unable to create temporary directory - GetTempPath() failed with error %u\n",
                            static_cast<unsigned>(errno));
    return;
  }
  if (length >= FOLDER_BUFFER + 2 || length >= sizeof temp) {
    g_pDebugConsole->Output("Unable to create temporary directory - buffer too short for GetTempPath() path\n");
    return;
  }
  const char* name = SaveFolder_GetName();
  if (!name || !name[0]) name = "Corvane";
  long long counter = static_cast<long long>(time(nullptr));
  for (;;) {
    const int n = snprintf(s_tempDirectory, sizeof s_tempDirectory, "%s%s.%lld/", temp, name, counter);
    if (n < 0 || static_cast<size_t>(n) >= sizeof s_tempDirectory) {
      g_pDebugConsole->Output("Unable to create temporary directory %s (%u)\n", s_tempDirectory, ENAMETOOLONG);
      s_tempDirectory[0] = '\0';
      return;
    }
    // Private to this user.
    const uint32_t error = Files_CreateDirectory(s_tempDirectory, 0700);
    if (error == 0) break;
    if (error != FILES_ERROR_ALREADY_EXISTS) {
      g_pDebugConsole->Output("Unable to create temporary directory %s (%u)\n", s_tempDirectory, error);
      s_tempDirectory[0] = '\0';
      return;
    }
    ++counter;
  }
  s_tempCreated = true;
  PathAllowList_Add(&g_pReadAllowList, s_tempDirectory, 1);
  PathAllowList_Add(&g_pWriteAllowList, s_tempDirectory, 1);
}

const char* TempDirectory_Get() { return s_tempCreated ? s_tempDirectory : nullptr; }

void TempDirectory_Remove() {
  if (!s_tempCreated) return;
  // The folder goes, and with it its place on the allow-lists.
  PathAllowList_Remove(&g_pReadAllowList, s_tempDirectory);
  PathAllowList_Remove(&g_pWriteAllowList, s_tempDirectory);
  Directory_Destroy(s_tempDirectory);
  s_tempCreated = false;
  s_tempDirectory[0] = '\0';
}

const char* CacheDirectory_Get() {
  if (s_cacheCreated) return s_cacheDirectory;
  const char* name = SaveFolder_GetName();
  if (!name || !name[0]) return nullptr;
  char temp[FOLDER_BUFFER + 1];
  const uint32_t length = Files_GetTempPath(temp, sizeof temp);
  if (length == 0) {
    g_pDebugConsole->Output("Unable to create cache directory - GetTempPath() failed with error %u\n",
                            static_cast<unsigned>(errno));
    return nullptr;
  }
  if (length >= FOLDER_BUFFER + 2 || length >= sizeof temp) {
    g_pDebugConsole->Output("Unable to create cache directory - buffer too short for GetTempPath() path\n");
    return nullptr;
  }
  const int n = snprintf(s_cacheDirectory, sizeof s_cacheDirectory, "%s%s/", temp, name);
  if (n < 0 || static_cast<size_t>(n) >= sizeof s_cacheDirectory) {
    g_pDebugConsole->Output("Unable to create cache directory %s (%u)\n", s_cacheDirectory, ENAMETOOLONG);
    return nullptr;
  }
  uint32_t error = Files_CreateDirectory(s_cacheDirectory, 0700);
  // The folder name is fixed in a shared place: an existing one must be ours
  // and no link.
  if (error == FILES_ERROR_ALREADY_EXISTS) error = Files_IsOwnDirectory(s_cacheDirectory) ? 0 : EPERM;
  if (error != 0) {
    g_pDebugConsole->Output("Unable to create cache directory %s (%u)\n", s_cacheDirectory, error);
    return nullptr;
  }
  PathAllowList_Add(&g_pReadAllowList, s_cacheDirectory, 1);
  PathAllowList_Add(&g_pWriteAllowList, s_cacheDirectory, 1);
  s_cacheCreated = true;
  return s_cacheDirectory;
}

// Allow-lists --------------------------------------------------------------------

const char* PathAllowList_Add(PathAllowEntry** list, const char* path, int32_t directory) {
  if (!list || !path) return nullptr;
  PathAllowEntry* entry =
      static_cast<PathAllowEntry*>(MemoryManager::Alloc(sizeof(PathAllowEntry), LOADSAVE_TAG, __LINE__, true));
  // Stored with '/' separators so that mapped paths compare.
  const size_t n = strlen(path) + 3;
  entry->m_pPath = static_cast<char*>(MemoryManager::Alloc(n, LOADSAVE_TAG, __LINE__, true));
  Files_ToNative(path, entry->m_pPath, n);
  entry->m_directory = directory;
  entry->m_pNext = *list;
  *list = entry;
  return entry->m_pPath;
}

void PathAllowList_Remove(PathAllowEntry** list, const char* path) {
  if (!list || !path) return;
  char native[MAP_SIZE];
  if (!Files_ToNative(path, native, sizeof native)) return;
  for (PathAllowEntry** link = list; *link;) {
    PathAllowEntry* e = *link;
    if (strcmp(e->m_pPath, native) != 0) {
      link = &e->m_pNext;
      continue;
    }
    *link = e->m_pNext;
    MemFree(e->m_pPath);
    MemFree(e);
  }
}

bool PathAllowList_Contains(const PathAllowEntry* list, const char* path) {
  if (!path) return false;
  char native[MAP_SIZE];
  if (!Files_ToNative(path, native, sizeof native)) return false;
  for (const PathAllowEntry* e = list; e; e = e->m_pNext) {
    const int match = ComparePath(e->m_pPath, native);
    if (match == 1 || (match == 2 && e->m_directory)) return true;
  }
  return false;
}

bool PathAllowList_ContainsDirectory(const PathAllowEntry* list, const char* path) {
  if (!path) return false;
  char native[MAP_SIZE];
  if (!Files_ToNative(path, native, sizeof native)) return false;
  for (const PathAllowEntry* e = list; e; e = e->m_pNext)
    if (e->m_directory && ComparePath(e->m_pPath, native) != 0) return true;
  return false;
}

void PathAllowList_FreeAll() {
  for (PathAllowEntry** list : {&g_pReadAllowList, &g_pWriteAllowList}) {
    while (PathAllowEntry* e = *list) {
      *list = e->m_pNext;
      MemFree(e->m_pPath);
      MemFree(e);
    }
  }
}

// Relaunch -------------------------------------------------------------------------

namespace {

// The environment variable through which a relaunched runner finds its
// hand-over channel: the write end of a pipe ("%llX"). The new runner
// writes one byte once its first frame is presented; the old one waits for
// that byte, or for the pipe's end when the new runner stops before.
constexpr const char* kHandoverVariable = "CORVANE_RUNNER_BLOCK_HANDLE";
int s_handoverFd = -1;

// The parameter text as separate arguments, quoted the way the command
// line is.
std::vector<std::string> SplitParameters(const char* parameters) {
  std::vector<std::string> tokens;
  if (!parameters) return tokens;
  std::vector<char> token(strlen(parameters) + 1);
  int32_t position = 0;
  while (CommandLine_ReadToken(parameters, &position, token.data(), token.size())) tokens.emplace_back(token.data());
  return tokens;
}

// The old runner ends the way the hand-over asks: its subsystems shut
// down, then it waits for the new runner to take over and exits with 0.
[[noreturn]] void EndForNewRunner(int readyFd) {
  Audio_Quit();
  Display_Shutdown();
  GC_Shutdown();
  DsTables_FreeAll();
  GC_CollectFull();
  GC_Reset();
  char byte;
  while (read(readyFd, &byte, 1) < 0 && errno == EINTR) {
  }
  exit(0);
}

}  // namespace

bool GameChange_Relaunch(const char* programPath, const char* parameters, const char* workingDirectory) {
  std::string program;
  std::string directory;
  char cwd[MAP_SIZE];
  if (!Files_GetCurrentDirectory(cwd, sizeof cwd)) cwd[0] = '\0';
  char native[MAP_SIZE];
  if (!Files_ToNative(workingDirectory ? workingDirectory : "", native, sizeof native)) native[0] = '\0';
  if (!programPath || !programPath[0]) {
    program = GetProgramPath();
    if (program.empty()) return false;
    directory = std::string(cwd) + native;
    g_pDebugConsole->Output("Setting workingdir to %s\n", directory.c_str());
  } else {
    program = programPath;
    directory = native[0] ? native : cwd;
  }

  // An argument vector: the parameters never pass through a shell.
  std::vector<std::string> arguments = SplitParameters(parameters);
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    g_pDebugConsole->Output("CreateProcess() failed with error code: 0x%x\n", static_cast<unsigned>(errno));
    return false;
  }
  // The new runner inherits this copy of the write end, and no other.
  const int inherited = fcntl(ready[1], F_DUPFD, 3);
  const int dupError = errno;
  char handle[32];
  snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(inherited));
  if (inherited >= 0) setenv(kHandoverVariable, handle, 1);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = -1;
  int error = inherited < 0 ? dupError : posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (inherited >= 0) close(inherited);
  close(ready[1]);
  if (error != 0) {
    close(ready[0]);
    g_pDebugConsole->Output("CreateProcess() failed with error code: 0x%x\n", static_cast<unsigned>(error));
    unsetenv(kHandoverVariable);
    return false;
  }
  EndForNewRunner(ready[0]);
}

void GameChange_AdoptHandover() {
  const char* value = getenv(kHandoverVariable);
  if (!value) return;
  char* end = nullptr;
  const unsigned long long fd = strtoull(value, &end, 16);
  unsetenv(kHandoverVariable);
  struct stat st;
  // Only an inherited pipe is taken as the channel.
  if (end == nullptr || *end != '\0' || fd > INT_MAX || fstat(static_cast<int>(fd), &st) != 0 ||
      !S_ISFIFO(st.st_mode))
    return;
  s_handoverFd = static_cast<int>(fd);
  fcntl(s_handoverFd, F_SETFD, FD_CLOEXEC);
}

void GameChange_SignalTakeover() {
  if (s_handoverFd < 0) return;
  const char byte = 1;
  while (write(s_handoverFd, &byte, 1) < 0 && errno == EINTR) {
  }
  close(s_handoverFd);
  s_handoverFd = -1;
}
