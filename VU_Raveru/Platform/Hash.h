// Chained hash table keyed by 32-bit integers (instance ids, object indexes,
// surface and vertex-format ids, physics fixtures). The bucket count is fixed
// for the life of the table; duplicate keys are kept. No lock of its own.
#pragma once
#include <cstdint>

class Hash {
 public:
  struct Node {
    Node* m_pPrev;
    Node* m_pNext;
    int32_t m_key;
    void* m_pValue;
  };
  struct Bucket {
    Node* m_pHead;
    Node* m_pTail;
  };

  // bucketCount: a power of two (512, 128, 1024, ...).
  explicit Hash(int32_t bucketCount);
  ~Hash();  // frees the nodes and buckets; the values are the owner's
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;

  void Insert(int32_t key, void* value);
  void* Find(int32_t key) const;
  // Removes the oldest node with the key; false when there is none.
  bool Remove(int32_t key);

  // Calls fn on every node, bucket by bucket, each chain from its head.
  // fn may remove the node it is given.
  template <typename F>
  void ForEach(F&& fn) {
    for (int32_t i = 0; i <= m_mask; ++i) {
      Node* n = m_pBuckets[i].m_pHead;
      while (n) {
        Node* next = n->m_pNext;
        fn(n->m_key, n->m_pValue);
        n = next;
      }
    }
  }

  int32_t Count() const { return m_count; }
  int32_t BucketCount() const { return m_mask + 1; }
  const Bucket& BucketAt(int32_t index) const { return m_pBuckets[index]; }

 private:
  Node* FindNode(int32_t key) const;

  Bucket* m_pBuckets;
  int32_t m_mask;
  int32_t m_count;
};
