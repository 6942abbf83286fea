#include "platform/win32/Files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

bool CopyOut(const std::string& text, char* out, size_t size) {
  if (!out || size == 0) return false;
  if (text.size() + 1 > size) {
    out[0] = '\0';
    return false;
  }
  memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

std::string ToNative(const char* name) {
  std::string s = name ? name : "";
  if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
    s.erase(0, 2);
    // "C:" alone or "C:name" names the drive's root in our mapping.
    if (s.empty() || (s[0] != '\\' && s[0] != '/')) s.insert(s.begin(), '/');
  }
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Folds "//", "." and ".."; ".." at the root stays at the root, leading ".."
// of a relative path are kept.
std::string Canonical(const std::string& path) {
  const bool absolute = !path.empty() && path[0] == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!absolute) parts.push_back(part);
    } else {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string result = absolute ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) result += '/';
    result += parts[k];
  }
  if (result.empty() && !absolute) result = "";
  return result;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool MatchName(const std::string& pattern, const char* name) {
  if (pattern == "*.*" || pattern == "*") return true;
  return fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0;
}

}  // namespace

bool Files_ToNative(const char* name, char* out, size_t size) { return CopyOut(ToNative(name), out, size); }

void Files_Canonicalise(char* path) {
  if (!path) return;
  const std::string c = Canonical(path);
  memcpy(path, c.c_str(), c.size() + 1);  // never longer than the input
}

bool Files_GetFullPath(const char* name, char* out, size_t size) {
  std::string native = ToNative(name);
  if (native.empty() || native[0] != '/') {
    const std::string cwd = CurrentDirectory();
    if (cwd.empty()) {
      CopyOut(std::string(), out, size);
      return false;
    }
    native = native.empty() ? cwd : cwd + "/" + native;
  }
  return CopyOut(Canonical(native), out, size);
}

bool Files_CombinePath(const char* base, const char* name, char* out, size_t size) {
  const std::string n = ToNative(name);
  std::string joined;
  if (!n.empty() && n[0] == '/') {
    joined = n;
  } else {
    joined = ToNative(base);
    if (!joined.empty() && !n.empty() && joined.back() != '/') joined += '/';
    joined += n;
  }
  return CopyOut(Canonical(joined), out, size);
}

bool Files_GetCurrentDirectory(char* out, size_t size) {
  const std::string cwd = CurrentDirectory();
  if (cwd.empty()) {
    CopyOut(cwd, out, size);
    return false;
  }
  return CopyOut(cwd, out, size);
}

bool Files_GetUserDataFolder(char* out, size_t size) {
  std::string folder;
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    folder = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
      CopyOut(std::string(), out, size);
      return false;
    }
    folder = std::string(home) + "/.local/share";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return CopyOut(folder, out, size);
}

uint32_t Files_GetTempPath(char* out, uint32_t size) {
  const char* tmp = getenv("TMPDIR");
  std::string path = (tmp && tmp[0] == '/') ? tmp : "/tmp";
  if (path.back() != '/') path += '/';
  if (path.size() + 1 > size) return static_cast<uint32_t>(path.size() + 1);
  memcpy(out, path.c_str(), path.size() + 1);
  return static_cast<uint32_t>(path.size());
}

bool Files_GetProgramPath(char* out, size_t size) {
  if (!out || size == 0) return false;
  const ssize_t n = readlink("/proc/self/exe", out, size);
  if (n <= 0 || static_cast<size_t>(n) >= size) {
    out[0] = '\0';
    return false;
  }
  out[n] = '\0';
  return true;
}

uint32_t Files_CreateDirectory(const char* path, uint32_t mode) {
  if (mkdir(path, static_cast<mode_t>(mode)) == 0) return 0;
  if (errno == EEXIST) return FILES_ERROR_ALREADY_EXISTS;
  return static_cast<uint32_t>(errno);
}

bool Files_IsOwnDirectory(const char* path) {
  // A trailing separator would make lstat follow a link.
  std::string p = path ? path : "";
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  return lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool Files_IsDirectory(const char* path) {
  struct stat st;
  return path && path[0] && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files_IsFile(const char* path) {
  struct stat st;
  return path && path[0] && stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

uint32_t Files_GetAttributes(const char* path) {
  struct stat st;
  if (!path || !path[0] || stat(path, &st) != 0) return FILE_ATTR_INVALID;
  uint32_t attributes = S_ISDIR(st.st_mode) ? FILE_ATTR_DIRECTORY : FILE_ATTR_ARCHIVE;
  if (access(path, W_OK) != 0) attributes |= FILE_ATTR_READONLY;
  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  if (name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0) attributes |= FILE_ATTR_HIDDEN;
  return attributes;
}

bool Files_DeleteFile(const char* path) {
  struct stat st;
  if (!path || lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(path) == 0;
}

int32_t Files_Rename(const char* oldPath, const char* newPath) {
  return rename(oldPath, newPath) == 0 ? 0 : -1;
}

bool Directory_RemoveTree(const char* path) {
  if (!path || !path[0]) return false;
  DIR* dir = opendir(path);
  if (!dir) return false;
  bool ok = true;
  std::string base = path;
  if (base.back() != '/') base += '/';
  while (dirent* entry = readdir(dir)) {
    if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
    const std::string child = base + entry->d_name;
    struct stat st;
    // Links are removed, never followed.
    if (lstat(child.c_str(), &st) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      if (!Directory_RemoveTree(child.c_str())) ok = false;
    } else {
      chmod(child.c_str(), st.st_mode | S_IWUSR);
      if (unlink(child.c_str()) != 0) ok = false;
    }
  }
  closedir(dir);
  if (rmdir(path) != 0) ok = false;
  return ok;
}

void Files_Find(const char* pattern, TFilesFindCallback callback, void* user) {
  if (!pattern || !pattern[0] || !callback) return;
  const std::string native = ToNative(pattern);
  const size_t slash = native.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  const std::string match = slash == std::string::npos ? native : native.substr(slash + 1);
  if (match.empty()) return;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir))
    if (MatchName(match, entry->d_name)) names.emplace_back(entry->d_name);
  closedir(dir);
  // In name order, whatever order the folder keeps.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string full = folder + "/" + name;
    uint32_t attributes = Files_GetAttributes(full.c_str());
    if (attributes == FILE_ATTR_INVALID) attributes = 0;
    callback(user, name.c_str(), attributes);
  }
}
