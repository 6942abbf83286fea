#include "VU_Raveru/Files/Variable/Variable_Names.h"

#include <string>
#include <unordered_map>
#include <vector>

// The user-variable name table: names in id order and a name index.
namespace {
struct NameTable {
  std::vector<std::string> names;
  std::unordered_map<std::string, int32_t> index;
  bool loaded = false;
};
NameTable& Table() {
  static NameTable* table = new NameTable();
  return *table;
}
}  // namespace

int32_t Variable_FindOrAdd(const char* name) {
  NameTable& t = Table();
  auto it = t.index.find(name);
  if (it != t.index.end()) return it->second;
  int32_t id = VARIABLE_USER_BASE + static_cast<int32_t>(t.names.size());
  t.names.emplace_back(name);
  t.index.emplace(name, id);
  return id;
}

int32_t Variable_FindUser(const char* name) {
  NameTable& t = Table();
  auto it = t.index.find(name);
  return it == t.index.end() ? -1 : it->second;
}

const char* Variable_GetName(int32_t id) {
  NameTable& t = Table();
  int32_t i = id - VARIABLE_USER_BASE;
  if (i < 0 || i >= static_cast<int32_t>(t.names.size())) return nullptr;
  return t.names[i].c_str();
}

bool Variable_NamesLoaded() { return Table().loaded; }
void Variable_SetNamesLoaded(bool loaded) { Table().loaded = loaded; }

void Variable_ResetNames() {
  NameTable& t = Table();
  t.names.clear();
  t.index.clear();
}
