// Shared set-up of the fuzz targets: the engine's allocator and main
// thread, a private save area, and error reports that end the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/RValue.h"

// Thrown by the report hook: a reported error ends the input (the engine
// would show it and stop the game); the target catches it.
struct FuzzStop {};

// Once per process: allocator, main thread, save area and game folder
// under a fresh folder in /tmp (removed at exit; the working folder is
// left alone for libFuzzer's paths), reports that throw FuzzStop.
void Fuzz_Init();
// What a target sets up once after Fuzz_Init (LLVMFuzzerInitialize, which
// the support library defines, calls it); nothing unless the target
// defines it.
void Fuzz_TargetInit();
// The private folder of this process (holding data, home, tmp, game).
const std::string& Fuzz_Root();
// Runs body, catching the end of an input by a report.
template <typename F>
void Fuzz_Guard(F body) {
  try {
    body();
  } catch (FuzzStop&) {
  }
}
// Writes bytes as a file of the save area (name relative to it); its path.
std::string Fuzz_WriteSaveFile(const char* name, const uint8_t* data, size_t size);
// The input as a NUL-terminated text.
std::string Fuzz_Text(const uint8_t* data, size_t size);

// Inputs that make arrays and structs leave them to the collector, which
// in the game runs every frame: a full collection every 64 calls.
void Fuzz_Collect();
// Calls a registered builtin by name through the builtin table; result is
// released first. The arguments stay the caller's.
void Fuzz_Call(const char* name, std::vector<RValue> args, RValue* result);
// A string value (the caller releases it) and a real.
RValue Fuzz_String(const std::string& text);
RValue Fuzz_Real(double value);
