// JSON text: json_decode into maps and lists, json_parse into values.
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"
#include "VU_Raveru/Files/Function/Function_Json.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "fuzz/FuzzSupport.h"

void Fuzz_TargetInit() {
  GlobalObject_Create(0);
  Runner_AddBuiltinFamily("DS..");
  Json_AddBuiltins();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RValue text = Fuzz_String(Fuzz_Text(data, size));
  RValue map, out;
  map.flags = out.flags = 0;
  RValue_InitUndefined(&map);
  RValue_InitUndefined(&out);
  Fuzz_Guard([&] {
    Fuzz_Call("json_decode", {text}, &map);
    const bool made = RValue_Kind(&map) == VALUE_REF || (RValue_Kind(&map) == VALUE_REAL && map.val >= 0);
    if (made) Fuzz_Call("ds_map_destroy", {map}, &out);
  });
  Fuzz_Guard([&] {
    Fuzz_Call("json_parse", {text}, &out);
    Fuzz_Call("json_stringify", {out}, &map);
  });
  RValue_Destroy(&out);
  RValue_Destroy(&map);
  RValue_Destroy(&text);
  Fuzz_Collect();
  return 0;
}
