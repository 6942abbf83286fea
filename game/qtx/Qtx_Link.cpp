// The registry of game functions and name records, filled while the
// program starts (static construction), and its hand-over to the engine.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "game/qtx/Qtx_Engine.h"

namespace qtx {

namespace {

struct Row {
  const char* m_pName;
  PFUNC_QTX m_pFunction;
  NameRecord* m_pRecord;
};

struct Registry {
  std::vector<Row> rows;
  // One record per name; the maps own them.
  std::map<std::string, NameRecord*> userVariables;
  std::map<std::string, NameRecord*> builtinVariables;
  std::map<std::string, NameRecord*> functions;
  std::vector<NameRecord*> variableTable;  // null-terminated when installed
  std::vector<NameRecord*> functionTable;
  std::deque<std::string> bodyNames;  // names made here; a deque keeps them in place
  std::set<const NameRecord*> missingBuiltins;
  std::map<std::string, StubStandIn> standIns;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

NameRecord* RecordIn(std::map<std::string, NameRecord*>& map, const char* name, int32_t empty) {
  auto it = map.find(name);
  if (it != map.end()) return it->second;
  NameRecord* r = new NameRecord{name, empty};
  map.emplace(name, r);
  return r;
}

}  // namespace

NameRecord* UserVariableRecord(const char* name) { return RecordIn(TheRegistry().userVariables, name, -1); }
NameRecord* BuiltinVariableRecord(const char* name) { return RecordIn(TheRegistry().builtinVariables, name, -1); }
NameRecord* FunctionRecord(const char* name) { return RecordIn(TheRegistry().functions, name, 0); }
NameRecord* MissingBuiltinRecord(const char* name) {
  NameRecord* record = FunctionRecord(name);
  TheRegistry().missingBuiltins.insert(record);
  return record;
}
bool IsMissingBuiltin(const NameRecord* record) { return TheRegistry().missingBuiltins.count(record) != 0; }

void SetStubStandIn(const char* name, StubStandIn standIn) {
  if (standIn)
    TheRegistry().standIns[name] = standIn;
  else
    TheRegistry().standIns.erase(name);
}
StubStandIn FindStubStandIn(const char* name) {
  auto& standIns = TheRegistry().standIns;
  auto it = standIns.find(name);
  return it != standIns.end() ? it->second : nullptr;
}

Registration::Registration(const char* fullName, PFUNC_QTX function, bool script) {
  NameRecord* record = script ? new NameRecord{fullName, 0} : nullptr;
  TheRegistry().rows.push_back(Row{fullName, function, record});
}

struct ScriptFile::Bindings {
  struct Binding {
    NameRecord* m_pRecord;
    PFUNC_QTX m_pFunction;
  };
  std::vector<Binding> items;
  void (*statements)() = nullptr;
};

ScriptFile::ScriptFile(const char* file, PFUNC_QTX body) : m_pFile(file), m_pBindings(new Bindings) {
  Registry& r = TheRegistry();
  const char* name = r.bodyNames.emplace_back(std::string("qtx_GlobalScript_") + file).c_str();
  r.rows.push_back(Row{name, body, new NameRecord{name, 0}});
}

void ScriptFile::Bind(const char* name, PFUNC_QTX function) {
  m_pBindings->items.push_back(Bindings::Binding{UserVariableRecord(name), function});
}

void ScriptFile::SetStatements(void (*statements)()) { m_pBindings->statements = statements; }

void ScriptFile::RunBody() const {
  if (m_pBindings->statements) m_pBindings->statements();
  for (const Bindings::Binding& binding : m_pBindings->items) {
    V method;
    Method_Create(Raw(method), binding.m_pFunction, g_pGlobalObject);
    Variable_SetGlobal(binding.m_pRecord->m_slot, ARRAY_NO_INDEX, Raw(method));
  }
}

}  // namespace qtx

void Game_Install() {
  using namespace qtx;
  Registry& r = TheRegistry();
  // The table's order is fixed by the names, so a data file made from the
  // same program finds each function at the same code index.
  std::vector<Row> rows = r.rows;
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return strcmp(a.m_pName, b.m_pName) < 0; });
  CompiledCode_Free();
  for (const Row& row : rows) CompiledCode_Add(row.m_pName, row.m_pFunction, row.m_pRecord);

  // Variable records: the game's own variables first (each gets the next
  // user id at link-up), then the builtin variables the code uses.
  r.variableTable.clear();
  for (auto& [name, record] : r.userVariables)
    if (r.builtinVariables.find(name) == r.builtinVariables.end()) r.variableTable.push_back(record);
  const int32_t userCount = static_cast<int32_t>(r.variableTable.size());
  for (auto& [name, record] : r.builtinVariables) r.variableTable.push_back(record);
  // A name declared both ways is the builtin variable.
  for (auto& [name, record] : r.userVariables) {
    auto b = r.builtinVariables.find(name);
    if (b != r.builtinVariables.end()) record->m_slot = -1;
  }
  r.variableTable.push_back(nullptr);

  r.functionTable.clear();
  for (auto& [name, record] : r.functions) r.functionTable.push_back(record);
  r.functionTable.push_back(nullptr);

  CompiledCodeLink_SetTables(r.variableTable.data(), userCount, r.functionTable.data());
  g_fCompiledCode = true;
}

int32_t Game_FunctionCount() { return static_cast<int32_t>(qtx::TheRegistry().rows.size()); }
