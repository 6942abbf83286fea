#include "VU_Raveru/Platform/Hash.h"

#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char* const kHashTag = "VU_Raveru\\Platform\\Hash";
}

Hash::Hash(int32_t bucketCount) {
  if (bucketCount < 1) bucketCount = 1;
  m_pBuckets = static_cast<Bucket*>(
      MemoryManager::Alloc(static_cast<size_t>(bucketCount) * sizeof(Bucket), kHashTag, 172, true));
  m_mask = bucketCount - 1;
  m_count = 0;
}

Hash::~Hash() {
  if (!m_pBuckets) return;
  for (int32_t i = 0; i <= m_mask; ++i) {
    Node* n = m_pBuckets[i].m_pHead;
    while (n) {
      Node* next = n->m_pNext;
      MemoryManager::Free(n);
      n = next;
    }
  }
  MemoryManager::Free(m_pBuckets);
  m_pBuckets = nullptr;
  m_count = 0;
}

void Hash::Insert(int32_t key, void* value) {
  Node* node = static_cast<Node*>(MemoryManager::Alloc(sizeof(Node), kHashTag, 291, true));
  if (!node) return;  // the allocator has reported the failure
  node->m_key = key;
  node->m_pValue = value;
  Bucket& b = m_pBuckets[key & m_mask];
  if (b.m_pHead) {
    node->m_pPrev = b.m_pTail;
    b.m_pTail->m_pNext = node;
  } else {
    node->m_pPrev = nullptr;
    b.m_pHead = node;
  }
  b.m_pTail = node;
  node->m_pNext = nullptr;
  ++m_count;
}

Hash::Node* Hash::FindNode(int32_t key) const {
  for (Node* n = m_pBuckets[key & m_mask].m_pHead; n; n = n->m_pNext)
    if (n->m_key == key) return n;
  return nullptr;
}

void* Hash::Find(int32_t key) const {
  Node* n = FindNode(key);
  return n ? n->m_pValue : nullptr;
}

bool Hash::Remove(int32_t key) {
  Node* n = FindNode(key);
  if (!n) return false;
  Bucket& b = m_pBuckets[key & m_mask];
  if (n->m_pPrev)
    n->m_pPrev->m_pNext = n->m_pNext;
  else
    b.m_pHead = n->m_pNext;
  if (n->m_pNext)
    n->m_pNext->m_pPrev = n->m_pPrev;
  else
    b.m_pTail = n->m_pPrev;
  MemoryManager::Free(n);
  --m_count;
  return true;
}
