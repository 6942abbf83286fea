#include "tools/datafile/ExtensionChunk.h"

#include <memory>

#include "tools/datafile/ChunkBody.h"

namespace datafile {

namespace {

void Function(ChunkBody& b, const ExtensionFunctionDesc& f) {
  b.Name(f.name);
  b.U32(f.id);
  b.U32(f.kind);
  b.U32(f.resultType);
  b.Name(f.externalName);
  b.U32(static_cast<uint32_t>(f.argumentTypes.size()));
  for (uint32_t type : f.argumentTypes) b.U32(type);
}

void File(ChunkBody& b, const ExtensionFileDesc& f) {
  b.Name(f.fileName);
  b.Name(f.finalName);
  b.Name(f.initName);
  b.U32(f.kind);
  b.U32(static_cast<uint32_t>(f.functions.size()));
  std::vector<size_t> slots;
  for (size_t i = 0; i < f.functions.size(); ++i) slots.push_back(b.Slot());
  for (size_t i = 0; i < f.functions.size(); ++i) {
    b.PointHere(slots[i]);
    Function(b, f.functions[i]);
  }
}

void Package(ChunkBody& b, const ExtensionPackageDesc& p) {
  b.Name(p.origin);
  b.Name(p.name);
  b.Name(p.version);
  b.Name(p.fourth);
  const size_t files = b.Slot();
  const size_t options = b.Slot();
  b.PointHere(files);
  b.U32(static_cast<uint32_t>(p.files.size()));
  std::vector<size_t> fileSlots;
  for (size_t i = 0; i < p.files.size(); ++i) fileSlots.push_back(b.Slot());
  for (size_t i = 0; i < p.files.size(); ++i) {
    if (!p.files[i]) continue;
    b.PointHere(fileSlots[i]);
    File(b, *p.files[i]);
  }
  b.PointHere(options);
  b.U32(static_cast<uint32_t>(p.options.size()));
  std::vector<size_t> optionSlots;
  for (size_t i = 0; i < p.options.size(); ++i) optionSlots.push_back(b.Slot());
  for (size_t i = 0; i < p.options.size(); ++i) {
    if (!p.options[i]) continue;
    b.PointHere(optionSlots[i]);
    b.Name(p.options[i]->name);
    b.Name(p.options[i]->base64Value);
    b.U32(p.options[i]->kind);
  }
}

ChunkBody Body(const std::vector<std::optional<ExtensionPackageDesc>>& packages) {
  ChunkBody b;
  b.U32(static_cast<uint32_t>(packages.size()));
  std::vector<size_t> slots;
  for (size_t i = 0; i < packages.size(); ++i) slots.push_back(b.Slot());
  for (size_t i = 0; i < packages.size(); ++i) {
    if (!packages[i]) continue;
    b.PointHere(slots[i]);
    Package(b, *packages[i]);
  }
  return b;
}

}  // namespace

void AddExtensions(DataFileWriter& game, std::vector<std::optional<ExtensionPackageDesc>> packages) {
  for (const auto& p : packages) {
    if (!p) continue;
    for (const std::string* text : {&p->origin, &p->name, &p->version, &p->fourth}) game.AddString(*text);
    for (const auto& f : p->files) {
      if (!f) continue;
      for (const std::string* text : {&f->fileName, &f->initName, &f->finalName}) game.AddString(*text);
      for (const auto& fn : f->functions) {
        game.AddString(fn.name);
        game.AddString(fn.externalName);
      }
    }
    for (const auto& o : p->options)
      if (o) {
        game.AddString(o->name);
        game.AddString(o->base64Value);
      }
  }
  game.AddChunk(std::make_unique<DescChunk<ExtensionPackageDesc>>(
      ChunkId("EXTN"), std::move(packages),
      [](const std::vector<std::optional<ExtensionPackageDesc>>& items, const DataFileWriter&) { return Body(items); }));
}

}  // namespace datafile
