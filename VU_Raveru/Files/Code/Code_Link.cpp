#include "VU_Raveru/Files/Code/Code_Link.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

bool g_fCompiledCode = true;

namespace {

struct CompiledCodeTable {
  std::deque<CompiledCodeEntry> rows;  // stable row addresses
  std::unordered_map<std::string, int32_t> byName;
};

CompiledCodeTable& Table() {
  static CompiledCodeTable table;
  return table;
}

}  // namespace

int32_t CompiledCode_Add(const char* name, PFUNC_QTX function, NameRecord* nameRecord) {
  CompiledCodeTable& t = Table();
  int32_t index = static_cast<int32_t>(t.rows.size());
  t.rows.push_back(CompiledCodeEntry{name, function, nameRecord});
  if (name) t.byName.emplace(name, index);
  return index;
}

const CompiledCodeEntry* CompiledCode_Get(int32_t codeIndex) {
  CompiledCodeTable& t = Table();
  if (codeIndex < 0 || static_cast<size_t>(codeIndex) >= t.rows.size()) return nullptr;
  return &t.rows[static_cast<size_t>(codeIndex)];
}

int32_t CompiledCode_Find(const char* name) {
  if (!name) return -1;
  CompiledCodeTable& t = Table();
  auto found = t.byName.find(name);
  return found != t.byName.end() ? found->second : -1;
}

int32_t CompiledCode_GetCount() { return static_cast<int32_t>(Table().rows.size()); }

void CompiledCode_Free() {
  CompiledCodeTable& t = Table();
  t.rows.clear();
  t.byName.clear();
}
