// Runs bytecode written with the assembler: a data file of scripts loaded in
// interpreter mode, scripts called by number.
#pragma once
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "support/Runtime.h"
#include "tools/datafile/DataFileWriter.h"

using datafile::Bytecode;

class VMTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_fCompiledCode = false;
    CompiledCodeLink_Create();
    AddTestBuiltins();
  }
  void TearDown() override {
    g_fCompiledCode = true;
    RuntimeTest::TearDown();
  }

  // Builtins the tests call, registered between the two walks.
  static void AddTestBuiltins() {
    if (Function_FindBuiltin("vm_test_sum") < 0) AddTestFunctions();
    AddArgumentVariables();
  }
  static void AddTestFunctions() {
    Function_Add("vm_test_sum", [](RValue* r, CInstance*, CInstance*, int argc, RValue* args) {
      double sum = 0;
      for (int i = 0; i < argc; ++i) sum += RValue_ToReal(&args[i]);
      RValue_InitReal(r, sum);
    }, -1);
    Function_Add("vm_test_raise", [](RValue*, CInstance*, CInstance*, int argc, RValue* args) {
      Exception_Raise(&args[0]);
      (void)argc;
    }, 1);
  }
  static void AddArgumentVariables() {
    // The argument variables, when their family has not registered them.
    if (Variable_BuiltIn_Find("argument") >= 0) return;
    auto none = [](CInstance*, int32_t, RValue* out) {
      RValue_InitUndefined(out);
      return true;
    };
    Variable_BuiltIn_Add("argument_relative", none, nullptr);
    Variable_BuiltIn_Add("argument", none, nullptr);
    static const char* const kNames[16] = {"argument0", "argument1", "argument2", "argument3", "argument4",
                                           "argument5", "argument6", "argument7", "argument8", "argument9",
                                           "argument10", "argument11", "argument12", "argument13", "argument14",
                                           "argument15"};
    for (const char* name : kNames) Variable_BuiltIn_Add(name, none, nullptr);
  }
 public:
  static int32_t Argument0() { return Variable_BuiltIn_Find("argument0"); }

  // Loads the game described by w; false when a walk fails.
  bool Load(datafile::DataFileWriter& w) {
    m_bytes = w.Build();
    if (!Code_Load(m_bytes.data(), m_bytes.size())) return false;
    AddTestBuiltins();
    if (!Wad_ProcessChunks(m_bytes.data(), m_bytes.size())) return false;
    if (g_ScriptCount > 0 && g_ppScripts[0] && !g_ppScripts[0]->m_pCode) return Script_Prepare();
    return true;
  }

  // Runs script n with the given arguments; the result value.
  RValue Run(int32_t n, std::vector<RValue> args = {}, XevObjectBase* self = nullptr) {
    RValue result;
    result.flags = 0;
    RValue_InitUndefined(&result);
    CInstance* s = reinterpret_cast<CInstance*>(self ? self : g_pGlobalObject);
    Script_Run(100000 + n, s, s, static_cast<int32_t>(args.size()), &result, args.empty() ? nullptr : args.data());
    return result;
  }

 protected:
  std::vector<uint8_t> m_bytes;
};

// Emits @@try_hook@@(catch, finally) (hook: its function index in w) with
// the catch position 0; returns the offset of the push that holds it.
inline uint32_t EmitTryHook(Bytecode& b, uint32_t hook, int32_t finally = -1) {
  b.PushInt(finally);
  b.Conv(2, 5);
  uint32_t catchAt = b.PushInt(0);
  b.Conv(2, 5);
  b.Call(hook, 2);
  b.Popz(5);
  return catchAt;
}

// b as a code entry whose try hook (EmitTryHook's offset) catches at handler.
inline datafile::CodeEntry CodeWithCatch(const char* name, const Bytecode& b, uint32_t catchAt, int32_t handler) {
  datafile::CodeEntry entry;
  entry.name = name;
  entry.bytes = b.Bytes();
  memcpy(&entry.bytes[catchAt + 4], &handler, 4);
  entry.functionRefs = b.FunctionRefs();
  return entry;
}

inline RValue Real(double d) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, d);
  return v;
}
