// The draw batch as far as paths use it, until the graphics device draws:
// a reserved run of vertices that the stand-in keeps for inspection, the
// current draw colour and the current drawing depth.
#pragma once
#include <cstdint>

// Line-primitive vertex: {x, y, z, packed colour}, 16 bytes.
struct LineVertex {
  float x, y, z;
  uint32_t colour;
};
constexpr int32_t PRIMITIVE_LINE_STRIP = 3;

// Reserves count vertices of a primitive type with a texture and a vertex
// size; where to write them (valid until the next call).
void* VertexBuilder_AllocVerts(int32_t primitiveType, void* texture, int32_t vertexSize, int32_t count);
// The last run reserved: its vertex bytes, count and primitive type.
const uint8_t* VertexBuilder_LastBatch(int32_t* count, int32_t* primitiveType);
void VertexBuilder_Reset();
// The texture the untextured line primitives draw with (none here).
void* GR_Draw_LineTexture();

// The current packed draw colour (alpha in the top byte) and depth.
uint32_t GR_Draw_Get_Colour();
void GR_Draw_Set_Colour(uint32_t colour);
float GR_Draw_Get_Depth();
void GR_Draw_Set_Depth(float depth);
