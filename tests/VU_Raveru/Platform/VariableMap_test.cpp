#include "VU_Raveru/Platform/VariableMap.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class XevObjectBase;

namespace {

// Value slots are only stored and compared, never read.
RValue* FakeSlot(uintptr_t n) { return reinterpret_cast<RValue*>((n + 1) * 16); }

template <typename T>
T* FakePtr(uintptr_t address) { return reinterpret_cast<T*>(address); }

// Keys hash to themselves, which lets a test lay out collisions by hand.
struct IdentityHash {
  static int32_t Hash(int32_t k) { return k; }
  static bool Equal(int32_t a, int32_t b) { return a == b; }
};

// Inverse of an odd number modulo 2^32 (Newton iteration).
uint32_t InverseOdd(uint32_t a) {
  uint32_t x = a;
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}

// Every live entry is reachable from its home index without crossing an
// empty entry, and the count matches the live entries.
template <typename Map>
void ExpectCompactProbes(const Map& map, int32_t (*hashOf)(const Map&, int32_t)) {
  int32_t live = 0;
  for (int32_t i = 0; i < map.m_curSize; ++i) {
    int32_t h = hashOf(map, i);
    if (h <= 0) continue;
    ++live;
    // Robin Hood order: one step on adds at most one to the probe distance.
    int32_t prev = (i + map.m_curSize - 1) & map.m_curMask;
    if (hashOf(map, prev) > 0) {
      ASSERT_LE(map.ProbeDistance(i), map.ProbeDistance(prev) + 1) << "at " << i;
    }
    for (int32_t j = h & map.m_curMask; j != i; j = (j + 1) & map.m_curMask) {
      ASSERT_GT(hashOf(map, j), 0) << "gap between home " << (h & map.m_curMask) << " and " << i;
    }
  }
  EXPECT_EQ(live, map.m_numUsed);
}

// The value stored for key, or a marker that no test stores.
template <typename K, typename V, typename H>
V Lookup(CHashMap<K, V, H>& map, std::type_identity_t<K> key) {
  V* found = map.Find(key);
  if constexpr (std::is_pointer_v<V>) {
    return found != nullptr ? *found : reinterpret_cast<V>(uintptr_t{0xdead0});
  } else {
    return found != nullptr ? *found : V(-123456789);
  }
}

int32_t VarHashAt(const CVariableMap& m, int32_t i) { return m.m_elements[i].m_hash; }
template <typename K, typename V, typename H>
int32_t MapHashAt(const CHashMap<K, V, H>& m, int32_t i) { return m.m_elements[i].hash; }

// ---------------------------------------------------------------- CVariableMap

TEST(VariableMap, NewMapHasEightEmptyEntries) {
  CVariableMap map;
  EXPECT_EQ(map.m_curSize, 8);
  EXPECT_EQ(map.m_curMask, 7);
  EXPECT_EQ(map.m_growThreshold, 4);
  EXPECT_EQ(map.m_numUsed, 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(map.m_elements[i].m_hash, 0);
  EXPECT_EQ(map.Find(0), nullptr);
}

// The maps of script objects: header and first entry array in one pool
// block; growth moves the entries out and frees only arrays of their own.
TEST(VariableMap, MapsMadeInOneBlockGrowAndAreDestroyedWhole) {
  MemoryManager::Init();
  CVariableMap* map = CVariableMap::Create();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->m_curSize, 8);
  EXPECT_EQ(map->m_growThreshold, 4);
  EXPECT_EQ(reinterpret_cast<char*>(map->m_elements), reinterpret_cast<char*>(map) + sizeof(CVariableMap));
  EXPECT_EQ(MemoryManager::PoolElementSize(map), 256u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(map->m_elements[i].m_hash, 0);
  for (int id = 0; id < 40; ++id) map->Insert(id * 3, FakeSlot(id));
  EXPECT_EQ(map->m_curSize, 128);
  EXPECT_EQ(MemoryManager::PoolElementSize(map->m_elements), 0u);  // 2048 bytes: a large block
  for (int id = 0; id < 40; ++id) EXPECT_EQ(map->Find(id * 3), FakeSlot(id)) << id;
  ExpectCompactProbes(*map, VarHashAt);
  CVariableMap::Destroy(map);
  CVariableMap::Destroy(nullptr);

  // One that stays small is freed with its block.
  CVariableMap* small = CVariableMap::Create();
  small->Insert(5, FakeSlot(5));
  EXPECT_EQ(small->Find(5), FakeSlot(5));
  small->Clear();
  EXPECT_EQ(small->Find(5), nullptr);
  CVariableMap::Destroy(small);
  MemoryManager::CheckFreeLists();
}

TEST(VariableMap, FifthInsertFitsAndSixthDoubles) {
  CVariableMap map;
  for (int id = 0; id < 5; ++id) map.Insert(id * 8, FakeSlot(id));  // all share home 1
  EXPECT_EQ(map.m_curSize, 8);
  EXPECT_EQ(map.m_numUsed, 5);

  map.Insert(100, FakeSlot(100));
  EXPECT_EQ(map.m_curSize, 16);
  EXPECT_EQ(map.m_curMask, 15);
  EXPECT_EQ(map.m_growThreshold, 9);
  EXPECT_EQ(map.m_numUsed, 6);
  for (int id = 0; id < 5; ++id) EXPECT_EQ(map.Find(id * 8), FakeSlot(id)) << id;
  EXPECT_EQ(map.Find(100), FakeSlot(100));
  ExpectCompactProbes(map, VarHashAt);
}

TEST(VariableMap, InsertOfPresentIdReplacesSlotAndKeepsCount) {
  CVariableMap map;
  // Ids 7, 15 and 23 collide on home 0; replace each position of the chain.
  for (int id : {7, 15, 23}) map.Insert(id, FakeSlot(id));
  for (int id : {15, 7, 23}) {
    map.Insert(id, FakeSlot(1000 + id));
    EXPECT_EQ(map.m_numUsed, 3);
    EXPECT_EQ(map.Find(id), FakeSlot(1000 + id));
  }
  EXPECT_EQ(map.m_curSize, 8);
  // Replacing at the threshold must not count as a new entry.
  CVariableMap full;
  for (int id = 0; id < 5; ++id) full.Insert(id, FakeSlot(id));
  full.Insert(2, FakeSlot(42));
  EXPECT_EQ(full.m_numUsed, 5);
  EXPECT_EQ(full.Find(2), FakeSlot(42));
}

TEST(VariableMap, FindStopsAtResidentWithShorterProbe) {
  CVariableMap map;
  // Hand-made layout: id 2 at its home 3; id 3 at its home 4; id 10 (home 3)
  // one place beyond where Robin Hood order allows it.
  map.m_elements[3] = {FakeSlot(2), 2, 3};
  map.m_elements[4] = {FakeSlot(3), 3, 4};
  map.m_elements[5] = {FakeSlot(10), 10, 11};
  map.m_numUsed = 3;
  EXPECT_EQ(map.Find(2), FakeSlot(2));
  EXPECT_EQ(map.Find(3), FakeSlot(3));
  // At index 4 the probe distance is 1 while the resident's is 0: stop.
  EXPECT_EQ(map.Find(10), nullptr);
}

TEST(VariableMap, RobinHoodInsertKeepsChainsFindable) {
  CVariableMap map;
  map.Insert(2, FakeSlot(2));    // home 3
  map.Insert(3, FakeSlot(3));    // home 4
  map.Insert(10, FakeSlot(10));  // home 3: displaces id 3 from index 4
  EXPECT_EQ(map.m_elements[3].m_key, 2);
  EXPECT_EQ(map.m_elements[4].m_key, 10);
  EXPECT_EQ(map.m_elements[5].m_key, 3);
  for (int id : {2, 3, 10}) EXPECT_EQ(map.Find(id), FakeSlot(id));
  EXPECT_EQ(map.Find(18), nullptr);  // home 3 as well, absent
}

TEST(VariableMap, IdsWhoseHashWouldBeZeroAreNotStored) {
  EXPECT_EQ(CVariableMap::HashOf(0), 1);
  EXPECT_EQ(CVariableMap::HashOf(-1), 0);
  EXPECT_EQ(CVariableMap::HashOf(INT_MAX), 0);

  CVariableMap map;
  map.Insert(0, FakeSlot(0));
  map.Insert(-1, FakeSlot(1));
  map.Insert(INT_MAX, FakeSlot(2));
  EXPECT_EQ(map.m_numUsed, 1);
  EXPECT_EQ(map.Find(-1), nullptr);
  EXPECT_EQ(map.Find(INT_MAX), nullptr);
  EXPECT_EQ(map.Find(0), FakeSlot(0));
  ExpectCompactProbes(map, VarHashAt);

  // INT_MIN shares id 0's stored hash; the two must not alias.
  map.Insert(INT_MIN, FakeSlot(3));
  EXPECT_EQ(map.m_numUsed, 2);
  EXPECT_EQ(map.Find(0), FakeSlot(0));
  EXPECT_EQ(map.Find(INT_MIN), FakeSlot(3));
}

TEST(VariableMap, ClearAndRebuildKeepTheMapUsable) {
  CVariableMap map;
  for (int id = 0; id < 20; ++id) map.Insert(id * 3, FakeSlot(id));
  map.Rebuild(128);
  EXPECT_EQ(map.m_curSize, 128);
  EXPECT_EQ(map.m_growThreshold, 76);
  EXPECT_EQ(map.m_numUsed, 20);
  for (int id = 0; id < 20; ++id) EXPECT_EQ(map.Find(id * 3), FakeSlot(id));
  map.Rebuild(4);  // too small for 20 entries: keeps room for all
  EXPECT_GE(map.m_curSize, 20);
  for (int id = 0; id < 20; ++id) EXPECT_EQ(map.Find(id * 3), FakeSlot(id));
  map.Insert(999, FakeSlot(999));
  EXPECT_EQ(map.Find(999), FakeSlot(999));

  map.Clear();
  EXPECT_EQ(map.m_numUsed, 0);
  EXPECT_EQ(map.Find(0), nullptr);
  map.Insert(5, FakeSlot(5));
  EXPECT_EQ(map.Find(5), FakeSlot(5));
}

TEST(VariableMap, RandomInsertsMatchReferenceMap) {
  for (uint32_t range : {64u, 5000u, 2000000000u}) {
    std::mt19937 rng(range);
    CVariableMap map;
    std::unordered_map<int32_t, RValue*> ref;
    for (int step = 0; step < 6000; ++step) {
      int32_t id = static_cast<int32_t>(rng() % range);
      RValue* slot = FakeSlot(step);
      if (rng() % 3 == 0) {
        EXPECT_EQ(map.Find(id), ref.count(id) ? ref[id] : nullptr) << id;
      } else {
        map.Insert(id, slot);
        ref[id] = slot;
      }
    }
    ASSERT_EQ(map.m_numUsed, static_cast<int32_t>(ref.size()));
    EXPECT_LE(map.m_numUsed, map.m_growThreshold + 1);
    for (const auto& [id, slot] : ref) ASSERT_EQ(map.Find(id), slot) << id;
    ExpectCompactProbes(map, VarHashAt);
  }
}

// -------------------------------------------------------------------- CHashMap

using PtrMap = CHashMap<XevObjectBase*, XevObjectBase*, CHashMapPointerHash>;
using IntMap = CHashMap<int32_t, int32_t, CHashMapIntHash>;
using IdMap = CHashMap<int32_t, int32_t, IdentityHash>;

XevObjectBase* Obj(uintptr_t address) { return FakePtr<XevObjectBase>(address); }

TEST(HashMap, InitSetsSizeAndBothThresholds) {
  struct Case { int32_t asked, size, grow, low; };
  for (Case c : {Case{8, 8, 4, 3}, Case{16, 16, 9, 6}, Case{64, 64, 38, 25}, Case{1, 1, 0, 0},
                 Case{12, 16, 9, 6}}) {
    IntMap map(c.asked);
    EXPECT_EQ(map.m_curSize, c.size) << c.asked;
    EXPECT_EQ(map.m_curMask, c.size - 1);
    EXPECT_EQ(map.m_growThreshold, c.grow) << c.asked;
    EXPECT_EQ(map.m_lowThreshold, c.low) << c.asked;
    EXPECT_EQ(map.m_longestProbe, 0);
    EXPECT_EQ(map.m_numUsed, 0);
    EXPECT_EQ(map.m_replaceCallback, nullptr);
  }
  IntMap map(8);
  for (int k = 0; k < 5; ++k) map.Insert(k, k);
  map.Init(32);
  EXPECT_EQ(map.m_curSize, 32);
  EXPECT_EQ(map.m_numUsed, 0);
  EXPECT_EQ(map.Find(1), nullptr);
}

TEST(HashMap, PointerKeysUseTheCollectorHash) {
  EXPECT_EQ(CHashMapPointerHash::Hash(Obj(0x1000)), (0x1000 >> 6) * 7 + 1);
  // Bits above 31 are dropped after the 64-bit arithmetic.
  uintptr_t high = (uintptr_t{1} << 40) | 0x40;
  EXPECT_EQ(CHashMapPointerHash::Hash(Obj(high)),
            static_cast<int32_t>((((uint64_t{1} << 34) | 1) * 7 + 1) & 0x7fffffff));

  PtrMap map(16);
  map.Insert(Obj(0x1000), Obj(0x2000));
  int32_t h = (0x1000 >> 6) * 7 + 1;
  EXPECT_EQ(map.m_elements[h & 15].hash, h);
  EXPECT_EQ(map.m_elements[h & 15].k, Obj(0x1000));
  EXPECT_EQ(map.m_elements[h & 15].v, Obj(0x2000));
  ASSERT_NE(map.Find(Obj(0x1000)), nullptr);
  EXPECT_EQ(Lookup(map, Obj(0x1000)), Obj(0x2000));
  EXPECT_TRUE(map.Contains(Obj(0x1000)));
  EXPECT_FALSE(map.Contains(Obj(0x1040)));
}

TEST(HashMap, DoublesPastSixtyPercent) {
  IntMap map(8);
  for (int k = 0; k < 5; ++k) map.Insert(k * 1000, k);
  EXPECT_EQ(map.m_curSize, 8);
  map.Insert(77, 77);
  EXPECT_EQ(map.m_curSize, 16);
  EXPECT_EQ(map.m_growThreshold, 9);
  EXPECT_EQ(map.m_lowThreshold, 6);
  EXPECT_EQ(map.m_numUsed, 6);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Lookup(map, k * 1000), k);
}

// Pointer keys 4096 bytes apart share their home index in a 64-entry table.
std::vector<XevObjectBase*> CollidingKeys(int n) {
  std::vector<XevObjectBase*> keys;
  for (int j = 0; j < n; ++j) keys.push_back(Obj(0x100000 + uintptr_t(j) * 4096));
  return keys;
}

// Keys with distinct homes in [lo, 63] of a 64-entry table, none in 'avoid'.
std::vector<XevObjectBase*> SpreadKeys(int n, int lo) {
  std::vector<XevObjectBase*> keys;
  std::vector<bool> used(64, false);
  for (uintptr_t p = 0x4000000; static_cast<int>(keys.size()) < n; p += 64) {
    int home = PtrMap::StoredHash(Obj(p)) & 63;
    if (home < lo || used[home]) continue;
    used[home] = true;
    keys.push_back(Obj(p));
  }
  return keys;
}

TEST(HashMap, LongProbesDoubleTheTableAboveFortyPercent) {
  PtrMap map(64);
  std::vector<XevObjectBase*> cluster = CollidingKeys(18);
  for (XevObjectBase* k : cluster) map.Insert(k, k);
  EXPECT_EQ(map.m_longestProbe, 17);
  EXPECT_EQ(map.m_curSize, 64);

  // Fill to 26 (the low threshold is 25) without growing: the test is made
  // before the count goes up.
  std::vector<XevObjectBase*> spread = SpreadKeys(9, 30);
  for (int i = 0; i < 8; ++i) map.Insert(spread[i], spread[i]);
  EXPECT_EQ(map.m_numUsed, 26);
  EXPECT_EQ(map.m_curSize, 64);

  map.Insert(spread[8], spread[8]);
  EXPECT_EQ(map.m_curSize, 128);
  EXPECT_EQ(map.m_numUsed, 27);
  EXPECT_LE(map.m_longestProbe, 16);  // reset by the rebuild
  for (XevObjectBase* k : cluster) EXPECT_EQ(Lookup(map, k), k);
  for (XevObjectBase* k : spread) EXPECT_EQ(Lookup(map, k), k);
  ExpectCompactProbes(map, MapHashAt<XevObjectBase*, XevObjectBase*, CHashMapPointerHash>);

  // Without long probes the same count stays in 64 entries.
  PtrMap flat(64);
  std::vector<XevObjectBase*> many = SpreadKeys(34, 0);
  for (int i = 0; i < 27; ++i) flat.Insert(many[i], many[i]);
  EXPECT_EQ(flat.m_curSize, 64);
  EXPECT_EQ(flat.m_longestProbe, 0);
}

TEST(HashMap, ProbeOfExactlySixteenDoesNotTriggerGrowth) {
  PtrMap map(64);
  for (XevObjectBase* k : CollidingKeys(17)) map.Insert(k, k);
  EXPECT_EQ(map.m_longestProbe, 16);
  std::vector<XevObjectBase*> spread = SpreadKeys(12, 30);
  for (XevObjectBase* k : spread) map.Insert(k, k);
  EXPECT_EQ(map.m_numUsed, 29);
  EXPECT_EQ(map.m_curSize, 64);
}

TEST(HashMap, RemoveShiftsFollowingEntriesBackWithoutTombstones) {
  IdMap map(8);
  // 8, 16 and 24 share home 0; 3 sits at its home; 25 (home 1) is displaced.
  for (int k : {8, 16, 24, 3}) map.Insert(k, k * 10);
  map.Insert(25, 250);
  // 25 reaches index 3 at distance 2, where 3 (distance 0) yields to it.
  ASSERT_EQ(map.m_elements[3].k, 25);
  ASSERT_EQ(map.m_elements[4].k, 3);

  map.Remove(8);
  EXPECT_EQ(map.m_numUsed, 4);
  EXPECT_EQ(map.m_elements[0].k, 16);
  EXPECT_EQ(map.m_elements[1].k, 24);
  EXPECT_EQ(map.m_elements[2].k, 25);
  EXPECT_EQ(map.m_elements[3].k, 3);  // back at its home
  EXPECT_EQ(map.m_elements[4].hash, 0);
  EXPECT_EQ(map.Find(8), nullptr);
  for (int k : {16, 24, 25, 3}) EXPECT_EQ(Lookup(map, k), k * 10) << k;

  // The shift stops at an entry at its home index.
  map.Remove(24);
  EXPECT_EQ(map.m_elements[1].k, 25);
  EXPECT_EQ(map.m_elements[2].hash, 0);
  EXPECT_EQ(map.m_elements[3].k, 3);
  ExpectCompactProbes(map, MapHashAt<int32_t, int32_t, IdentityHash>);

  // Absent keys: nothing happens, even when they probe through a chain.
  map.Remove(32);
  map.Remove(7);
  EXPECT_EQ(map.m_numUsed, 3);
}

TEST(HashMap, RemoveWrapsAroundTheEndOfTheTable) {
  IdMap map(8);
  for (int k : {7, 15, 23}) map.Insert(k, k);  // home 7: indexes 7, 0, 1
  map.Remove(7);
  EXPECT_EQ(map.m_elements[7].k, 15);
  EXPECT_EQ(map.m_elements[0].k, 23);
  EXPECT_EQ(map.m_elements[1].hash, 0);
  EXPECT_EQ(Lookup(map, 15), 15);
  EXPECT_EQ(Lookup(map, 23), 23);
}

struct CallbackLog {
  static inline std::vector<std::pair<int32_t, int32_t>> seen;
  static inline bool keyAddressMatches = true;
  static void OnReplace(int32_t* key, IdMap::Element* e) {
    if (key != &e->k) keyAddressMatches = false;
    seen.emplace_back(e->k, e->v);
  }
};

TEST(HashMap, ReplaceCallbackSeesReplacedRemovedAndMovedEntries) {
  CallbackLog::seen.clear();
  IdMap map(64);
  map.m_replaceCallback = CallbackLog::OnReplace;
  for (int k = 1; k <= 5; ++k) map.Insert(k, k * 10);
  EXPECT_TRUE(CallbackLog::seen.empty());

  map.Insert(3, 333);  // replace: the callback sees the old value
  ASSERT_EQ(CallbackLog::seen.size(), 1u);
  EXPECT_EQ(CallbackLog::seen[0], std::make_pair(3, 30));
  EXPECT_EQ(Lookup(map, 3), 333);
  EXPECT_EQ(map.m_numUsed, 5);

  map.Remove(2);
  ASSERT_EQ(CallbackLog::seen.size(), 2u);
  EXPECT_EQ(CallbackLog::seen[1], std::make_pair(2, 20));
  map.Remove(99);
  EXPECT_EQ(CallbackLog::seen.size(), 2u);

  map.Shrink(16);  // 4 live entries move to a 16-entry table
  EXPECT_EQ(map.m_curSize, 16);
  ASSERT_EQ(CallbackLog::seen.size(), 6u);
  std::vector<std::pair<int32_t, int32_t>> moved(CallbackLog::seen.begin() + 2,
                                                 CallbackLog::seen.end());
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(moved, (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {3, 333}, {4, 40}, {5, 50}}));
  EXPECT_TRUE(CallbackLog::keyAddressMatches);

  // Growth moves entries without calling it.
  size_t before = CallbackLog::seen.size();
  for (int k = 100; k < 120; ++k) map.Insert(k, k);
  EXPECT_GT(map.m_curSize, 16);
  EXPECT_EQ(CallbackLog::seen.size(), before);
}

TEST(HashMap, ShrinkPicksPowerOfTwoAboveCountTimesFiveThirds) {
  struct Case { int32_t count, floor, start, expected; };
  const Case cases[] = {
      {5, 16, 64, 16},     // 8 < floor 16
      {10, 8, 64, 16},     // 16
      {3, 8, 64, 8},       // 5 < floor 8
      {6, 8, 64, 16},      // 10 -> 16
      {20, 16, 64, 64},    // 33 -> 64: rebuilt at the same size
      {0, 8, 256, 8},      // empty set
      {5, 16, 8, 8},       // the floor is above the size: unchanged
  };
  for (const Case& c : cases) {
    IntMap map(c.start);
    for (int k = 0; k < c.count; ++k) map.Insert(k * 7919, k);
    map.Shrink(c.floor);
    EXPECT_EQ(map.m_curSize, c.expected) << c.count << "/" << c.floor;
    EXPECT_EQ(map.m_curMask, c.expected - 1);
    EXPECT_EQ(map.m_numUsed, c.count);
    EXPECT_EQ(map.m_growThreshold, static_cast<int32_t>(c.expected * 0.6f));
    EXPECT_EQ(map.m_lowThreshold, static_cast<int32_t>(c.expected * 0.4f));
    for (int k = 0; k < c.count; ++k) EXPECT_EQ(Lookup(map, k * 7919), k);
    ExpectCompactProbes(map, MapHashAt<int32_t, int32_t, CHashMapIntHash>);
  }
}

TEST(HashMap, ShrinkResetsTheLongestProbe) {
  PtrMap map(64);
  for (XevObjectBase* k : CollidingKeys(18)) map.Insert(k, k);
  for (XevObjectBase* k : CollidingKeys(18)) map.Remove(k);
  map.Insert(Obj(0x40), Obj(0x40));
  EXPECT_EQ(map.m_longestProbe, 17);  // removal keeps it
  map.Shrink(16);
  EXPECT_EQ(map.m_curSize, 16);
  EXPECT_EQ(map.m_longestProbe, 0);
  EXPECT_EQ(Lookup(map, Obj(0x40)), Obj(0x40));

  // A shrink to the same size still rebuilds.
  PtrMap same(64);
  for (XevObjectBase* k : CollidingKeys(18)) same.Insert(k, k);
  for (XevObjectBase* k : CollidingKeys(18)) same.Remove(k);
  std::vector<XevObjectBase*> spread = SpreadKeys(20, 20);
  for (XevObjectBase* k : spread) same.Insert(k, k);
  EXPECT_EQ(same.m_longestProbe, 17);
  same.Shrink(16);  // 20 x 5/3 = 33 -> 64
  EXPECT_EQ(same.m_curSize, 64);
  EXPECT_EQ(same.m_longestProbe, 0);
  for (XevObjectBase* k : spread) EXPECT_EQ(Lookup(same, k), k);
}

TEST(HashMap, KeysWhoseHashIsZeroAreStoredAsOne) {
  // The integer mix 1 - k x 0x61C8864F is 0 (or 0x80000000) for two keys.
  const uint32_t inv = InverseOdd(0x61C8864Fu);
  const int32_t zeroKeys[] = {static_cast<int32_t>(inv), static_cast<int32_t>(inv * 0x80000001u)};
  IntMap ints(8);
  for (int32_t k : zeroKeys) {
    ASSERT_EQ(CHashMapIntHash::Hash(k), 0) << k;
    EXPECT_EQ(IntMap::StoredHash(k), 1);
    ints.Insert(k, 5);
  }
  ints.Insert(12345, 6);
  EXPECT_EQ(ints.m_numUsed, 3);
  for (int32_t k : zeroKeys) EXPECT_EQ(Lookup(ints, k), 5);
  ints.Insert(zeroKeys[0], 9);
  EXPECT_EQ(ints.m_numUsed, 3);
  ints.Remove(zeroKeys[1]);
  EXPECT_EQ(ints.Find(zeroKeys[1]), nullptr);
  EXPECT_EQ(Lookup(ints, zeroKeys[0]), 9);
  EXPECT_EQ(Lookup(ints, 12345), 6);
  EXPECT_EQ(ints.m_numUsed, 2);

  // One object address in 2^31 gets pointer hash 0 as well.
  const uint32_t x = (0x7fffffffu * InverseOdd(7)) & 0x7fffffffu;
  XevObjectBase* p = Obj(uintptr_t{x} << 6);
  ASSERT_EQ(CHashMapPointerHash::Hash(p), 0);
  PtrMap ptrs(16);
  ptrs.Insert(p, p);
  EXPECT_EQ(ptrs.m_numUsed, 1);
  ASSERT_NE(ptrs.Find(p), nullptr);
  ptrs.Remove(p);
  EXPECT_EQ(ptrs.m_numUsed, 0);
  EXPECT_EQ(ptrs.Find(p), nullptr);
}

TEST(HashMap, IntHashIsTheDocumentedMix) {
  const int32_t keys[] = {0, 1, -1, 100000, INT_MIN, INT_MAX};
  for (int32_t k : keys) {
    uint32_t mix = 1u - static_cast<uint32_t>(k) * 0x61C8864Fu;
    EXPECT_EQ(CHashMapIntHash::Hash(k), static_cast<int32_t>(mix & 0x7fffffffu)) << k;
  }
  EXPECT_EQ(CHashMapIntHash::Hash(0), 1);
}

TEST(HashMap, TextKeysCompareByContent) {
  CHashMap<const char*, int32_t, CHashMapStringHash> map(8);
  char a[] = "player_score";
  char b[] = "player_score";
  map.Insert(a, 1);
  map.Insert("lives", 2);
  map.Insert(b, 3);  // same text in another buffer: replaces
  EXPECT_EQ(map.m_numUsed, 2);
  ASSERT_NE(map.Find("player_score"), nullptr);
  EXPECT_EQ(Lookup(map, "player_score"), 3);
  EXPECT_EQ(Lookup(map, "lives"), 2);
  EXPECT_EQ(map.Find("player"), nullptr);
  EXPECT_EQ(map.Find(""), nullptr);
  map.Remove("player_score");
  EXPECT_EQ(map.Find(a), nullptr);
  EXPECT_EQ(map.m_numUsed, 1);
}

template <typename H>
void CrossCheckWithReference(uint32_t seed, uint32_t keyRange, int32_t keyScale, int32_t startSize) {
  std::mt19937 rng(seed);
  CHashMap<int32_t, int32_t, H> map(startSize);
  std::unordered_map<int32_t, int32_t> ref;
  for (int step = 0; step < 20000; ++step) {
    int32_t key = static_cast<int32_t>(rng() % keyRange) * keyScale + 1;
    switch (rng() % 8) {
      case 0: case 1: case 2: {
        map.Remove(key);
        ref.erase(key);
        break;
      }
      case 3: case 4: {
        int32_t* v = map.Find(key);
        auto it = ref.find(key);
        if (it == ref.end()) {
          ASSERT_EQ(v, nullptr) << "step " << step << " key " << key;
        } else {
          ASSERT_NE(v, nullptr) << "step " << step << " key " << key;
          ASSERT_EQ(*v, it->second);
        }
        break;
      }
      case 5:
        if (rng() % 64 == 0) map.Shrink(8);
        [[fallthrough]];
      default:
        map.Insert(key, step);
        ref[key] = step;
        break;
    }
    ASSERT_EQ(map.m_numUsed, static_cast<int32_t>(ref.size())) << "step " << step;
    if (step % 997 == 0) ExpectCompactProbes(map, MapHashAt<int32_t, int32_t, H>);
  }
  for (const auto& [k, v] : ref) {
    int32_t* found = map.Find(k);
    ASSERT_NE(found, nullptr) << k;
    EXPECT_EQ(*found, v);
  }
  ExpectCompactProbes(map, MapHashAt<int32_t, int32_t, H>);
}

TEST(HashMap, RandomOperationsMatchReferenceMap) {
  CrossCheckWithReference<CHashMapIntHash>(1, 300, 1, 8);
  CrossCheckWithReference<CHashMapIntHash>(2, 100000, 1, 16);
  // Keys that are multiples of 256 pile onto a few home indexes: long
  // probes, the 40 % growth rule and long backward shifts.
  CrossCheckWithReference<IdentityHash>(3, 400, 256, 8);
}

// ------------------------------------------------------------------ CStringHash

TEST(StringHash, MatchesMurmurHash3Vectors) {
  struct Case { const char* text; uint32_t seed; uint32_t expected; };
  const Case cases[] = {
      {"", 0, 0},
      {"", 1, 0x514E28B7u},
      {"", 0xffffffffu, 0x81F16F39u},
      {"a", 0x9747b28cu, 0x7FA09EA6u},
      {"ab", 0x9747b28cu, 0x74875592u},
      {"abc", 0x9747b28cu, 0xC84A62DDu},
      {"abcd", 0x9747b28cu, 0xF0478627u},
      {"aaaa", 0x9747b28cu, 0x5A97808Au},
      {"Hello, world!", 1234, 0xFAF6CDB3u},
      {"The quick brown fox jumps over the lazy dog", 0x9747b28cu, 0x2FA826CDu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MurmurHash3_32(c.text, std::strlen(c.text), c.seed), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(CStringHash("hello"), 0x248BFA47u);
  EXPECT_EQ(CStringHash("The quick brown fox jumps over the lazy dog"), 0x2E4FF723u);
  EXPECT_EQ(CStringHash(""), 0u);
  EXPECT_EQ(CStringHash(nullptr), 0u);
  // Bytes above 127 are hashed as unsigned.
  const char high[] = "\xc3\xa9t\xc3\xa9";
  EXPECT_EQ(CStringHash(high), MurmurHash3_32(high, 5, 0));
  EXPECT_NE(CStringHash("ab"), CStringHash("ba"));
}

TEST(StringHash, EqualityComparesBytes) {
  EXPECT_TRUE(CStringEqual("abc", std::string("abc").c_str()));
  EXPECT_FALSE(CStringEqual("abc", "abd"));
  EXPECT_FALSE(CStringEqual("abc", "ab"));
  EXPECT_TRUE(CStringEqual(nullptr, nullptr));
  EXPECT_FALSE(CStringEqual("a", nullptr));
  EXPECT_FALSE(CStringEqual(nullptr, ""));
}

}  // namespace
