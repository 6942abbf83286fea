#include "VU_Raveru/Files/Path/Path_Draw.h"

#include <cstddef>
#include <vector>

namespace {
struct Batch {
  std::vector<uint8_t> bytes;
  int32_t count = 0;
  int32_t primitive = 0;
};
Batch& LastBatch() {
  static Batch batch;
  return batch;
}
uint32_t s_colour = 0xFFFFFFFFu;  // white, opaque
float s_depth = 0.0f;
}  // namespace

void* VertexBuilder_AllocVerts(int32_t primitiveType, void* /*texture*/, int32_t vertexSize, int32_t count) {
  if (vertexSize <= 0 || count <= 0) return nullptr;
  Batch& b = LastBatch();
  b.bytes.assign(static_cast<size_t>(vertexSize) * static_cast<size_t>(count), 0);
  b.count = count;
  b.primitive = primitiveType;
  return b.bytes.data();
}

const uint8_t* VertexBuilder_LastBatch(int32_t* count, int32_t* primitiveType) {
  Batch& b = LastBatch();
  if (count) *count = b.count;
  if (primitiveType) *primitiveType = b.primitive;
  return b.count > 0 ? b.bytes.data() : nullptr;
}

void VertexBuilder_Reset() { LastBatch() = Batch(); }

void* GR_Draw_LineTexture() { return nullptr; }

uint32_t GR_Draw_Get_Colour() { return s_colour; }
void GR_Draw_Set_Colour(uint32_t colour) { s_colour = colour; }
float GR_Draw_Get_Depth() { return s_depth; }
void GR_Draw_Set_Depth(float depth) { s_depth = depth; }
