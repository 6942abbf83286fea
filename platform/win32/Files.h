// File-system calls of the runner over POSIX. Game code names files the
// Windows way ("\" separators, sometimes a drive); these calls take and
// give POSIX paths ('/' separators), UTF-8 throughout.
#pragma once
#include <cstddef>
#include <cstdint>

// Attribute bits as the game sees them.
constexpr uint32_t FILE_ATTR_READONLY = 0x01;
constexpr uint32_t FILE_ATTR_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTR_SYSTEM = 0x04;
constexpr uint32_t FILE_ATTR_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTR_ARCHIVE = 0x20;
constexpr uint32_t FILE_ATTR_INVALID = 0xFFFFFFFFu;

// Error code of Files_CreateDirectory for a path that already exists.
constexpr uint32_t FILES_ERROR_ALREADY_EXISTS = 183;

// Copies a game path with '\' turned into '/' and a leading drive ("C:")
// dropped, so "C:\a\b" and "\a\b" both become "/a/b". False (out empty)
// when it does not fit.
bool Files_ToNative(const char* name, char* out, size_t size);

// Full path of a name: relative names resolve against the current
// directory; ".", ".." and repeated separators are resolved in the text
// (the file need not exist); no trailing separator except the root.
bool Files_GetFullPath(const char* name, char* out, size_t size);

// base joined with name, resolved as above; an absolute name replaces base.
// A relative result stays relative. False (out empty) when it does not fit.
bool Files_CombinePath(const char* base, const char* name, char* out, size_t size);

// Lexical clean-up of a native path in place (see Files_GetFullPath).
void Files_Canonicalise(char* path);

bool Files_GetCurrentDirectory(char* out, size_t size);

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share; no trailing separator. False when neither.
bool Files_GetUserDataFolder(char* out, size_t size);

// The temporary folder with a trailing '/' ($TMPDIR when absolute, else
// /tmp/). Returns the length of the text, or the size it needs (counting
// the NUL) when it does not fit.
uint32_t Files_GetTempPath(char* out, uint32_t size);

// The running program's path; false when it cannot be read or does not fit.
bool Files_GetProgramPath(char* out, size_t size);

// Creates one folder (mode before umask). 0, FILES_ERROR_ALREADY_EXISTS,
// or the errno of the failure.
uint32_t Files_CreateDirectory(const char* path, uint32_t mode = 0777);

// The path names a folder (not a symbolic link) owned by this user.
bool Files_IsOwnDirectory(const char* path);

bool Files_IsDirectory(const char* path);
bool Files_IsFile(const char* path);
// FILE_ATTR_* bits, or FILE_ATTR_INVALID when the path does not exist.
// Names starting with '.' count as hidden; no write permission as
// read-only; every plain file carries the archive bit.
uint32_t Files_GetAttributes(const char* path);
bool Files_DeleteFile(const char* path);
int32_t Files_Rename(const char* oldPath, const char* newPath);

// Deletes every file of the folder and every subfolder, then the folder;
// false when a deletion fails.
bool Directory_RemoveTree(const char* path);

// Every entry of the folder of pattern whose name matches its last part
// ('*' and '?', case-insensitive; "*.*" matches every name), "." and ".."
// included. The callback gets the bare name and its attributes.
typedef void (*TFilesFindCallback)(void* user, const char* name, uint32_t attributes);
void Files_Find(const char* pattern, TFilesFindCallback callback, void* user);
