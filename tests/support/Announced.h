// What a run of InitQTXFunctions announces: the debug console alone writes
// the debug output file, which is read back here.
#pragma once
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

inline std::string Announced() {
  char path[] = "/tmp/dru_families_XXXXXX";
  close(mkstemp(path));
  g_pDebugOutputFileName = path;
  g_fDebugOutputFileEnabled = true;
  InitQTXFunctions();
  g_fDebugOutputFileEnabled = false;
  g_pDebugOutputFileName = nullptr;
  std::ifstream file(path);
  std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  unlink(path);
  return written;
}
