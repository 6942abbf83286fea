#include "VU_Raveru/Files/Extension/Extension_Packages.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

struct ExtensionOption {
  std::string m_name;
  int32_t m_kind;
  std::string m_base64;
};

struct ExtensionPackage {
  std::string m_name;
  std::string m_version;
  std::vector<ExtensionOption> m_options;
};

std::vector<ExtensionPackage>& Packages() {
  static std::vector<ExtensionPackage> packages;
  return packages;
}

const ExtensionPackage* Package(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Packages().size())) return nullptr;
  return &Packages()[static_cast<size_t>(index)];
}

std::string Decoded(const std::string& base64) {
  int32_t size = Base64_DecodedSize(base64.c_str());
  if (size <= 0) return std::string();
  std::string text(static_cast<size_t>(size), '\0');
  Base64_DecodeToBuffer(base64.c_str(), size, reinterpret_cast<uint8_t*>(text.data()), false);
  text.resize(strlen(text.c_str()));
  return text;
}

void OptionValue(const ExtensionOption& option, RValue* result) {
  std::string text = Decoded(option.m_base64);
  switch (option.m_kind) {
    case EXTENSION_OPTION_BOOL:
      RValue_AssignBool(result, text == "True");
      break;
    case EXTENSION_OPTION_NUMBER: {
      double value = 0;
      String_ToReal(text.c_str(), &value);
      RValue_AssignReal(result, value);
      break;
    }
    default:
      RValue_Destroy(result);
      RValue_SetString(result, text.c_str());
      break;
  }
}

// A copy in the frame's scratch memory.
const char* FrameText(const char* text) {
  size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(Nursery_Alloc(n));
  if (copy == nullptr) return "";
  memcpy(copy, text, n);
  return copy;
}

}  // namespace

int32_t Extension_AddPackage(const char* name, const char* version) {
  Packages().push_back({name != nullptr ? name : "", version != nullptr ? version : "", {}});
  return static_cast<int32_t>(Packages().size()) - 1;
}

void Extension_AddOption(int32_t package, const char* name, int32_t kind, const char* base64Value) {
  if (Package(package) == nullptr) return;
  Packages()[static_cast<size_t>(package)].m_options.push_back(
      {name != nullptr ? name : "", kind, base64Value != nullptr ? base64Value : ""});
}

void Extension_FreePackages() { Packages().clear(); }

int32_t Extension_FindPackage(const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < Packages().size(); ++i)
    if (Packages()[i].m_name == name) return static_cast<int32_t>(i);
  return -1;
}

void Extension_GetVersion(int32_t package, RValue* result) {
  const ExtensionPackage* p = Package(package);
  if (p == nullptr) return;
  RValue_Destroy(result);
  RValue_SetString(result, p->m_version.c_str());
}

void Extension_GetOptionCount(int32_t package, RValue* result) {
  const ExtensionPackage* p = Package(package);
  if (p != nullptr) RValue_AssignReal(result, static_cast<double>(p->m_options.size()));
}

void Extension_GetOptionNames(int32_t package, RValue* result) {
  const ExtensionPackage* p = Package(package);
  if (p == nullptr) return;
  RValue_Destroy(result);
  RValue_InitUndefined(result);
  RValue_MakeArray(result, static_cast<int32_t>(p->m_options.size()));
  for (size_t i = 0; i < p->m_options.size(); ++i) {
    RValue* slot = RValue_ArrayElementForWrite(result, static_cast<int32_t>(i));
    RValue_Destroy(slot);
    RValue_SetString(slot, p->m_options[i].m_name.c_str());
  }
}

void Extension_GetOptions(int32_t package, RValue* result) {
  const ExtensionPackage* p = Package(package);
  if (p == nullptr) return;
  XevObjectBase* object = RValue_SetNewPlainObject(result, static_cast<int32_t>(p->m_options.size()));
  for (const ExtensionOption& option : p->m_options) {
    RValue value;
    value.flags = 0;
    RValue_InitUndefined(&value);
    OptionValue(option, &value);
    object->AddMember(option.m_name.c_str(), &value);
    RValue_Destroy(&value);
  }
}

void Extension_GetOptionValue(int32_t package, const char* option, RValue* result) {
  const ExtensionPackage* p = Package(package);
  if (p == nullptr || option == nullptr) return;
  for (const ExtensionOption& o : p->m_options) {
    if (o.m_name != option) continue;
    OptionValue(o, result);
    return;
  }
}

const char* Extension_GetVersionText(const char* extension) {
  RValue result;
  result.flags = 0;
  RValue_InitUndefined(&result);
  Extension_GetVersion(Extension_FindPackage(extension), &result);
  const char* text = FrameText(BuiltinArg_GetString(&result, 0));
  RValue_Destroy(&result);
  return text;
}

void Extension_GetOptionValueByName(RValue* result, const char* extension, const char* option) {
  Extension_GetOptionValue(Extension_FindPackage(extension), option, result);
}

double Extension_GetOptionReal(const char* extension, const char* option) {
  RValue result;
  result.flags = 0;
  RValue_InitUndefined(&result);
  Extension_GetOptionValueByName(&result, extension, option);
  uint32_t kind = RValue_Kind(&result);
  double value = kind == VALUE_REAL || kind == VALUE_BOOL ? result.val : 0.0;
  RValue_Destroy(&result);
  return value;
}

const char* Extension_GetOptionText(const char* extension, const char* option) {
  RValue result;
  result.flags = 0;
  RValue_InitUndefined(&result);
  Extension_GetOptionValueByName(&result, extension, option);
  const char* text = FrameText(BuiltinArg_GetString(&result, 0));
  RValue_Destroy(&result);
  return text;
}
