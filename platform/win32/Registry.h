// Registry reads answered from a fixed table (the runner never writes the
// registry). Key paths use backslashes and compare case-insensitively.
#pragma once
#include <cstddef>

enum RegistryRoot {
  REGISTRY_CLASSES_ROOT,
  REGISTRY_CURRENT_USER,
  REGISTRY_LOCAL_MACHINE,
};

// Whether the key exists.
bool Registry_OpenKey(RegistryRoot root, const char* keyPath);
// Reads a text value (null or "" names the key's default value) into out,
// cut to size - 1 bytes and terminated; false when the key or the value is
// missing.
bool Registry_ReadValue(RegistryRoot root, const char* keyPath, const char* valueName, char* out, size_t size);
