// The test library's other exports: call counting, a null text result,
// the callback registration, the runner interface, initialisation and
// finalisation, a builtin-shaped function and the pre-graphics call.
#include <cstdint>
#include <string>

#include "VU_Raveru/Files/Extension/Extension_Interface.h"
#include "tests/libs/dru_testext/Args.h"

int g_TestExtCalls = 0;

const char* Args::Text() const {
  static std::string result;
  result = text;
  return result.c_str();
}

namespace {
std::string g_Text;
const char* Keep(const std::string& s) {
  g_Text = s;
  return g_Text.c_str();
}

void* g_Callbacks[4] = {};
XevRunnerInterface g_Table = {};
uint64_t g_TableSize = 0;
int g_Inits = 0, g_Finals = 0;
std::string g_PreGraphics = "(not called)";
}  // namespace

TESTEXT_EXPORT double ext_calls() { return g_TestExtCalls; }
TESTEXT_EXPORT const char* ext_null_text() { return nullptr; }

// Bound under a name holding "RegisterCallbacks": the engine calls it at
// once with four of its functions.
TESTEXT_EXPORT void ext_RegisterCallbacks(void* queue, void* createMap, void* addReal, void* addString) {
  g_Callbacks[0] = queue;
  g_Callbacks[1] = createMap;
  g_Callbacks[2] = addReal;
  g_Callbacks[3] = addString;
}
// A map made through the callbacks: {"a": 1, "b": "two", "c": 3, "d": "four"}.
TESTEXT_EXPORT double ext_callbacks_map() {
  if (!g_Callbacks[1]) return -1;
  auto create = reinterpret_cast<int32_t (*)(int32_t, ...)>(g_Callbacks[1]);
  auto addReal = reinterpret_cast<bool (*)(int32_t, const char*, double)>(g_Callbacks[2]);
  auto addString = reinterpret_cast<bool (*)(int32_t, const char*, const char*)>(g_Callbacks[3]);
  const int32_t map = create(2, "a", 1.0, static_cast<const char*>(nullptr), "b", 0.0, "two");
  addReal(map, "c", 3.0);
  addString(map, "d", "four");
  return map;
}
TESTEXT_EXPORT const char* ext_callback_pointer(double i) {
  char b[32];
  snprintf(b, sizeof b, "%p", g_Callbacks[static_cast<int>(i) & 3]);
  return Keep(b);
}

// The runner interface, as this platform's compiler names the entry.
__attribute__((visibility("default"))) void XevExtensionInitialise(const XevRunnerInterface* table,
                                                                   unsigned long size) {
  g_Table = *table;
  g_TableSize = size;
}
TESTEXT_EXPORT double ext_interface_size() { return static_cast<double>(g_TableSize); }
// Uses a few slots of the table and tells what they answered.
TESTEXT_EXPORT const char* ext_interface_use(const char* text) {
  if (!g_TableSize) return "no table";
  std::string out;
  char* copy = g_Table.StrDup(text);
  out += copy;
  g_Table.Free(copy);
  g_Table.DebugPrint("debug %d;", 7);
  g_Table.ReleasePrint("release %s;", text);
  RValue value = {};
  value.kind = VALUE_UNDEFINED;
  g_Table.ValueSetString(&value, "made");
  out += std::string(",") + g_Table.ValueKindName(&value) + "," + std::to_string(g_Table.ValueKind(&value));
  out += "," + std::to_string(g_Table.ArrayLength(&value));
  g_Table.ValueFree(&value);
  const double reals[3] = {1, 2, 3};
  g_Table.ValueSetRealArray(&value, 3, reals);
  out += "," + std::to_string(g_Table.ArrayLength(&value));
  g_Table.ValueFree(&value);
  char base64[8];
  out += g_Table.Base64Encode("abc", 3, base64, 7) ? ",encoded" : ",refused";
  out += g_Table.Base64Encode("abc", 3, base64, 8) ? std::string(",") + base64 : ",refused";
  out += "," + std::to_string(g_Table.ScriptFind("no_such_script"));
  out += std::string(",") + (g_Table.FunctionFind("external_call") >= 0 ? "found" : "missing");
  out += std::string(",") + (g_Table.ReservedWord && g_Table.RequestCounter ? "words" : "no words");
  const int32_t map = g_Table.DsMapCreate(1, "key", 5.0, static_cast<const char*>(nullptr));
  g_Table.DsMapAddString(map, "name", "text");
  out += "," + std::to_string(map);
  return Keep(out);
}

TESTEXT_EXPORT void ext_init() { ++g_Inits; }
TESTEXT_EXPORT void ext_final() { ++g_Finals; }
TESTEXT_EXPORT double ext_init_count() { return g_Inits; }
TESTEXT_EXPORT double ext_final_count() { return g_Finals; }

// Shaped like a builtin: called with the result, self, other and the
// arguments; no count check.
__attribute__((visibility("default"))) void ext_shaped(RValue& result, CInstance*, CInstance*, int argc,
                                                       RValue* args) {
  result.kind = VALUE_REAL;
  result.flags = 0;
  result.val = argc * 100 + (argc > 0 && (args[0].kind & 0xffffff) == VALUE_REAL ? args[0].val : 0);
}

TESTEXT_EXPORT void PreGraphicsInitialisation(const char* argument) { g_PreGraphics = argument ? argument : "null"; }
TESTEXT_EXPORT const char* ext_pregraphics_argument() { return g_PreGraphics.c_str(); }
