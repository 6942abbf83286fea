// One ini text in memory: sections of key/value pairs, read from the save
// area or the game folder and written back whole to the save area. Names
// are case-sensitive byte strings; UTF-8 passes through.
#pragma once
#include <cstdint>

struct IniKeyMap;
struct IniSectionMap;

struct IniKey {
  char* m_pName;
  char* m_pValue;  // never null
  int32_t m_index;  // creation order within the section
};

struct IniSection {
  char* m_pName;
  int32_t m_keyCount;  // only grows
  int32_t m_number;    // creation order within the file
  IniKeyMap* m_pKeys;
};

class IniFile {
 public:
  // A file without a name (text given to ParseText); never written.
  IniFile();
  // Copies name; with load, reads the text now (save area when the file
  // is there and gameFolderOnly is clear, else game folder); then parses.
  IniFile(const char* name, bool load, bool gameFolderOnly);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Loads the text when none is loaded yet; false when nothing can be read
  // (the object stays empty and usable); else parses and frees it.
  bool Parse();
  // Parses a copy of text.
  bool ParseText(const char* text);

  IniSection* FindSection(const char* section);
  IniKey* FindKey(const char* section, const char* key);
  bool SetValue(const char* section, const char* key, const char* value);
  bool DeleteKey(const char* section, const char* key);
  bool DeleteSection(const char* section);
  // Builds the text (sections and keys in creation order) and writes it to
  // the save area when the object is dirty and named. The caller frees the
  // text (MemFree).
  char* Save();

  // Sections in creation order; out needs SectionCount() slots.
  int32_t SectionCount() const;
  void GetSectionsInOrder(IniSection** out) const;
  bool IsDirty() const { return m_fDirty; }

  char* m_pName = nullptr;
  int32_t m_length = 0;
  int32_t m_position = 0;
  char* m_pText = nullptr;
  int32_t m_line = 0;
  bool m_fDirty = false;
  int32_t m_nextSection = 0;
  IniSectionMap* m_pSections = nullptr;

 private:
  bool LoadText(bool gameFolderOnly);
  void FreeText();
  void RunParser();
  void SkipBlank();
  bool ReadHeader(IniSection** current, IniSection** discarded);
  bool ReadKeyLine(IniSection* current);
  IniSection* NewSection(const char* name, int32_t length);

  bool m_fLoadTried = false;
};
