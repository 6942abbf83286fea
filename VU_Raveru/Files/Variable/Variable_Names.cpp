#include "VU_Raveru/Files/Variable/Variable_Names.h"

#include <cstring>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

// Names are copied once and never freed: the array and the map share the
// copies, and a name handed out stays valid for the life of the process.
// A name is copied once per process, however often the tables are made
// again (every load), so reloading a game takes no new memory for names.
namespace {
const char* const kNamesTag = "VU_Raveru\\Files\\Variable\\Variable_Names";

typedef CHashMap<const char*, int32_t, CHashMapStringHash> NameMap;
typedef CHashMap<const char*, const char*, CHashMapStringHash> CopyMap;

// The process's one copy of a name.
const char* NameCopy(const char* name) {
  static CopyMap* copies = new CopyMap(8);
  if (const char** copy = copies->Find(name)) return *copy;
  char* copy = String_Duplicate(name);
  copies->Insert(copy, copy);
  return copy;
}

char** s_pNames = nullptr;  // by id - 100000; entries may be null
int32_t s_count = 0;        // one past the highest index in use
int32_t s_capacity = 0;
NameMap* s_pMap = nullptr;
bool s_fLoaded = false;
uint32_t s_generation = 0;

NameMap* Map() {
  if (!s_pMap) s_pMap = new NameMap(8);
  return s_pMap;
}

void Reserve(int32_t needed) {
  if (needed <= s_capacity) return;
  int32_t capacity = s_capacity;
  while (capacity < needed) capacity = (capacity * 3 + 2) / 2;
  s_pNames = static_cast<char**>(
      MemoryManager::ReAlloc(s_pNames, static_cast<size_t>(capacity) * sizeof(char*), kNamesTag, 60, true));
  for (int32_t i = s_capacity; i < capacity; ++i) s_pNames[i] = nullptr;
  s_capacity = capacity;
}

int32_t AddUser(const char* name) {
  char* copy = const_cast<char*>(NameCopy(name));
  int32_t index = s_count;
  Reserve(index + 1);
  s_pNames[index] = copy;
  s_count = index + 1;
  int32_t id = VARIABLE_USER_BASE + index;
  Map()->Insert(copy, id);
  return id;
}

int32_t MapFind(const char* name) {
  int32_t* id = Map()->Find(name);
  return id ? *id : -1;
}
}  // namespace

void Variable_Tables_Reset(int32_t, int32_t, int32_t instanceNameCapacity) {
  if (s_pNames) MemoryManager::Free(s_pNames);
  s_pNames = nullptr;
  s_count = 0;
  s_capacity = 0;
  if (instanceNameCapacity > 0) {
    s_pNames = static_cast<char**>(MemoryManager::Alloc(
        static_cast<size_t>(instanceNameCapacity) * sizeof(char*), kNamesTag, 40, true));
    s_capacity = instanceNameCapacity;
  }
  delete s_pMap;
  s_pMap = new NameMap(8);
  // The game's table exists from here on: runtime errors become script
  // exceptions.
  s_fLoaded = true;
  ++s_generation;
}

uint32_t Variable_NamesGeneration() { return s_generation; }

int32_t Variable_FindOrAddUser(const char* name) {
  if (!name) return -1;
  int32_t builtin = Variable_BuiltIn_Find(name);
  if (builtin >= 0) return builtin;
  for (int32_t i = 0; i < s_count; ++i)
    if (s_pNames[i] && strcmp(s_pNames[i], name) == 0) return VARIABLE_USER_BASE + i;
  return AddUser(name);
}

int32_t Variable_Global_FindOrAdd(const char* name, int32_t, int32_t) {
  if (!name) return -1;
  int32_t id = MapFind(name);
  if (id >= 0) return id;
  int32_t builtin = Variable_BuiltIn_Find(name);
  if (builtin >= 0) return builtin;
  return AddUser(name);
}

int32_t Variable_FindOrAdd(const char* name) { return Variable_Global_FindOrAdd(name, 0, 0); }

int32_t Variable_Find(const char* name) {
  if (!name) return -1;
  int32_t id = MapFind(name);
  if (id >= 0) return id;
  return Variable_BuiltIn_Find(name);
}

int32_t Variable_FindUser(const char* name) { return name ? MapFind(name) : -1; }

int32_t Variable_FindByKind(const char* name, int32_t kind) {
  if (!name) return -1;
  int32_t builtin = Variable_BuiltIn_Find(name);
  if (builtin >= 0) return builtin;
  if (kind == 0 || kind == 1 || kind == 2 || kind == 4) return MapFind(name);
  return -1;
}

void Variable_AddUserName(const char* name, int32_t id) {
  if (!name) return;
  NameMap* map = Map();
  const char* key = nullptr;
  if (int32_t* existing = map->Find(name)) {
    *existing = id;
    // The key stays the first copy of this name.
    for (int32_t i = 0; i < map->m_curSize; ++i)
      if (map->m_elements[i].hash > 0 && &map->m_elements[i].v == existing) key = map->m_elements[i].k;
  } else {
    key = NameCopy(name);
    map->Insert(key, id);
  }
  // Keep the array in step so that new ids never reuse this one.
  int32_t index = id - VARIABLE_USER_BASE;
  if (index < 0 || !key) return;
  Reserve(index + 1);
  if (!s_pNames[index]) s_pNames[index] = const_cast<char*>(key);
  if (index >= s_count) s_count = index + 1;
}

const char* Variable_GetName(int32_t, int32_t id) {
  if (id < VARIABLE_USER_BASE) return Variable_BuiltIn_GetName(id);
  int32_t index = id - VARIABLE_USER_BASE;
  if (index < s_count && s_pNames[index]) return s_pNames[index];
  if (s_pMap) {
    for (int32_t i = 0; i < s_pMap->m_curSize; ++i) {
      const NameMap::Element& e = s_pMap->m_elements[i];
      if (e.hash > 0 && e.v == id) return e.k;
    }
  }
  return "<unknown variable>";
}

const char* Variable_GetName(int32_t id) { return Variable_GetName(0, id); }

bool Variable_NamesLoaded() { return s_fLoaded; }
void Variable_SetNamesLoaded(bool loaded) { s_fLoaded = loaded; }

void Variable_ResetNames() {
  Variable_Tables_Reset(0, 0, 0);
  s_fLoaded = false;
}
