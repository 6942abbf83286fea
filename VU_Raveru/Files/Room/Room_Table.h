// The room table: one CRoom per room index (settings, eight views, physics
// settings, the instances the room editor placed and the creation code),
// read from the ROOM chunk; the room names; the room order. The run loop
// keeps run-time copies of rooms, CRooms too, filled from these.
#pragma once
#include <cstdint>
#include <vector>

#include "VU_Raveru/Files/Object/Instance_Lists.h"

class CCode;
class CInstance;
struct RoomLayer;

// An instance placed in the room editor: the 48-byte record of the file.
// Loading copies it and replaces both code fields with indices of the
// runtime code table.
struct RoomInstanceRecord {
  int32_t m_x;
  int32_t m_y;
  int32_t m_objectIndex;  // negative: no instance is made
  int32_t m_id;
  int32_t m_creationCode;
  float m_xscale;
  float m_yscale;
  float m_imageSpeed;
  int32_t m_imageIndex;
  uint32_t m_colour;  // blend colour in the low 24 bits, alpha in the top byte
  float m_angle;
  int32_t m_preCreateCode;
};
static_assert(sizeof(RoomInstanceRecord) == 48, "placed-instance record is 48 bytes");

struct RoomView {
  bool m_visible = false;
  float m_x = 0, m_y = 0, m_width = 640, m_height = 480;
  int32_t m_portX = 0, m_portY = 0, m_portWidth = 640, m_portHeight = 480;
  float m_angle = 0;
  int32_t m_borderX = 32, m_borderY = 32;
  int32_t m_speedX = -1, m_speedY = -1;
  int32_t m_followObject = -1;
  int32_t m_surface = -1;
  int32_t m_cameraId = -1;
};

constexpr int32_t ROOM_VIEW_COUNT = 8;
constexpr uint32_t ROOM_RECORD_SIZE = 100;

class CRoom {
 public:
  CRoom();
  ~CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;

  // Settings and views back to their defaults; the creation order, the
  // placed instances and the record are let go.
  void ResetToDefaults();
  // Reads a ROOM record of the file image; false after a report when the
  // record is corrupt.
  bool Load(const uint8_t* record);
  // A zeroed record of a room made at run time (speed 30, no views or
  // instances) that the room points to.
  void InitRunTimeRecord();
  // Tears the copy down: its instances (the room list's too while it is
  // current) leave every list and are left to the collector.
  void Clear();
  // Appends an id to the creation order.
  void AddToCreationOrder(int32_t id);

  // Run-time contents (Room_Contents.cpp); the room must be current.
  // New instances: created, joined to the room's lists, the id map and a
  // layer; no event runs here.
  CInstance* CreateInstance(float x, float y, int32_t object);
  CInstance* CreateInstanceAtDepth(float x, float y, float depth, int32_t object);
  CInstance* CreateInstanceOnLayer(float x, float y, RoomLayer* layer, int32_t object);
  void AddInstance(CInstance* instance);
  void DeleteInstance(CInstance* instance, bool removeRoot, bool removeFromLayer, bool checkMembership);
  void DetachInstance(CInstance* instance, bool removeFromLayer);
  void UnlinkInstance(CInstance* instance);
  void ClearActive(bool keepUI);
  void ClearDeactivated(bool keepUI);
  // End of frame: moves instances whose activation changed between the
  // active and the deactivated list.
  void ApplyActivation();
  // End of frame: instances marked destroyed leave every list.
  void RemoveDestroyedInstances(bool afterRollbackFrame);
  // Clean Up on every active persistent instance (game end).
  void CleanUpPersistent();
  // room_instance_add / room_instance_clear.
  int32_t AddPlacedInstance(float x, float y, int32_t object);
  void ClearPlacedInstances();
  // Tear-down: Clean Up on every instance that goes with the room (neither
  // destroyed nor persistent nor on a UI layer), the room current meanwhile.
  void CleanUpForClear();

  // Target takes the source's settings, views and placed instances (a
  // run-time copy owns copies of the records), and the first room's creation
  // order until the first room was assigned. withInstances: the target also
  // holds the placed instances, made, and copies of what the source holds.
  static void Assign(CRoom* target, const CRoom* source, bool reset, bool withInstances);

  char* m_pCaption = nullptr;
  int32_t m_speed = 30;
  int32_t m_width = 640;
  int32_t m_height = 480;
  bool m_persistent = false;
  bool m_viewsEnabled = false;
  bool m_clearViewBackground = false;
  bool m_clearDisplayBuffer = false;
  RoomView* m_pViews[ROOM_VIEW_COUNT];
  char* m_pCreationCodeText = nullptr;
  CCode* m_pCode = nullptr;  // creation code
  bool m_physicsWorld = false;
  int32_t m_gravityX = 0;
  int32_t m_gravityY = 0;
  float m_pixelsToMetres = 0;
  // Instance ids in creation order.
  int32_t* m_pCreationOrder = nullptr;
  int32_t m_creationCount = 0;
  int32_t m_creationCapacity = 0;
  const uint8_t* m_pRecord = nullptr;
  RoomInstanceRecord** m_ppPlaced = nullptr;
  int64_t m_placedCount = 0;
  char* m_pName = nullptr;
  bool m_fRunTimeCopy = false;

  // Run loop state of a run-time copy.
  int32_t m_index = -1;
  bool m_fCurrent = false;
  // Instances of a persistent room while another room is current; in a
  // room of the table, the instances an assignment made for it.
  InstanceSet m_kept;
  // The placed records are the room's own blocks (not the file's).
  bool m_fOwnsPlaced = false;

 private:
  // The creation code was made for this room (copies share it).
  bool m_fOwnsCode = false;
  void FreePlaced();
  void FreeCreationOrder();
  uint8_t* m_pOwnedRecord = nullptr;
};

// The room resource as the room driver names it.
using RoomRecord = CRoom;

// Set once the first room of the order was assigned; its creation order
// then comes from placement rather than the file's list.
extern bool g_fFirstRoomAssigned;

// Empties the table, the names and the order (before the chunks are read).
void Room_Init();
// ROOM chunk loader.
bool ROOM_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
// Registers the ROOM loader with the data-file reader.
void Room_RegisterChunk();
bool Room_Prepare();
// Deletes every room and frees the names and the order.
void Room_FreeAll();
void Room_ResetTable();

CRoom* Room_GetByIndex(int32_t index);
bool Room_Exists(int32_t index);
int32_t Room_GetCount();
int32_t Room_CountExisting();
// Index of the first existing room of exactly that name, or -1.
int32_t Room_Find(const char* name);
void Room_CollectIndices(std::vector<int32_t>& out);

// Sets the room order (none: the data file's order, or else the rooms by
// index).
void Room_SetOrder(const int32_t* order, int32_t count);
// First and last entry of the room order (-1 when there is no room).
int32_t Room_GetFirst();
int32_t Room_GetLast();
// Neighbours in the room order; -1 at its ends or for a room not in it.
int32_t Room_GetNext(int32_t room);
int32_t Room_GetPrevious(int32_t room);
bool Room_IsFirst(const CRoom* room);

// room_add: a new empty room named "__newroom<index>"; returns its index.
int32_t Room_Add();
// room_duplicate: -1 when index names no room.
int32_t Room_Duplicate(int32_t index);
// room_assign: false unless both name rooms.
bool Room_Assign(int32_t index, int32_t source);

// Enters a room made in code (replacing one of the same index); its name
// joins the room names. creationCode: runtime code table index or -1.
CRoom* Room_Add(int32_t index, const char* name, int32_t creationCode, bool persistent);
// Appends a placed instance to a room made in code (code: runtime code
// table indices or -1).
void Room_AddInstance(CRoom* room, int32_t id, int32_t objectIndex, float x, float y, int32_t creationCode,
                      int32_t preCreateCode);

// Instance and tile ids: a new one is the counter plus one.
void Room_SetLastInstanceId(int32_t n);
// The last instance id handed out.
int32_t Room_GetLastInstanceId();
void Room_SetLastTileId(int32_t n);
int32_t Room_NewInstanceId();
int32_t Room_NewTileId();
int32_t Room_GetLastTileId();

// Fills a run-time copy from its room: settings, creation code and the
// placed instances, made, joined to their objects, the room list and the id
// map, and listed in creation order.
void Room_Fill(CRoom* room, const CRoom* resource);
// Frees the creation order.
void Room_FreeCreationOrder(CRoom* room);
