// Asset tags: one interned copy of every tag text and one tag list per
// tagged asset, keyed by (asset kind << 24) | (asset index & 0xffffff).
// Tags are compared by the address of their interned text. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

template <typename K, typename V, typename H>
class CHashMap;
struct CHashMapStringHash;
struct CHashMapIntHash;

struct TagList {
  int32_t count;
  int32_t capacity;
  const char** tags;  // interned texts
};

class TagManager {
 public:
  TagManager();
  ~TagManager();
  TagManager(const TagManager&) = delete;
  TagManager& operator=(const TagManager&) = delete;

  static int32_t Key(int32_t index, int32_t kind) {
    return static_cast<int32_t>((static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(index) & 0xffffffu));
  }

  // Rewrites the texts to their interned texts, in order, dropping the ones
  // that are not interned (with add: interning new non-empty ones); the
  // count of texts kept at the front.
  int32_t Canonicalize(const char** tags, int32_t count, bool add);
  // True when the asset's list grew / lost a tag / existed (and is now empty).
  bool AddTags(int32_t index, int32_t kind, const char** tags, int32_t count);
  bool RemoveTags(int32_t index, int32_t kind, const char** tags, int32_t count);
  bool ClearTags(int32_t index, int32_t kind);
  // all: every given tag is held (true for none); else: any is held.
  bool HasTags(int32_t index, int32_t kind, const char** tags, int32_t count, bool all);
  // The asset's list, or null.
  const TagList* GetTags(int32_t index, int32_t kind);
  // The keys of the assets that hold any of the tags, in the order of the
  // map's slots; kind -1 takes every kind.
  void GetAssetKeys(const char** tags, int32_t count, int32_t kind, std::vector<int32_t>* keys);
  // Forgets every tag and list.
  void Clear();

 private:
  TagList* Find(int32_t index, int32_t kind);
  void MakeMaps();

  CHashMap<const char*, const char*, CHashMapStringHash>* m_pTexts;
  CHashMap<int32_t, TagList*, CHashMapIntHash>* m_pAssets;
  std::vector<char*> m_ownedTexts;
};

// The program's tag manager.
extern TagManager g_TagManager;
