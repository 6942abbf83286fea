#include "VU_Raveru/Files/Function/Function_DS_Folder.h"

#include <string>

#include "platform/win32/Files.h"

int32_t Folder_DeleteRecursive(const char* path) {
  if (path == nullptr || path[0] == '\0') return 0;
  // Native names have no length limit here: the buffer follows the name.
  std::string native(std::char_traits<char>::length(path) + 1, '\0');
  if (!Files_ToNative(path, native.data(), native.size())) return 0;
  native.resize(std::char_traits<char>::length(native.c_str()));
  if (!Files_IsDirectory(native.c_str())) return 0;
  return Directory_RemoveTree(native.c_str()) ? 1 : 0;
}
