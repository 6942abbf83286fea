#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Object/Object_Names.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "support/Runtime.h"

namespace {

class ObjectTableTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Object_Init();
  }
  void TearDown() override {
    Object_FreeAll();
    g_GameHeader = GameHeader();
    g_GameCode = GameCodeData();
    RuntimeTest::TearDown();
  }
  static CEvent* Handler(int32_t object, int32_t type, int32_t number) {
    CObject* o = Object_Find(object);
    return o ? o->FindEvent(type, number) : nullptr;
  }
};

// A family: 0 root with Step and Create, 1 child of 0 with its own Step,
// 2 child of 1 without handlers, 3 unrelated.
TEST_F(ObjectTableTest, AGrandchildInheritsTheNearestHandler) {
  CObject* root = Object_Add(0, "obj_root", 0, -1);
  CObject* child = Object_Add(1, "obj_child", 0, 0);
  Object_Add(2, "obj_grandchild", 0, 1);
  Object_Add(3, "obj_alone", 0, -1);
  CEvent* rootStep = Object_AddEvent(root, EVENT_TYPE_STEP, 0, nullptr);
  CEvent* rootCreate = Object_AddEvent(root, EVENT_TYPE_CREATE, 0, nullptr);
  CEvent* childStep = Object_AddEvent(child, EVENT_TYPE_STEP, 0, nullptr);
  Object_Link();

  EXPECT_EQ(Handler(1, EVENT_TYPE_STEP, 0), childStep);
  EXPECT_EQ(Handler(2, EVENT_TYPE_STEP, 0), childStep);
  EXPECT_EQ(Handler(2, EVENT_TYPE_STEP, 0)->m_ownerObjectIndex, 1);
  EXPECT_EQ(Handler(2, EVENT_TYPE_CREATE, 0), rootCreate);
  EXPECT_EQ(Handler(2, EVENT_TYPE_CREATE, 0)->m_ownerObjectIndex, 0);
  EXPECT_EQ(Handler(0, EVENT_TYPE_STEP, 0), rootStep);
  EXPECT_EQ(Handler(3, EVENT_TYPE_STEP, 0), nullptr);
  EXPECT_FALSE(Object_Find(3)->HasEvent(EVENT_TYPE_CREATE, 0));
  EXPECT_TRUE(Object_IsDescendant(Object_Find(2), 0));
  EXPECT_FALSE(Object_IsDescendant(Object_Find(2), 2));  // its own index is not compared
  EXPECT_FALSE(Object_IsDescendant(Object_Find(3), 0));
}

// Freeing the table deletes each handler once, by the record that made it,
// whichever record of a family goes first: a child's table holds its
// parents' handlers too. Every handler carries a code entry, counted by
// the code list.
TEST_F(ObjectTableTest, FreeingTheTableDeletesEachHandlerOnceInAnyOrder) {
  g_fCompiledCode = true;
  const int32_t before = g_TotalCodeBlocks;
  // Parent below its child (0 -> 3 -> 4) and above it (9 -> 5 -> 2).
  const int32_t families[2][3] = {{0, 3, 4}, {9, 5, 2}};
  for (const auto& f : families) {
    CObject* root = Object_Add(f[0], "obj_root", 0, -1);
    CObject* child = Object_Add(f[1], "obj_child", 0, f[0]);
    Object_Add(f[2], "obj_grandchild", 0, f[1]);
    Object_AddEvent(root, EVENT_TYPE_CREATE, 0, new CCode(0));
    Object_AddEvent(root, EVENT_TYPE_STEP, 0, new CCode(0));
    Object_AddEvent(root, EVENT_TYPE_COLLISION, f[2], new CCode(0));
    Object_AddEvent(child, EVENT_TYPE_STEP, 0, new CCode(0));
  }
  Object_Link();
  ASSERT_EQ(Handler(4, EVENT_TYPE_CREATE, 0), Handler(0, EVENT_TYPE_CREATE, 0));
  ASSERT_EQ(Handler(2, EVENT_TYPE_STEP, 0), Handler(5, EVENT_TYPE_STEP, 0));
  EXPECT_EQ(g_TotalCodeBlocks, before + 8);

  // A handler added over an inherited one leaves the parent's in place.
  CEvent* rootCreate = Handler(9, EVENT_TYPE_CREATE, 0);
  ASSERT_EQ(Handler(2, EVENT_TYPE_CREATE, 0), rootCreate);
  Object_AddEvent(Object_Find(2), EVENT_TYPE_CREATE, 0, new CCode(0));
  EXPECT_EQ(Handler(9, EVENT_TYPE_CREATE, 0), rootCreate);
  EXPECT_EQ(rootCreate->m_ownerObjectIndex, 9);
  EXPECT_EQ(g_TotalCodeBlocks, before + 9);
  // One over its own replaces it.
  Object_AddEvent(Object_Find(2), EVENT_TYPE_CREATE, 0, new CCode(0));
  EXPECT_EQ(g_TotalCodeBlocks, before + 9);

  Object_Init();
  EXPECT_EQ(g_TotalCodeBlocks, before);
  g_fCompiledCode = false;
}

// A has a collision event with B; B's children are C and D, D's child is E;
// A also has its own event with D. G is B's parent, F unrelated; A2 is A's
// child.
TEST_F(ObjectTableTest, CollisionEventsWidenToTheOtherObjectsDescendantsAndNoFurther) {
  enum { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, A2 = 7 };
  CObject* a = Object_Add(A, "A", 0, -1);
  Object_Add(G, "G", 0, -1);
  Object_Add(B, "B", 0, G);
  Object_Add(C, "C", 0, B);
  Object_Add(D, "D", 0, B);
  Object_Add(E, "E", 0, D);
  Object_Add(F, "F", 0, -1);
  Object_Add(A2, "A2", 0, A);
  CEvent* withB = Object_AddEvent(a, EVENT_TYPE_COLLISION, B, nullptr);
  CEvent* withD = Object_AddEvent(a, EVENT_TYPE_COLLISION, D, nullptr);
  Object_Link();

  EXPECT_EQ(Handler(A, 4, B), withB);
  EXPECT_EQ(Handler(A, 4, C), withB);
  EXPECT_EQ(Handler(A, 4, D), withD);
  // D's subtree is widened from A's own D event, not from the B event.
  EXPECT_EQ(Handler(A, 4, E), withD);
  EXPECT_EQ(Handler(A, 4, F), nullptr);
  EXPECT_EQ(Handler(A, 4, G), nullptr);
  // The child takes its parent's widened keys.
  EXPECT_EQ(Handler(A2, 4, C), withB);
  EXPECT_EQ(Handler(A2, 4, E), withD);
  // Nothing was widened onto the other side.
  EXPECT_EQ(Handler(B, 4, A), nullptr);
  EXPECT_EQ(Handler(C, 4, A), nullptr);
  EXPECT_TRUE(a->m_flags & OBJECT_FLAG_COLLISIONS_RESOLVED);

  // The pair set follows the widened table (GEN8 feature flags all set).
  g_GameHeader.m_featureFlags = ~0ull;
  ObjectLists_Build();
  EXPECT_TRUE(ObjectLists_HasCollisionPair(C, A));
  EXPECT_TRUE(ObjectLists_HasCollisionPair(A, E));
  EXPECT_TRUE(ObjectLists_HasCollisionPair(A2, E));
  EXPECT_FALSE(ObjectLists_HasCollisionPair(A, F));
  EXPECT_FALSE(ObjectLists_HasCollisionPair(A, G));
  EXPECT_TRUE(Object_Find(E)->m_flags & OBJECT_FLAG_HAS_COLLISION_EVENTS);
  EXPECT_FALSE(Object_Find(F)->m_flags & OBJECT_FLAG_HAS_COLLISION_EVENTS);
}

TEST_F(ObjectTableTest, EventKeysSignExtendTheNumber) {
  EXPECT_EQ(Event_Key(4, 3), (int64_t{4} << 32) | 3);
  EXPECT_EQ(Event_Key(7, -1), int64_t{-1});
  CObject* o = Object_Add(0, "o", 0, -1);
  Object_AddEvent(o, 7, -1, nullptr);
  EXPECT_TRUE(o->HasEvent(7, -1));
  // With the number's sign bits over the type, any negative number -1
  // gives the same key whatever the type.
  EXPECT_TRUE(o->HasEvent(6, -1));
  EXPECT_FALSE(o->HasEvent(7, -2));
  EXPECT_EQ(Event_KeyType(Event_Key(13, 5)), 13);
  EXPECT_EQ(Event_KeyNumber(Event_Key(13, -5)), -5);
}

TEST_F(ObjectTableTest, EventTablesGrowAndKeepEveryKey) {
  CObject* o = Object_Add(0, "o", 0, -1);
  std::vector<CEvent*> made;
  for (int32_t n = 0; n < 200; ++n) made.push_back(Object_AddEvent(o, n % 15, n, nullptr));
  EXPECT_GE(o->m_pEvents->m_curSize, 256);
  for (int32_t n = 0; n < 200; ++n) EXPECT_EQ(o->FindEvent(n % 15, n), made[n]) << n;
}

// --- OBJT chunk ------------------------------------------------------------

// A file image: a FORM-less run of bytes whose offsets count from byte 0.
struct Image {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(8, 0);  // offset 0 means none
  uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }
  uint32_t U32(uint32_t v) {
    uint32_t at = Here();
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return at;
  }
  uint32_t F32(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return U32(w);
  }
  void Set(uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  uint32_t Text(const char* s) {
    uint32_t at = Here();
    bytes.insert(bytes.end(), s, s + std::strlen(s) + 1);
    while (bytes.size() % 4) bytes.push_back(0);
    return at;
  }
};

struct EventSpec {
  int32_t type;
  int32_t number;
  int32_t codeIndex;  // -2: no action at all
};

struct ObjectSpec {
  const char* name;
  uint32_t sprite;
  uint32_t visible, managed, solid;
  int32_t depth;
  uint32_t persistent;
  int32_t parent, mask;
  bool physics;
  std::vector<EventSpec> events;
};

// Writes the records and then the chunk body; returns the chunk offset.
uint32_t WriteObjects(Image& img, const std::vector<const ObjectSpec*>& objects, int version) {
  std::vector<uint32_t> records;
  for (const ObjectSpec* spec : objects) {
    if (!spec) {
      records.push_back(0);
      continue;
    }
    uint32_t name = img.Text(spec->name);
    // Action records and event records first.
    int32_t maxType = -1;
    for (const EventSpec& e : spec->events) maxType = std::max(maxType, e.type);
    std::vector<std::vector<uint32_t>> eventsByType(static_cast<size_t>(maxType + 1));
    for (const EventSpec& e : spec->events) {
      uint32_t action = 0;
      if (e.codeIndex != -2) {
        action = img.Here();
        for (int i = 0; i < 8; ++i) img.U32(0);
        img.U32(static_cast<uint32_t>(e.codeIndex));  // offset 32
      }
      uint32_t record = img.U32(static_cast<uint32_t>(e.number));
      if (action) {
        img.U32(1);
        img.U32(action);
      } else {
        img.U32(0);
      }
      eventsByType[static_cast<size_t>(e.type)].push_back(record);
    }
    std::vector<uint32_t> lists;
    for (auto& list : eventsByType) {
      lists.push_back(img.U32(static_cast<uint32_t>(list.size())));
      for (uint32_t r : list) img.U32(r);
    }
    uint32_t at = img.U32(name);
    img.U32(spec->sprite);
    img.U32(spec->visible);
    img.U32(spec->managed);
    img.U32(spec->solid);
    img.U32(static_cast<uint32_t>(spec->depth));
    img.U32(spec->persistent);
    img.U32(static_cast<uint32_t>(spec->parent));
    img.U32(static_cast<uint32_t>(spec->mask));
    if (version >= 6) {
      img.U32(spec->physics ? 1 : 0);
      img.U32(1);        // sensor
      img.U32(2);        // polygon
      img.F32(0.5f);     // density
      img.F32(0.25f);    // restitution
      img.U32(7);        // group
      img.F32(0.125f);   // linear damping
      img.F32(0.0625f);  // angular damping
      img.U32(2);        // points
      if (version >= 9) {
        img.F32(0.75f);
        img.U32(0);  // awake
        img.U32(1);  // kinematic
      }
      img.F32(1);
      img.F32(2);
      img.F32(3);
      img.F32(4);
    }
    img.U32(static_cast<uint32_t>(lists.size()));
    for (uint32_t l : lists) img.U32(l);
    records.push_back(at);
  }
  uint32_t chunk = img.U32(static_cast<uint32_t>(records.size()));
  for (uint32_t r : records) img.U32(r);
  return chunk;
}

bool LoadImage(Image& img, uint32_t chunk) {
  g_GameCode.m_pFileStart = img.bytes.data();
  g_GameCode.m_fileSize = img.bytes.size();
  return OBJT_Load(img.bytes.data() + chunk, static_cast<uint32_t>(img.bytes.size() - chunk), img.bytes.data());
}

RValue& NoCode(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

TEST_F(ObjectTableTest, ObjtRecordsLoadWithParentsEventsAndTheInternalObject) {
  CompiledCode_Free();
  g_fCompiledCode = true;
  CompiledCode_Add("qtx_Object_step", NoCode);
  g_GameHeader.m_version = 17;
  const ObjectSpec parent{"obj_parent", 0x80000005u, 1, 0, 1, -10, 0, -1, 3, true,
                          {{3, 0, 0}, {2, 0, -1}, {4, 2, 0}}};
  const ObjectSpec child{"obj_child", 0xFFFFFFFFu, 0, 1, 0, 7, 1, 0, -1, false, {{0, 0, -2}, {3, 0, 0}}};
  Image img;
  uint32_t chunk = WriteObjects(img, {&parent, nullptr, &child}, 17);
  ASSERT_TRUE(LoadImage(img, chunk));

  EXPECT_EQ(g_ObjectCount, 4);
  EXPECT_EQ(g_InternalObjectIndex, 3);
  EXPECT_STREQ(Object_GetName(3), "__XevInternalObject__3");
  EXPECT_FALSE(Object_Exists(1));
  EXPECT_STREQ(Object_GetName(1), "<undefined>");
  EXPECT_STREQ(Object_GetName(40), "<undefined>");

  CObject* p = Object_Find(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_spriteIndex, 5);
  EXPECT_EQ(p->m_flags, OBJECT_FLAG_VISIBLE | OBJECT_FLAG_SOLID | OBJECT_FLAG_COLLIDES | OBJECT_FLAG_COLLISIONS_RESOLVED);
  EXPECT_EQ(p->m_depth, -10);
  EXPECT_EQ(p->m_maskIndex, 3);
  EXPECT_TRUE(p->m_fUsesPhysics);
  EXPECT_TRUE(p->m_fSensor);
  EXPECT_EQ(p->m_shapeKind, 2);
  EXPECT_EQ(p->m_collisionGroup, 7);
  EXPECT_FLOAT_EQ(p->m_friction, 0.75f);
  EXPECT_FALSE(p->m_fAwake);
  EXPECT_TRUE(p->m_fKinematic);
  ASSERT_EQ(p->m_pointCount, 2);
  EXPECT_FLOAT_EQ(p->m_pPhysicsPoints[3], 4.0f);
  ASSERT_NE(p->FindEvent(3, 0), nullptr);
  EXPECT_NE(p->FindEvent(3, 0)->m_pCode, nullptr);
  // An alarm whose action has code index -1 is there without code.
  ASSERT_NE(p->FindEvent(2, 0), nullptr);
  EXPECT_EQ(p->FindEvent(2, 0)->m_pCode, nullptr);

  CObject* c = Object_Find(2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_spriteIndex, -1);
  EXPECT_EQ(c->m_pParent, p);
  EXPECT_EQ(c->m_flags & 0xff, OBJECT_FLAG_MANAGED | OBJECT_FLAG_PERSISTENT | OBJECT_FLAG_COLLIDES |
                                   OBJECT_FLAG_COLLISIONS_RESOLVED);
  EXPECT_TRUE(g_fAnyObjectManaged);
  // Own Step wins; the parent's alarm and collision are inherited.
  EXPECT_EQ(c->FindEvent(3, 0)->m_ownerObjectIndex, 2);
  EXPECT_EQ(c->FindEvent(2, 0), p->FindEvent(2, 0));
  EXPECT_EQ(c->FindEvent(4, 2), p->FindEvent(4, 2));
  // A Create without actions is a handler without code.
  ASSERT_NE(c->FindEvent(0, 0), nullptr);
  EXPECT_EQ(c->FindEvent(0, 0)->m_pCode, nullptr);

  EXPECT_EQ(Object_FindByName("obj_child"), 2);
  EXPECT_EQ(Object_FindByName("OBJ_CHILD"), -1);
  std::vector<int32_t> ids;
  Object_CollectIndices(&ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2}));

  // Event object lists: the code-less alarm is listed, the code-less Create
  // is not; the child's inherited Step lists the child itself.
  ObjectLists_Build();
  int32_t n = 0;
  const int32_t* items = ObjectLists_Get(2, 0, &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(items[0], 0);
  EXPECT_EQ(items[1], 2);
  ObjectLists_Get(0, 0, &n);
  EXPECT_EQ(n, 0);
  items = ObjectLists_Get(3, 0, &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(items[1], 2);
  // The managed record asks for pairs: 2 and its own collision target 2.
  EXPECT_TRUE(ObjectLists_HasCollisionPair(0, 2));
  CompiledCode_Free();
  g_fCompiledCode = false;
}

TEST_F(ObjectTableTest, OlderPhysicsBlocksTakeTheirDefaults) {
  struct Case {
    int version;
    float friction;
    bool awake;
    int32_t points;
  };
  const ObjectSpec spec{"o", 0, 1, 0, 0, 0, 0, -1, -1, true, {{3, 1, -1}}};
  for (const Case& k : {Case{5, 0.0f, false, 0}, Case{6, 0.2f, true, 2}, Case{8, 0.2f, true, 2}}) {
    Object_Init();
    g_GameHeader.m_version = static_cast<uint8_t>(k.version);
    Image img;
    uint32_t chunk = WriteObjects(img, {&spec}, k.version);
    ASSERT_TRUE(LoadImage(img, chunk)) << k.version;
    CObject* o = Object_Find(0);
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->m_friction, k.friction) << k.version;
    EXPECT_EQ(o->m_fAwake, k.awake) << k.version;
    EXPECT_FALSE(o->m_fKinematic) << k.version;
    EXPECT_EQ(o->m_pointCount, k.points) << k.version;
    // The event list follows the block wherever it ends.
    EXPECT_TRUE(o->HasEvent(3, 1)) << k.version;
  }
}

TEST_F(ObjectTableTest, RecordsOutsideTheFileAreRefused) {
  g_GameHeader.m_version = 17;
  Image img;
  uint32_t chunk = img.U32(1);
  img.U32(0x7fff0000u);
  EXPECT_FALSE(LoadImage(img, chunk));
  // A count larger than the chunk is refused too.
  Image more;
  uint32_t big = more.U32(1000);
  EXPECT_FALSE(LoadImage(more, big));
}

TEST_F(ObjectTableTest, ParentIndicesFromTheInstanceRangeLinkNothing) {
  g_GameHeader.m_version = 17;
  const ObjectSpec root{"root", 0, 1, 0, 0, 0, 0, -1, -1, false, {{3, 0, -1}}};
  const ObjectSpec far{"far", 0, 1, 0, 0, 0, 0, 100000, -1, false, {}};
  const ObjectSpec none{"none", 0, 1, 0, 0, 0, 0, 9, -1, false, {}};
  Image img;
  uint32_t chunk = WriteObjects(img, {&root, &far, &none}, 17);
  ASSERT_TRUE(LoadImage(img, chunk));
  for (int32_t i : {1, 2}) {
    EXPECT_EQ(Object_Find(i)->m_pParent, nullptr) << i;
    EXPECT_FALSE(Object_Find(i)->HasEvent(3, 0)) << i;
  }
}

}  // namespace
