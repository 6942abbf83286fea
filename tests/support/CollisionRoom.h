// A hand-made room for collision and motion tests: objects 0 block (solid),
// 1 coin, 2 child of coin and 3 spinner; sprites 0 a 16 x 16 box, 1 the
// same with a precise mask, 2 a 16 x 16 rotated rectangle with its origin
// at the centre. Instances made with Make are freed afterwards.
#pragma once
#include <vector>

#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Collision_Sprites.h"
#include "VU_Raveru/Files/Object/RoomFixture.h"
#include "VU_Raveru/Files/Run/Options.h"

class CollisionRoomTest : public HandRoomTest {
 protected:
  void SetUp() override {
    HandRoomTest::SetUp();
    g_fCollisionCompatibility = false;
    g_fAllObjectsInCollisionTree = false;
    m_sprites.Add(0, 16, 16, 0, 0);
    m_sprites.Add(1, 16, 16, 0, 0, SPRITE_COLLISION_PRECISE);
    m_sprites.Add(2, 16, 16, 8, 8, SPRITE_COLLISION_ROTATED_RECT);
    Object_Add(0, "obj_block", OBJECT_FLAG_COLLIDES | OBJECT_FLAG_SOLID, -1);
    Object_Add(1, "obj_coin", OBJECT_FLAG_COLLIDES, -1);
    Object_Add(2, "obj_coin_child", OBJECT_FLAG_COLLIDES, 1);
    Object_Add(3, "obj_spinner", OBJECT_FLAG_COLLIDES, -1);
    for (int32_t i = 0; i < 3; ++i) Object_Find(i)->m_spriteIndex = 0;
    Object_Find(3)->m_spriteIndex = 2;
    Object_Link();
    CollisionTrees_Reset();
  }
  void TearDown() override {
    for (CInstance* inst : m_made) delete inst;
    CollisionTrees_Reset();
    g_fAllObjectsInCollisionTree = false;
    HandRoomTest::TearDown();
  }
  CInstance* Make(float x, float y, int32_t object) {
    CInstance* inst = Enter(new CInstance(x, y, 100001 + static_cast<int32_t>(m_made.size()), object, true));
    inst->ComputeBoundingBox(true);
    m_made.push_back(inst);
    return inst;
  }

  TestSprites m_sprites;
  std::vector<CInstance*> m_made;
};
