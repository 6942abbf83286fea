// A small growable array of pointers. Letting go of an element goes through
// the virtual ReleaseElement, so one resize routine serves arrays that only
// point at their elements (cArray), arrays that delete them
// (cOwningArrayDelete) and arrays that free them (cOwningArrayFree).
#pragma once
#include <cstddef>
#include <cstdint>
#include "VU_Raveru/Platform/MemoryManager.h"

template <typename T>
class cArray;

template <typename T>
class cArray<T*> {
 public:
  cArray() = default;
  // Derived arrays clear themselves first so that their own release runs.
  virtual ~cArray() { Clear(); }
  cArray(const cArray&) = delete;
  cArray& operator=(const cArray&) = delete;

  // Lets go of element index and nulls its slot; false when the index is
  // not below the length or there is no storage.
  virtual bool ReleaseElement(int64_t index) {
    if (!HasSlot(index)) return false;
    m_pItems[index] = nullptr;
    return true;
  }

  void SetLength(uint64_t n) {
    const uint64_t old = m_length;
    if (n == old) return;
    if (m_pItems != nullptr && n < old) {
      for (uint64_t i = n; i < old; ++i) ReleaseElement(static_cast<int64_t>(i));
    }
    if (n > 0) {
      const size_t bytes = static_cast<size_t>(n) * sizeof(T*);
      if (m_pItems == nullptr) {
        m_pItems = static_cast<T**>(
            MemoryManager::Alloc(bytes, "VU_Raveru\\Files\\Platform\\cArray", 64, true));
      } else {
        m_pItems = static_cast<T**>(MemoryManager::ReAlloc(
            m_pItems, bytes, "VU_Raveru\\Files\\Platform\\cArray", 64, true));
      }
      for (uint64_t i = old; i < n; ++i) m_pItems[i] = nullptr;
    } else {
      if (m_pItems != nullptr) MemoryManager::Free(m_pItems);
      m_pItems = nullptr;
    }
    m_length = n;
  }

  // Releases every element, frees the storage and sets the length to 0.
  void Clear() {
    if (m_length == 0) return;
    for (uint64_t i = 0; i < m_length; ++i) ReleaseElement(static_cast<int64_t>(i));
    if (m_pItems != nullptr) MemoryManager::Free(m_pItems);
    m_pItems = nullptr;
    m_length = 0;
  }

  uint64_t Length() const { return m_length; }
  T*& operator[](uint64_t index) { return m_pItems[index]; }
  T* operator[](uint64_t index) const { return m_pItems[index]; }

  uint64_t m_length = 0;
  T** m_pItems = nullptr;

 protected:
  bool HasSlot(int64_t index) const {
    return m_pItems != nullptr && index >= 0 && static_cast<uint64_t>(index) < m_length;
  }
};

template <typename T>
class cOwningArrayDelete;

// Deletes its elements when they are let go.
template <typename T>
class cOwningArrayDelete<T*> : public cArray<T*> {
 public:
  cOwningArrayDelete() = default;
  ~cOwningArrayDelete() override { this->Clear(); }

  bool ReleaseElement(int64_t index) override {
    if (!this->HasSlot(index)) return false;
    T* element = this->m_pItems[index];
    this->m_pItems[index] = nullptr;
    delete element;
    return true;
  }
};

template <typename T>
class cOwningArrayFree;

// Frees its elements with the engine allocator when they are let go.
template <typename T>
class cOwningArrayFree<T*> : public cArray<T*> {
 public:
  cOwningArrayFree() = default;
  ~cOwningArrayFree() override { this->Clear(); }

  bool ReleaseElement(int64_t index) override {
    if (!this->HasSlot(index)) return false;
    T* element = this->m_pItems[index];
    this->m_pItems[index] = nullptr;
    if (element != nullptr) MemoryManager::Free(const_cast<void*>(static_cast<const void*>(element)));
    return true;
  }
};
