#include "VU_Raveru/Files/Function/Function_Ini.h"

#include <cstdio>
#include <cstdlib>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/IniFile.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kReadError = "Trying to read from undefined INI file";
constexpr const char* kWriteError = "Trying to write to undefined INI file";
constexpr const char* kChangeError = "Trying to change undefined INI file";

IniFile* s_pIni = nullptr;

// Builds the text (written to the save area when changed and named), then
// destroys the object. The text is the caller's to free; null when no ini
// file was open.
char* CloseWithWriteBack() {
  if (s_pIni == nullptr) return nullptr;
  char* text = s_pIni->Save();
  delete s_pIni;
  s_pIni = nullptr;
  return text;
}

// The open object, or null after the report.
IniFile* Current(const char* error) {
  if (s_pIni == nullptr) Error_Report("%s", error);
  return s_pIni;
}

void OpenNamed(const char* name) {
  if (name == nullptr || name[0] == '\0') return;
  MemFree(CloseWithWriteBack());
  s_pIni = new IniFile(name, true, false);
}

BUILTIN(F_IniOpen) { OpenNamed(BuiltinArg_GetString(args, 0)); }

BUILTIN(F_IniOpenFromString) {
  const char* text = BuiltinArg_GetString(args, 0);
  MemFree(CloseWithWriteBack());
  s_pIni = new IniFile();
  s_pIni->ParseText(text ? text : "");
}

BUILTIN(F_IniClose) {
  char* text = CloseWithWriteBack();
  RValue_SetString(result, text ? text : "");
  MemFree(text);
}

BUILTIN(F_IniReadString) {
  const char* section = BuiltinArg_GetString(args, 0);
  const char* key = BuiltinArg_GetString(args, 1);
  IniFile* ini = Current(kReadError);
  if (ini == nullptr) return;
  if (IniKey* found = ini->FindKey(section, key)) {
    RValue_SetString(result, found->m_pValue);
    return;
  }
  // The default by its text form: integral reals as integers.
  char* text = RValue_ToText(&args[2]);
  RValue_SetString(result, text ? text : "");
  MemFree(text);
}

double ReadReal(const char* section, const char* key, double fallback) {
  IniFile* ini = Current(kReadError);
  if (ini == nullptr) return fallback;
  IniKey* found = ini->FindKey(section, key);
  return found ? atof(found->m_pValue) : fallback;
}

BUILTIN(F_IniReadReal) {
  const double fallback = BuiltinArg_GetReal(args, 2);
  const char* section = BuiltinArg_GetString(args, 0);
  const char* key = BuiltinArg_GetString(args, 1);
  RValue_AssignReal(result, fallback);
  RValue_AssignReal(result, ReadReal(section, key, fallback));
}

BUILTIN(F_IniWriteString) {
  const char* section = BuiltinArg_GetString(args, 0);
  const char* key = BuiltinArg_GetString(args, 1);
  const char* value = BuiltinArg_GetString(args, 2);
  if (IniFile* ini = Current(kWriteError)) ini->SetValue(section, key, value);
}

BUILTIN(F_IniWriteReal) {
  const char* section = BuiltinArg_GetString(args, 0);
  const char* key = BuiltinArg_GetString(args, 1);
  char text[256];
  snprintf(text, sizeof text, "%f", BuiltinArg_GetReal(args, 2));
  if (IniFile* ini = Current(kWriteError)) ini->SetValue(section, key, text);
}

BUILTIN(F_IniKeyExists) {
  const char* section = BuiltinArg_GetString(args, 0);
  const char* key = BuiltinArg_GetString(args, 1);
  if (IniFile* ini = Current(kReadError)) RValue_AssignReal(result, ini->FindKey(section, key) ? 1.0 : 0.0);
}

BUILTIN(F_IniSectionExists) {
  const char* section = BuiltinArg_GetString(args, 0);
  if (IniFile* ini = Current(kReadError)) RValue_AssignReal(result, ini->FindSection(section) ? 1.0 : 0.0);
}

BUILTIN(F_IniKeyDelete) {
  const char* section = BuiltinArg_GetString(args, 0);
  const char* key = BuiltinArg_GetString(args, 1);
  if (IniFile* ini = Current(kChangeError)) ini->DeleteKey(section, key);
}

BUILTIN(F_IniSectionDelete) {
  const char* section = BuiltinArg_GetString(args, 0);
  if (IniFile* ini = Current(kChangeError)) ini->DeleteSection(section);
}

}  // namespace

void ini_open_direct(const char* name) { OpenNamed(name); }

double ini_read_real_direct(const char* section, const char* key, double fallback) {
  return ReadReal(section, key, fallback);
}

void Ini_CloseCurrent() { MemFree(CloseWithWriteBack()); }

void Ini_AddBuiltins() {
  Function_Add("ini_open", F_IniOpen, 1);
  Function_Add("ini_open_from_string", F_IniOpenFromString, 1);
  Function_Add("ini_close", F_IniClose, 0);
  Function_Add("ini_read_string", F_IniReadString, 3);
  Function_Add("ini_read_real", F_IniReadReal, 3);
  Function_Add("ini_write_string", F_IniWriteString, 3);
  Function_Add("ini_write_real", F_IniWriteReal, 3);
  Function_Add("ini_key_exists", F_IniKeyExists, 2);
  Function_Add("ini_section_exists", F_IniSectionExists, 1);
  Function_Add("ini_key_delete", F_IniKeyDelete, 2);
  Function_Add("ini_section_delete", F_IniSectionDelete, 1);
}
