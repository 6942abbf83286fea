// The game's options: the keys of options.ini beside the data file (read
// before the window exists) and the options chunk of the data file.
#pragma once
#include <cstdint>

class IniFile;

// options.ini ---------------------------------------------------------------

// Called for every section with "PreGraphicsInitFile": (library, export
// name, argument). The extension loader installs it; none: nothing runs.
typedef void (*TPreGraphicsCall)(const char* library, const char* exportName, const char* argument);
extern TPreGraphicsCall g_pPreGraphicsCall;

// Settings nothing reads ("VertexBufferMethod", "AlternateSyncMethod").
extern int32_t g_VertexBufferMethod;
extern int32_t g_AlternateSyncMethod;
// "Debug" of section DEFAULT opens the debug overlay with this window mask.
constexpr uint32_t OPTIONS_DEBUG_OVERLAY_MASK = 0x40000002;
// The four allowed orientations: landscape, landscape flipped, portrait,
// portrait flipped (1 allowed).
extern int32_t g_OptionsOrientations[4];

// The "PreGraphics" and "Windows" keys, each "Windows" key only when the
// command line did not give its counterpart; nothing for a null file.
void Options_ReadPreGraphics(IniFile* ini);
// "Debug" (the debug overlay), "Trace" (the call trace) and the
// orientation keys of section DEFAULT.
void Options_ReadDefaults(IniFile* ini);

// The options chunk ("OPTN") ------------------------------------------------

extern uint64_t g_OptionFlags;
extern bool g_fOptionFullScreen;          // bit 0, not in a window run (-inawindow)
extern bool g_fOptionShowCursor;          // bit 4
extern bool g_fOptionAltEnterFullScreen;  // bit 9
extern bool g_fOptionPauseWhenInactive;   // bit 15
extern bool g_fCollisionCompatibility;    // bit 27
extern bool g_fAudioSwitch;               // off when bit 33 is set
extern bool g_fInstanceChangeCompatibility;  // bit 34
extern bool g_fOptionBit35;               // bit 35
extern uint32_t g_OptionColour;           // handed to the drawing layer
extern int32_t g_DefaultDrawColour;       // "@@DrawColour"
extern int32_t g_GameVersion[4];          // major, minor, build, revision

// The other constants, as parallel arrays of copies.
extern int32_t g_OptionConstantCount;
extern char** g_ppOptionConstantNames;
extern char** g_ppOptionConstantValues;

void Options_ResetChunk();
// Reads the chunk (size bytes of a data file of fileSize bytes at
// fileStart); constants whose texts lie outside the file are skipped.
bool Options_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart, uint64_t fileSize);
// Enters the chunk's loader (and Options_ResetChunk as its reset) in the
// data file reader's table.
void Options_RegisterChunk();

// Asks for a game file; no file dialog here: null (start-up then fails).
char* ChooseGameFile();
