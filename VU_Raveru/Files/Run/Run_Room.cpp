#include "VU_Raveru/Files/Run/Run_Room.h"

#include "VU_Raveru/Files/Object/Collision_Trees.h"

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Graphics/Camera.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Window.h"

CRoom* g_pCurrentRoom = nullptr;
int32_t g_CurrentRoom = -1;
bool g_fRoomStarted = false;

namespace {
const char* const kRoomDriverTag = "Files/Run/Run_Room.cpp";

// Room copies by room index.
CRoom** s_ppRoomCopies = nullptr;
int32_t s_roomCopyCount = 0;

// Persistent instances and the names of their layers (null: none).
CInstance** s_ppPersistent = nullptr;
char** s_ppPersistentLayers = nullptr;
int32_t s_persistentCapacity = 0;
int32_t s_persistentCount = 0;

InstanceSet s_deferred;

void SizeRoomCopies(int32_t count) {
  if (count <= s_roomCopyCount) return;
  s_ppRoomCopies = static_cast<CRoom**>(
      MemoryManager::ReAlloc(s_ppRoomCopies, static_cast<size_t>(count) * sizeof(CRoom*), kRoomDriverTag, 43, true));
  for (int32_t i = s_roomCopyCount; i < count; ++i) s_ppRoomCopies[i] = nullptr;
  s_roomCopyCount = count;
}

void SizePersistent(int32_t capacity) {
  for (int32_t i = capacity; i < s_persistentCapacity; ++i) {
    MemoryManager::Free(s_ppPersistentLayers[i]);
    s_ppPersistentLayers[i] = nullptr;
  }
  s_ppPersistent = static_cast<CInstance**>(MemoryManager::ReAlloc(
      s_ppPersistent, static_cast<size_t>(capacity) * sizeof(CInstance*), kRoomDriverTag, 55, true));
  s_ppPersistentLayers = static_cast<char**>(MemoryManager::ReAlloc(
      s_ppPersistentLayers, static_cast<size_t>(capacity) * sizeof(char*), kRoomDriverTag, 57, true));
  for (int32_t i = s_persistentCapacity; i < capacity; ++i) {
    s_ppPersistent[i] = nullptr;
    s_ppPersistentLayers[i] = nullptr;
  }
  s_persistentCapacity = capacity;
}

void FreePersistentLists() {
  for (int32_t i = 0; i < s_persistentCapacity; ++i) MemoryManager::Free(s_ppPersistentLayers[i]);
  MemoryManager::Free(s_ppPersistentLayers);
  MemoryManager::Free(s_ppPersistent);
  s_ppPersistentLayers = nullptr;
  s_ppPersistent = nullptr;
  s_persistentCapacity = 0;
  s_persistentCount = 0;
}

void EventAll(int32_t type, int32_t number, const char* name) {
  Run_Trace(name);
  if (g_RunHooks.PerformEventAll) g_RunHooks.PerformEventAll(type, number);
}

void EventOne(CInstance* instance, int32_t type, int32_t number, const char* name) {
  Run_Trace(name);
  if (g_RunHooks.PerformInstanceEvent) g_RunHooks.PerformInstanceEvent(instance, instance, type, number);
}

void RemoveDestroyed() {
  if (g_RunHooks.RemoveDestroyedInstances) g_RunHooks.RemoveDestroyedInstances();
}

void DeferredAndRemove() {
  Run_ProcessDeferred();
  RemoveDestroyed();
}

void RunCode(CCode* code, CInstance* self, CInstance* other, const char* name) {
  if (!code) return;
  Run_Trace(name);
  RValue result;
  RValue_InitUndefined(&result);
  result.flags = 0;
  Code_ExecuteOrReport(self, other, code, &result, 0);
  RValue_Destroy(&result);
}

// The pre-create and creation code of a placed instance run unless a room
// change is pending and neither the instance nor the room persists.
bool RunsPlacedCode(const CInstance* instance, const CRoom* room) {
  if (New_Room == ROOM_CHANGE_NONE) return true;
  return (instance->m_instFlags & (INSTFLAG_PERSISTENT | INSTFLAG_COLLISION_SPACE_1)) != 0 || room->m_persistent;
}

const RoomInstanceRecord* FindPlaced(const RoomRecord* resource, int32_t id) {
  if (!resource) return nullptr;
  for (int64_t i = 0; i < resource->m_placedCount; ++i)
    if (resource->m_ppPlaced[i]->m_id == id) return resource->m_ppPlaced[i];
  return nullptr;
}

// The options' draw colour, fully opaque.
void ResetDrawColour() { GR_Draw_Set_Colour(0xFF000000u | (static_cast<uint32_t>(g_DefaultDrawColour) & 0xFFFFFFu)); }

// The native state of one instance given to another.
void CopyInstanceState(CInstance* dest, const CInstance* src) {
  dest->x = src->x;
  dest->y = src->y;
  dest->xstart = src->xstart;
  dest->ystart = src->ystart;
  dest->xprevious = src->xprevious;
  dest->yprevious = src->yprevious;
  dest->image_index = src->image_index;
  dest->image_speed = src->image_speed;
  dest->image_xscale = src->image_xscale;
  dest->image_yscale = src->image_yscale;
  dest->image_angle = src->image_angle;
  dest->image_alpha = src->image_alpha;
  dest->image_blend = src->image_blend;
  dest->direction = src->direction;
  dest->speed = src->speed;
  dest->hspeed = src->hspeed;
  dest->vspeed = src->vspeed;
  dest->friction = src->friction;
  dest->gravity = src->gravity;
  dest->gravity_direction = src->gravity_direction;
  for (int32_t i = 0; i < 12; ++i) dest->alarm[i] = src->alarm[i];
  dest->sprite_index = src->sprite_index;
  dest->mask_index = src->mask_index;
  if (dest->i_objectIndex != src->i_objectIndex) dest->SetObjectIndex(src->i_objectIndex, true);
  uint32_t keep = INSTFLAG_CREATE_STARTED | INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED;
  dest->m_instFlags = (dest->m_instFlags & keep) | (src->m_instFlags & ~keep);
}

// An instance the driver keeps outside the room: out of the collision trees
// (the next room makes them afresh) and marked as in no room.
void KeepOutsideRoom(CInstance* instance) {
  instance->RemoveFromCollisionTree();
  instance->m_instFlags |= INSTFLAG_NOT_IN_ROOM;
}

}  // namespace

// ---------------------------------------------------------------------------

void Run_DeferInstance(CInstance* instance) { s_deferred.AddUnique(instance); }

void Run_ForgetDeferred(CInstance* instance) { s_deferred.Remove(instance); }

void Run_ForgetInstance(CInstance* instance) {
  // Instances deleted by the collector's thread have left the run loop's
  // bookkeeping already; the set and the depth queue belong to the main
  // thread.
  if (IsMainThread()) {
    Run_ForgetDeferred(instance);
    DepthChange_Remove(instance);
  }
}

void Run_ProcessDeferredInstances() {
  if (s_deferred.m_count == 0) return;
  if (g_RunHooks.RoomDeferredDestroys) g_RunHooks.RoomDeferredDestroys();
  s_deferred.Clear();
}

void Run_Start() {
  if (!g_fGameRunning) {
    g_fGameRunning = true;
    // An extension that fails to initialise stops the start.
    if (!Run_StartGame(false)) {
      g_fGameRunning = false;
      return;
    }
  }
  g_fDebuggerPause = false;
  int64_t now = Timer_GetMicroseconds();
  g_FrameStartTime = now;
  g_SecondStartTime = now;
  g_PreviousLoopTime = now;
  g_FPS = 0;
  g_FramesSinceStart = 0;
  g_pOutputConsole->Output("**********************************.\n");
  g_pOutputConsole->Output("Entering main loop.\n");
  g_pOutputConsole->Output("**********************************.\n");
  g_LastFrameEndTime = now;
  if (g_fWaitingForDebugger) {
    g_fDebuggerPause = true;
    g_pOutputConsole->Output("...Waiting for debugger to connect...\n");
  }
}

bool Run_StartGame(bool restart) {
  g_pOutputConsole->Output("Done g_EffectsManager.Init()\n");
  g_pOutputConsole->Output("Done RenderStateManager\n");
  ObjectLists_Build();
  g_pOutputConsole->Output("Done ObjectLists\n");
  if (g_RunHooks.ExtensionInitialize && !g_RunHooks.ExtensionInitialize()) return false;
  g_pOutputConsole->Output("Done Extension_Initialize\n");
  // A restarted game hears again of the pads that are connected and starts
  // without the UI layers of the last run.
  if (restart) {
    Layer_ResetHeldLayers();
    Gamepad_AnnounceConnected();
  }

  SizeRoomCopies(Room_GetCount());

  if (s_persistentCount > 0) {
    g_pOutputConsole->Output("Doing Persistent Instances\n");
    for (int32_t i = 0; i < s_persistentCount; ++i) {
      CInstance* instance = s_ppPersistent[i];
      if (!instance) continue;
      if (restart && !(instance->m_instFlags & INSTFLAG_PERSISTENT)) continue;
      GC_RemoveRoot(instance);
      s_ppPersistent[i] = nullptr;
    }
    g_pOutputConsole->Output("Done Persistent Instances\n");
  }
  if (!restart) FreePersistentLists();

  if (!g_fWaitingForDebugger) {
    int32_t code = New_Room;
    if (code == ROOM_CHANGE_QUIT || code == ROOM_CHANGE_ABORT) {
      g_pDebugConsole->Output("Game ended before loading first room\n");
      g_fGameRunning = false;
      return true;
    }
    if (code == ROOM_CHANGE_RESTART || code == ROOM_CHANGE_NONE) code = Room_GetFirst();
    if (code < 0) {
      // A game without rooms has nothing to run.
      g_pDebugConsole->Output("Game ended before loading first room\n");
      g_fGameRunning = false;
      return true;
    }
    g_pOutputConsole->Output("About to startroom\n");
    StartRoom(code, true);
    if (New_Room >= 0) SwitchRoom(New_Room);
  }
  return true;
}

void StartRoom(int32_t index, bool gameStarting) {
  Run_Trace("StartRoom");
  New_Room = ROOM_CHANGE_NONE;
  if (gameStarting) IO_Clear();

  SizeRoomCopies(index + 1);
  g_CurrentRoom = index;
  g_CurrentRoomIndex = index;
  CRoom* room = s_ppRoomCopies[index];
  bool fresh = room == nullptr;
  if (!fresh) {
    // A persistent room entered again: its instances come back.
    for (int32_t i = 0; i < room->m_kept.m_count; ++i) {
      CInstance* instance = room->m_kept.m_pItems[i];
      if (!(instance->m_instFlags & INSTFLAG_DEACTIVATED)) {
        if (instance->m_pObject) instance->m_pObject->AddInstance(instance);
        InstanceIdMap_Add(instance);
        RoomList_Add(instance);
      } else {
        // Deactivated instances come back to the deactivated list.
        InstanceIdMap_Add(instance);
        RoomDeactivated_Add(instance);
      }
      instance->m_instFlags &= ~INSTFLAG_NOT_IN_ROOM;
    }
    room->m_kept.Clear();
    Run_SetCurrentRoom(room);
  } else {
    room = new CRoom();
    s_ppRoomCopies[index] = room;
    Run_SetCurrentRoom(room);
    if (const RoomRecord* resource = Room_GetByIndex(index)) Room_Fill(room, resource);
    room->m_index = index;
  }
  g_GCRoomActive = true;
  // Every view of the room with a camera of its own.
  g_CameraManager.RoomStart(room);

  // The held UI layers come back and the elements bind their instances;
  // the kept instances find their layers; then every instance is on one.
  Layer_RestoreHeldLayers(room);
  Layer_InitRoomElements(room);
  Run_PlacePersistentInstances();
  Layer_StartRoomRuntime(room);
  // The room's instances enter the collision trees afresh.
  CollisionTrees_Rebuild(true);

  if (fresh) {
    const RoomRecord* resource = Room_GetByIndex(index);
    for (int32_t i = 0; i < room->m_creationCount; ++i) {
      CInstance* instance = InstanceIdMap_Find(room->m_pCreationOrder[i]);
      if (!instance) continue;
      if (instance->m_instFlags & INSTFLAG_SKIP_CREATION) {
        instance->m_instFlags &= ~INSTFLAG_SKIP_CREATION;
        continue;
      }
      if (instance->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED)) continue;
      const RoomInstanceRecord* placed = FindPlaced(resource, instance->i_id);
      EventOne(instance, EVENT_PRE_CREATE, 0, "PreCreate");
      if (placed && RunsPlacedCode(instance, room)) {
        RunCode(Code_GetEntry(placed->m_preCreateCode), instance, instance, "PreCreateCode");
      }
      instance->m_instFlags |= INSTFLAG_CREATE_STARTED;
      EventOne(instance, EVENT_CREATE, 0, "Create");
      if (placed && RunsPlacedCode(instance, room)) {
        RunCode(Code_GetEntry(placed->m_creationCode), instance, instance, "CreationCode");
      }
    }
    Room_FreeCreationOrder(room);
  }

  DeferredAndRemove();
  s_persistentCount = 0;

  if (gameStarting) {
    EventAll(EVENT_OTHER, EVENT_OTHER_GAME_START, "GameStart");
    DeferredAndRemove();
  }

  if (fresh && room->m_pCode) {
    RValue holder;
    RValue_InitUndefined(&holder);
    holder.flags = 0;
    XevObjectBase* fresh_object = RValue_SetNewPlainObject(&holder);
    g_CurrentEventObject = -1;
    g_CurrentEventType = EVENT_TYPE_ROOM_CREATION;
    g_CurrentEventNumber = -1;
    CInstance* self = reinterpret_cast<CInstance*>(fresh_object);
    RunCode(room->m_pCode, self, self, "RoomCreationCode");
    RValue_Destroy(&holder);
  }

  EventAll(EVENT_OTHER, EVENT_OTHER_ROOM_START, "RoomStart");
  DeferredAndRemove();
  g_fRoomStarted = true;
}

void EndRoom(bool gameEnding) {
  Run_Trace("EndRoom");
  DeferredAndRemove();

  int32_t saved = New_Room;
  New_Room = ROOM_CHANGE_NONE;
  EventAll(EVENT_OTHER, EVENT_OTHER_ROOM_END, "RoomEnd");
  DeferredAndRemove();
  if (gameEnding) {
    EventAll(EVENT_OTHER, EVENT_OTHER_GAME_END, "GameEnd");
    DeferredAndRemove();
    if (g_pCurrentRoom) g_pCurrentRoom->CleanUpPersistent();
  }
  New_Room = saved;

  VirtualKeys_Clear();
  s_deferred.Clear();
  Run_CollectPersistentInstances();

  CRoom* room = g_pCurrentRoom;
  if (!room) return;
  g_CameraManager.RoomEnd(room);
  // The elements let their run-time objects go (a persistent room keeps its
  // layers for its next entry); the UI layers go with the game.
  Layer_EndRoomRuntime(room);
  Layer_HoldNonRoomLayers(room);
  if (room->m_persistent) {
    // The room keeps its instances until it is entered again.
    while (CInstance* instance = RoomList_First()) {
      RoomList_Remove(instance);
      uint32_t flags = instance->m_instFlags;
      if (!(flags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_PERSISTENT |
                     INSTFLAG_DESTROY_DEFERRED | INSTFLAG_COLLISION_SPACE_1))) {
        if (instance->m_pObject) instance->m_pObject->RemoveInstance(instance);
        InstanceIdMap_Remove(instance);
      }
      KeepOutsideRoom(instance);
      room->m_kept.Add(instance);
    }
    while (RoomDeactivated_List().m_count > 0) {
      CInstance* instance = RoomDeactivated_List().m_pItems[0];
      RoomDeactivated_Remove(instance);
      InstanceIdMap_Remove(instance);
      KeepOutsideRoom(instance);
      room->m_kept.Add(instance);
    }
    room->m_fCurrent = false;
  } else {
    room->Clear();
    if (room->m_index >= 0 && room->m_index < s_roomCopyCount && s_ppRoomCopies[room->m_index] == room)
      s_ppRoomCopies[room->m_index] = nullptr;
    delete room;
  }
  g_pCurrentRoom = nullptr;
  g_GCRoomActive = false;
  CollisionTrees_Reset();
}

void SwitchRoom(int32_t index) {
  Run_Trace("SwitchRoom");
  if (g_RunHooks.AddEventMarker) {
    char text[512];
    snprintf(text, sizeof text, "Room switch from %s to %s", Room_GetName(g_CurrentRoom), Room_GetName(index));
    g_RunHooks.AddEventMarker(2, text);
  }
  EndRoom(false);
  StartRoom(index, false);
}

void Run_KeepPersistentInstance(CInstance* instance) {
  if (s_persistentCount >= s_persistentCapacity) SizePersistent(s_persistentCount + 5);
  s_ppPersistent[s_persistentCount] = instance;
  // The name of its layer, so that the next room can put it on the layer of
  // that name; a layer made at run time has none worth keeping.
  MemoryManager::Free(s_ppPersistentLayers[s_persistentCount]);
  RoomLayer* layer = Layer_FindById(g_pCurrentRoom, instance->layer);
  s_ppPersistentLayers[s_persistentCount] =
      layer && !layer->m_runtimeCreated && layer->m_pName ? MemStrDup(layer->m_pName) : nullptr;
  ++s_persistentCount;
}

void Run_CollectPersistentInstances() {
  SizePersistent(10);
  s_persistentCount = 0;

  // The active list, then the deactivated list, of which only carried-over
  // instances go.
  InstanceSet room;
  for (CInstance* instance = RoomList_First(); instance; instance = instance->m_pNext) room.Add(instance);
  const int32_t activeCount = room.m_count;
  const InstanceSet& deactivated = RoomDeactivated_List();
  for (int32_t i = 0; i < deactivated.m_count; ++i) room.Add(deactivated.m_pItems[i]);
  for (int32_t i = 0; i < room.m_count; ++i) {
    CInstance* instance = room.m_pItems[i];
    const bool fromActive = i < activeCount;
    uint32_t flags = instance->m_instFlags;
    bool keep;
    if (!fromActive || (flags & INSTFLAG_DEACTIVATED))
      keep = (flags & INSTFLAG_COLLISION_SPACE_1) != 0;
    else
      keep = (flags & INSTFLAG_COLLISION_SPACE_1) ||
             (!(flags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DESTROY_DEFERRED)) && (flags & INSTFLAG_PERSISTENT));
    if (!keep) continue;
    // Off its element; the layer id stays for the name of its layer.
    Layer_LeaveElement(g_pCurrentRoom, instance);
    Run_KeepPersistentInstance(instance);
    // Kept instances leave the room so that its teardown passes them by.
    if (fromActive)
      RoomList_Remove(instance);
    else
      RoomDeactivated_Remove(instance);
    InstanceIdMap_Remove(instance);
    if (instance->m_pObject) instance->m_pObject->RemoveInstance(instance);
    KeepOutsideRoom(instance);
  }
  DeferredAndRemove();
}

void Run_PlacePersistentInstances() {
  CRoom* room = g_pCurrentRoom;
  for (int32_t i = 0; i < s_persistentCount; ++i) {
    CInstance* kept = s_ppPersistent[i];
    if (!kept) continue;
    // The layer of the kept name, made at the instance's depth when the
    // room has none; no name, no layer.
    RoomLayer* layer = nullptr;
    if (const char* name = s_ppPersistentLayers[i]) {
      layer = Layer_FindByName(room, name);
      if (!layer) layer = Layer_Create(room, static_cast<int32_t>(kept->depth), name, LAYER_CLASS_ROOM);
    }
    const int32_t layerId = layer ? layer->m_id : -1;
    CInstance* holder = InstanceIdMap_Find(kept->i_id);
    if (holder && holder != kept) {
      // The room's own instance of that id takes the kept one's depth and
      // state.
      holder->depth = kept->depth;
      Layer_RemoveInstance(room, holder);
      CopyInstanceState(holder, kept);
      holder->layer = layerId;
      holder->m_instFlags &= ~(INSTFLAG_ON_LAYER | INSTFLAG_COLLISION_SPACE);
      holder->m_instFlags |= INSTFLAG_SKIP_CREATION;
      if (layer) Layer_AddInstance(room, layer, holder, 0);
      holder->m_instFlags &= ~INSTFLAG_NOT_IN_ROOM;
      // The kept instance is left to the collector.
      GC_RemoveRoot(kept);
      s_ppPersistent[i] = nullptr;
      continue;
    }
    if (!kept->m_pObject) kept->m_pObject = Object_Find(kept->i_objectIndex);
    if (!(kept->m_instFlags & INSTFLAG_DEACTIVATED) && kept->m_pObject) kept->m_pObject->AddInstance(kept);
    kept->m_instFlags |= INSTFLAG_BBOX_DIRTY;
    if (kept->m_instFlags & INSTFLAG_COLLISION_SPACE_1) {
      // Carried over: back to the list it left, layer untouched.
      if (kept->m_instFlags & INSTFLAG_DEACTIVATED)
        RoomDeactivated_Add(kept);
      else
        RoomList_Add(kept);
    } else {
      if (kept->layer != layerId) Layer_RemoveInstance(room, kept);
      RoomList_Add(kept);
      kept->m_instFlags &= ~INSTFLAG_ON_LAYER;
      kept->layer = layerId;
      if (layer) Layer_AddInstance(room, layer, kept, 0);
    }
    InstanceIdMap_Add(kept);
    kept->m_instFlags &= ~INSTFLAG_NOT_IN_ROOM;
    kept->m_instFlags |= INSTFLAG_SKIP_CREATION;
    s_ppPersistent[i] = nullptr;
  }
  FreePersistentLists();
}

void Run_FreePersistentInstances() {
  for (int32_t i = 0; i < s_persistentCount; ++i) {
    CInstance* instance = s_ppPersistent[i];
    if (!instance) continue;
    instance->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
    GC_RemoveRoot(instance);
    s_ppPersistent[i] = nullptr;
  }
  FreePersistentLists();
}

int32_t Run_PersistentCount() { return s_persistentCount; }

CInstance* Run_PersistentInstance(int32_t i) {
  return i >= 0 && i < s_persistentCount ? s_ppPersistent[i] : nullptr;
}

void Run_EndGame() {
  Run_Trace("Run_EndGame");
  Layer_ResetHeldLayers();
  EndRoom(true);
  Run_FreeRoomCopies();
  Layer_ResetHeldLayers();
  g_pCurrentRoom = nullptr;
  if (g_RunHooks.ExtensionFinalize && !g_RunHooks.ExtensionFinalize()) return;
  // The cursor, sounds, render states and effects join here with their
  // subsystems.
  ResetDrawColour();
  CollisionTrees_Reset();
  // What the game made under the game time source goes; the source itself
  // stays for a restarted game.
  if (TimeSource_Exists(TS_GAME_ROOT)) TimeSource_DestroyTree(TS_GAME_ROOT);
  GC_Collect(4);
}

void Run_ResetGameState() {
  ResetDrawColour();
  // Files older than the game-speed field carry 0: the clock keeps its rate.
  if (g_GameHeader.m_gameSpeed > 0) g_GameClock.SetFPS(static_cast<double>(g_GameHeader.m_gameSpeed));
  Run_ResetGameValues();
  // The arrow when both the general chunk and the options show the cursor.
  const uint32_t flags = g_GameHeader.m_windowFlags;
  Window_ShowCursor(g_fOptionShowCursor && (flags & WINDOW_FLAG_SHOW_CURSOR) != 0);
  Graphics_SetTextureFiltering((flags & WINDOW_FLAG_INTERPOLATE) != 0);
}

void Run_SetCurrentRoom(CRoom* room) {
  if (g_pCurrentRoom && g_pCurrentRoom != room) g_pCurrentRoom->m_fCurrent = false;
  g_pCurrentRoom = room;
  if (room) room->m_fCurrent = true;
}

void Run_FreeRoomCopies() {
  for (int32_t i = 0; i < s_roomCopyCount; ++i) {
    CRoom* room = s_ppRoomCopies[i];
    if (!room) continue;
    room->Clear();
    if (room == g_pCurrentRoom) g_pCurrentRoom = nullptr;
    delete room;
    s_ppRoomCopies[i] = nullptr;
  }
}

CRoom* Run_GetRoomCopy(int32_t index) {
  return index >= 0 && index < s_roomCopyCount ? s_ppRoomCopies[index] : nullptr;
}

void Run_SetRoomCopy(int32_t index, CRoom* room) {
  if (index < 0) return;
  SizeRoomCopies(index + 1);
  s_ppRoomCopies[index] = room;
}
