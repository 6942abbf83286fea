#include "VU_Raveru/Files/IO/IniFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define INIFILE_TAG "VU_Raveru\\Files\\IO\\IniFile"

// std::string orders bytes as unsigned, shorter first on a common prefix.
struct IniKeyMap {
  std::map<std::string, IniKey*> m_map;
};
struct IniSectionMap {
  std::map<std::string, IniSection*> m_map;
};

namespace {

char* CopyBytes(const char* text, size_t length) {
  char* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, INIFILE_TAG, __LINE__, false));
  memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

char* CopyText(const char* text) { return text ? CopyBytes(text, strlen(text)) : CopyBytes("", 0); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsComment(char c) { return c == '#' || c == ';'; }

IniKey* NewKey(const char* name, size_t length, int32_t index) {
  IniKey* key = new IniKey;
  key->m_pName = CopyBytes(name, length);
  key->m_pValue = CopyBytes("", 0);
  key->m_index = index;
  return key;
}

void FreeKey(IniKey* key) {
  MemFree(key->m_pName);
  MemFree(key->m_pValue);
  delete key;
}

void FreeSection(IniSection* section) {
  if (!section) return;
  for (auto& entry : section->m_pKeys->m_map) FreeKey(entry.second);
  delete section->m_pKeys;
  MemFree(section->m_pName);
  delete section;
}

}  // namespace

IniFile::IniFile() : m_pSections(new IniSectionMap) {}

IniFile::IniFile(const char* name, bool load, bool gameFolderOnly) : m_pSections(new IniSectionMap) {
  m_pName = name ? CopyText(name) : nullptr;
  if (load) {
    LoadText(gameFolderOnly);
    m_fLoadTried = true;
  }
  if (m_pName) Parse();
}

IniFile::~IniFile() {
  MemFree(m_pName);
  FreeText();
  for (auto& entry : m_pSections->m_map) FreeSection(entry.second);
  delete m_pSections;
}

bool IniFile::LoadText(bool gameFolderOnly) {
  FreeText();
  if (!m_pName) return false;
  int32_t size = 0;
  if (!gameFolderOnly && LoadSave_SaveFileExists(m_pName))
    m_pText = LoadSave_ReadSaveFile(m_pName, &size);
  else
    m_pText = LoadSave_ReadBundleFile(m_pName, &size);
  m_length = m_pText ? size : 0;
  return m_pText != nullptr;
}

void IniFile::FreeText() {
  MemFree(m_pText);
  m_pText = nullptr;
  m_length = 0;
}

bool IniFile::Parse() {
  if (!m_pText) {
    if (m_fLoadTried) {
      m_fLoadTried = false;
      return false;
    }
    if (!LoadText(false)) return false;
  }
  RunParser();
  FreeText();
  return true;
}

bool IniFile::ParseText(const char* text) {
  FreeText();
  if (!text) return false;
  m_length = static_cast<int32_t>(strlen(text));
  m_pText = CopyBytes(text, static_cast<size_t>(m_length));
  RunParser();
  FreeText();
  return true;
}

IniSection* IniFile::NewSection(const char* name, int32_t length) {
  IniSection* section = new IniSection;
  section->m_pName = CopyBytes(name, static_cast<size_t>(length));
  section->m_keyCount = 0;
  section->m_number = m_nextSection++;
  section->m_pKeys = new IniKeyMap;
  return section;
}

void IniFile::SkipBlank() {
  while (m_position < m_length) {
    const char c = m_pText[m_position];
    if (IsBlank(c)) {
      if (c == '\n') ++m_line;
      ++m_position;
    } else if (IsComment(c)) {
      while (m_position < m_length && m_pText[m_position] != '\r' && m_pText[m_position] != '\n') ++m_position;
      if (m_position < m_length && m_pText[m_position] == '\r') ++m_position;
      if (m_position < m_length && m_pText[m_position] == '\n') ++m_position;
      ++m_line;
    } else {
      break;
    }
  }
}

// At a '['. False when no ']' follows (parsing is over).
bool IniFile::ReadHeader(IniSection** current, IniSection** discarded) {
  const char* start = m_pText + m_position + 1;
  const char* close = static_cast<const char*>(memchr(start, ']', static_cast<size_t>(m_length - m_position - 1)));
  if (!close) return false;
  const int32_t length = static_cast<int32_t>(close - start);
  m_position = static_cast<int32_t>(close - m_pText) + 1;
  IniSection* section = NewSection(start, length);
  std::string name(start, static_cast<size_t>(length));
  if (m_pSections->m_map.count(name)) {
    // A later header of a known name: its keys are read and thrown away.
    FreeSection(*discarded);
    *discarded = section;
  } else {
    m_pSections->m_map.emplace(std::move(name), section);
  }
  *current = section;
  return true;
}

// False when no '=' follows (parsing is over).
bool IniFile::ReadKeyLine(IniSection* current) {
  const int32_t start = m_position;
  const char* eq = static_cast<const char*>(memchr(m_pText + start, '=', static_cast<size_t>(m_length - start)));
  if (!eq) return false;
  int32_t end = static_cast<int32_t>(eq - m_pText);
  m_position = end + 1;
  while (end > start && (IsBlank(m_pText[end - 1]) || IsComment(m_pText[end - 1]))) --end;

  // The value starts on the line of its '='.
  const int32_t line = m_line;
  while (m_position < m_length && IsBlank(m_pText[m_position])) {
    if (m_pText[m_position] == '\n') ++m_line;
    ++m_position;
  }
  if (m_line != line) return true;
  int32_t valueStart = m_position;
  int32_t valueEnd = m_position;
  if (m_position < m_length) {
    const char c = m_pText[m_position];
    if (IsComment(c)) return true;
    if (c == '"' || c == '\'') {
      valueStart = ++m_position;
      while (m_position < m_length && m_pText[m_position] != c && m_pText[m_position] != '\r' &&
             m_pText[m_position] != '\n')
        ++m_position;
      valueEnd = m_position;
      // The rest of the line after the closing quote is ignored.
      while (m_position < m_length && m_pText[m_position] != '\r' && m_pText[m_position] != '\n') ++m_position;
    } else {
      while (m_position < m_length && m_pText[m_position] != '\r' && m_pText[m_position] != '\n' &&
             !IsComment(m_pText[m_position]))
        ++m_position;
      valueEnd = m_position;
      while (valueEnd > valueStart && (m_pText[valueEnd - 1] == ' ' || m_pText[valueEnd - 1] == '\t')) --valueEnd;
    }
  }
  if (!current) return true;
  const int32_t index = current->m_keyCount++;
  std::string name(m_pText + start, static_cast<size_t>(end - start));
  if (current->m_pKeys->m_map.count(name)) return true;
  IniKey* key = NewKey(m_pText + start, static_cast<size_t>(end - start), index);
  MemFree(key->m_pValue);
  key->m_pValue = CopyBytes(m_pText + valueStart, static_cast<size_t>(valueEnd - valueStart));
  current->m_pKeys->m_map.emplace(std::move(name), key);
  return true;
}

void IniFile::RunParser() {
  m_position = 0;
  m_line = 0;
  if (m_length > 2 && static_cast<unsigned char>(m_pText[0]) == 0xEF &&
      static_cast<unsigned char>(m_pText[1]) == 0xBB && static_cast<unsigned char>(m_pText[2]) == 0xBF)
    m_position = 3;
  IniSection* current = nullptr;
  IniSection* discarded = nullptr;
  // Everything before the first '[' is ignored.
  const char* open =
      static_cast<const char*>(memchr(m_pText + m_position, '[', static_cast<size_t>(m_length - m_position)));
  if (open) {
    m_position = static_cast<int32_t>(open - m_pText);
    if (ReadHeader(&current, &discarded)) {
      while (m_position < m_length) {
        SkipBlank();
        if (m_position >= m_length) break;
        if (m_pText[m_position] == '[') {
          if (!ReadHeader(&current, &discarded)) break;
        } else if (!ReadKeyLine(current)) {
          break;
        }
      }
    }
  }
  FreeSection(discarded);
}

IniSection* IniFile::FindSection(const char* section) {
  if (!section) return nullptr;
  auto it = m_pSections->m_map.find(section);
  return it == m_pSections->m_map.end() ? nullptr : it->second;
}

IniKey* IniFile::FindKey(const char* section, const char* key) {
  IniSection* s = FindSection(section);
  if (!s || !key) return nullptr;
  auto it = s->m_pKeys->m_map.find(key);
  return it == s->m_pKeys->m_map.end() ? nullptr : it->second;
}

bool IniFile::SetValue(const char* section, const char* key, const char* value) {
  m_fDirty = true;
  if (!section || !key) return false;
  if (strcmp(section, "SYSTEM_COMMAND") == 0) {
    if (strcmp(key, "INI_FILE_FLUSH") == 0 && value && strcmp(value, "NOW") == 0) MemFree(Save());
    return true;
  }
  IniKey* k = FindKey(section, key);
  if (!k) {
    IniSection* s = FindSection(section);
    if (!s) {
      s = NewSection(section, static_cast<int32_t>(strlen(section)));
      m_pSections->m_map.emplace(section, s);
    }
    k = NewKey(key, strlen(key), s->m_keyCount++);
    s->m_pKeys->m_map.emplace(key, k);
  }
  MemFree(k->m_pValue);
  k->m_pValue = CopyText(value);
  return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
  IniSection* s = FindSection(section);
  if (!s || !key) return false;
  auto it = s->m_pKeys->m_map.find(key);
  if (it == s->m_pKeys->m_map.end()) return false;
  FreeKey(it->second);
  s->m_pKeys->m_map.erase(it);
  m_fDirty = true;
  return true;
}

bool IniFile::DeleteSection(const char* section) {
  if (!section) return false;
  auto it = m_pSections->m_map.find(section);
  if (it == m_pSections->m_map.end()) return false;
  FreeSection(it->second);
  m_pSections->m_map.erase(it);
  m_fDirty = true;
  return true;
}

int32_t IniFile::SectionCount() const { return static_cast<int32_t>(m_pSections->m_map.size()); }

void IniFile::GetSectionsInOrder(IniSection** out) const {
  int32_t n = 0;
  for (auto& entry : m_pSections->m_map) out[n++] = entry.second;
  std::sort(out, out + n, [](const IniSection* a, const IniSection* b) { return a->m_number < b->m_number; });
}

char* IniFile::Save() {
  std::vector<IniSection*> sections(m_pSections->m_map.size());
  GetSectionsInOrder(sections.data());
  size_t length = 0;
  for (IniSection* s : sections) {
    length += strlen(s->m_pName) + 4;
    for (auto& entry : s->m_pKeys->m_map) length += strlen(entry.second->m_pName) + strlen(entry.second->m_pValue) + 5;
  }
  char* text = static_cast<char*>(MemoryManager::Alloc(length + 1, INIFILE_TAG, __LINE__, false));
  char* p = text;
  auto put = [&p](const char* t) {
    const size_t n = strlen(t);
    memcpy(p, t, n);
    p += n;
  };
  for (IniSection* s : sections) {
    put("[");
    put(s->m_pName);
    put("]\r\n");
    std::vector<IniKey*> keys;
    for (auto& entry : s->m_pKeys->m_map) keys.push_back(entry.second);
    std::sort(keys.begin(), keys.end(), [](const IniKey* a, const IniKey* b) { return a->m_index < b->m_index; });
    for (IniKey* k : keys) {
      put(k->m_pName);
      put("=\"");
      put(k->m_pValue);
      put("\"\r\n");
    }
  }
  if (m_fDirty && m_pName) {
    LoadSave_ReplaceSaveFile(m_pName, text, static_cast<int32_t>(length));
    m_fDirty = false;
  }
  text[length] = '\0';
  return text;
}
