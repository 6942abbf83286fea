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

void Bytes(ChunkBody& b, const std::vector<uint8_t>& bytes) { b.Bytes(bytes); }

// A counted list of records: the count, the slots, then each record.
template <typename T, typename Write>
void RecordList(ChunkBody& b, size_t slot, const std::vector<T>& items, Write write) {
  b.PointHere(slot);
  std::vector<size_t> slots = b.OffsetTable(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    b.PointHere(slots[k]);
    write(items[k]);
  }
}

void AssetSprite(ChunkBody& b, const AssetSpriteDesc& s) {
  b.Name(s.name);
  b.I32(s.index);
  b.I32(s.x);
  b.I32(s.y);
  b.F32(s.xscale);
  b.F32(s.yscale);
  b.U32(s.colour);
  b.F32(s.imageSpeed);
  b.I32(s.speedType);
  b.F32(s.imageIndex);
  b.F32(s.angle);
}

void LayerRecord(ChunkBody& b, const LayerDesc& l) {
  b.Name(l.name);
  b.I32(l.id);
  b.I32(l.type);
  b.I32(l.depth);
  b.F32(l.x);
  b.F32(l.y);
  b.F32(l.hspeed);
  b.F32(l.vspeed);
  b.I32(l.visible);
  b.I32(l.effectEnabled);
  b.Name(l.effectType);
  b.U32(static_cast<uint32_t>(l.effectProperties.size()));
  for (const EffectPropertyDesc& p : l.effectProperties) {
    b.I32(p.kind);
    b.Name(p.name);
    b.Name(p.value);
  }
  switch (l.type) {
    case 1:
      for (int32_t word : {static_cast<int32_t>(l.bgVisible), static_cast<int32_t>(l.bgForeground), l.bgSprite,
                           static_cast<int32_t>(l.bgHtiled), static_cast<int32_t>(l.bgVtiled),
                           static_cast<int32_t>(l.bgStretch)})
        b.I32(word);
      b.U32(l.bgColour);
      b.F32(l.bgImageIndex);
      b.F32(l.bgImageSpeed);
      b.I32(l.bgSpeedType);
      break;
    case 2:
      b.U32(static_cast<uint32_t>(l.instances.size()));
      for (int32_t id : l.instances) b.I32(id);
      break;
    case 3: {
      size_t lists[5];
      for (size_t& slot : lists) slot = b.Slot();
      RecordList(b, lists[0], l.tiles, [&](const LegacyTileDesc& t) {
        for (int32_t word : {t.x, t.y, t.sprite, t.left, t.top, t.width, t.height, 0, 0}) b.I32(word);
        b.F32(t.xscale);
        b.F32(t.yscale);
        b.U32(t.colour);
      });
      RecordList(b, lists[1], l.sprites, [&](const AssetSpriteDesc& s) { AssetSprite(b, s); });
      RecordList(b, lists[2], l.sequences, [&](const AssetSpriteDesc& s) { AssetSprite(b, s); });
      RecordList(b, lists[3], l.particles, [&](const AssetParticleDesc& p) {
        b.Name(p.name);
        for (int32_t word : {p.systemId, p.asset, p.x, p.y}) b.I32(word);
        b.F32(p.xscale);
        b.F32(p.yscale);
        b.U32(p.colour);
        b.F32(p.angle);
      });
      RecordList(b, lists[4], l.texts, [&](const AssetTextDesc& t) {
        b.Name(t.name);
        for (int32_t word : {t.x, t.y, t.font}) b.I32(word);
        b.F32(t.xscale);
        b.F32(t.yscale);
        b.F32(t.angle);
        b.U32(t.colour);
        b.F32(t.xorigin);
        b.F32(t.yorigin);
        b.Name(t.text);
        b.I32(t.alignment);
        for (float f : {t.charSpacing, t.lineSpacing, t.paragraphSpacing, t.frameWidth, t.frameHeight}) b.F32(f);
        b.I32(t.wrap);
        b.I32(t.wrapMode);
        b.I32(t.origin);
      });
      break;
    }
    case 4:
      b.I32(l.tileset);
      b.I32(l.width);
      b.I32(l.height);
      Bytes(b, l.encodedCells ? *l.encodedCells : EncodeTileCells(l.cells));
      b.Align(4);
      break;
    default: break;
  }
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
    const bool layers = r.format >= 2 && !r.layers.empty();
    const size_t layerList = layers ? b.Slot() : 0;
    if (!layers) b.U32(0);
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
    if (layers) RecordList(b, layerList, r.layers, [&](const LayerDesc& l) { LayerRecord(b, l); });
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

std::vector<uint8_t> EncodeTileCells(const std::vector<uint32_t>& cells) {
  std::vector<uint8_t> out;
  auto word = [&](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
  };
  size_t i = 0;
  while (i < cells.size()) {
    size_t same = 1;
    while (i + same < cells.size() && same < 128 && cells[i + same] == cells[i]) ++same;
    if (same >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (same - 1)));
      word(cells[i]);
      i += same;
      continue;
    }
    // Words up to the next repeat, at most 127.
    size_t n = 1;
    while (i + n < cells.size() && n < 127 && !(i + n + 1 < cells.size() && cells[i + n] == cells[i + n + 1])) ++n;
    out.push_back(static_cast<uint8_t>(n));
    for (size_t k = 0; k < n; ++k) word(cells[i + k]);
    i += n;
  }
  return out;
}

void AddRooms(DataFileWriter& game, std::vector<std::optional<RoomDesc>> rooms) {
  uint32_t& lastId = game.General().lastInstanceId;
  auto text = [&](const std::optional<std::string>& t) {
    if (t) game.AddString(*t);
  };
  for (const auto& r : rooms) {
    if (!r) continue;
    game.AddString(r->name);
    if (r->caption) game.AddString(*r->caption);
    for (const LayerDesc& l : r->layers) {
      text(l.name);
      text(l.effectType);
      for (const EffectPropertyDesc& p : l.effectProperties) {
        game.AddString(p.name);
        text(p.value);
      }
      for (const AssetSpriteDesc& s : l.sprites) text(s.name);
      for (const AssetSpriteDesc& s : l.sequences) text(s.name);
      for (const AssetParticleDesc& p : l.particles) text(p.name);
      for (const AssetTextDesc& t : l.texts) {
        text(t.name);
        text(t.text);
      }
    }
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
