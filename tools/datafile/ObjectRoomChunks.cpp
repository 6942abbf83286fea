#include "tools/datafile/ObjectRoomChunks.h"

#include <memory>

#include "tools/datafile/ChunkBody.h"

namespace datafile {

namespace {

constexpr int32_t kEventTypes = 15;
constexpr size_t kActionSize = 36;  // the code index sits at 32

ChunkBody ObjectBody(const std::vector<std::optional<ObjectDesc>>& objects, uint8_t version) {
  ChunkBody b;
  b.U32(static_cast<uint32_t>(objects.size()));
  std::vector<size_t> slots;
  for (size_t i = 0; i < objects.size(); ++i) slots.push_back(b.Slot());
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]) continue;
    const ObjectDesc& o = *objects[i];
    b.PointHere(slots[i]);
    b.Name(o.name);
    b.I32(o.sprite);
    b.I32(o.visible);
    b.I32(o.managed);
    b.I32(o.solid);
    b.I32(o.depth);
    b.I32(o.persistent);
    b.I32(o.parent);
    b.I32(o.mask);
    if (version >= 6) {
      b.I32(o.usesPhysics);
      b.I32(o.sensor);
      b.I32(o.shape);
      b.F32(o.density);
      b.F32(o.restitution);
      b.I32(o.collisionGroup);
      b.F32(o.linearDamping);
      b.F32(o.angularDamping);
      b.I32(static_cast<int32_t>(o.points.size()));
      if (version >= 9) {
        b.F32(o.friction);
        b.I32(o.awake);
        b.I32(o.kinematic);
      }
      for (const auto& [px, py] : o.points) {
        b.F32(px);
        b.F32(py);
      }
    }
    // Event list: one list per type, each an offset table of records.
    b.I32(kEventTypes);
    std::vector<size_t> typeSlots;
    for (int32_t t = 0; t < kEventTypes; ++t) typeSlots.push_back(b.Slot());
    for (int32_t t = 0; t < kEventTypes; ++t) {
      b.PointHere(typeSlots[t]);
      std::vector<const ObjectEvent*> events;
      for (const ObjectEvent& e : o.events)
        if (e.type == t) events.push_back(&e);
      b.I32(static_cast<int32_t>(events.size()));
      std::vector<size_t> eventSlots;
      for (size_t k = 0; k < events.size(); ++k) eventSlots.push_back(b.Slot());
      for (size_t k = 0; k < events.size(); ++k) {
        b.PointHere(eventSlots[k]);
        b.I32(events[k]->number);
        b.I32(events[k]->withAction ? 1 : 0);
        if (!events[k]->withAction) continue;
        size_t action = b.Slot();
        b.PointHere(action);
        b.Zeros(32);
        b.I32(events[k]->codeIndex);
      }
    }
  }
  return b;
}

void CountedList(ChunkBody& b, size_t slot, uint32_t count) {
  b.PointHere(slot);
  b.U32(count);
  // Legacy entries are never meant to be read; they point nowhere.
  for (uint32_t i = 0; i < count; ++i) b.U32(0);
}

ChunkBody RoomBody(const std::vector<std::optional<RoomDesc>>& rooms, uint8_t version) {
  ChunkBody b;
  b.U32(static_cast<uint32_t>(rooms.size()));
  std::vector<size_t> slots;
  for (size_t i = 0; i < rooms.size(); ++i) slots.push_back(b.Slot());
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (!rooms[i]) continue;
    const RoomDesc& r = *rooms[i];
    b.PointHere(slots[i]);
    b.Name(r.name);
    b.Name(r.caption);
    b.I32(r.width);
    b.I32(r.height);
    b.I32(r.speed);
    b.I32(r.persistent);
    b.Zeros(8);
    b.I32(r.creationCode);
    uint16_t flags = (r.viewsEnabled ? 1 : 0) | (r.clearViewBackground ? 2 : 0) | (r.clearDisplayBuffer ? 0 : 4);
    b.U16(flags);
    b.U16(static_cast<uint16_t>(r.format));
    size_t backgrounds = b.Slot();
    size_t views = b.Slot();
    size_t instances = b.Slot();
    size_t tiles = b.Slot();
    size_t order = b.Slot();
    b.I32(version >= 6 && r.physicsWorld);
    b.Zeros(16);
    b.F32(r.gravityX);
    b.F32(r.gravityY);
    b.F32(r.pixelsToMetres);
    b.U32(0);  // layers
    b.U32(0);  // sequences

    CountedList(b, backgrounds, r.backgroundCount);
    CountedList(b, tiles, r.tileCount);

    b.PointHere(views);
    b.U32(static_cast<uint32_t>(r.views.size()));
    std::vector<size_t> viewSlots;
    for (size_t k = 0; k < r.views.size(); ++k) viewSlots.push_back(b.Slot());
    for (size_t k = 0; k < r.views.size(); ++k) {
      const RoomViewDesc& v = r.views[k];
      b.PointHere(viewSlots[k]);
      for (int32_t word : {static_cast<int32_t>(v.visible), v.x, v.y, v.width, v.height, v.portX, v.portY,
                           v.portWidth, v.portHeight, v.borderX, v.borderY, v.speedX, v.speedY, v.followObject})
        b.I32(word);
    }

    b.PointHere(instances);
    b.U32(static_cast<uint32_t>(r.instances.size()));
    std::vector<size_t> instanceSlots;
    for (size_t k = 0; k < r.instances.size(); ++k) instanceSlots.push_back(b.Slot());
    for (size_t k = 0; k < r.instances.size(); ++k) {
      const PlacedInstanceDesc& p = r.instances[k];
      b.PointHere(instanceSlots[k]);
      b.I32(p.x);
      b.I32(p.y);
      b.I32(p.object);
      b.I32(p.id);
      b.I32(p.creationCode);
      b.F32(p.xscale);
      b.F32(p.yscale);
      b.F32(p.imageSpeed);
      b.I32(p.imageIndex);
      b.U32(p.colour);
      b.F32(p.angle);
      b.I32(p.preCreateCode);
    }

    if (r.format >= 4) {
      b.PointHere(order);
      b.U32(static_cast<uint32_t>(r.creationOrder.size()));
      for (int32_t id : r.creationOrder) b.I32(id);
    }
  }
  return b;
}

}  // namespace

void AddObjects(DataFileWriter& game, std::vector<std::optional<ObjectDesc>> objects) {
  for (const auto& o : objects)
    if (o) game.AddString(o->name);
  game.AddChunk(std::make_unique<DescChunk<ObjectDesc>>(
      ChunkId("OBJT"), std::move(objects),
      [](const std::vector<std::optional<ObjectDesc>>& items, const DataFileWriter& g) {
        return ObjectBody(items, g.General().version);
      }));
}

void AddRooms(DataFileWriter& game, std::vector<std::optional<RoomDesc>> rooms) {
  uint32_t& lastId = game.General().lastInstanceId;
  for (const auto& r : rooms) {
    if (!r) continue;
    game.AddString(r->name);
    if (r->caption) game.AddString(*r->caption);
    // New instances are numbered after every placed one.
    for (const PlacedInstanceDesc& placed : r->instances)
      if (placed.id > 0 && static_cast<uint32_t>(placed.id) > lastId) lastId = static_cast<uint32_t>(placed.id);
  }
  game.AddChunk(std::make_unique<DescChunk<RoomDesc>>(
      ChunkId("ROOM"), std::move(rooms), [](const std::vector<std::optional<RoomDesc>>& items, const DataFileWriter& g) {
        return RoomBody(items, g.General().version);
      }));
}

}  // namespace datafile
