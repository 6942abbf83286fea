// Ini files: read from the save area and parsed, walked and written back.
#include <vector>

#include "VU_Raveru/Files/IO/IniFile.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_WriteSaveFile("fuzz.ini", data, size);
  Fuzz_Guard([] {
    IniFile ini("fuzz.ini", true, false);
    std::vector<IniSection*> sections(static_cast<size_t>(ini.SectionCount()));
    ini.GetSectionsInOrder(sections.data());
    for (IniSection* s : sections) ini.FindKey(s->m_pName, "key");
    ini.SetValue("fuzz", "key", "value");
    MemFree(ini.Save());
  });
  return 0;
}
