#include "platform/win32/Registry.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
// Value providers: write the text and return true, or false when missing.
typedef bool (*TValueProvider)(char* out, size_t size);

bool OpenCommand(char* out, size_t size) {
  snprintf(out, size, "%s", "xdg-open \"%1\"");
  return true;
}

// The machine id of /etc/machine-id (32 hex digits) written as a GUID.
bool MachineGuid(char* out, size_t size) {
  const char* files[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
  for (const char* file : files) {
    FILE* f = fopen(file, "r");
    if (!f) continue;
    char id[64] = {};
    bool ok = fgets(id, sizeof(id), f) != nullptr;
    fclose(f);
    if (!ok) continue;
    int digits = 0;
    while (digits < 32 && isxdigit((unsigned char)id[digits])) ++digits;
    if (digits != 32) continue;
    snprintf(out, size, "%.8s-%.4s-%.4s-%.4s-%.12s", id, id + 8, id + 12, id + 16, id + 20);
    return true;
  }
  return false;
}

struct RegistryEntry {
  RegistryRoot m_root;
  const char* m_pKey;
  const char* m_pValue;  // "" default value
  TValueProvider m_provider;
};

const RegistryEntry kTable[] = {
    {REGISTRY_CLASSES_ROOT, "http\\shell\\open\\command", "", OpenCommand},
    {REGISTRY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", OpenCommand},
    {REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", "MachineGuid", MachineGuid},
};

bool SameKey(const char* a, const char* b) {
  // Trailing backslashes do not matter.
  size_t la = strlen(a), lb = strlen(b);
  while (la > 0 && a[la - 1] == '\\') --la;
  while (lb > 0 && b[lb - 1] == '\\') --lb;
  return la == lb && strncasecmp(a, b, la) == 0;
}
}  // namespace

bool Registry_OpenKey(RegistryRoot root, const char* keyPath) {
  if (!keyPath) return false;
  for (const RegistryEntry& e : kTable)
    if (e.m_root == root && SameKey(e.m_pKey, keyPath)) return true;
  return false;
}

bool Registry_ReadValue(RegistryRoot root, const char* keyPath, const char* valueName, char* out, size_t size) {
  if (!keyPath || !out || size == 0) return false;
  const char* name = valueName ? valueName : "";
  for (const RegistryEntry& e : kTable) {
    if (e.m_root != root || !SameKey(e.m_pKey, keyPath) || strcasecmp(e.m_pValue, name) != 0) continue;
    out[0] = '\0';
    return e.m_provider(out, size);
  }
  return false;
}
