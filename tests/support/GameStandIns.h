// Stand-ins for what game code calls outside the engine's landed builtins:
// fixed buffers (only while the engine has no buffer builtins), native
// libraries behind external_define and external_call, gamepads, text
// width (6 pixels a character), and spies of room_goto,
// instance_deactivate_layer and draw_enable_drawevent. Entered into the builtin table before the
// link-up; each keeps its state here for the test to set and read.
#pragma once
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Stubs.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/LoadSave.h"

namespace standins {

// --- buffers -----------------------------------------------------------------

struct Buffer {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  size_t used = 0;
};
inline std::vector<Buffer>& Buffers() {
  static std::vector<Buffer> buffers;
  return buffers;
}
inline Buffer* BufferArg(RValue* args, int i) {
  int32_t n = BuiltinArg_GetInt32(args, i);
  return n >= 0 && n < static_cast<int32_t>(Buffers().size()) ? &Buffers()[static_cast<size_t>(n)] : nullptr;
}
inline int32_t SizeOf(int32_t type) {
  switch (type) {
    case 1: case 2: case 10: return 1;
    case 3: case 4: case 7: return 2;
    case 5: case 6: case 8: return 4;
    case 9: case 12: return 8;
    default: return 0;
  }
}
// The value at b.bytes[at] as type; advances past it.
inline void Decode(const Buffer& b, size_t& at, int32_t type, RValue* result) {
  if (type == 11 || type == 13) {
    size_t end = at;
    while (end < b.bytes.size() && b.bytes[end] != 0) ++end;
    RValue_SetStringN(result, reinterpret_cast<const char*>(b.bytes.data() + at), static_cast<int32_t>(end - at));
    at = end + 1;
    return;
  }
  const int32_t n = SizeOf(type);
  uint32_t raw = 0;
  for (int32_t i = 0; i < n && i < 4; ++i) raw |= static_cast<uint32_t>(b.bytes[at + static_cast<size_t>(i)]) << (8 * i);
  at += static_cast<size_t>(n);
  double v = 0;
  switch (type) {
    case 1: v = static_cast<uint8_t>(raw); break;
    case 2: v = static_cast<int8_t>(raw); break;
    case 3: v = static_cast<uint16_t>(raw); break;
    case 4: v = static_cast<int16_t>(raw); break;
    case 5: v = raw; break;
    case 6: v = static_cast<int32_t>(raw); break;
    case 8: { float f; memcpy(&f, &raw, 4); v = f; break; }
    default: break;
  }
  RValue_AssignReal(result, v);
}
inline void F_BufferCreate(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Buffers().push_back(Buffer{std::vector<uint8_t>(static_cast<size_t>(BuiltinArg_GetInt32(args, 0)), 0), 0, 0});
  RValue_AssignReal(result, static_cast<double>(Buffers().size() - 1));
}
inline void F_BufferDelete(RValue*, CInstance*, CInstance*, int, RValue* args) {
  if (Buffer* b = BufferArg(args, 0)) *b = Buffer{};
}
inline void F_BufferTell(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Buffer* b = BufferArg(args, 0);
  RValue_AssignReal(result, b ? static_cast<double>(b->position) : -1.0);
}
inline void F_BufferGetSize(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Buffer* b = BufferArg(args, 0);
  RValue_AssignReal(result, b ? static_cast<double>(b->bytes.size()) : -1.0);
}
inline void F_BufferSizeof(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  RValue_AssignReal(result, SizeOf(BuiltinArg_GetInt32(args, 0)));
}
inline void F_BufferSeek(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Buffer* b = BufferArg(args, 0);
  if (!b) return;
  const int64_t base = BuiltinArg_GetInt32(args, 1), offset = BuiltinArg_GetInt32(args, 2);
  const int64_t size = static_cast<int64_t>(b->bytes.size());
  int64_t at = base == 0 ? offset : base == 1 ? static_cast<int64_t>(b->position) + offset : size - offset;
  if (at < 0) at = 0;
  if (at > size) at = size;
  b->position = static_cast<size_t>(at);
  RValue_AssignReal(result, static_cast<double>(at));
}
inline void F_BufferRead(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Buffer* b = BufferArg(args, 0);
  const int32_t type = BuiltinArg_GetInt32(args, 1);
  RValue_AssignReal(result, 0.0);
  if (!b) return;
  if (type != 11 && type != 13 && b->position + static_cast<size_t>(SizeOf(type)) > b->bytes.size()) {
    Error_Report("Attempting to read from outside the buffer, returning 0");
    return;
  }
  Decode(*b, b->position, type, result);
}
inline void F_BufferPeek(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Buffer* b = BufferArg(args, 0);
  size_t at = static_cast<size_t>(BuiltinArg_GetInt32(args, 1));
  RValue_AssignReal(result, 0.0);
  if (b && at + static_cast<size_t>(SizeOf(BuiltinArg_GetInt32(args, 2))) <= b->bytes.size())
    Decode(*b, at, BuiltinArg_GetInt32(args, 2), result);
}
inline void F_BufferWrite(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Buffer* b = BufferArg(args, 0);
  const int32_t type = BuiltinArg_GetInt32(args, 1);
  RValue_AssignReal(result, -2.0);
  if (!b) return;
  std::vector<uint8_t> out;
  if (type == 11 || type == 13) {
    const char* text = BuiltinArg_GetString(args, 2);
    out.assign(text, text + strlen(text));
    if (type == 11) out.push_back(0);
  } else if (type == 8) {
    float f = static_cast<float>(BuiltinArg_GetReal(args, 2));
    uint8_t raw[4];
    memcpy(raw, &f, 4);
    out.assign(raw, raw + 4);
  } else {
    const int64_t v = static_cast<int64_t>(BuiltinArg_GetReal(args, 2));
    for (int32_t i = 0; i < SizeOf(type); ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  if (b->position + out.size() > b->bytes.size()) return;  // a fixed buffer: nothing written
  if (!out.empty()) memcpy(b->bytes.data() + b->position, out.data(), out.size());
  b->position += out.size();
  if (b->position > b->used) b->used = b->position;
  RValue_AssignReal(result, 0.0);
}
inline void F_BufferSave(RValue*, CInstance*, CInstance*, int, RValue* args) {
  if (Buffer* b = BufferArg(args, 0))
    LoadSave_WriteSaveFile(BuiltinArg_GetString(args, 1), b->bytes.data(), static_cast<int32_t>(b->used));
}

// --- native libraries --------------------------------------------------------

// An export of a stand-in library: numbers in, a number or a text out.
struct Export {
  double (*number)(const std::vector<double>& args) = nullptr;
  const char* (*text)(const std::vector<double>& args) = nullptr;
};
struct Defined {
  std::string file, name;
  int32_t argumentCount;
  bool textResult;
};
// Libraries by file name, each a map of its exports.
inline std::map<std::string, std::map<std::string, Export>>& Libraries() {
  static std::map<std::string, std::map<std::string, Export>> libraries;
  return libraries;
}
inline std::vector<Defined>& DefinedFunctions() {
  static std::vector<Defined> defined;
  return defined;
}
// Every call that reached a library: export name and arguments.
inline std::vector<std::pair<std::string, std::vector<double>>>& LibraryCalls() {
  static std::vector<std::pair<std::string, std::vector<double>>> calls;
  return calls;
}
inline void F_ExternalDefine(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue_AssignReal(result, -1.0);
  if (argc < 5 || argc != BuiltinArg_GetInt32(args, 4) + 5) {
    Error_Report("Wrong number of arguments to external_define()");
    return;
  }
  const std::string file = BuiltinArg_GetString(args, 0), name = BuiltinArg_GetString(args, 1);
  auto library = Libraries().find(file);
  if (library == Libraries().end() || library->second.count(name) == 0) {
    Error_Report("Error defining an external function.");
    return;
  }
  auto& defined = DefinedFunctions();
  for (size_t i = 0; i < defined.size(); ++i)
    if (defined[i].file == file && defined[i].name == name) {
      RValue_AssignReal(result, static_cast<double>(i));
      return;
    }
  defined.push_back(Defined{file, name, BuiltinArg_GetInt32(args, 4), BuiltinArg_GetInt32(args, 3) == 1});
  RValue_AssignReal(result, static_cast<double>(defined.size() - 1));
}
inline void F_ExternalCall(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t id = argc > 0 ? BuiltinArg_GetInt32(args, 0) : -1;
  RValue_AssignReal(result, id < 0 ? -1.0 : 0.0);
  if (id < 0 || id >= static_cast<int32_t>(DefinedFunctions().size())) return;
  const Defined& f = DefinedFunctions()[static_cast<size_t>(id)];
  if (argc - 1 != f.argumentCount) return;
  std::vector<double> numbers;
  for (int i = 1; i < argc; ++i) {
    const uint32_t k = RValue_Kind(&args[i]);
    const bool number = k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
    numbers.push_back(number ? RValue_ToReal(&args[i]) : 0.0);
  }
  LibraryCalls().emplace_back(f.name, numbers);
  const Export& e = Libraries()[f.file][f.name];
  if (f.textResult) {
    RValue_SetString(result, e.text ? e.text(numbers) : "");
  } else {
    RValue_AssignReal(result, e.number ? e.number(numbers) : 0.0);
  }
}

// --- gamepads ----------------------------------------------------------------

struct Pad {
  bool connected = false;
  std::vector<double> axes;
  std::vector<bool> pressed;  // one per button: went down in this step
  std::vector<bool> held;     // one per button: down now
};
inline Pad (&Pads())[12] {
  static Pad pads[12];
  return pads;
}
inline Pad* PadArg(RValue* args) {
  int32_t s = BuiltinArg_GetInt32(args, 0);
  return s >= 0 && s < 12 ? &Pads()[s] : nullptr;
}
inline void F_GamepadIsConnected(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Pad* p = PadArg(args);
  RValue_AssignReal(result, p && p->connected ? 1.0 : 0.0);
}
inline void F_GamepadButtonCount(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Pad* p = PadArg(args);
  RValue_AssignReal(result, p && p->connected ? static_cast<double>(p->pressed.size()) : 0.0);
}
inline void F_GamepadButtonCheckPressed(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Pad* p = PadArg(args);
  size_t b = static_cast<size_t>(BuiltinArg_GetInt32(args, 1));
  RValue_AssignReal(result, p && p->connected && b < p->pressed.size() && p->pressed[b] ? 1.0 : 0.0);
}
inline void F_GamepadButtonCheck(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Pad* p = PadArg(args);
  size_t b = static_cast<size_t>(BuiltinArg_GetInt32(args, 1));
  RValue_AssignReal(result, p && p->connected && b < p->held.size() && p->held[b] ? 1.0 : 0.0);
}
inline void F_GamepadAxisCount(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Pad* p = PadArg(args);
  RValue_AssignReal(result, p && p->connected ? static_cast<double>(p->axes.size()) : 0.0);
}
inline void F_GamepadAxisValue(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  Pad* p = PadArg(args);
  size_t i = static_cast<size_t>(BuiltinArg_GetInt32(args, 1));
  RValue_AssignReal(result, p && p->connected && i < p->axes.size() ? p->axes[i] : 0.0);
}

// --- text width and spies ----------------------------------------------------

// 6 pixels per character (code point).
inline void F_StringWidth(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = RValue_Kind(&args[0]) == VALUE_STRING ? BuiltinArg_GetString(args, 0) : "";
  double n = 0;
  for (const char* p = text; *p; ++p)
    if ((static_cast<uint8_t>(*p) & 0xC0) != 0x80) ++n;
  RValue_AssignReal(result, 6.0 * n);
}

// Calls of the spied builtins: name and arguments as reals.
inline std::vector<std::pair<std::string, std::vector<double>>>& SpiedCalls() {
  static std::vector<std::pair<std::string, std::vector<double>>> calls;
  return calls;
}
template <const char* kName>
void F_Spy(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  std::vector<double> values;
  for (int i = 0; i < argc; ++i) values.push_back(RValue_ToReal(&args[i]));
  SpiedCalls().emplace_back(kName, values);
}
inline constexpr char kRoomGoto[] = "room_goto";
inline constexpr char kDeactivateLayer[] = "instance_deactivate_layer";
inline constexpr char kDrawEnableDrawEvent[] = "draw_enable_drawevent";

// --- installation ------------------------------------------------------------

// Whether the engine had no builtin of that name (or only its stub), so
// that the stand-in serves it.
inline std::map<std::string, bool>& Standing() {
  static std::map<std::string, bool> standing;
  return standing;
}
// Adds the routine under name, or puts it over the engine's stub of it;
// replace: also over the engine's own one.
inline void Enter(const char* name, TRoutine routine, int32_t argc, bool replace) {
  const int32_t row = Function_FindBuiltin(name);
  if (row < 0) {
    Function_Add(name, routine, argc);
    Standing()[name] = true;
  } else if (replace || Stubs_IsStub(row)) {
    Function_Replace(name, routine);
    Standing()[name] = true;
  }
}
// False: external_define and external_call stay the engine's own.
inline bool& StandInLibraries() {
  static bool standIn = true;
  return standIn;
}
inline void Install() {
  Enter("buffer_create", F_BufferCreate, 3, false);
  Enter("buffer_delete", F_BufferDelete, 1, false);
  Enter("buffer_tell", F_BufferTell, 1, false);
  Enter("buffer_seek", F_BufferSeek, 3, false);
  Enter("buffer_read", F_BufferRead, 2, false);
  Enter("buffer_write", F_BufferWrite, 3, false);
  Enter("buffer_peek", F_BufferPeek, 3, false);
  Enter("buffer_get_size", F_BufferGetSize, 1, false);
  Enter("buffer_sizeof", F_BufferSizeof, 1, false);
  Enter("buffer_save", F_BufferSave, 2, false);
  if (StandInLibraries()) {
    Enter("external_define", F_ExternalDefine, -1, true);
    Enter("external_call", F_ExternalCall, -1, true);
  }
  Enter("gamepad_is_connected", F_GamepadIsConnected, 1, true);
  Enter("gamepad_button_count", F_GamepadButtonCount, 1, true);
  Enter("gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2, true);
  Enter("gamepad_button_check", F_GamepadButtonCheck, 2, true);
  Enter("gamepad_axis_count", F_GamepadAxisCount, 1, true);
  Enter("gamepad_axis_value", F_GamepadAxisValue, 2, true);
  Enter("string_width", F_StringWidth, 1, true);
  Enter("room_goto", F_Spy<kRoomGoto>, 1, true);
  Enter("instance_deactivate_layer", F_Spy<kDeactivateLayer>, 1, true);
  Enter("draw_enable_drawevent", F_Spy<kDrawEnableDrawEvent>, 1, false);
}

}  // namespace standins
