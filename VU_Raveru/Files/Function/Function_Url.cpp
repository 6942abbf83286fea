#include "VU_Raveru/Files/Function/Function_Url.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "platform/linux/Launch.h"
#include "platform/win32/Registry.h"

namespace {

constexpr size_t kValueSize = 1024;
constexpr int32_t kPathSize = 1024;
constexpr const char* kFilePrefix = "file:/";

const char* const kProgIdKeys[] = {
    "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoiceLatest\\ProgId",
    "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice",
    "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoiceLatest\\ProgId",
    "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.html\\UserChoiceLatest\\ProgId",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.html\\UserChoice",
};
const char* const kFixedCommandKeys[] = {
    "http\\shell\\open\\command",
    "htmlfile\\shell\\open\\command",
};

// Backslashes to slashes; runs of slashes to one, except the pair after ':'.
std::string NormaliseAddress(const char* address) {
  std::string text(address);
  for (char& c : text)
    if (c == '\\') c = '/';
  size_t at = 0;
  while ((at = text.find("//", at)) != std::string::npos) {
    if (at == 0 || text[at - 1] != ':')
      text.erase(at, 1);
    else
      ++at;
  }
  return text;
}

// The open command's key path, or empty when no candidate opens.
std::string FindCommandKey() {
  char value[kValueSize];
  for (const char* progIdKey : kProgIdKeys) {
    if (!Registry_OpenKey(REGISTRY_CURRENT_USER, progIdKey)) continue;
    if (!Registry_ReadValue(REGISTRY_CURRENT_USER, progIdKey, "Progid", value, sizeof(value))) continue;
    std::string command = std::string(value) + "\\shell\\open\\command";
    if (Registry_OpenKey(REGISTRY_CLASSES_ROOT, command.c_str())) return command;
  }
  for (const char* key : kFixedCommandKeys)
    if (Registry_OpenKey(REGISTRY_CLASSES_ROOT, key)) return key;
  return std::string();
}

// Splits the command into program and arguments (double quotes group words
// and are dropped). The address takes the place of the first "%1", or
// follows as one more argument; it is never split or unquoted.
std::vector<std::string> BuildArguments(const char* command, const std::string& address) {
  std::vector<std::string> words;
  const char* first = strstr(command, "%1");
  std::string word;
  bool inWord = false, quoted = false;
  for (const char* p = command; *p;) {
    if (p == first) {
      word += address;
      inWord = true;
      p += 2;
      continue;
    }
    char c = *p++;
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  if (!first) words.push_back(address);
  return words;
}

void ReportWallpaper(const char* name) {
  if (g_fWallpaper) Error_Report("Error :: %s invalid in a Live Wallpaper\n", name);
}

BUILTIN(F_UrlOpen) {
  ReportWallpaper("url_open");
  RValue_AssignReal(result, 0.0);
  if (argc != 1) {
    Error_Report("Illegal argument count");
    return;
  }
  if (RValue_Kind(&args[0]) != VALUE_STRING) {
    Error_Report("Illegal argument type");
    return;
  }
  const char* address = RValue_GetStringOrEmpty(&args[0]);
  const char* colon = strchr(address, ':');
  if (!colon || colon == address + 1) {
    // A file name: the save area first, then the shipped files.
    char buffer[kPathSize] = {};
    memcpy(buffer, kFilePrefix, 6);
    char path[kPathSize] = {};
    if (LoadSave_SaveFileExists(address)) {
      LoadSave_MapSavePath(path, kPathSize, address);
    } else if (LoadSave_BundleFileExists(address)) {
      LoadSave_MapBundlePath(path, kPathSize, address);
    } else {
      Error_Report(
          "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
          "file.");
      return;
    }
    // An absolute path's own leading slash is the one after "file:", so
    // the address reads "file:/tmp/x" and not "file://tmp/x" (host "tmp").
    const char* rest = path[0] == '/' ? path + 1 : path;
    size_t length = strnlen(rest, kPathSize - 7);
    memcpy(buffer + 6, rest, length);
    if (buffer[6] != '\0') {
      RValue_AssignReal(result, OpenURL(buffer));
      return;
    }
  }
  if (strncasecmp(address, "file:/", 6) == 0 || strncasecmp(address, "javascript:", 11) == 0) {
    Error_Report("Requested URI protocol is not supported.");
    return;
  }
  RValue_AssignReal(result, OpenURL(address));
}

BUILTIN(F_UrlOpenExt) {
  ReportWallpaper("url_open_ext");
  F_UrlOpen(result, self, other, argc > 0 ? 1 : argc, args);
}

BUILTIN(F_UrlOpenFull) {
  ReportWallpaper("url_open_full");
  F_UrlOpen(result, self, other, argc > 0 ? 1 : argc, args);
}

BUILTIN(F_UrlGetDomain) {
  RValue_Release(result);
  RValue_SetString(result, "localhost");
}

}  // namespace

double OpenURL(const char* address) {
  std::string target = NormaliseAddress(address ? address : "");
  std::string key = FindCommandKey();
  if (key.empty()) {
    g_pDebugConsole->Output("%s", "OpenURL: Failed to identify registry key.");
    return 1;
  }
  char command[kValueSize];
  if (!Registry_ReadValue(REGISTRY_CLASSES_ROOT, key.c_str(), "", command, sizeof(command))) {
    g_pDebugConsole->Output("%s", "OpenURL: Failed to get command line from registry key.");
    return 1;
  }
  std::vector<std::string> words = BuildArguments(command, target);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  // The child inherits the current directory as its working directory.
  if (words.empty() || words[0].empty() || !Launch_Process(argv.data())) {
    g_pDebugConsole->Output("%s", "OpenURL: ShellExecute failed\n");
    return 1;
  }
  return 0;
}

void Url_AddBuiltins() {
  Function_Add("url_open", F_UrlOpen, 1);
  Function_Add("url_open_ext", F_UrlOpenExt, 2);
  Function_Add("url_open_full", F_UrlOpenFull, 3);
  Function_Add("url_get_domain", F_UrlGetDomain, 1);
}
