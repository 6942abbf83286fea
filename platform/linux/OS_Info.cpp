#include "platform/linux/OS_Info.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "platform/sdl/SDL_Window.h"
#include "platform/win32/Registry.h"

namespace {

char g_Language[16];
char g_Region[16];

// The user's locale name ("en_US.UTF-8"), or null for the C locale.
const char* LocaleName() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(var);
    if (v && *v) {
      if (strcmp(v, "C") == 0 || strcmp(v, "POSIX") == 0 || strncmp(v, "C.", 2) == 0) return nullptr;
      return v;
    }
  }
  return nullptr;
}

// Piece of the locale name: the language before '_', or the region
// between '_' and '.'/'@'.
void LocalePart(char* out, bool region) {
  const char* name = LocaleName();
  const char* fallback = region ? "US" : "en";
  if (name == nullptr) {
    snprintf(out, 16, "%s", fallback);
    return;
  }
  const char* start = name;
  if (region) {
    start = strchr(name, '_');
    if (start == nullptr) {
      out[0] = '\0';
      return;
    }
    ++start;
  }
  size_t n = 0;
  while (start[n] && start[n] != '_' && start[n] != '.' && start[n] != '@') ++n;
  snprintf(out, 16, "%.*s", static_cast<int>(n), start);
}

// First line of a small text file.
bool ReadLine(const char* path, char* out, size_t size) {
  FILE* f = fopen(path, "r");
  if (!f) return false;
  bool ok = fgets(out, static_cast<int>(size), f) != nullptr;
  fclose(f);
  if (ok) out[strcspn(out, "\r\n")] = '\0';
  return ok;
}

double ReadHex(const char* path) {
  char line[64];
  if (!ReadLine(path, line, sizeof line)) return 0.0;
  return static_cast<double>(strtoul(line, nullptr, 16));
}

constexpr const char* kDrmDevice = "/sys/class/drm/card0/device/";

void AddPointer(CDS_Map* map, const char* key, void* pointer) {
  RValue k;
  RefString_Create(&k, key);
  RValue v;
  v.ptr = pointer;
  v.flags = 0;
  v.kind = VALUE_PTR;
  map->Add(&k, &v);
  RValue_Destroy(&k);
}

}  // namespace

// No screen context to ask: the standard density.
float OS_GetDpiX() { return 96.0f; }
float OS_GetDpiY() { return 96.0f; }

const char* OS_GetLanguage() {
  LocalePart(g_Language, false);
  return g_Language;
}

const char* OS_GetRegion() {
  LocalePart(g_Region, true);
  return g_Region;
}

double OS_GetVersion() {
  struct utsname info;
  if (uname(&info) != 0) return -1.0;
  int major = 0, minor = 0;
  if (sscanf(info.release, "%d.%d", &major, &minor) != 2) return -1.0;
  return static_cast<double>(major) * 65536.0 + minor;
}

// A default route in /proc/net/route stands for a connection.
bool IsNetworkConnected() {
  FILE* f = fopen("/proc/net/route", "r");
  if (!f) return false;
  char line[512];
  bool found = false;
  if (fgets(line, sizeof line, f) != nullptr) {
    while (!found && fgets(line, sizeof line, f) != nullptr) {
      char iface[64];
      char destination[16];
      if (sscanf(line, "%63s %15s", iface, destination) == 2 && strcmp(destination, "00000000") == 0 &&
          strcmp(iface, "lo") != 0)
        found = true;
    }
  }
  fclose(f);
  return found;
}

int32_t OS_GetDeviceType() { return -1; }

double OS_GetBrowserWidth() {
  int32_t w = 0, h = 0;
  SDLWindow_GetClientSize(&w, &h);
  return w;
}

double OS_GetBrowserHeight() {
  int32_t w = 0, h = 0;
  SDLWindow_GetClientSize(&w, &h);
  return h;
}

int32_t OS_GetOrientation() { return 0; }

int32_t OS_GetVideoAdapterInfo() {
  DsMutexScope lock;
  const int32_t index = DsMap_CreateWithEntries(0);
  CDS_Map* map = DsMap_GetByIndex(index);
  if (map == nullptr) return index;
  char path[256];
  char description[256] = "";
  snprintf(path, sizeof path, "%slabel", kDrmDevice);
  if (!ReadLine(path, description, sizeof description)) {
    snprintf(path, sizeof path, "%suevent", kDrmDevice);
    char driver[200];
    FILE* f = fopen(path, "r");
    if (f) {
      while (fgets(driver, sizeof driver, f) != nullptr)
        if (strncmp(driver, "DRIVER=", 7) == 0) {
          driver[strcspn(driver, "\r\n")] = '\0';
          snprintf(description, sizeof description, "%s", driver + 7);
          break;
        }
      fclose(f);
    }
  }
  struct {
    const char* key;
    const char* file;
  } ids[] = {{"video_adapter_vendorid", "vendor"},
             {"video_adapter_deviceid", "device"},
             {"video_adapter_subsysid", "subsystem_device"},
             {"video_adapter_revision", "revision"}};
  map->AddEntry("video_adapter_description", 0.0, description);
  for (const auto& id : ids) {
    snprintf(path, sizeof path, "%s%s", kDrmDevice, id.file);
    map->AddEntry(id.key, ReadHex(path), nullptr);
  }
  // Memory sizes are not reported on this platform.
  map->AddEntry("video_adapter_dedicatedvideomemory", 0.0, nullptr);
  map->AddEntry("video_adapter_dedicatedsystemmemory", 0.0, nullptr);
  map->AddEntry("video_adapter_sharedsystemmemory", 0.0, nullptr);
  // No Direct3D objects here: the entries hold null pointers.
  AddPointer(map, "video_d3d11_device", nullptr);
  AddPointer(map, "video_d3d11_context", nullptr);
  AddPointer(map, "video_d3d11_swapchain", nullptr);
  return index;
}

void OS_GetUDID(char** out) {
  char id[1024];
  if (Registry_OpenKey(REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography") &&
      Registry_ReadValue(REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", "MachineGuid", id, sizeof id)) {
    *out = String_Duplicate(id);
    return;
  }
  *out = String_Duplicate("NOT SUPPORTED");
}

void OS_Startup() {}
void OS_FunctionsInit() {}
void OS_PollPause() {}
void OS_Shutdown() {}
void OS_LockOrientation(bool, bool, bool, bool) {}
void OS_PowerSaveEnable(bool) {}

int32_t Platform_GetOSType() { return 0; }
