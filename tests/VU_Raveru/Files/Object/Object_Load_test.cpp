#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Object/Object_Names.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace {

class ObjectLoadTest : public GameTest {};

// The OBJT chunk as the data-file writer lays it out, through the reader's
// second walk and the registered owner.
TEST_F(ObjectLoadTest, AWrittenFamilyLoadsLinksAndInherits) {
  datafile::DataFileWriter w;
  datafile::Bytecode body;
  body.Exit();
  uint32_t step = w.AddCode("qtx_Object_obj_base_Step_0", body);
  datafile::ObjectDesc base{"obj_base"};
  base.events.push_back({3, 0, static_cast<int32_t>(step)});
  base.events.push_back({4, 2, static_cast<int32_t>(step)});
  base.solid = true;
  datafile::ObjectDesc child{"obj_child"};
  child.parent = 0;
  child.events.push_back({0, 0, -1, false});
  datafile::ObjectDesc target{"obj_target"};
  datafile::ObjectDesc targetChild{"obj_target_child"};
  targetChild.parent = 2;
  datafile::AddObjects(w, {base, child, target, targetChild});
  std::vector<uint8_t> image = w.Build();

  ASSERT_TRUE(GameTest::LoadFromData(image));

  EXPECT_EQ(g_ObjectCount, 5);
  EXPECT_STREQ(Object_GetName(4), "__XevInternalObject__4");
  CObject* b = Object_Find(0);
  CObject* c = Object_Find(1);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(b->m_flags & OBJECT_FLAG_SOLID);
  EXPECT_EQ(c->m_pParent, b);
  ASSERT_NE(c->FindEvent(3, 0), nullptr);
  EXPECT_EQ(c->FindEvent(3, 0), b->FindEvent(3, 0));
  EXPECT_NE(c->FindEvent(3, 0)->m_pCode, nullptr);
  ASSERT_NE(c->FindEvent(0, 0), nullptr);
  EXPECT_EQ(c->FindEvent(0, 0)->m_pCode, nullptr);
  // The collision with 2 answers 2's child, for the base and its child.
  EXPECT_EQ(b->FindEvent(4, 3), b->FindEvent(4, 2));
  EXPECT_EQ(c->FindEvent(4, 3), b->FindEvent(4, 2));
  EXPECT_EQ(Object_Find(2)->FindEvent(4, 0), nullptr);
  // The registration put dispatch in the frame's hooks.
  EXPECT_NE(g_RunHooks.PerformInstanceEvent, nullptr);
  EXPECT_NE(g_RunHooks.PerformEventAll, nullptr);
}

}  // namespace
