#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Room/Room_Layer.h"

#include "VU_Raveru/Platform/ByteRead.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Platform/MemoryManager.h"

bool g_fFirstRoomAssigned = false;

namespace {
const char* const kRoomTag = "Files/Room/Room_Table.cpp";

CRoom** s_ppRooms = nullptr;
const char** s_ppNames = nullptr;
int32_t s_roomCount = 0;
int32_t* s_pOrder = nullptr;
int32_t s_orderCount = 0;
int32_t s_lastInstanceId = 0;
int32_t s_lastTileId = 0;

// A text of the file image at an offset (null for 0 and for a text that
// does not end inside the file).
const char* FileText(uint32_t offset) {
  return FileTextAt(g_GameCode.m_pFileStart, g_GameCode.m_fileSize, offset);
}

// A text offset that is set must name a text of the file.
bool TextOffsetValid(uint32_t offset) { return offset == 0 || FileText(offset) != nullptr; }

// Gravity is kept as whole numbers: only values an int32 holds convert.
bool FitsInt32(float value) { return value >= -2147483648.0f && value < 2147483648.0f; }

// A placed-instance record of the file, read byte by byte (records need
// not be aligned).
RoomInstanceRecord ReadPlaced(const uint8_t* p) {
  RoomInstanceRecord r;
  r.m_x = ReadI32(p);
  r.m_y = ReadI32(p + 4);
  r.m_objectIndex = ReadI32(p + 8);
  r.m_id = ReadI32(p + 12);
  r.m_creationCode = ReadI32(p + 16);
  r.m_xscale = ReadF32(p + 20);
  r.m_yscale = ReadF32(p + 24);
  r.m_imageSpeed = ReadF32(p + 28);
  r.m_imageIndex = ReadI32(p + 32);
  r.m_colour = ReadU32(p + 36);
  r.m_angle = ReadF32(p + 40);
  r.m_preCreateCode = ReadI32(p + 44);
  return r;
}

// A block of n bytes at an offset of the file image, or null when it does
// not lie inside the file.
const uint8_t* FileBlock(uint32_t offset, uint64_t n) {
  if (offset == 0 || g_GameCode.m_pFileStart == nullptr) return nullptr;
  if (offset > g_GameCode.m_fileSize || g_GameCode.m_fileSize - offset < n) return nullptr;
  return g_GameCode.m_pFileStart + offset;
}

// A list of the file: i32 count, then count words. Count 0 when the list is
// absent or does not fit in the file.
int32_t FileList(uint32_t offset, const uint8_t** words) {
  const uint8_t* head = FileBlock(offset, 4);
  *words = nullptr;
  if (!head) return 0;
  int32_t count = ReadI32(head);
  if (count <= 0 || !FileBlock(offset + 4, static_cast<uint64_t>(count) * 4)) return 0;
  *words = head + 4;
  return count;
}

bool CodeRunsFromFile() { return g_GameCode.m_fHasCode || g_fCompiledCode; }

void SizeTable(int32_t count) {
  if (count <= s_roomCount) return;
  s_ppRooms = static_cast<CRoom**>(
      MemoryManager::ReAlloc(s_ppRooms, static_cast<size_t>(count) * sizeof(CRoom*), kRoomTag, __LINE__, true));
  s_ppNames = static_cast<const char**>(
      MemoryManager::ReAlloc(s_ppNames, static_cast<size_t>(count) * sizeof(char*), kRoomTag, __LINE__, true));
  for (int32_t i = s_roomCount; i < count; ++i) {
    s_ppRooms[i] = nullptr;
    s_ppNames[i] = nullptr;
  }
  s_roomCount = count;
}

void PublishNames() { Room_SetNameTable(s_ppNames, s_roomCount); }

void SetName(int32_t index, const char* name) {
  MemoryManager::Free(const_cast<char*>(s_ppNames[index]));
  s_ppNames[index] = MemStrDup(name ? name : "");
  PublishNames();
}

void DeleteRoom(CRoom* room) {
  if (!room) return;
  room->Clear();
  delete room;
}

// Takes an instance out of the room and every list; the collector frees it.
void DropInstance(CInstance* instance) {
  instance->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
  instance->m_instFlags &= ~INSTFLAG_CREATE_STARTED;
  if (instance->m_pObject) instance->m_pObject->RemoveInstance(instance);
  InstanceLists_Forget(instance);
  GC_RemoveRoot(instance);
}

// The effective order: the one set, else the data file's.
const int32_t* Order(int32_t* count) {
  if (s_orderCount > 0) {
    *count = s_orderCount;
    return s_pOrder;
  }
  *count = g_GameHeader.m_pRoomOrder ? g_GameHeader.m_roomOrderCount : 0;
  return g_GameHeader.m_pRoomOrder;
}

// An instance of a placed record: its position, object, codes and image
// settings; joined to the object's lists when asked.
CInstance* MakePlacedInstance(const RoomInstanceRecord& r, bool joinObjectLists) {
  auto* instance = new CInstance(static_cast<float>(r.m_x), static_cast<float>(r.m_y), r.m_id, r.m_objectIndex,
                                 joinObjectLists);
  instance->m_pCreationCode = Code_GetEntry(r.m_creationCode);
  instance->m_pPreCreationCode = Code_GetEntry(r.m_preCreateCode);
  instance->image_xscale = r.m_xscale;
  instance->image_yscale = r.m_yscale;
  instance->image_speed = r.m_imageSpeed;
  instance->image_index = static_cast<float>(r.m_imageIndex);
  instance->image_blend = r.m_colour & 0xFFFFFF;
  instance->image_alpha = static_cast<float>(r.m_colour >> 24) / 255.0f;
  instance->image_angle = r.m_angle;
  instance->UpdateDefaultTransformFlag();
  GC_AddRoot(instance);
  return instance;
}

// Whether a kept (persistent) instance carries the id.
bool IsPersistentId(int32_t id) {
  for (int32_t i = 0; i < Run_PersistentCount(); ++i)
    if (const CInstance* kept = Run_PersistentInstance(i); kept && kept->i_id == id) return true;
  return false;
}

bool Holds(const CRoom* room, int32_t id) {
  for (int32_t i = 0; i < room->m_kept.m_count; ++i)
    if (room->m_kept.m_pItems[i]->i_id == id) return true;
  return false;
}

int32_t NewRoomSlot() {
  int32_t index = s_roomCount;
  SizeTable(index + 1);
  char name[32];
  snprintf(name, sizeof name, "__newroom%d", index);
  SetName(index, name);
  return index;
}
}  // namespace

// ---------------------------------------------------------------------------
// CRoom

CRoom::CRoom() {
  for (RoomView*& view : m_pViews) view = new RoomView();
  ResetToDefaults();
}

CRoom::~CRoom() {
  ResetToDefaults();
  for (RoomView*& view : m_pViews) {
    delete view;
    view = nullptr;
  }
  MemoryManager::Free(m_pName);
  m_pName = nullptr;
}

void CRoom::FreePlaced() {
  if (m_fOwnsPlaced)
    for (int64_t i = 0; i < m_placedCount; ++i) MemoryManager::Free(m_ppPlaced[i]);
  MemoryManager::Free(m_ppPlaced);
  m_ppPlaced = nullptr;
  m_placedCount = 0;
  m_fOwnsPlaced = false;
}

void CRoom::FreeCreationOrder() {
  MemoryManager::Free(m_pCreationOrder);
  m_pCreationOrder = nullptr;
  m_creationCount = 0;
  m_creationCapacity = 0;
}

void CRoom::ResetToDefaults() {
  m_width = 640;
  m_height = 480;
  m_speed = 30;
  m_persistent = false;
  m_viewsEnabled = false;
  m_clearViewBackground = false;
  m_clearDisplayBuffer = false;
  MemoryManager::Free(m_pCaption);
  m_pCaption = nullptr;
  MemoryManager::Free(m_pCreationCodeText);
  m_pCreationCodeText = nullptr;
  if (m_fOwnsCode) delete m_pCode;
  m_fOwnsCode = false;
  m_pCode = nullptr;
  m_physicsWorld = false;
  m_gravityX = m_gravityY = 0;
  m_pixelsToMetres = 0;
  for (RoomView* view : m_pViews) *view = RoomView();
  FreeCreationOrder();
  FreePlaced();
  MemoryManager::Free(m_pOwnedRecord);
  m_pOwnedRecord = nullptr;
  m_pRecord = nullptr;
}

void CRoom::AddToCreationOrder(int32_t id) {
  if (m_creationCount >= m_creationCapacity) {
    int32_t capacity = m_creationCapacity ? m_creationCapacity * 2 : 8;
    m_pCreationOrder = static_cast<int32_t*>(MemoryManager::ReAlloc(
        m_pCreationOrder, static_cast<size_t>(capacity) * sizeof(int32_t), kRoomTag, __LINE__, false));
    m_creationCapacity = capacity;
  }
  m_pCreationOrder[m_creationCount++] = id;
}

bool CRoom::Load(const uint8_t* record) {
  ResetToDefaults();
  m_pRecord = record;
  if (!TextOffsetValid(ReadU32(record)) || !TextOffsetValid(ReadU32(record + 4))) {
    GameData_ReportCorrupt("ROOM", "room name outside the file");
    return false;
  }
  if (g_GameHeader.m_version >= 6 && (!FitsInt32(ReadF32(record + 80)) || !FitsInt32(ReadF32(record + 84)))) {
    GameData_ReportCorrupt("ROOM", "room gravity out of range");
    return false;
  }
  MemoryManager::Free(m_pName);
  const char* name = FileText(ReadI32(record + 0));
  m_pName = MemStrDup(name ? name : "");
  const char* caption = FileText(ReadI32(record + 4));
  m_pCaption = caption ? MemStrDup(caption) : nullptr;
  m_width = ReadI32(record + 8);
  m_height = ReadI32(record + 12);
  m_speed = ReadI32(record + 16);
  m_persistent = ReadI32(record + 20) != 0;

  if (CodeRunsFromFile()) {
    m_pCreationCodeText = MemStrDup("");
    int32_t code = ReadI32(record + 32);
    m_pCode = code != -1 ? new CCode(code) : nullptr;
    m_fOwnsCode = m_pCode != nullptr;
  }

  uint16_t flags;
  memcpy(&flags, record + 36, sizeof flags);
  int16_t format;
  memcpy(&format, record + 38, sizeof format);
  m_viewsEnabled = (flags & 1) != 0;
  m_clearViewBackground = (flags & 2) != 0;
  m_clearDisplayBuffer = (flags & 4) == 0;

  if (g_GameHeader.m_version >= 6) {
    m_physicsWorld = ReadI32(record + 60) != 0;
    m_gravityX = static_cast<int32_t>(ReadF32(record + 80));
    m_gravityY = static_cast<int32_t>(ReadF32(record + 84));
    m_pixelsToMetres = ReadF32(record + 88);
  }

  const uint8_t* words;
  if (FileList(ReadI32(record + 40), &words) > 0) Error_Report("Background found");

  // Views: at most the room's 8 slots are filled; further records are
  // passed over.
  int32_t views = FileList(ReadI32(record + 44), &words);
  for (int32_t i = 0, slot = 0; i < views && slot < ROOM_VIEW_COUNT; ++i) {
    const uint8_t* v = FileBlock(ReadI32(words + 4 * i), 56);
    if (!v) continue;
    RoomView& view = *m_pViews[slot++];
    view.m_visible = ReadI32(v) != 0;
    view.m_x = static_cast<float>(ReadI32(v + 4));
    view.m_y = static_cast<float>(ReadI32(v + 8));
    view.m_width = static_cast<float>(ReadI32(v + 12));
    view.m_height = static_cast<float>(ReadI32(v + 16));
    view.m_portX = ReadI32(v + 20);
    view.m_portY = ReadI32(v + 24);
    view.m_portWidth = ReadI32(v + 28);
    view.m_portHeight = ReadI32(v + 32);
    view.m_borderX = ReadI32(v + 36);
    view.m_borderY = ReadI32(v + 40);
    view.m_speedX = ReadI32(v + 44);
    view.m_speedY = ReadI32(v + 48);
    view.m_followObject = ReadI32(v + 52);
    view.m_angle = 0;
    view.m_surface = -1;
  }

  int32_t placed = FileList(ReadI32(record + 48), &words);
  if (placed > 0) {
    m_ppPlaced = static_cast<RoomInstanceRecord**>(MemoryManager::Alloc(
        static_cast<size_t>(placed) * sizeof(RoomInstanceRecord*), kRoomTag, __LINE__, true));
    m_fOwnsPlaced = true;
    for (int32_t i = 0; i < placed; ++i) {
      const uint8_t* at = FileBlock(ReadI32(words + 4 * i), sizeof(RoomInstanceRecord));
      if (!at) continue;
      // The room's own copy, whose code fields become runtime code table
      // indices.
      auto* r = static_cast<RoomInstanceRecord*>(
          MemoryManager::Alloc(sizeof(RoomInstanceRecord), kRoomTag, __LINE__, false));
      *r = ReadPlaced(at);
      r->m_creationCode = Code_AddEntry(r->m_creationCode, 0);
      r->m_preCreateCode = Code_AddEntry(r->m_preCreateCode, 0);
      m_ppPlaced[m_placedCount++] = r;
    }
  }

  if (FileList(ReadI32(record + 52), &words) > 0) Error_Report("Room tiles found\n");

  if (format >= 4) {
    int32_t count = FileList(ReadI32(record + 56), &words);
    for (int32_t i = 0; i < count; ++i) AddToCreationOrder(ReadI32(words + 4 * i));
  }
  // Layers and sequences (offsets 92 and 96) are read by their own systems.
  return true;
}

void CRoom::InitRunTimeRecord() {
  MemoryManager::Free(m_pOwnedRecord);
  m_pOwnedRecord = static_cast<uint8_t*>(MemoryManager::Alloc(ROOM_RECORD_SIZE, kRoomTag, __LINE__, true));
  memset(m_pOwnedRecord, 0, ROOM_RECORD_SIZE);
  int32_t speed = 30;
  memcpy(m_pOwnedRecord + 16, &speed, sizeof speed);
  m_pRecord = m_pOwnedRecord;
}

void CRoom::Clear() {
  CleanUpForClear();
  FreeCreationOrder();
  if (m_fCurrent) {
    while (CInstance* instance = RoomList_First()) DropInstance(instance);
    while (RoomDeactivated_List().m_count > 0) DropInstance(RoomDeactivated_List().m_pItems[0]);
  }
  for (int32_t i = 0; i < m_kept.m_count; ++i) DropInstance(m_kept.m_pItems[i]);
  m_kept.Clear();
  Layer_FreeRoom(this);
}

void CRoom::Assign(CRoom* target, const CRoom* source, bool reset, bool withInstances) {
  if (reset) target->ResetToDefaults();
  if (!source || source == target) return;
  MemoryManager::Free(target->m_pCaption);
  target->m_pCaption = source->m_pCaption ? MemStrDup(source->m_pCaption) : nullptr;
  target->m_width = source->m_width;
  target->m_height = source->m_height;
  target->m_speed = source->m_speed;
  target->m_persistent = source->m_persistent;
  MemoryManager::Free(target->m_pCreationCodeText);
  target->m_pCreationCodeText = source->m_pCreationCodeText ? MemStrDup(source->m_pCreationCodeText) : nullptr;
  target->m_pCode = source->m_pCode;
  target->m_physicsWorld = source->m_physicsWorld;
  target->m_gravityX = source->m_gravityX;
  target->m_gravityY = source->m_gravityY;
  target->m_pixelsToMetres = source->m_pixelsToMetres;
  target->m_viewsEnabled = source->m_viewsEnabled;
  target->m_clearViewBackground = source->m_clearViewBackground;
  target->m_clearDisplayBuffer = source->m_clearDisplayBuffer;
  for (int32_t i = 0; i < ROOM_VIEW_COUNT; ++i) {
    *target->m_pViews[i] = *source->m_pViews[i];
    // Cameras come with the camera manager.
    target->m_pViews[i]->m_cameraId = -1;
  }

  target->FreePlaced();
  if (target->m_fRunTimeCopy) {
    target->InitRunTimeRecord();
    if (source->m_placedCount > 0) {
      target->m_ppPlaced = static_cast<RoomInstanceRecord**>(MemoryManager::Alloc(
          static_cast<size_t>(source->m_placedCount) * sizeof(RoomInstanceRecord*), kRoomTag, __LINE__, true));
      for (int64_t i = 0; i < source->m_placedCount; ++i) {
        auto* copy = static_cast<RoomInstanceRecord*>(
            MemoryManager::Alloc(sizeof(RoomInstanceRecord), kRoomTag, __LINE__, false));
        *copy = *source->m_ppPlaced[i];
        target->m_ppPlaced[i] = copy;
      }
      target->m_placedCount = source->m_placedCount;
    }
    target->m_fOwnsPlaced = true;
  } else {
    // Shared with the source, which keeps them.
    target->m_pRecord = source->m_pRecord;
    if (source->m_placedCount > 0) {
      target->m_ppPlaced = static_cast<RoomInstanceRecord**>(MemoryManager::Alloc(
          static_cast<size_t>(source->m_placedCount) * sizeof(RoomInstanceRecord*), kRoomTag, __LINE__, true));
      memcpy(target->m_ppPlaced, source->m_ppPlaced,
             static_cast<size_t>(source->m_placedCount) * sizeof(RoomInstanceRecord*));
      target->m_placedCount = source->m_placedCount;
    }
  }

  // The file's creation order goes with the first room until it was
  // assigned; after that the order is the order of placement.
  target->FreeCreationOrder();
  const bool sourceFirst = Room_IsFirst(source);
  if (source->m_creationCount > 0 && !g_fFirstRoomAssigned && sourceFirst)
    for (int32_t i = 0; i < source->m_creationCount; ++i) target->AddToCreationOrder(source->m_pCreationOrder[i]);

  if (withInstances && source->m_pRecord) {
    // The placed instances, held by the room (outside the current room's
    // lists and id map) until it is entered.
    for (int64_t i = 0; i < source->m_placedCount; ++i) {
      const RoomInstanceRecord& r = *source->m_ppPlaced[i];
      if (r.m_objectIndex < 0 || IsPersistentId(r.m_id)) continue;
      CInstance* instance = MakePlacedInstance(r, false);
      instance->RemoveFromCollisionTree();
      target->m_kept.Add(instance);
      if (g_fFirstRoomAssigned || !sourceFirst) target->AddToCreationOrder(r.m_id);
    }
  }
  if (Room_IsFirst(target)) g_fFirstRoomAssigned = true;

  if (withInstances) {
    // Copies of what the source holds, each id once.
    for (int32_t i = 0; i < source->m_kept.m_count; ++i) {
      const CInstance* held = source->m_kept.m_pItems[i];
      if (Holds(target, held->i_id)) continue;
      auto* copy = new CInstance(held->x, held->y, held->i_id, held->i_objectIndex, false);
      copy->CopyStateFrom(held, false);
      if (copy->m_instFlags & INSTFLAG_DEACTIVATED) copy->m_instFlags |= INSTFLAG_IN_DEACTIVATED_LIST;
      copy->RemoveFromCollisionTree();
      GC_AddRoot(copy);
      target->m_kept.Add(copy);
    }
  }
}

// ---------------------------------------------------------------------------
// The table

void Room_Init() {
  Room_ResetTable();
  g_fFirstRoomAssigned = false;
}

bool ROOM_Load(const uint8_t* chunk, uint32_t size, const uint8_t* /*fileStart*/) {
  int32_t count = size >= 4 ? ReadI32(chunk) : -1;
  if (count < 0 || static_cast<uint32_t>(count) > (size - 4) / 4) {
    GameData_ReportCorrupt("ROOM", "count past the end of the chunk");
    return false;
  }
  SizeTable(count);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t offset = static_cast<uint32_t>(ReadI32(chunk + 4 + 4 * i));
    if (offset == 0) continue;
    const uint8_t* record = FileBlock(offset, ROOM_RECORD_SIZE);
    if (!record) {
      GameData_ReportCorrupt("ROOM", "room record outside the file");
      return false;
    }
    auto* room = new CRoom();
    if (!room->Load(record)) {
      DeleteRoom(room);
      return false;
    }
    DeleteRoom(s_ppRooms[i]);
    s_ppRooms[i] = room;
    SetName(i, room->m_pName);
  }
  PublishNames();
  return true;
}

namespace {
// New instance and tile ids continue from the header's counters. Every
// entry of the header's room order must name a room of the file.
void Room_AfterLoad() {
  Room_SetLastInstanceId(g_GameHeader.m_firstInstanceId);
  Room_SetLastTileId(g_GameHeader.m_firstTileId);
  for (int32_t i = 0; i < g_GameHeader.m_roomOrderCount; ++i) {
    if (Room_Exists(g_GameHeader.m_pRoomOrder[i])) continue;
    GameData_ReportCorrupt("GEN8", "room order names a room the file does not have");
    return;
  }
}
}  // namespace

void Room_RegisterChunk() { GameData_RegisterChunkLoader("ROOM", ROOM_Load, Room_Init, Room_AfterLoad); }

bool Room_Prepare() { return true; }

void Room_FreeAll() { Room_ResetTable(); }

void Room_ResetTable() {
  for (int32_t i = 0; i < s_roomCount; ++i) {
    DeleteRoom(s_ppRooms[i]);
    MemoryManager::Free(const_cast<char*>(s_ppNames[i]));
  }
  MemoryManager::Free(s_ppRooms);
  MemoryManager::Free(s_ppNames);
  MemoryManager::Free(s_pOrder);
  s_ppRooms = nullptr;
  s_ppNames = nullptr;
  s_pOrder = nullptr;
  s_roomCount = 0;
  s_orderCount = 0;
  Room_SetNameTable(nullptr, 0);
}

CRoom* Room_GetByIndex(int32_t index) {
  if (index < 0 || index >= s_roomCount) return nullptr;
  return s_ppRooms[index];
}

bool Room_Exists(int32_t index) { return Room_GetByIndex(index) != nullptr; }

int32_t Room_GetCount() { return s_roomCount; }

int32_t Room_CountExisting() {
  int32_t n = 0;
  for (int32_t i = 0; i < s_roomCount; ++i) n += s_ppRooms[i] != nullptr;
  return n;
}

int32_t Room_Find(const char* name) {
  if (!name) return -1;
  for (int32_t i = 0; i < s_roomCount; ++i)
    if (s_ppRooms[i] && s_ppNames[i] && strcmp(s_ppNames[i], name) == 0) return i;
  return -1;
}

void Room_CollectIndices(std::vector<int32_t>& out) {
  for (int32_t i = 0; i < s_roomCount; ++i)
    if (s_ppRooms[i]) out.push_back(i);
}

void Room_SetOrder(const int32_t* order, int32_t count) {
  MemoryManager::Free(s_pOrder);
  s_pOrder = nullptr;
  s_orderCount = 0;
  if (!order || count <= 0) return;
  s_pOrder = static_cast<int32_t*>(
      MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(int32_t), kRoomTag, __LINE__, false));
  memcpy(s_pOrder, order, static_cast<size_t>(count) * sizeof(int32_t));
  s_orderCount = count;
}

namespace {
// An end of the order, or of the rooms by index when there is no order.
int32_t OrderEntry(bool last) {
  int32_t count;
  const int32_t* order = Order(&count);
  if (count > 0) return order[last ? count - 1 : 0];
  if (last) {
    for (int32_t i = s_roomCount - 1; i >= 0; --i)
      if (s_ppRooms[i]) return i;
  } else {
    for (int32_t i = 0; i < s_roomCount; ++i)
      if (s_ppRooms[i]) return i;
  }
  return -1;
}
}  // namespace

int32_t Room_GetFirst() { return OrderEntry(false); }
int32_t Room_GetLast() { return OrderEntry(true); }

int32_t Room_GetNext(int32_t room) {
  int32_t count;
  const int32_t* order = Order(&count);
  for (int32_t i = 0; i < count; ++i)
    if (order[i] == room) return i + 1 < count ? order[i + 1] : -1;
  return -1;
}

int32_t Room_GetPrevious(int32_t room) {
  int32_t count;
  const int32_t* order = Order(&count);
  for (int32_t i = 0; i < count; ++i)
    if (order[i] == room) return i > 0 ? order[i - 1] : -1;
  return -1;
}

bool Room_IsFirst(const CRoom* room) {
  if (!room) return false;
  const CRoom* first = Room_GetByIndex(Room_GetFirst());
  return first != nullptr && first->m_pRecord != nullptr && first->m_pRecord == room->m_pRecord;
}

int32_t Room_Add() {
  int32_t index = NewRoomSlot();
  auto* room = new CRoom();
  room->m_pName = MemStrDup(s_ppNames[index]);
  room->InitRunTimeRecord();
  s_ppRooms[index] = room;
  return index;
}

int32_t Room_Duplicate(int32_t index) {
  CRoom* source = Room_GetByIndex(index);
  if (!source) return -1;
  int32_t added = NewRoomSlot();
  auto* room = new CRoom();
  room->m_pName = MemStrDup(s_ppNames[added]);
  room->m_fRunTimeCopy = true;
  CRoom::Assign(room, source, false, false);
  s_ppRooms[added] = room;
  return added;
}

bool Room_Assign(int32_t index, int32_t source) {
  CRoom* from = Room_GetByIndex(source);
  if (!Room_GetByIndex(index) || !from) return false;
  // The room that was in the slot stays alive: a run-time copy or the
  // current room may still point at it.
  auto* room = new CRoom();
  room->m_pName = MemStrDup(s_ppNames[index]);
  CRoom::Assign(room, from, false, true);
  s_ppRooms[index] = room;
  return true;
}

CRoom* Room_Add(int32_t index, const char* name, int32_t creationCode, bool persistent) {
  if (index < 0) return nullptr;
  SizeTable(index + 1);
  DeleteRoom(s_ppRooms[index]);
  auto* room = new CRoom();
  room->m_pName = MemStrDup(name ? name : "");
  room->m_pCode = creationCode >= 0 ? Code_GetEntry(creationCode) : nullptr;
  room->m_persistent = persistent;
  room->InitRunTimeRecord();
  room->m_fOwnsPlaced = true;
  s_ppRooms[index] = room;
  SetName(index, room->m_pName);
  return room;
}

void Room_AddInstance(CRoom* room, int32_t id, int32_t objectIndex, float x, float y, int32_t creationCode,
                      int32_t preCreateCode) {
  if (!room) return;
  auto* r = static_cast<RoomInstanceRecord*>(
      MemoryManager::Alloc(sizeof(RoomInstanceRecord), kRoomTag, __LINE__, false));
  *r = RoomInstanceRecord{static_cast<int32_t>(x), static_cast<int32_t>(y), objectIndex, id, creationCode, 1.0f,
                          1.0f, 1.0f, 0, 0xFFFFFFFFu, 0.0f, preCreateCode};
  room->m_ppPlaced = static_cast<RoomInstanceRecord**>(MemoryManager::ReAlloc(
      room->m_ppPlaced, static_cast<size_t>(room->m_placedCount + 1) * sizeof(RoomInstanceRecord*), kRoomTag,
      __LINE__, false));
  room->m_ppPlaced[room->m_placedCount++] = r;
}

void Room_SetLastInstanceId(int32_t n) { s_lastInstanceId = n; }
int32_t Room_GetLastInstanceId() { return s_lastInstanceId; }
void Room_SetLastTileId(int32_t n) { s_lastTileId = n; }
int32_t Room_NewInstanceId() { return ++s_lastInstanceId; }
int32_t Room_NewTileId() { return ++s_lastTileId; }
int32_t Room_GetLastTileId() { return s_lastTileId; }

// ---------------------------------------------------------------------------
// Run-time copies

void Room_Fill(CRoom* room, const CRoom* resource) {
  room->m_persistent = resource->m_persistent;
  room->m_pCode = resource->m_pCode;
  room->m_width = resource->m_width;
  room->m_height = resource->m_height;
  room->m_speed = resource->m_speed;
  room->m_viewsEnabled = resource->m_viewsEnabled;
  room->m_clearViewBackground = resource->m_clearViewBackground;
  room->m_clearDisplayBuffer = resource->m_clearDisplayBuffer;
  for (int32_t i = 0; i < ROOM_VIEW_COUNT; ++i) *room->m_pViews[i] = *resource->m_pViews[i];
  Room_FreeCreationOrder(room);

  // The first room's first filling follows the file's creation order;
  // otherwise the instances are created in placement order.
  bool first = Room_IsFirst(resource);
  bool fileOrder = resource->m_creationCount > 0 && !g_fFirstRoomAssigned && first;
  if (fileOrder)
    for (int32_t i = 0; i < resource->m_creationCount; ++i) room->AddToCreationOrder(resource->m_pCreationOrder[i]);

  // What an assigned room holds comes first (copies: the room keeps its
  // own for the next entry); an id already in use is not made twice.
  for (int32_t i = 0; i < resource->m_kept.m_count; ++i) {
    const CInstance* held = resource->m_kept.m_pItems[i];
    if (InstanceIdMap_Find(held->i_id)) continue;
    auto* instance = new CInstance(held->x, held->y, held->i_id, held->i_objectIndex, false);
    instance->CopyStateFrom(held, true);
    instance->m_instFlags &= ~INSTFLAG_IN_DEACTIVATED_LIST;
    GC_AddRoot(instance);
    if (instance->m_instFlags & INSTFLAG_DEACTIVATED)
      RoomDeactivated_Add(instance);
    else
      RoomList_Add(instance);
    InstanceIdMap_Add(instance);
    if (!fileOrder) room->AddToCreationOrder(held->i_id);
  }
  for (int64_t i = 0; i < resource->m_placedCount; ++i) {
    const RoomInstanceRecord& r = *resource->m_ppPlaced[i];
    if (r.m_objectIndex < 0) continue;
    if (InstanceIdMap_Find(r.m_id)) continue;
    CInstance* instance = MakePlacedInstance(r, true);
    instance->m_instFlags |= INSTFLAG_CREATE_STARTED;
    RoomList_Add(instance);
    InstanceIdMap_Add(instance);
    if (!fileOrder) room->AddToCreationOrder(r.m_id);
  }
  if (first) g_fFirstRoomAssigned = true;
}

void Room_FreeCreationOrder(CRoom* room) {
  MemoryManager::Free(room->m_pCreationOrder);
  room->m_pCreationOrder = nullptr;
  room->m_creationCount = 0;
  room->m_creationCapacity = 0;
}
