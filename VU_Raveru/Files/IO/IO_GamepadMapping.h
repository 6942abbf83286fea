// Gamepad mappings: lines of the SDL2 game-controller mapping format that
// say which raw button, axis or hat of a device is "a", the left stick's x
// axis, the d-pad and so on. One global list (newest first) is built at
// start from the built-in database, "gamecontrollerdb.txt" and the
// environment, and is looked up by device GUID.
#pragma once
#include <cstddef>
#include <cstdint>

// Mapped inputs: the 40 control names of mapping strings, by number.
constexpr int32_t GAMEPAD_MAPPED_INPUTS = 40;
constexpr int32_t MAPPED_LEFTX = 16, MAPPED_LEFTY = 19, MAPPED_RIGHTX = 22, MAPPED_RIGHTY = 25;
constexpr int32_t MAPPED_BACK = 28, MAPPED_GUIDE = 8;
// The name of mapped input n (0..39), or null.
const char* GamepadMapping_InputName(int32_t input);

// Binding kinds and flags.
constexpr int32_t MAPPING_NONE = 0, MAPPING_AXIS = 1, MAPPING_BUTTON = 2, MAPPING_HAT = 3;
constexpr int32_t MAPPING_FLAG_POSITIVE = 1, MAPPING_FLAG_NEGATIVE = 2, MAPPING_FLAG_INVERTED = 4;

// Operating-system types of the "platform:" field; this system is Windows.
constexpr int32_t MAPPING_PLATFORM_WINDOWS = 0, MAPPING_PLATFORM_MAC = 1, MAPPING_PLATFORM_ANDROID = 4,
                  MAPPING_PLATFORM_LINUX = 6;
constexpr int32_t MAPPING_PLATFORM_RUNNING = MAPPING_PLATFORM_WINDOWS;

struct GamepadMappingBinding {
  int32_t m_kind;
  int32_t m_index;    // raw axis, button or hat; -1 unbound
  int32_t m_hatMask;  // -1 unbound
  int32_t m_flags;
};

// One parsed mapping string.
struct GamepadMapping {
  GamepadMapping* m_pNext;
  char* m_pGUID;  // owned
  char* m_pName;  // owned
  int32_t m_platform;
  // 1: linked into the list and shared by every pad that finds it; 0: a
  // pad's private record, freed with the pad's mapping.
  uint8_t m_fInList;
  GamepadMappingBinding m_bindings[GAMEPAD_MAPPED_INPUTS];

  // The record written back as a mapping string (GUID, name, platform, then
  // the bindings in mapped-input order, each followed by a comma); a new
  // engine string the caller frees.
  char* ToString() const;
};

// Frees a record (and its texts); null is ignored.
void GamepadMapping_Free(GamepadMapping* mapping);

// Parses one mapping string into a new private record; null when the text
// has fewer than two commas (no message here).
GamepadMapping* GamepadMapping_ParseString(const char* text);
// Parses a text of mapping lines (empty lines and "#" lines skipped) and
// links every record at the head of the list; the number added.
int32_t GamepadMapping_ParseText(const char* text, size_t length);
// The same over a null-terminated array of strings.
int32_t GamepadMapping_AddList(const char* const* strings);
// Reads the named file from the save area, else the game folder, and parses
// it; 0 when neither has it.
int32_t GamepadMapping_AddFromFile(const char* name);
// Parses one mapping string and links it at the head of the list; false
// with "Unable to parse mapping string - ..." when it does not parse.
bool GamepadMapping_AddString(const char* text);
// The first record of the list for the running platform whose GUID equals
// the 32 lower-case hex digits of the 16 bytes (any case); null when none.
GamepadMapping* GamepadMapping_Find(const uint8_t guid[16]);
// The list's head (newest first).
GamepadMapping* GamepadMapping_List();
// Empties the list (program end and tests).
void GamepadMapping_FreeList();

// Clears marks[0..length-1] and sets marks[i] for every axis (button)
// binding whose raw index i is below length.
void GamepadMapping_MarkUsedAxes(const GamepadMapping* mapping, uint8_t* marks, int32_t length);
void GamepadMapping_MarkUsedButtons(const GamepadMapping* mapping, uint8_t* marks, int32_t length);

// The value (-1..1) of a mapped input from a device's raw values; a stick
// axis adds up its "+" and "-" halves and its full binding.
float getMappedPadValueForMappingInput(const GamepadMapping* mapping, int32_t input, const float* axes,
                                       int32_t axisCount, const float* buttons, int32_t buttonCount,
                                       const int32_t* hats, int32_t hatCount);

// The built-in database (null-terminated).
extern const char* const g_GamepadMappingDatabase[];
// Start-up loading: the built-in database, then "gamecontrollerdb.txt",
// then the mapping in "SDL_GAMECONTROLLERCONFIG".
void GamepadMapping_LoadAll();
