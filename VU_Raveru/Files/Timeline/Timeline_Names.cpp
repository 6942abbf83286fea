#include "VU_Raveru/Files/Timeline/Timeline_Names.h"

#include <vector>

#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
struct NameSlot {
  const char* text = nullptr;
  bool owned = false;
};
std::vector<NameSlot>& Names() {
  static std::vector<NameSlot> names;
  return names;
}

void Release(NameSlot& slot) {
  if (slot.owned && slot.text) MemoryManager::Free(const_cast<char*>(slot.text));
  slot = NameSlot();
}
}  // namespace

void TimeLine_SetNameTable(const char* const* names, int32_t count) {
  TimeLine_Init();
  if (!names || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) {
    int32_t index = TimeLine_Add();
    if (names[i]) {
      TimeLine_NameSet(index, names[i], false);
    } else {
      TimeLine_Delete(index);
    }
  }
}

const char* TimeLine_GetName(int32_t index) {
  if (!TimeLine_Exists(index)) return "<undefined>";
  const char* name = TimeLine_NameRaw(index);
  return name ? name : "<undefined>";
}

void TimeLine_NamesResize(int32_t count) {
  auto& names = Names();
  if (count < 0) count = 0;
  for (size_t i = static_cast<size_t>(count); i < names.size(); ++i) Release(names[i]);
  names.resize(static_cast<size_t>(count));
}

int32_t TimeLine_NamesCount() { return static_cast<int32_t>(Names().size()); }

void TimeLine_NameSet(int32_t index, const char* name, bool owned) {
  auto& names = Names();
  if (index < 0 || index >= static_cast<int32_t>(names.size())) return;
  Release(names[static_cast<size_t>(index)]);
  names[static_cast<size_t>(index)] = NameSlot{name, owned && name != nullptr};
}

const char* TimeLine_NameRaw(int32_t index) {
  auto& names = Names();
  if (index < 0 || index >= static_cast<int32_t>(names.size())) return nullptr;
  return names[static_cast<size_t>(index)].text;
}

void TimeLine_NamesFree() {
  for (NameSlot& slot : Names()) Release(slot);
  Names().clear();
  Names().shrink_to_fit();
}
