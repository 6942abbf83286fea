#include "VU_Raveru/Files/IO/File_SaveGame.h"

#include <cstring>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

SaveGameSections g_SaveGameSections = {};

namespace {

IBuffer* s_pQueued = nullptr;
bool s_ownsQueued = false;
bool s_lastOk = false;

void Marker(const char* text) {
  if (g_RunHooks.AddEventMarker) g_RunHooks.AddEventMarker(2, text);
}

void PutS32(IBuffer* b, int32_t v) {
  RValue r;
  r.kind = VALUE_REAL;
  r.flags = 0;
  r.val = v;
  b->Write(eBuffer_S32, &r);
}
void PutF64(IBuffer* b, double v) {
  RValue r;
  r.kind = VALUE_REAL;
  r.flags = 0;
  r.val = v;
  b->Write(eBuffer_F64, &r);
}
void PutStr(IBuffer* b, RefString* s) { b->WriteString(s && s->m_pText ? s->m_pText : ""); }

bool GetNum(IBuffer* b, int32_t type, double* out) {
  RValue r;
  r.kind = VALUE_UNDEFINED;
  r.flags = 0;
  r.v64 = 0;
  if (b->Read(type, &r) != BUFFER_OK) return false;
  *out = RValue_AsReal(&r);
  RValue_Destroy(&r);
  return true;
}
bool GetS32(IBuffer* b, int32_t* out) {
  double d;
  if (!GetNum(b, eBuffer_S32, &d)) return false;
  *out = (int32_t)d;
  return true;
}
bool GetStr(IBuffer* b, std::string* out) {
  char* text = b->ReadString();
  if (!text) return false;
  *out = text;
  MemoryManager::Free(text);
  return true;
}

void SetCaption(RefString** slot, const std::string& text) {
  RValue v;
  v.kind = VALUE_UNDEFINED;
  v.flags = 0;
  v.v64 = 0;
  RefString_Create(&v, text.c_str());
  if (*slot) RefString_Release(*slot);
  *slot = v.pStr;  // the new text's one reference moves into the slot
}

// Fields 1 to 18, read whole before anything is stored.
struct RunFields {
  int32_t format, gameId, room, newRoom, transition, score, showScore, showScoreSet;
  std::string captionScore;
  int32_t lives, showLives;
  std::string captionLives;
  double health;
  int32_t showHealth;
  std::string captionHealth;
  int32_t cursor, drawn, drawing;
};

bool ReadRunFields(IBuffer* b, RunFields* f) {
  if (!GetS32(b, &f->format) || f->format != SAVEGAME_FORMAT) return false;
  return GetS32(b, &f->gameId) && GetS32(b, &f->room) && GetS32(b, &f->newRoom) && GetS32(b, &f->transition) &&
         GetS32(b, &f->score) && GetS32(b, &f->showScore) && GetS32(b, &f->showScoreSet) &&
         GetStr(b, &f->captionScore) && GetS32(b, &f->lives) && GetS32(b, &f->showLives) &&
         GetStr(b, &f->captionLives) && GetNum(b, eBuffer_F64, &f->health) && GetS32(b, &f->showHealth) &&
         GetStr(b, &f->captionHealth) && GetS32(b, &f->cursor) && GetS32(b, &f->drawn) && GetS32(b, &f->drawing);
}

void StoreRunFields(const RunFields& f) {
  g_CurrentRoomIndex = f.room;
  New_Room = f.newRoom;
  g_TransitionKind = f.transition;
  g_Score = f.score;
  g_fShowScore = f.showScore != 0;
  g_fShowScoreSet = f.showScoreSet != 0;
  SetCaption(&g_pCaptionScore, f.captionScore);
  g_Lives = f.lives;
  g_fShowLives = f.showLives != 0;
  SetCaption(&g_pCaptionLives, f.captionLives);
  g_Health = f.health;
  g_fShowHealth = f.showHealth != 0;
  SetCaption(&g_pCaptionHealth, f.captionHealth);
  g_CursorSprite = f.cursor;
  g_DrawnFrames = f.drawn;
  g_fDrawingEnabled = f.drawing != 0;
}

bool Section(bool (*fn)(IBuffer*), IBuffer* b) { return !fn || fn(b); }

// Reads the state; false at the first failing step (the state read so far
// stays).
bool ReadState(IBuffer* b) {
  RunFields f;
  if (!ReadRunFields(b, &f)) return false;
  StoreRunFields(f);
  const SaveGameSections& s = g_SaveGameSections;
  return Section(s.LoadGlobals, b) && Section(s.LoadCameras, b) && Section(s.LoadRooms, b) &&
         Section(s.LoadVirtualKeys, b);
}

}  // namespace

void SaveGame_Write(IBuffer* b) {
  PutS32(b, SAVEGAME_FORMAT);
  PutS32(b, (int32_t)g_GameHeader.m_gameWords[0]);
  PutS32(b, g_CurrentRoomIndex);
  PutS32(b, New_Room);
  PutS32(b, g_TransitionKind);
  PutS32(b, (int32_t)g_Score);
  PutS32(b, g_fShowScore ? 1 : 0);
  PutS32(b, g_fShowScoreSet ? 1 : 0);
  PutStr(b, g_pCaptionScore);
  PutS32(b, (int32_t)g_Lives);
  PutS32(b, g_fShowLives ? 1 : 0);
  PutStr(b, g_pCaptionLives);
  PutF64(b, g_Health);
  PutS32(b, g_fShowHealth ? 1 : 0);
  PutStr(b, g_pCaptionHealth);
  PutS32(b, g_CursorSprite);
  PutS32(b, g_DrawnFrames);
  PutS32(b, g_fDrawingEnabled ? 1 : 0);
  const SaveGameSections& s = g_SaveGameSections;
  if (s.SaveGlobals) s.SaveGlobals(b);
  if (s.SaveCameras) s.SaveCameras(b);
  if (s.SaveRooms) s.SaveRooms(b);
  if (s.SaveVirtualKeys) s.SaveVirtualKeys(b);
  Marker("Save game");
}

bool SaveGame_Read(IBuffer* b) {
  if (b->m_Position != 0) b->Seek(eSeek_Start, 0);
  // The state as it is now, to put back when the load fails part way.
  IBuffer before(0x20000, eBuffer_Grow, 1);
  SaveGame_Write(&before);
  if (ReadState(b)) return true;
  before.Seek(eSeek_Start, 0);
  ReadState(&before);
  return false;
}

bool SaveGame_SaveFile(const char* name) {
  IBuffer buffer(131072, eBuffer_Grow, 1);
  SaveGame_Write(&buffer);
  return LoadSave_WriteSaveFile(name, buffer.m_pData, (int32_t)buffer.m_UsedSize);
}

bool SaveGame_LoadFile(const char* name) {
  if (!name) {
    g_pDebugConsole->Output("WARNING: Game load failed, null filename passed\n");
    return false;
  }
  int32_t size = 0;
  char* data = LoadSave_ReadSaveFile(name, &size);
  if (!data) data = LoadSave_ReadBundleFile(name, &size);
  if (!data) {
    char path[1024];
    LoadSave_MapSavePath(path, sizeof path, name);
    g_pDebugConsole->Output("WARNING: Game load failed, %s not found\n", path);
    return false;
  }
  IBuffer* buffer = new IBuffer(size, eBuffer_Grow, 1);
  buffer->WriteBytes(data, 1, (size_t)size);
  buffer->Seek(eSeek_Start, 0);
  MemoryManager::Free(data);
  if (s_pQueued) {
    g_pDebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
    delete buffer;
    return false;
  }
  s_pQueued = buffer;
  s_ownsQueued = true;
  Marker("Load game");
  return true;
}

bool SaveGame_QueueBuffer(IBuffer* buffer) {
  if (s_pQueued) {
    g_pDebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
    return false;
  }
  if (!buffer) return false;
  s_pQueued = buffer;
  s_ownsQueued = false;
  Marker("Load game");
  return true;
}

void SaveGame_Process() {
  if (!s_pQueued) return;
  IBuffer* buffer = s_pQueued;
  bool owned = s_ownsQueued;
  s_pQueued = nullptr;
  s_ownsQueued = false;
  s_lastOk = SaveGame_Read(buffer);
  if (owned) delete buffer;
}

bool SaveGame_LastLoadOk() { return s_lastOk; }
bool SaveGame_LoadQueued() { return s_pQueued != nullptr; }

void SaveGame_InstallHooks() { g_RunHooks.LoadQueuedGame = SaveGame_Process; }

// Builtins ---------------------------------------------------------------------

namespace {

void F_GameLoad(RValue*, CInstance*, CInstance*, int, RValue* args) {
  SaveGame_LoadFile(BuiltinArg_GetString(args, 0));
}

void F_GameSave(RValue*, CInstance*, CInstance*, int, RValue* args) {
  SaveGame_SaveFile(BuiltinArg_GetString(args, 0));
}

// game_change (working directory, launch parameters).
void F_GameChange(RValue*, CInstance*, CInstance*, int, RValue* args) {
  if (g_fWallpaper) {
    Error_Report("Error :: %s invalid in a Live Wallpaper\n", "game_change");
    return;
  }
  const char* workingDirectory = BuiltinArg_GetString(args, 0);
  GameChange_Relaunch("", BuiltinArg_GetString(args, 1), workingDirectory);
}

}  // namespace

void SaveGame_AddBuiltins() {
  Function_Add("game_load", F_GameLoad, 1);
  Function_Add("game_save", F_GameSave, 1);
  Function_Add("game_change", F_GameChange, 2);
}
