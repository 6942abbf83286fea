// The buffer builtins (buffer_create ... buffer_decompress), registered as
// one family.
#pragma once
#include <cstdint>

// What the buffer builtins read of a vertex buffer.
struct VertexBufferView {
  const uint8_t* m_pData;
  int32_t m_vertexCount;
  bool m_fFrozen;
  bool m_fHasFormat;      // the vertex buffer names a format
  bool m_fFormatExists;   // and that format is still defined
  int32_t m_stride;       // bytes per vertex of the format
};
// Looks a vertex buffer up; false when none has that index. Set by the
// vertex buffers once they exist; until then no index names one.
extern bool (*g_pVertexBufferFind)(int32_t index, VertexBufferView* out);

// Registers the family; makes the table's locks and plugs the table into
// the HTTP requests and the async event queue.
void Buffer_AddBuiltins();
