// Shared set-up for tests of instances in a room made by hand: a fresh
// object table and instance lists, compiled code on, and an empty current
// room; everything freed afterwards.
#pragma once
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "support/Runtime.h"

class HandRoomTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Object_Init();
    InstanceLists_Reset();
    CompiledCode_Free();
    g_fCompiledCode = true;
    m_room = new CRoom();
    g_pCurrentRoom = m_room;
    New_Room = ROOM_CHANGE_NONE;
  }
  void TearDown() override {
    g_pCurrentRoom = nullptr;
    delete m_room;
    InstanceLists_Reset();
    Object_FreeAll();
    CompiledCode_Free();
    g_fCompiledCode = false;
    RuntimeTest::TearDown();
  }
  // Enters an instance in the id map and the room's list.
  static CInstance* Enter(CInstance* inst) {
    InstanceIdMap_Add(inst);
    RoomList_Add(inst);
    return inst;
  }

  CRoom* m_room = nullptr;
};
