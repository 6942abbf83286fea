#include "VU_Raveru/Files/IO/File_SaveGame.h"

#include <cstring>
#include <string>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Graphics/Camera.h"
#include "VU_Raveru/Files/IO/File_SaveGame_Rooms.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

IBuffer* s_pQueued = nullptr;
bool s_ownsQueued = false;
bool s_lastOk = false;

void Marker(const char* text) {
  if (g_RunHooks.AddEventMarker) g_RunHooks.AddEventMarker(2, text);
}

void PutStr(IBuffer* b, RefString* s) { b->WriteString(s && s->m_pText ? s->m_pText : ""); }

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
  if (!Buffer_ReadS32(b, &f->format) || f->format != SAVEGAME_FORMAT) return false;
  return Buffer_ReadS32(b, &f->gameId) && Buffer_ReadS32(b, &f->room) && Buffer_ReadS32(b, &f->newRoom) &&
         Buffer_ReadS32(b, &f->transition) && Buffer_ReadS32(b, &f->score) && Buffer_ReadS32(b, &f->showScore) &&
         Buffer_ReadS32(b, &f->showScoreSet) && GetStr(b, &f->captionScore) && Buffer_ReadS32(b, &f->lives) &&
         Buffer_ReadS32(b, &f->showLives) && GetStr(b, &f->captionLives) && Buffer_ReadF64(b, &f->health) &&
         Buffer_ReadS32(b, &f->showHealth) && GetStr(b, &f->captionHealth) && Buffer_ReadS32(b, &f->cursor) &&
         Buffer_ReadS32(b, &f->drawn) && Buffer_ReadS32(b, &f->drawing);
}

// The room indices name rooms of the game (the pending change may also be
// one of the change codes), and the frame counter is one the frame loop
// can go on counting from.
bool RunFieldsValid(const RunFields& f) {
  if (!Room_Exists(f.room)) return false;
  const int32_t change = f.newRoom;
  if (change != ROOM_CHANGE_NONE && change != ROOM_CHANGE_QUIT && change != ROOM_CHANGE_RESTART &&
      change != ROOM_CHANGE_ABORT && !Room_Exists(change))
    return false;
  return f.drawn >= 0;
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

// Cameras: the camera manager's table (Camera.h); checked on a manager of
// its own, so that a damaged table leaves the running cameras alone.
void SaveCameras(IBuffer* b) { g_CameraManager.Serialize(b); }

bool CheckCameras(IBuffer* b) {
  CCameraManager probe;
  const bool ok = probe.Deserialize(b);
  probe.Clear();
  return ok;
}

// Reads every section once without changing the game; false at the first
// index, count or length that is out of range.
bool CheckState(IBuffer* b, const RunFields& f) {
  return RunFieldsValid(f) && Globals_Check(b) && CheckCameras(b) && SaveGame_CheckRooms(b, f.room) &&
         VirtualKeys_Check(b);
}

void ApplyState(IBuffer* b, const RunFields& f) {
  StoreRunFields(f);
  Globals_Load(b, false);
  g_CameraManager.Deserialize(b);
  SaveGame_LoadRooms(b, f.room);
  VirtualKeys_Load(b);
}

}  // namespace

void SaveGame_Write(IBuffer* b) {
  Buffer_WriteS32(b, SAVEGAME_FORMAT);
  Buffer_WriteS32(b, (int32_t)g_GameHeader.m_gameWords[0]);
  Buffer_WriteS32(b, g_CurrentRoomIndex);
  Buffer_WriteS32(b, New_Room);
  Buffer_WriteS32(b, g_TransitionKind);
  Buffer_WriteS32(b, (int32_t)g_Score);
  Buffer_WriteS32(b, g_fShowScore ? 1 : 0);
  Buffer_WriteS32(b, g_fShowScoreSet ? 1 : 0);
  PutStr(b, g_pCaptionScore);
  Buffer_WriteS32(b, (int32_t)g_Lives);
  Buffer_WriteS32(b, g_fShowLives ? 1 : 0);
  PutStr(b, g_pCaptionLives);
  Buffer_WriteF64(b, g_Health);
  Buffer_WriteS32(b, g_fShowHealth ? 1 : 0);
  PutStr(b, g_pCaptionHealth);
  Buffer_WriteS32(b, g_CursorSprite);
  Buffer_WriteS32(b, g_DrawnFrames);
  Buffer_WriteS32(b, g_fDrawingEnabled ? 1 : 0);
  Globals_Save(b);
  SaveCameras(b);
  SaveGame_SaveRooms(b);
  VirtualKeys_Save(b);
  Marker("Save game");
}

bool SaveGame_Read(IBuffer* b) {
  if (b->m_Position != 0) b->Seek(eSeek_Start, 0);
  RunFields f;
  if (!ReadRunFields(b, &f)) return false;
  const uint32_t sections = b->m_Position;
  if (!CheckState(b, f)) {
    g_pDebugConsole->Output("WARNING: Game load refused, the saved state is damaged\n");
    return false;
  }
  b->Seek(eSeek_Start, static_cast<int32_t>(sections));
  ApplyState(b, f);
  return true;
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

// --- cameras in saved games: s32 and f32 values ------------------------------------

namespace {

void WriteF32(IBuffer* b, float f) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, f);
  b->Write(eBuffer_F32, &v);
}
bool ReadF32(IBuffer* b, float* f) {
  if (Buffer_BytesLeft(b) < 4) return false;
  RValue v;
  v.flags = 0;
  RValue_InitUndefined(&v);
  b->Read(eBuffer_F32, &v);
  *f = static_cast<float>(RValue_ToReal(&v));
  return true;
}
int32_t ScriptNumber(const RValue* v) {
  return (v->kind & KIND_MASK) == VALUE_OBJECT ? -1 : RValue_ToInt32(v);
}
}  // namespace

void CCamera::Serialize(IBuffer* b) const {
  Buffer_WriteS32(b, m_id);
  for (const float* m : {m_proj, m_view, m_viewProj, m_invProj, m_invView, m_invViewProj})
    for (int i = 0; i < 16; ++i) WriteF32(b, m[i]);
  for (float f : {m_viewX, m_viewY, m_viewWidth, m_viewHeight, m_speedX, m_speedY, m_borderX, m_borderY, m_angle})
    WriteF32(b, f);
  Buffer_WriteS32(b, m_target);
  Buffer_WriteS32(b, ScriptNumber(&m_beginScript));
  Buffer_WriteS32(b, ScriptNumber(&m_endScript));
  Buffer_WriteS32(b, ScriptNumber(&m_updateScript));
  Buffer_WriteS32(b, m_is2D ? 1 : 0);
  Buffer_WriteS32(b, m_dirty ? 1 : 0);
}

bool CCamera::Deserialize(IBuffer* b) {
  if (!Buffer_ReadS32(b, &m_id)) return false;
  for (float* m : {m_proj, m_view, m_viewProj, m_invProj, m_invView, m_invViewProj})
    for (int i = 0; i < 16; ++i)
      if (!ReadF32(b, &m[i])) return false;
  for (float* f : {&m_viewX, &m_viewY, &m_viewWidth, &m_viewHeight, &m_speedX, &m_speedY, &m_borderX, &m_borderY,
                   &m_angle})
    if (!ReadF32(b, f)) return false;
  int32_t scripts[3], is2D = 0, dirty = 0;
  if (!Buffer_ReadS32(b, &m_target) || !Buffer_ReadS32(b, &scripts[0]) || !Buffer_ReadS32(b, &scripts[1]) ||
      !Buffer_ReadS32(b, &scripts[2]) || !Buffer_ReadS32(b, &is2D) || !Buffer_ReadS32(b, &dirty))
    return false;
  RValue_AssignReal(&m_beginScript, scripts[0]);
  RValue_AssignReal(&m_endScript, scripts[1]);
  RValue_AssignReal(&m_updateScript, scripts[2]);
  m_is2D = is2D != 0;
  m_dirty = dirty != 0;
  return true;
}

void CCameraManager::Serialize(IBuffer* b) const {
  Buffer_WriteS32(b, m_capacity);
  for (int32_t i = 0; i < m_capacity; ++i) {
    Buffer_WriteS32(b, m_ppCameras[i] ? 1 : 0);
    if (m_ppCameras[i]) m_ppCameras[i]->Serialize(b);
  }
}

bool CCameraManager::Deserialize(IBuffer* b) {
  Clear();
  int32_t capacity = 0;
  if (!Buffer_ReadS32(b, &capacity) || capacity < 0 || capacity > Buffer_BytesLeft(b) / 4) return false;
  for (int32_t i = 0; i < capacity; ++i) {
    int32_t present = 0;
    if (!Buffer_ReadS32(b, &present)) return false;
    if (!present) continue;
    CCamera* c = new CCamera();
    if (!c->Deserialize(b) || c->m_id < 0 || c->m_id > (1 << 20)) {
      delete c;
      return false;
    }
    AddCameraAt(c, c->m_id);
  }
  return true;
}

