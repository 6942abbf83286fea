#include "VU_Raveru/Files/Function/Function_FileSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr int32_t kPathSize = 1024;
constexpr int32_t kLongPathSize = 2048;  // delete and rename

// The one search of the program.
FileFindList s_find = {};
bool s_findActive = false;

std::string SavePath(const char* name, int32_t size = kPathSize) {
  std::string path(static_cast<size_t>(size), '\0');
  LoadSave_MapSavePath(path.data(), size, name);
  path.resize(strlen(path.c_str()));
  return path;
}

std::string BundlePath(const char* name) {
  char path[kPathSize];
  LoadSave_MapBundlePath(path, kPathSize, name);
  return path;
}

// The save path when the file is in the save area, else the game-folder
// path when it is there, else the empty text.
std::string ExistingPath(const char* name) {
  if (LoadSave_SaveFileExists(name)) return SavePath(name);
  if (LoadSave_BundleFileExists(name)) return BundlePath(name);
  return std::string();
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// Up to the last separator, with it or without it; empty when there is none.
std::string FolderPart(const std::string& path, bool keepSeparator) {
  const size_t at = LastSeparator(path);
  if (at == std::string::npos) return std::string();
  return path.substr(0, keepSeparator ? at + 1 : at);
}

void SetText(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

// Sets result to an engine text and frees it.
void SetOwnedText(RValue* result, char* text) {
  RValue_SetString(result, text ? text : "");
  MemFree(text);
}

BUILTIN(F_FileExists) {
  const char* name = BuiltinArg_GetString(args, 0);
  RValue_AssignReal(result, LoadSave_BundleFileExists(name) || LoadSave_SaveFileExists(name) ? 1.0 : 0.0);
}

BUILTIN(F_FileDelete) {
  const char* name = BuiltinArg_GetString(args, 0);
  RValue_AssignReal(result, LoadSave_SaveFileExists(name) && LoadSave_DeleteSaveFile(name) ? 1.0 : 0.0);
}

BUILTIN(F_FileRename) {
  RValue_AssignReal(result, 0.0);
  const char* from = BuiltinArg_GetString(args, 0);
  const char* to = BuiltinArg_GetString(args, 1);
  if (!LoadSave_SaveFileExists(from)) return;
  const std::string oldPath = SavePath(from, kLongPathSize);
  const std::string newPath = SavePath(to, kLongPathSize);
  // A refused new name has no path: nothing moves out of the save area.
  if (oldPath.empty() || newPath.empty()) return;
  if (File_Rename(oldPath.c_str(), newPath.c_str()) == 0) RValue_AssignReal(result, 1.0);
}

BUILTIN(F_FileCopy) {
  RValue_AssignReal(result, -1.0);
  const char* from = BuiltinArg_GetString(args, 0);
  const std::string fromName = from;  // the second read may reuse the scratch text
  const char* to = BuiltinArg_GetString(args, 1);
  const std::string source = ExistingPath(fromName.c_str());
  const std::string destination = SavePath(to);
  if (!destination.empty()) File_CreateParentDirectories(destination.c_str());

  FILE* in = source.empty() ? nullptr : LoadSave_fopen(source.c_str(), "rb");
  char* image = nullptr;
  int32_t imageSize = 0;
  if (in == nullptr) image = LoadSave_ReadBundleFile(fromName.c_str(), &imageSize);
  if (in == nullptr && image == nullptr) {
    g_pDebugConsole->Output("Unable to open source file %s\n", fromName.c_str());
    return;
  }
  FILE* out = destination.empty() ? nullptr : LoadSave_fopen(destination.c_str(), "wb");
  if (out == nullptr) {
    g_pDebugConsole->Output("Unable to open destination file %s\n", to);
    if (in) fclose(in);
    MemFree(image);
    return;
  }
  bool written = true;
  if (image) {
    written = imageSize <= 0 || fwrite(image, 1, static_cast<size_t>(imageSize), out) == static_cast<size_t>(imageSize);
    MemFree(image);
  } else {
    char block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, in)) > 0)
      if (fwrite(block, 1, n, out) != n) {
        written = false;
        break;
      }
    fclose(in);
  }
  if (fclose(out) != 0) written = false;
  if (written) RValue_AssignReal(result, 0.0);
}

BUILTIN(F_DirectoryExists) {
  const char* name = BuiltinArg_GetString(args, 0);
  const std::string save = SavePath(name);
  const bool exists = (!save.empty() && DirectoryExists(save.c_str())) || DirectoryExists(BundlePath(name).c_str());
  RValue_AssignReal(result, exists ? 1.0 : 0.0);
}

BUILTIN(F_DirectoryCreate) {
  const std::string path = SavePath(BuiltinArg_GetString(args, 0));
  RValue_AssignReal(result, !path.empty() && Directory_Create(path.c_str()) ? 1.0 : 0.0);
}

BUILTIN(F_DirectoryDestroy) {
  const std::string path = SavePath(BuiltinArg_GetString(args, 0));
  if (!path.empty()) Directory_Destroy(path.c_str());
}

BUILTIN(F_FileFindFirst) {
  const std::string mask = BuiltinArg_GetString(args, 0);
  const uint32_t attributes = static_cast<uint32_t>(BuiltinArg_GetInt32(args, 1));
  FileFind_Close();
  const std::string save = SavePath(mask.c_str());
  const std::string bundle = BundlePath(mask.c_str());
  FileFind_Collect(&s_find, save.c_str(), bundle.c_str(), attributes);
  if (s_find.m_count > 0) {
    s_findActive = true;
    s_find.m_position = 0;
    SetText(result, s_find.m_ppNames[0]);
  } else {
    SetText(result, "");
  }
}

BUILTIN(F_FileFindNext) {
  if (s_findActive && s_find.m_position + 1 < s_find.m_count) {
    SetText(result, s_find.m_ppNames[++s_find.m_position]);
    return;
  }
  if (s_findActive) s_find.m_position = s_find.m_count;
  SetText(result, "");
}

BUILTIN(F_FileFindClose) { FileFind_Close(); }

BUILTIN(F_FileAttributes) {
  const uint32_t attributes = File_GetAttributes(BuiltinArg_GetString(args, 0));
  RValue_AssignReal(result, attributes & static_cast<uint32_t>(BuiltinArg_GetInt32(args, 1)));
}

BUILTIN(F_FilenameName) {
  SetOwnedText(result, Filename_GetName(BuiltinArg_GetString(args, 0)));
}

BUILTIN(F_FilenamePath) {
  const std::string name = BuiltinArg_GetString(args, 0);
  if (name.empty()) {
    SetText(result, "");
    return;
  }
  std::string folder = FolderPart(name, true);
  if (folder.empty()) folder = FolderPart(ExistingPath(name.c_str()), true);
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  SetText(result, folder);
}

BUILTIN(F_FilenameDir) {
  const std::string name = BuiltinArg_GetString(args, 0);
  std::string folder = FolderPart(name, false);
  if (folder.empty()) folder = FolderPart(ExistingPath(name.c_str()), false);
  if (folder.size() >= 2 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  SetText(result, folder);
}

BUILTIN(F_FilenameDrive) {
  SetOwnedText(result, Filename_GetDrive(BuiltinArg_GetString(args, 0)));
}

BUILTIN(F_FilenameExt) {
  SetOwnedText(result, Filename_GetExtension(BuiltinArg_GetString(args, 0)));
}

BUILTIN(F_FilenameChangeExt) {
  const std::string name = BuiltinArg_GetString(args, 0);
  const std::string extension = BuiltinArg_GetString(args, 1);
  // The last dot of the whole text, even one in a folder name.
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    SetText(result, name.substr(0, dot) + extension);
  else if (!extension.empty() && extension[0] != '.')
    SetText(result, name + "." + extension);
  else
    SetText(result, name + extension);
}

}  // namespace

void FileFind_Close() {
  FileFind_Free(&s_find);
  s_findActive = false;
}

void FileSystem_AddBuiltins() {
  Function_Add("file_exists", F_FileExists, 1);
  Function_Add("file_delete", F_FileDelete, 1);
  Function_Add("file_rename", F_FileRename, 2);
  Function_Add("file_copy", F_FileCopy, 2);
  Function_Add("directory_exists", F_DirectoryExists, 1);
  Function_Add("directory_create", F_DirectoryCreate, 1);
  Function_Add("directory_destroy", F_DirectoryDestroy, 1);
  Function_Add("file_find_first", F_FileFindFirst, 2);
  Function_Add("file_find_next", F_FileFindNext, 0);
  Function_Add("file_find_close", F_FileFindClose, 0);
  Function_Add("file_attributes", F_FileAttributes, 2);
  Function_Add("filename_name", F_FilenameName, 1);
  Function_Add("filename_path", F_FilenamePath, 1);
  Function_Add("filename_dir", F_FilenameDir, 1);
  Function_Add("filename_drive", F_FilenameDrive, 1);
  Function_Add("filename_ext", F_FilenameExt, 1);
  Function_Add("filename_change_ext", F_FilenameChangeExt, 2);
}
