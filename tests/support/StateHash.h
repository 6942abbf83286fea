// A stable 64-bit hash of the simulation state, for tests that replay
// recorded input and compare runs frame by frame: the engine's random
// generator, the current room, the listed globals and every instance of
// the listed objects (object index, id, position, deactivation and its
// variables by name). Reals are hashed by their bits, names in byte order,
// arrays and structs member by member; the same state gives the same hash
// in every run and build.
//
// SimulationState() is the one table of what counts: each game area adds
// its simulation objects and globals to it, under its own heading.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"
#include "game/core/Objects.h"

namespace statehash {

// A row of the table: every instance of an object (and of its children),
// or a global by name; a name ending in "*" takes every global it begins.
struct Entry {
  int32_t object;  // -1 for a global
  const char* global;
};
inline Entry Object(int32_t index) { return {index, nullptr}; }
inline Entry Global(const char* name) { return {-1, name}; }

inline const std::vector<Entry>& SimulationState() {
  static const std::vector<Entry> table = {
      // Root object and match controller.
      Object(obj_global),
      Object(obj_control),
      Global("game_active"),
      Global("current_frame"),
      // Stage grid and tile layers.
      Global("tile_map_*"),
      Global("active_map_*"),
      Global("stage_width"),
      Global("stage_height"),
      // Battle flow and the battle settings: the simulated kinds and the
      // update queue's members.
      Object(obj_revenge_cart),
      Object(obj_remote_bomber),
      Object(par_simulated_object),
      Object(par_global_update_object),
      Global("cocoa_zizir_aid"),
      Global("battle_*"),
      Global("revenge_*"),
      Global("play_area_*"),
      Global("time_flux*"),
      // Battle rules: the installed hooks and the end of the match.
      Global("game_rule*"),
      Global("match_finished"),
      // Grid movement and airborne objects.
      Object(obj_kicked_soft),
      Object(obj_grabbed_soft),
      Object(obj_revenge_mover),
      Object(obj_npc),
      Object(obj_zizir_violet_bottle),
      Global("passage_*"),
      Global("zone_push_*"),
      Global("midair_*"),
      Global("low_gravity_mode"),
      Global("timer_delta"),
      // Bombers: the core's per-player rows and the bomber object.
      Object(obj_bomber),
      Object(obj_respawn_anticipation),
      Object(obj_online_marble_lock),
      Object(obj_oshikura),
      Object(obj_damaging_point),
      Global("bomber_*"),
      Global("bomberstat_*"),
      // Bombs and flames.
      Object(obj_bomb),
      Object(obj_coverup_bomb),
      Object(obj_coverup_bomb_returner),
      Object(obj_explosion),
      Global("score_chain*"),
      Global("obj_priority_iter*"),
      // Field items.
      Object(obj_item),
      Object(obj_turbo_emergency_spawn),
      // The deterministic generator of online play.
      Global("seed"),
  };
  return table;
}

// FNV-1a over tagged bytes.
class Hasher {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) m_hash = (m_hash ^ p[i]) * 0x100000001b3ull;
  }
  template <typename T>
  void Put(T value) {
    Bytes(&value, sizeof value);
  }
  void Text(const char* text, size_t n) {
    Put<uint64_t>(n);
    Bytes(text, n);
  }
  void Text(const std::string& text) { Text(text.data(), text.size()); }
  uint64_t Value() const { return m_hash; }

 private:
  uint64_t m_hash = 0xcbf29ce484222325ull;
};

// The named variables of an object (instance, struct or the global
// object), sorted by name.
inline std::vector<std::pair<std::string, RValue*>> Members(XevObjectBase* object) {
  std::vector<std::pair<std::string, RValue*>> out;
  CVariableMap* map = object ? object->m_pVars : nullptr;
  for (int32_t i = 0; map && i < map->m_curSize; ++i) {
    const CVariableMap::Element& e = map->m_elements[i];
    if (e.m_hash <= 0 || !e.m_pValue || RValue_Kind(e.m_pValue) == VALUE_UNSET) continue;
    out.emplace_back(Variable_GetName(e.m_key), e.m_pValue);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// Values: kind tag, then the payload. Instances by id; an array or struct
// met again by its place in the walk, so shared and cyclic values end.
class ValueHasher {
 public:
  explicit ValueHasher(Hasher& h) : m_h(h) {}

  void Value(const RValue* v) {
    const uint32_t kind = RValue_Kind(v);
    m_h.Put<uint32_t>(kind);
    switch (kind) {
      case VALUE_REAL:
      case VALUE_BOOL: {
        uint64_t bits;
        memcpy(&bits, &v->val, sizeof bits);
        m_h.Put(bits);
        break;
      }
      case VALUE_INT32: m_h.Put<int32_t>(v->v32); break;
      case VALUE_INT64:
      case VALUE_REF: m_h.Put<int64_t>(v->v64); break;
      case VALUE_STRING: {
        const char* s = RValue_GetStringOrEmpty(v);
        m_h.Text(s, strlen(s));
        break;
      }
      case VALUE_ARRAY: Array(v->pArr); break;
      case VALUE_OBJECT: Object(v->pObj); break;
      default: break;  // undefined, null, pointers, vectors: the kind alone
    }
  }

  void Members(XevObjectBase* object) {
    const auto members = statehash::Members(object);
    m_h.Put<uint64_t>(members.size());
    for (const auto& [name, value] : members) {
      m_h.Text(name);
      Value(value);
    }
  }

 private:
  bool Seen(const void* p) {
    auto [it, added] = m_seen.emplace(p, static_cast<int64_t>(m_seen.size()));
    if (!added) m_h.Put<int64_t>(-1 - it->second);
    return !added;
  }
  void Array(RefArray* a) {
    if (!a || Seen(a)) return;
    m_h.Put<int32_t>(a->m_length);
    for (int32_t i = 0; i < a->m_length; ++i) Value(&a->m_pItems[i]);
  }
  void Object(XevObjectBase* o) {
    if (!o) return;
    m_h.Put<int32_t>(o->m_kind);
    if (o->m_kind == OBJECT_KIND_INSTANCE) {
      m_h.Put<int32_t>(static_cast<CInstance*>(o)->i_id);
    } else if (o->m_kind == OBJECT_KIND_METHOD) {
      m_h.Put<int32_t>(Method_GetFunctionIndex(o));
    } else if (!Seen(o)) {
      Members(o);
    }
  }

  Hasher& m_h;
  std::map<const void*, int64_t> m_seen;
};

inline bool GlobalListed(const std::string& name, const std::vector<Entry>& table) {
  for (const Entry& e : table) {
    if (!e.global) continue;
    const size_t n = strlen(e.global);
    if (n > 0 && e.global[n - 1] == '*' ? name.compare(0, n - 1, e.global, n - 1) == 0 : name == e.global) return true;
  }
  return false;
}

inline bool InstanceListed(CInstance* inst, const std::vector<Entry>& table) {
  for (const Entry& e : table)
    if (e.object >= 0 && Instance_IsOfObject(inst, e.object)) return true;
  return false;
}

// The listed instances, active or deactivated, not destroyed, by id.
inline std::vector<CInstance*> ListedInstances(const std::vector<Entry>& table) {
  std::vector<CInstance*> out;
  auto take = [&](CInstance* inst) {
    if (!inst || (inst->m_instFlags & INSTFLAG_MARKED_DESTROYED) || !InstanceListed(inst, table)) return;
    if (std::find(out.begin(), out.end(), inst) == out.end()) out.push_back(inst);
  };
  for (CInstance* inst = RoomList_First(); inst; inst = inst->m_pNext) take(inst);
  const InstanceSet& deactivated = RoomDeactivated_List();
  for (int32_t i = 0; i < deactivated.m_count; ++i) take(deactivated.m_pItems[i]);
  std::sort(out.begin(), out.end(), [](CInstance* a, CInstance* b) { return a->i_id < b->i_id; });
  return out;
}

// The hash of each part of the state, labelled, in a fixed order: the
// random generator, the room, each listed global, each listed instance.
// Two runs that part ways can be compared part by part.
inline std::vector<std::pair<std::string, uint64_t>> Parts(const std::vector<Entry>& table = SimulationState()) {
  std::vector<std::pair<std::string, uint64_t>> parts;
  {
    Hasher h;
    h.Bytes(g_RandomState.m_state, sizeof g_RandomState.m_state);
    h.Put(g_RandomState.m_index);
    h.Put(g_RandomState.m_seed);
    parts.emplace_back("random", h.Value());
  }
  {
    Hasher h;
    h.Put<int32_t>(g_CurrentRoom);
    parts.emplace_back("room", h.Value());
  }
  for (const auto& [name, value] : Members(g_pGlobalObject)) {
    if (!GlobalListed(name, table)) continue;
    Hasher h;
    ValueHasher(h).Value(value);
    parts.emplace_back("global." + name, h.Value());
  }
  for (CInstance* inst : ListedInstances(table)) {
    Hasher h;
    h.Put<int32_t>(inst->i_objectIndex);
    h.Put<int32_t>(inst->i_id);
    h.Put<float>(inst->x);
    h.Put<float>(inst->y);
    h.Put<uint8_t>((inst->m_instFlags & INSTFLAG_DEACTIVATED) ? 1 : 0);
    ValueHasher(h).Members(inst);
    parts.emplace_back("instance." + std::to_string(inst->i_id), h.Value());
  }
  return parts;
}

// The whole state in one number: the parts with their labels.
inline uint64_t Hash(const std::vector<Entry>& table = SimulationState()) {
  Hasher h;
  for (const auto& [label, value] : Parts(table)) {
    h.Text(label);
    h.Put(value);
  }
  return h.Value();
}

}  // namespace statehash
