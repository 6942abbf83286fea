// The text form of the six data structures, read (in both forms where
// there are two) into a fresh structure of each kind and written back.
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "fuzz/FuzzSupport.h"

namespace {
const char* const kKinds[] = {"list", "map", "grid", "stack", "queue", "priority"};
}

void Fuzz_TargetInit() {
  GlobalObject_Create(0);
  Runner_AddBuiltinFamily("DS..");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RValue text = Fuzz_String(Fuzz_Text(data, size));
  RValue handle, out;
  handle.flags = out.flags = 0;
  RValue_InitUndefined(&handle);
  RValue_InitUndefined(&out);
  for (const char* kind : kKinds) {
    const std::string name = std::string("ds_") + kind;
    for (int legacy = 0; legacy < 2; ++legacy) {
      Fuzz_Guard([&] {
        if (name == "ds_grid")
          Fuzz_Call("ds_grid_create", {Fuzz_Real(1), Fuzz_Real(1)}, &handle);
        else
          Fuzz_Call((name + "_create").c_str(), {}, &handle);
        Fuzz_Call((name + "_read").c_str(), {handle, text, Fuzz_Real(legacy)}, &out);
        Fuzz_Call((name + "_write").c_str(), {handle}, &out);
      });
      Fuzz_Guard([&] { Fuzz_Call((name + "_destroy").c_str(), {handle}, &out); });
    }
  }
  RValue_Destroy(&out);
  RValue_Destroy(&handle);
  RValue_Destroy(&text);
  Fuzz_Collect();
  return 0;
}
