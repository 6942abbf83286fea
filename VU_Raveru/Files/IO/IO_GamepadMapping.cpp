#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

const char kSource[] = "VU_Raveru\\Files\\IO\\IO_GamepadMapping";

const char* const kInputNames[GAMEPAD_MAPPED_INPUTS] = {
    "a",        "b",         "x",         "y",         "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "guide",    "start",     "leftstick", "rightstick", "dpup",        "dpdown",        "dpleft",      "dpright",
    "leftx",    "+leftx",    "-leftx",    "lefty",     "+lefty",       "-lefty",        "rightx",      "+rightx",
    "-rightx",  "righty",    "+righty",   "-righty",   "back",         "misc1",         "misc2",       "misc3",
    "misc4",    "paddle1",   "paddle2",   "paddle3",   "paddle4",      "touchpad",      "misc5",       "misc6",
};

// The list: newest first, never emptied while the game runs.
struct MappingList {
  GamepadMapping* m_pHead = nullptr;
};
MappingList g_Mappings;

char* Copy(const char* text) { return MemStrDup(text ? text : ""); }

// Leading decimal integer as the standard conversion reads it.
int32_t Integer(const char* text) {
  errno = 0;
  long v = strtol(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t FindInput(const char* name) {
  for (int32_t i = 0; i < GAMEPAD_MAPPED_INPUTS; ++i)
    if (strcasecmp(kInputNames[i], name) == 0) return i;
  return -1;
}

int32_t PlatformOf(const char* value) {
  if (strcasecmp(value, "windows") == 0) return MAPPING_PLATFORM_WINDOWS;
  if (strcasecmp(value, "mac os x") == 0) return MAPPING_PLATFORM_MAC;
  if (strcasecmp(value, "linux") == 0) return MAPPING_PLATFORM_LINUX;
  if (strcasecmp(value, "android") == 0) return MAPPING_PLATFORM_ANDROID;
  return MAPPING_PLATFORM_WINDOWS;
}

GamepadMapping* NewMapping(const char* guid, const char* name) {
  GamepadMapping* m = static_cast<GamepadMapping*>(MemoryManager::Alloc(sizeof(GamepadMapping), kSource, __LINE__, true));
  m->m_pGUID = Copy(guid);
  m->m_pName = Copy(name);
  m->m_platform = MAPPING_PLATFORM_RUNNING;
  for (GamepadMappingBinding& b : m->m_bindings) b = {MAPPING_NONE, -1, -1, 0};
  return m;
}

// One "key:value" binding into the record.
void ParseBinding(GamepadMapping* m, const char* key, const char* value) {
  if (strcasecmp(key, "platform") == 0) {
    m->m_platform = PlatformOf(value);
    return;
  }
  if (*value == '\0') return;
  int32_t input = FindInput(key);
  if (input < 0) return;
  GamepadMappingBinding& b = m->m_bindings[input];
  const char* p = value;
  b.m_flags = 0;
  if (*p == '+') {
    b.m_flags = MAPPING_FLAG_POSITIVE;
    ++p;
  } else if (*p == '-') {
    b.m_flags = MAPPING_FLAG_NEGATIVE;
    ++p;
  }
  switch (*p) {
    case 'a':
      b.m_kind = MAPPING_AXIS;
      b.m_index = Integer(p + 1);
      // The mark is read only right behind a one-digit axis number.
      if (p[1] != '\0' && p[2] == '~') b.m_flags |= MAPPING_FLAG_INVERTED;
      break;
    case 'b':
      b.m_kind = MAPPING_BUTTON;
      b.m_index = Integer(p + 1);
      break;
    case 'h':
      b.m_kind = MAPPING_HAT;
      b.m_index = Integer(p + 1);
      // "h0.4": the mask starts three characters after the letter.
      b.m_hatMask = (p[1] != '\0' && p[2] != '\0') ? Integer(p + 3) : 0;
      break;
    default:
      b.m_kind = MAPPING_NONE;
      g_pDebugConsole->Output("Unable to parse gamepad mapping value - %s", value);
      break;
  }
}

void Link(GamepadMapping* m) {
  m->m_fInList = 1;
  m->m_pNext = g_Mappings.m_pHead;
  g_Mappings.m_pHead = m;
}

// Parses and links one line or string; false (with the message) when it
// does not parse.
bool AddOne(const char* text) {
  GamepadMapping* m = GamepadMapping_ParseString(text);
  if (!m) {
    g_pDebugConsole->Output("Unable to parse mapping string - %s\n", text);
    return false;
  }
  Link(m);
  return true;
}

void MarkUsed(const GamepadMapping* mapping, int32_t kind, uint8_t* marks, int32_t length) {
  if (length <= 0) return;
  memset(marks, 0, static_cast<size_t>(length));
  if (!mapping) return;
  for (const GamepadMappingBinding& b : mapping->m_bindings)
    if (b.m_kind == kind && b.m_index >= 0 && b.m_index < length) marks[b.m_index] = 1;
}

bool NegativeHalf(int32_t entry) { return entry == 18 || entry == 21 || entry == 24 || entry == 27; }

}  // namespace

const char* GamepadMapping_InputName(int32_t input) {
  return input >= 0 && input < GAMEPAD_MAPPED_INPUTS ? kInputNames[input] : nullptr;
}

void GamepadMapping_Free(GamepadMapping* mapping) {
  if (!mapping) return;
  MemFree(mapping->m_pGUID);
  MemFree(mapping->m_pName);
  MemFree(mapping);
}

GamepadMapping* GamepadMapping_ParseString(const char* text) {
  if (!text) return nullptr;
  std::string copy = text;
  size_t first = copy.find(',');
  if (first == std::string::npos) return nullptr;
  size_t second = copy.find(',', first + 1);
  if (second == std::string::npos) return nullptr;
  copy[first] = '\0';
  copy[second] = '\0';
  GamepadMapping* m = NewMapping(copy.c_str(), copy.c_str() + first + 1);
  size_t at = second + 1;
  while (at <= copy.size()) {
    size_t end = copy.find(',', at);
    if (end == std::string::npos) end = copy.size();
    std::string field = copy.substr(at, end - at);
    size_t colon = field.find(':');
    if (colon == std::string::npos) break;
    field[colon] = '\0';
    ParseBinding(m, field.c_str(), field.c_str() + colon + 1);
    at = end + 1;
  }
  return m;
}

int32_t GamepadMapping_ParseText(const char* text, size_t length) {
  if (!text) return 0;
  std::string copy(text, strnlen(text, length));
  copy += '\n';
  int32_t added = 0;
  size_t at = 0;
  while (at < copy.size()) {
    size_t end = copy.find_first_of("\r\n", at);
    std::string line = copy.substr(at, end - at);
    at = copy.find_first_not_of("\r\n", end);
    if (at == std::string::npos) at = copy.size();
    if (line.empty() || line[0] == '#') continue;
    if (AddOne(line.c_str())) ++added;
  }
  return added;
}

int32_t GamepadMapping_AddList(const char* const* strings) {
  int32_t added = 0;
  for (; strings && *strings; ++strings)
    if (AddOne(*strings)) ++added;
  return added;
}

int32_t GamepadMapping_AddFromFile(const char* name) {
  int32_t size = 0;
  char* text = nullptr;
  if (LoadSave_SaveFileExists(name)) text = LoadSave_ReadSaveFile(name, &size);
  else if (LoadSave_BundleFileExists(name)) text = LoadSave_ReadBundleFile(name, &size);
  if (!text) return 0;
  int32_t added = GamepadMapping_ParseText(text, static_cast<size_t>(size));
  MemFree(text);
  return added;
}

bool GamepadMapping_AddString(const char* text) { return text && AddOne(text); }

GamepadMapping* GamepadMapping_Find(const uint8_t guid[16]) {
  char text[33];
  for (int i = 0; i < 16; ++i) snprintf(text + 2 * i, 3, "%02x", guid[i]);
  for (GamepadMapping* m = g_Mappings.m_pHead; m; m = m->m_pNext)
    if (m->m_platform == MAPPING_PLATFORM_RUNNING && strcasecmp(m->m_pGUID, text) == 0) return m;
  return nullptr;
}

GamepadMapping* GamepadMapping_List() { return g_Mappings.m_pHead; }

void GamepadMapping_FreeList() {
  while (GamepadMapping* m = g_Mappings.m_pHead) {
    g_Mappings.m_pHead = m->m_pNext;
    GamepadMapping_Free(m);
  }
}

char* GamepadMapping::ToString() const {
  std::string s;
  s += m_pGUID ? m_pGUID : "";
  s += ',';
  s += m_pName ? m_pName : "";
  s += ",platform:";
  switch (m_platform) {
    case MAPPING_PLATFORM_MAC: s += "Mac OS X"; break;
    case MAPPING_PLATFORM_ANDROID: s += "android"; break;
    case MAPPING_PLATFORM_LINUX: s += "linux"; break;
    default: s += "Windows"; break;
  }
  s += ',';
  for (int32_t i = 0; i < GAMEPAD_MAPPED_INPUTS; ++i) {
    const GamepadMappingBinding& b = m_bindings[i];
    if (b.m_kind == MAPPING_NONE) continue;
    s += kInputNames[i];
    s += ':';
    if (b.m_flags & MAPPING_FLAG_POSITIVE) s += '+';
    else if (b.m_flags & MAPPING_FLAG_NEGATIVE) s += '-';
    s += b.m_kind == MAPPING_AXIS ? 'a' : b.m_kind == MAPPING_BUTTON ? 'b' : 'h';
    s += std::to_string(b.m_index);
    if (b.m_kind == MAPPING_HAT) s += '.' + std::to_string(b.m_hatMask);
    if (b.m_flags & MAPPING_FLAG_INVERTED) s += '~';
    s += ',';
  }
  return MemStrDup(s.c_str());
}

void GamepadMapping_MarkUsedAxes(const GamepadMapping* mapping, uint8_t* marks, int32_t length) {
  MarkUsed(mapping, MAPPING_AXIS, marks, length);
}

void GamepadMapping_MarkUsedButtons(const GamepadMapping* mapping, uint8_t* marks, int32_t length) {
  MarkUsed(mapping, MAPPING_BUTTON, marks, length);
}

float getMappedPadValueForMappingInput(const GamepadMapping* mapping, int32_t input, const float* axes,
                                       int32_t axisCount, const float* buttons, int32_t buttonCount,
                                       const int32_t* hats, int32_t hatCount) {
  if (!mapping || input < 0 || input >= GAMEPAD_MAPPED_INPUTS) return 0.0f;
  int32_t entries[3] = {input, -1, -1};
  int32_t n = 1;
  if (input == MAPPED_LEFTX || input == MAPPED_LEFTY || input == MAPPED_RIGHTX || input == MAPPED_RIGHTY) {
    entries[0] = input + 1;
    entries[1] = input + 2;
    entries[2] = input;
    n = 3;
  }
  float sum = 0.0f;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t e = entries[k];
    const GamepadMappingBinding& b = mapping->m_bindings[e];
    switch (b.m_kind) {
      case MAPPING_NONE: break;
      case MAPPING_AXIS: {
        if (b.m_index < 0 || b.m_index >= axisCount) break;
        float v = axes[b.m_index];
        if (b.m_flags & MAPPING_FLAG_INVERTED) v = -v;
        if (b.m_flags & MAPPING_FLAG_POSITIVE) {
          if (v >= 0.0f) sum += v;
        } else if (b.m_flags & MAPPING_FLAG_NEGATIVE) {
          if (v <= 0.0f) sum += v;
        } else if (v >= -1.0f && v <= 1.0f) {
          sum += v;
        }
        break;
      }
      case MAPPING_BUTTON:
        if (b.m_index < 0 || b.m_index >= buttonCount) break;
        sum += NegativeHalf(e) ? -buttons[b.m_index] : buttons[b.m_index];
        break;
      case MAPPING_HAT:
        if (b.m_index < 0 || b.m_index >= hatCount) break;
        if (hats[b.m_index] & b.m_hatMask) sum += NegativeHalf(e) ? -1.0f : 1.0f;
        break;
      default:
        g_pDebugConsole->Output("Unhandled pEntry->type (%d) in getMappedPadValueForMappingInput()\n", b.m_kind);
        break;
    }
  }
  if (sum < -1.0f) return -1.0f;
  if (sum > 1.0f) return 1.0f;
  return sum;
}

void GamepadMapping_LoadAll() {
  GamepadMapping_AddList(g_GamepadMappingDatabase);
  GamepadMapping_AddFromFile("gamecontrollerdb.txt");
  // The environment's mapping joins the list like a file's.
  if (const char* env = getenv("SDL_GAMECONTROLLERCONFIG")) GamepadMapping_AddString(env);
}
