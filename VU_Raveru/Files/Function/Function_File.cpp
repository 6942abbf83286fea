#include "VU_Raveru/Files/Function/Function_File.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_FileSystem.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/File_Objects.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr int32_t kPathSize = 1024;
constexpr int32_t kChunk = 1024;
constexpr const char* kFromString = "FileFromString";

enum : int32_t { TEXT_FREE = 0, TEXT_READ = 1, TEXT_WRITE = 2 };

struct BinaryRecord {
  char* m_pPath;
  int32_t m_mode;
  BufferedFile* m_pFile;
};
struct TextRecord {
  char* m_pPath;
  BufferedFile* m_pFile;
};

BinaryRecord s_binary[FILE_TABLE_SIZE];
uint8_t s_binaryInUse[FILE_TABLE_SIZE];
TextRecord s_text[FILE_TABLE_SIZE];
int32_t s_textState[FILE_TABLE_SIZE];

void FreePath(char*& path) {
  if (path && path != kFromString) MemFree(path);
  path = nullptr;
}

// First free number, or -1 after the report.
int32_t TakeBinary() {
  for (int32_t i = 1; i < FILE_TABLE_SIZE; ++i)
    if (!s_binaryInUse[i]) {
      FreePath(s_binary[i].m_pPath);
      return i;
    }
  Error_Report("Cannot open another file (maximum exceeded).");
  return -1;
}

int32_t TakeText() {
  for (int32_t i = 1; i < FILE_TABLE_SIZE; ++i)
    if (s_textState[i] == TEXT_FREE) {
      FreePath(s_text[i].m_pPath);
      return i;
    }
  Error_Report("Cannot open another file (maximum exceeded).");
  return -1;
}

// Save path when the file is in the save area, else the game-folder path
// when it is there, else the save path (or false when neither and
// mustExist).
bool ResolveRead(const char* name, char* path, bool mustExist) {
  if (LoadSave_SaveFileExists(name)) {
    LoadSave_MapSavePath(path, kPathSize, name);
  } else if (LoadSave_BundleFileExists(name)) {
    LoadSave_MapBundlePath(path, kPathSize, name);
  } else {
    if (mustExist) return false;
    LoadSave_MapSavePath(path, kPathSize, name);
  }
  return true;
}

// The record of an open binary file, or null after the report.
BinaryRecord* OpenBinary(RValue* args, const char* message) {
  int32_t n = BuiltinArg_GetInt32(args, 0);
  if (n < 1 || n >= FILE_TABLE_SIZE || !s_binaryInUse[n]) {
    Error_Report("%s", message);
    return nullptr;
  }
  return &s_binary[n];
}

BufferedFile* TextFor(RValue* args, int32_t state) {
  int32_t n = BuiltinArg_GetInt32(args, 0);
  if (n < 1 || n >= FILE_TABLE_SIZE || s_textState[n] != state || !s_text[n].m_pFile) {
    Error_Report("%s", state == TEXT_READ ? "File is not opened for reading." : "File not opened for writing.");
    return nullptr;
  }
  return s_text[n].m_pFile;
}

// Binary files --------------------------------------------------------------

BUILTIN(F_FileBinOpen) {
  RValue_AssignReal(result, -1.0);
  const char* name = BuiltinArg_GetString(args, 0);
  int32_t mode = BuiltinArg_GetInt32(args, 1);
  int32_t n = TakeBinary();
  if (n < 0) return;
  char path[kPathSize];
  ResolveRead(name, path, false);
  BinaryRecord& r = s_binary[n];
  r.m_pPath = MemStrDup(path);
  BufferedFile* file;
  if (mode == 0) {
    file = BufferedFile_Open(path, "rb");
  } else {
    File_CreateParentDirectories(path);
    file = path[0] ? BufferedFile_Open(path, mode == 1 ? "wb" : "rw") : nullptr;
  }
  if (!file) {
    g_pDebugConsole->Output("Error opening binary file %s\n", name);
    return;
  }
  r.m_pFile = file;
  r.m_mode = mode;
  s_binaryInUse[n] = 1;
  RValue_AssignReal(result, n);
}

BUILTIN(F_FileBinRewrite) {
  BinaryRecord* r = OpenBinary(args, "Trying to rewrite unopened file.");
  if (!r) return;
  if (r->m_pFile) r->m_pFile->Close();
  r->m_pFile = BufferedFile_Open(r->m_pPath, "wb+");
  r->m_mode = 1;
}

BUILTIN(F_FileBinClose) {
  RValue_AssignReal(result, 0.0);
  int32_t n = BuiltinArg_GetInt32(args, 0);
  if (n < 1 || n >= FILE_TABLE_SIZE || !s_binaryInUse[n]) {
    Error_Report("Trying to close unopened file.");
    return;
  }
  BinaryRecord& r = s_binary[n];
  bool saved = r.m_pFile ? r.m_pFile->Close() : false;
  r.m_pFile = nullptr;
  FreePath(r.m_pPath);
  s_binaryInUse[n] = 0;
  RValue_AssignReal(result, saved ? 1.0 : 0.0);
}

BUILTIN(F_FileBinPosition) {
  BinaryRecord* r = OpenBinary(args, "File is not opened.");
  if (!r || !r->m_pFile) return;
  RValue_AssignReal(result, r->m_pFile->GetPosition());
}

BUILTIN(F_FileBinSize) {
  BinaryRecord* r = OpenBinary(args, "File is not opened.");
  if (!r || !r->m_pFile) return;
  int32_t position = r->m_pFile->GetPosition();
  int32_t size = r->m_pFile->Seek(0, 2);
  r->m_pFile->Seek(position, 0);
  RValue_AssignReal(result, size);
}

BUILTIN(F_FileBinSeek) {
  BinaryRecord* r = OpenBinary(args, "File is not opened.");
  int32_t position = BuiltinArg_GetInt32(args, 1);
  if (!r || !r->m_pFile) return;
  r->m_pFile->Seek(position, 0);
}

BUILTIN(F_FileBinReadByte) {
  RValue_AssignReal(result, 0.0);
  BinaryRecord* r = OpenBinary(args, "File is not opened.");
  if (!r) return;
  if (!r->m_pFile || r->m_mode == 1 || r->m_pFile->IsEOF()) {
    Error_Report("Error reading byte.");
    return;
  }
  RValue_AssignReal(result, r->m_pFile->ReadByte());
}

BUILTIN(F_FileBinWriteByte) {
  BinaryRecord* r = OpenBinary(args, "File is not opened.");
  int32_t value = BuiltinArg_GetInt32(args, 1);
  if (!r || !r->m_pFile || r->m_mode == 0) return;
  uint8_t byte = (uint8_t)(value & 0xFF);
  r->m_pFile->WriteBytes(&byte, 1, 1);
}

// Text files ------------------------------------------------------------------

BUILTIN(F_FileTextOpenFromString) {
  RValue_AssignReal(result, -1.0);
  int32_t n = TakeText();
  if (n < 0) return;
  if (RValue_Kind(&args[0]) != VALUE_STRING) {
    g_pDebugConsole->Output("ERROR!!! :: wrong type for filename\n");
    return;
  }
  const RefString* s = args[0].pStr;
  const char* text = s && s->m_pText ? s->m_pText : "";
  s_text[n].m_pFile = BufferedFile_FromBytes(text, (int32_t)strlen(text), true);
  s_text[n].m_pPath = const_cast<char*>(kFromString);
  s_textState[n] = TEXT_READ;
  RValue_AssignReal(result, n);
}

BUILTIN(F_FileTextOpenRead) {
  RValue_AssignReal(result, -1.0);
  const char* name = BuiltinArg_GetString(args, 0);
  int32_t n = TakeText();
  if (n < 0) return;
  char path[kPathSize];
  if (!ResolveRead(name, path, true)) {
    g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
    return;
  }
  s_text[n].m_pPath = MemStrDup(path);
  BufferedFile* file = BufferedFile_Open(path, "rt");
  if (!file) {
    g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path);
    return;
  }
  s_text[n].m_pFile = file;
  s_textState[n] = TEXT_READ;
  RValue_AssignReal(result, n);
}

void OpenTextForWriting(RValue* result, RValue* args, bool append) {
  RValue_AssignReal(result, -1.0);
  const char* name = BuiltinArg_GetString(args, 0);
  int32_t n = TakeText();
  if (n < 0) return;
  char path[kPathSize];
  LoadSave_MapSavePath(path, kPathSize, name);
  // A refused or empty name has no place to be written back to.
  if (!path[0]) {
    g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
    return;
  }
  if (append && !LoadSave_SaveFileExists(name) && LoadSave_BundleFileExists(name)) {
    // The game's own copy is carried into the save area first.
    int32_t size = 0;
    char* data = LoadSave_ReadBundleFile(name, &size);
    if (data) {
      LoadSave_WriteSaveFile(path, data, size);
      MemFree(data);
    }
  }
  s_text[n].m_pPath = MemStrDup(path);
  File_CreateParentDirectories(path);
  BufferedFile* file = BufferedFile_Open(path, append ? "a+" : "w");
  if (!file) {
    g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path);
    return;
  }
  s_text[n].m_pFile = file;
  s_textState[n] = TEXT_WRITE;
  RValue_AssignReal(result, n);
}

BUILTIN(F_FileTextOpenWrite) {
  OpenTextForWriting(result, args, false);
}

BUILTIN(F_FileTextOpenAppend) {
  OpenTextForWriting(result, args, true);
}

BUILTIN(F_FileTextClose) {
  RValue_AssignReal(result, 0.0);
  int32_t n = BuiltinArg_GetInt32(args, 0);
  if (n < 1 || n >= FILE_TABLE_SIZE) {
    Error_Report("Trying to close text file that has not been opened.");
    return;
  }
  if (s_textState[n] == TEXT_FREE) return;
  bool saved = s_text[n].m_pFile ? s_text[n].m_pFile->Close() : false;
  s_text[n].m_pFile = nullptr;
  FreePath(s_text[n].m_pPath);
  s_textState[n] = TEXT_FREE;
  RValue_AssignReal(result, saved ? 1.0 : 0.0);
}

// Growing byte collector for the line readers.
struct Collector {
  char* data = nullptr;
  size_t length = 0, capacity = 0;
  void Put(char c, bool byHalves) {
    if (length + 1 >= capacity) {
      size_t grown = capacity == 0 ? kChunk : byHalves ? capacity + capacity / 2 : capacity + kChunk;
      data = static_cast<char*>(MemoryManager::ReAlloc(data, grown, __FILE__, __LINE__, false));
      capacity = grown;
    }
    data[length++] = c;
  }
  void Into(RValue* result) {
    RValue_SetStringN(result, data ? data : "", (int32_t)length);
    if (data) MemFree(data);
  }
};

BUILTIN(F_FileTextReadString) {
  RValue_SetString(result, "");
  BufferedFile* file = TextFor(args, TEXT_READ);
  if (!file) return;
  Collector c;
  while (!file->IsEOF()) {
    uint8_t b = file->ReadByte();
    if (b == '\r' || b == '\n') {
      file->Seek(-1, 1);  // the line end stays unread
      break;
    }
    c.Put((char)b, true);
  }
  c.Into(result);
}

BUILTIN(F_FileTextReadln) {
  RValue_SetString(result, "");
  BufferedFile* file = TextFor(args, TEXT_READ);
  if (!file) return;
  Collector c;
  while (!file->IsEOF()) {
    uint8_t b = file->ReadByte();
    c.Put((char)b, false);
    if (b == '\n') break;
  }
  c.Into(result);
}

BUILTIN(F_FileTextReadReal) {
  RValue_AssignReal(result, 0.0);
  BufferedFile* file = TextFor(args, TEXT_READ);
  if (!file) return;
  double value = 0.0;
  file->ReadReal(&value);
  RValue_AssignReal(result, value);
}

BUILTIN(F_FileTextEof) {
  RValue_AssignReal(result, 0.0);
  BufferedFile* file = TextFor(args, TEXT_READ);
  if (file) RValue_AssignReal(result, file->IsEOF() ? 1.0 : 0.0);
}

BUILTIN(F_FileTextEoln) {
  RValue_AssignReal(result, 0.0);
  BufferedFile* file = TextFor(args, TEXT_READ);
  if (file) RValue_AssignReal(result, file->IsEOLN() ? 1.0 : 0.0);
}

BUILTIN(F_FileTextWriteString) {
  BufferedFile* file = TextFor(args, TEXT_WRITE);
  const char* text = BuiltinArg_GetString(args, 1);
  if (file) file->WriteText(text);
}

BUILTIN(F_FileTextWriteReal) {
  BufferedFile* file = TextFor(args, TEXT_WRITE);
  double value = BuiltinArg_GetReal(args, 1);
  if (!file) return;
  char text[kPathSize];
  snprintf(text, sizeof text, "%g ", value);
  file->WriteText(text);
}

BUILTIN(F_FileTextWriteln) {
  BufferedFile* file = TextFor(args, TEXT_WRITE);
  if (file) file->WriteText("\n");
}

}  // namespace

BufferedFile* FileTable_GetText(int32_t number) {
  return number >= 1 && number < FILE_TABLE_SIZE && s_textState[number] ? s_text[number].m_pFile : nullptr;
}

BufferedFile* FileTable_GetBinary(int32_t number) {
  return number >= 1 && number < FILE_TABLE_SIZE && s_binaryInUse[number] ? s_binary[number].m_pFile : nullptr;
}

void FileTables_CloseAll() {
  for (int32_t i = 0; i < FILE_TABLE_SIZE; ++i) {
    if (s_binary[i].m_pFile) s_binary[i].m_pFile->Close();
    s_binary[i].m_pFile = nullptr;
    s_binaryInUse[i] = 0;
    FreePath(s_binary[i].m_pPath);
    FreePath(s_text[i].m_pPath);
  }
  FileFind_Close();
}

void File_AddBuiltins() {
  memset(s_binary, 0, sizeof s_binary);
  memset(s_binaryInUse, 0, sizeof s_binaryInUse);
  memset(s_text, 0, sizeof s_text);
  memset(s_textState, 0, sizeof s_textState);

  Function_Add("file_bin_open", F_FileBinOpen, 2);
  Function_Add("file_bin_rewrite", F_FileBinRewrite, 1);
  Function_Add("file_bin_close", F_FileBinClose, 1);
  Function_Add("file_bin_position", F_FileBinPosition, 1);
  Function_Add("file_bin_size", F_FileBinSize, 1);
  Function_Add("file_bin_seek", F_FileBinSeek, 2);
  Function_Add("file_bin_read_byte", F_FileBinReadByte, 1);
  Function_Add("file_bin_write_byte", F_FileBinWriteByte, 2);

  Function_Add("file_text_open_from_string", F_FileTextOpenFromString, 1);
  Function_Add("file_text_open_read", F_FileTextOpenRead, 1);
  Function_Add("file_text_open_write", F_FileTextOpenWrite, 1);
  Function_Add("file_text_open_append", F_FileTextOpenAppend, 1);
  Function_Add("file_text_close", F_FileTextClose, 1);
  Function_Add("file_text_read_string", F_FileTextReadString, 1);
  Function_Add("file_text_read_real", F_FileTextReadReal, 1);
  Function_Add("file_text_readln", F_FileTextReadln, 1);
  Function_Add("file_text_eof", F_FileTextEof, 1);
  Function_Add("file_text_eoln", F_FileTextEoln, 1);
  Function_Add("file_text_write_string", F_FileTextWriteString, 2);
  Function_Add("file_text_write_real", F_FileTextWriteReal, 2);
  Function_Add("file_text_writeln", F_FileTextWriteln, 1);
}
