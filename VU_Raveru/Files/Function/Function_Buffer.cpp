#include "VU_Raveru/Files/Function/Function_Buffer.h"

#include <cstring>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Buffer/Buffer_Table.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Function/Function_Http.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"

bool (*g_pVertexBufferFind)(int32_t index, VertexBufferView* out) = nullptr;

namespace {

typedef FixedArgs<8> Args;

// The buffer argument i names; reports and gives null for a bad one.
IBuffer* ArgBuffer(RValue* args, int i, int32_t* indexOut = nullptr) {
  int32_t index = BuiltinArg_GetRefInRange(args, i, REFTYPE_BUFFER, g_BufferCapacity);
  if (indexOut != nullptr) *indexOut = index;
  if (index < 0 || index >= g_BufferCapacity) return nullptr;
  IBuffer* buffer = Buffer_GetByIndex(index);
  if (buffer == nullptr) Error_Report("Illegal Buffer Index %d", index);
  return buffer;
}

// Runs body (buffer, arguments) on the buffer that argument 0 names;
// a bad one is reported and nothing runs. Missing arguments read as
// undefined.
template <int Need, typename F>
void WithBuffer(int argc, RValue* args, F body) {
  Args a;
  args = a.Get(args, argc, Need);
  if (IBuffer* buffer = ArgBuffer(args, 0)) body(buffer, args);
}

// A slot number from a value of a number-like kind or a buffer ref,
// without any message; -1 for anything else.
int32_t QuietIndex(const RValue* v) {
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return v->val >= -2147483648.0 && v->val < 2147483648.0 ? static_cast<int32_t>(v->val) : -1;
    case VALUE_INT32:
      return v->v32;
    case VALUE_INT64:
      return v->v64 >= INT32_MIN && v->v64 <= INT32_MAX ? static_cast<int32_t>(v->v64) : -1;
    case VALUE_REF:
      return static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32) == REFTYPE_BUFFER ? static_cast<int32_t>(v->v64)
                                                                                            : -1;
    case VALUE_STRING: {
      double d;
      const char* text = RValue_GetString(v);
      if (text == nullptr || !String_ToReal(text, &d)) return -1;
      return d >= -2147483648.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : -1;
    }
    default:
      return -1;
  }
}

IBuffer* QuietBuffer(RValue* args, int argc) { return argc > 0 ? Buffer_GetByIndex(QuietIndex(&args[0])) : nullptr; }

// The surface argument i: an id that names a surface, else -1 (reported).
int32_t ArgSurface(RValue* args, int i) {
  int32_t surface = BuiltinArg_GetRefIndex(args, i, REFTYPE_SURFACE);
  if (!GR_Surface_Exists(surface)) {
    Error_Report("surface does not exist %d", surface);
    return -1;
  }
  return surface;
}

// A plain 32-bit buffer number of buffer_copy_stride.
IBuffer* PlainBuffer(RValue* args, int i, const char* message) {
  int32_t index = BuiltinArg_GetInt32(args, i);
  IBuffer* buffer = Buffer_GetByIndex(index);
  if (buffer == nullptr) Error_Report(message, index);
  return buffer;
}

int64_t Wrapped(int64_t p, int64_t size) { return (size + p % size) % size; }

// --- creation and deletion --------------------------------------------------

BUILTIN(F_BufferCreate) {
  Args a;
  args = a.Get(args, argc, 3);
  RValue_AssignReal(result, -1.0);
  int32_t size = BuiltinArg_GetInt32(args, 0);
  int32_t type = BuiltinArg_GetInt32(args, 1);
  int32_t alignment = BuiltinArg_GetInt32(args, 2);
  if (size < 0) {
    Error_Report("buffer_create: Illegal size %d", size);
    return;
  }
  if (alignment < 1 || alignment > 1024) {
    Error_Report("buffer_create: Illegal alignment size %d", alignment);
    return;
  }
  int32_t index = Buffer_Create(size, type, alignment);
  if (index >= 0) Buffer_MakeHandle(result, index);
}

BUILTIN(F_BufferDelete) {
  Args a;
  args = a.Get(args, argc, 1);
  // The argument is read (and any message raised) before the lock.
  int32_t index = BuiltinArg_GetRefInRange(args, 0, REFTYPE_BUFFER, g_BufferCapacity);
  int32_t inUse = 0;
  {
    ScopedMutex lock(Buffer_AllocMutex());
    IBuffer* buffer = Buffer_GetByIndex(index);
    if (buffer == nullptr) return;
    if (buffer->m_RefCount > 0) {
      inUse = buffer->m_RefCount;
    } else {
      g_ppBuffers[index] = nullptr;
      delete buffer;
    }
  }
  if (inUse > 0) Error_Report("Cannot delete buffer, it's in use by %d others", inUse);
}

BUILTIN(F_BufferExists) {
  RValue_AssignBool(result, QuietBuffer(args, argc) != nullptr);
}

BUILTIN(F_BufferGetType) {
  IBuffer* buffer = QuietBuffer(args, argc);
  RValue_AssignReal(result, buffer != nullptr ? buffer->m_Type : -1);
}

BUILTIN(F_BufferGetAlignment) {
  IBuffer* buffer = QuietBuffer(args, argc);
  RValue_AssignReal(result, buffer != nullptr ? buffer->m_Alignment : -1);
}

// --- typed access -------------------------------------------------------------

BUILTIN(F_BufferWrite) {
  RValue_AssignReal(result, -1.0);
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t type = BuiltinArg_GetInt32(args, 1);
    if (RValue_Kind(&args[2]) == VALUE_UNDEFINED)
      Error_Report("%s: argument 3 incorrect type (%s) expecting a Number (XevGR)", Builtin_GetName(),
                   RValue_KindName(&args[2]));
    RValue_AssignReal(result, buffer->Write(type, &args[2]));
  });
}

BUILTIN(F_BufferRead) {
  RValue_AssignReal(result, 0.0);
  WithBuffer<2>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t type = BuiltinArg_GetInt32(args, 1);
    if (buffer->Read(type, result) == BUFFER_BAD_TYPE && RValue_Kind(result) == VALUE_REAL && result->val == -3.0) {
      RValue_AssignReal(result, 0.0);
      Error_Report("Attempting to read from outside the buffer, returning 0");
    }
  });
}

BUILTIN(F_BufferPoke) {
  WithBuffer<4>(argc, args, [&](IBuffer* buffer, RValue* args) {
    buffer->Poke(BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2), &args[3]);
  });
}

BUILTIN(F_BufferPeek) {
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    buffer->Peek(BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2), result);
  });
}

BUILTIN(F_BufferSeek) {
  RValue_AssignReal(result, -1.0);
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    RValue_AssignReal(result, buffer->Seek(BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2)));
  });
}

BUILTIN(F_BufferFill) {
  WithBuffer<5>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t offset = BuiltinArg_GetInt32(args, 1);
    int32_t type = BuiltinArg_GetInt32(args, 2);
    int32_t size = BuiltinArg_GetInt32(args, 4);
    buffer->Fill(offset, size, type, &args[3], -1, true);
  });
}

// --- queries -------------------------------------------------------------------

// One number of a buffer, -1 before the buffer is known.
template <typename F>
void Query(RValue* result, int argc, RValue* args, F read) {
  RValue_AssignReal(result, -1.0);
  WithBuffer<1>(argc, args, [&](IBuffer* buffer, RValue*) { RValue_AssignReal(result, read(buffer)); });
}

BUILTIN(F_BufferGetSize) {
  Query(result, argc, args, [](IBuffer* b) { return static_cast<double>(b->m_Size); });
}

BUILTIN(F_BufferTell) {
  Query(result, argc, args, [](IBuffer* b) { return static_cast<double>(b->m_Position); });
}

BUILTIN(F_BufferGetUsedSize) {
  Query(result, argc, args, [](IBuffer* b) { return static_cast<double>(b->m_UsedSize); });
}

BUILTIN(F_BufferSetUsedSize) {
  WithBuffer<2>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t size = BuiltinArg_GetInt32(args, 1);
    if (size < 0) {
      Error_Report("Illegal size passed to buffer_set_used_size %d", size);
      return;
    }
    uint32_t used = buffer->m_UsedSize > static_cast<uint32_t>(size) ? buffer->m_UsedSize : static_cast<uint32_t>(size);
    buffer->m_UsedSize = used < static_cast<uint32_t>(buffer->m_Size) ? used : static_cast<uint32_t>(buffer->m_Size);
  });
}

BUILTIN(F_BufferResize) {
  Args a;
  args = a.Get(args, argc, 2);
  IBuffer* buffer = ArgBuffer(args, 0);
  if (buffer != nullptr) buffer->Resize(BuiltinArg_GetInt32(args, 1));
}

BUILTIN(F_BufferSizeof) {
  Args a;
  args = a.Get(args, argc, 1);
  RValue_AssignReal(result, Buffer_SizeOfType(BuiltinArg_GetInt32(args, 0)));
}

BUILTIN(F_BufferGetAddress) {
  Args a;
  args = a.Get(args, argc, 1);
  IBuffer* buffer = ArgBuffer(args, 0);
  RValue_Destroy(result);
  result->kind = VALUE_PTR;
  result->flags = 0;
  result->ptr = buffer != nullptr ? buffer->m_pData : nullptr;
}

// --- digests and Base64 -----------------------------------------------------------

template <void (IBuffer::*Digest)(RValue*, int32_t, int32_t)>
BUILTIN(F_BufferDigest) {
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    (buffer->*Digest)(result, BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2));
  });
}

// buffer_load and buffer_base64_decode: a new empty grow buffer that takes
// a slot only when fill succeeds.
template <typename F>
bool NewFilledBuffer(RValue* result, F fill) {
  IBuffer* buffer = new Buffer_Standard(0, eBuffer_Grow, 1);
  if (!fill(buffer)) {
    delete buffer;
    return false;
  }
  Buffer_MakeHandle(result, Buffer_Insert(buffer));
  return true;
}

BUILTIN(F_BufferBase64Decode) {
  Args a;
  args = a.Get(args, argc, 1);
  Buffer_MakeHandle(result, -1);
  const char* text = BuiltinArg_GetString(args, 0);
  NewFilledBuffer(result, [&](IBuffer* b) { return b->Base64Decode(text, 0, -1); });
}

BUILTIN(F_BufferBase64DecodeExt) {
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    const char* text = BuiltinArg_GetString(args, 1);
    buffer->Base64Decode(text, BuiltinArg_GetInt32(args, 2), -1);
  });
}

// --- files ----------------------------------------------------------------------

BUILTIN(F_BufferSave) {
  Args a;
  args = a.Get(args, argc, 2);
  IBuffer* buffer = ArgBuffer(args, 0);
  if (buffer != nullptr) buffer->Save(BuiltinArg_GetString(args, 1), 0, -1);
  RValue_AssignReal(result, 0.0);
}

BUILTIN(F_BufferSaveExt) {
  WithBuffer<4>(argc, args, [&](IBuffer* buffer, RValue* args) {
    const char* name = BuiltinArg_GetString(args, 1);
    buffer->Save(name, BuiltinArg_GetInt32(args, 2), BuiltinArg_GetInt32(args, 3));
  });
}

BUILTIN(F_BufferLoad) {
  Args a;
  args = a.Get(args, argc, 1);
  const char* name = BuiltinArg_GetString(args, 0);
  if (NewFilledBuffer(result, [&](IBuffer* b) { return b->Load(name, 0, -1, 0) != 0; })) return;
  g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
  RValue_AssignReal(result, -1.0);
}

BUILTIN(F_BufferLoadExt) {
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    const char* name = BuiltinArg_GetString(args, 1);
    buffer->Load(name, 0, -1, BuiltinArg_GetInt32(args, 2));
  });
}

BUILTIN(F_BufferLoadPartial) {
  WithBuffer<5>(argc, args, [&](IBuffer* buffer, RValue* args) {
    const char* name = BuiltinArg_GetString(args, 1);
    buffer->Load(name, BuiltinArg_GetInt32(args, 2), BuiltinArg_GetInt32(args, 3), BuiltinArg_GetInt32(args, 4));
  });
}

// --- asynchronous saves and loads -------------------------------------------------

// buffer_save_async and buffer_load_async: queue (index, name, offset,
// size, finish, user, path context, groups allowed, group name).
typedef int32_t (*TQueue)(int32_t, const char*, int32_t, int32_t, THttpFinish, void*, void*, bool, const char*);
void QueueAsync(RValue* result, int argc, RValue* args, TQueue queue) {
  Args a;
  args = a.Get(args, argc, 4);
  RValue_AssignReal(result, -1.0);
  int32_t index = BuiltinArg_GetRefInRange(args, 0, REFTYPE_BUFFER, g_BufferCapacity);
  if (index < 0 || index >= g_BufferCapacity) return;
  const char* name = BuiltinArg_GetString(args, 1);
  int32_t offset = BuiltinArg_GetInt32(args, 2);
  int32_t size = BuiltinArg_GetInt32(args, 3);
  RValue_AssignReal(result, queue(index, name, offset, size, nullptr, nullptr, nullptr, true, nullptr));
}

BUILTIN(F_BufferSaveAsync) {
  QueueAsync(result, argc, args, Buffer_SaveAsync);
}

BUILTIN(F_BufferLoadAsync) {
  QueueAsync(result, argc, args, Buffer_LoadAsync);
}

BUILTIN(F_BufferAsyncGroupBegin) {
  Args a;
  args = a.Get(args, argc, 1);
  BufferAsync_GroupBegin(BuiltinArg_GetString(args, 0));
}

BUILTIN(F_BufferAsyncGroupEnd) {
  RValue_AssignReal(result, -1.0);
  RValue_AssignReal(result, BufferAsync_GroupEnd());
}

BUILTIN(F_BufferAsyncGroupOption) {
  Args a;
  args = a.Get(args, argc, 2);
  RValue_AssignReal(result, BufferAsync_GroupOption(BuiltinArg_GetString(args, 0), &args[1]));
}

// --- copies -------------------------------------------------------------------------

BUILTIN(F_BufferCopy) {
  Args a;
  args = a.Get(args, argc, 5);
  RValue_AssignReal(result, 0.0);
  int32_t source = BuiltinArg_GetRefIndex(args, 0, REFTYPE_BUFFER);
  int32_t destination = BuiltinArg_GetRefIndex(args, 3, REFTYPE_BUFFER);
  if (source == destination) {
    Error_Report("Source and Destination buffers can't be the same");
    return;
  }
  IBuffer* to = Buffer_GetByIndex(destination);
  if (to == nullptr) {
    Error_Report("Illegal Destination Buffer Index %d", destination);
    return;
  }
  IBuffer* from = Buffer_GetByIndex(source);
  if (from == nullptr) {
    Error_Report("Illegal Source Buffer Index %d", source);
    return;
  }
  from->Copy(BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 2), to, BuiltinArg_GetInt32(args, 4), true);
}

BUILTIN(F_BufferCopyStride) {
  Args a;
  args = a.Get(args, argc, 8);
  RValue_AssignReal(result, 0.0);
  IBuffer* from = PlainBuffer(args, 0, "Illegal Source Buffer Index %d");
  if (from == nullptr) return;
  // A buffer without bytes has nothing to wrap an offset into (and
  // copies nothing below).
  int64_t sourceOffset = BuiltinArg_GetInt32(args, 1);
  if (sourceOffset < 0 && from->m_Size > 0) sourceOffset = Wrapped(sourceOffset, from->m_Size);
  int64_t size = BuiltinArg_GetInt32(args, 2);
  int64_t sourceStride = BuiltinArg_GetInt32(args, 3);
  int64_t count = BuiltinArg_GetInt32(args, 4);
  if (size < 0) {
    Error_Report("Size cannot be a negative number");
    return;
  }
  if (count < 0) {
    Error_Report("Count cannot be a negative number");
    return;
  }
  IBuffer* to = PlainBuffer(args, 5, "Illegal Destination Buffer Index %d");
  if (to == nullptr) return;
  if (to == from) {
    Error_Report("Source and Destination buffers can't be the same");
    return;
  }
  if (size == 0 || count == 0) return;
  int64_t destinationOffset = BuiltinArg_GetInt32(args, 6);
  int64_t destinationStride = BuiltinArg_GetInt32(args, 7);
  if (destinationOffset < 0 && to->m_Size > 0) destinationOffset = Wrapped(destinationOffset, to->m_Size);
  if (from->m_Size == 0 || to->m_Size == 0) return;
  if (to->m_Type == eBuffer_Grow) {
    int64_t last = destinationOffset + (count - 1) * destinationStride;
    int64_t need = (last > destinationOffset ? last : destinationOffset) + size;
    if (need > to->m_Size && need <= 0x7fffffff) to->Resize(static_cast<int32_t>(need));
  }
  const int64_t fromSize = from->m_Size, toSize = to->m_Size;
  for (int64_t i = 0; i < count; ++i) {
    for (int64_t j = 0; j < size; ++j) {
      int64_t s = sourceOffset + i * sourceStride + j;
      if (s < 0 || s >= fromSize) {
        if (from->m_Type != eBuffer_Wrap) return;
        s = Wrapped(s, fromSize);
      }
      int64_t d = destinationOffset + i * destinationStride + j;
      if (d < 0 || d >= toSize) {
        if (to->m_Type != eBuffer_Wrap) return;
        d = Wrapped(d, toSize);
      }
      to->m_pData[d] = from->m_pData[s];
      if (static_cast<uint64_t>(d) + 1 > to->m_UsedSize) to->m_UsedSize = static_cast<uint32_t>(d + 1);
    }
  }
}

// --- vertex buffers ------------------------------------------------------------------

bool FindVertexBuffer(int32_t index, VertexBufferView* view) {
  return g_pVertexBufferFind != nullptr && g_pVertexBufferFind(index, view);
}

BUILTIN(F_BufferCopyFromVertexBuffer) {
  Args a;
  args = a.Get(args, argc, 5);
  VertexBufferView vb;
  if (!FindVertexBuffer(BuiltinArg_GetRefValid(args, 0, REFTYPE_VERTEX_BUFFER, nullptr), &vb)) {
    Error_Report("buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index");
    return;
  }
  if (vb.m_fFrozen) {
    Error_Report("buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer.");
    return;
  }
  if (vb.m_vertexCount <= 0 || !vb.m_fHasFormat) {
    Error_Report("buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer.");
    return;
  }
  int32_t first = BuiltinArg_GetInt32(args, 1);
  int32_t count = BuiltinArg_GetInt32(args, 2);
  if (count <= 0) {
    Error_Report("buffer_copy_from_vertex_buffer: Specified number of verts invalid.");
    return;
  }
  if (first < 0 || first >= vb.m_vertexCount) {
    Error_Report("buffer_copy_from_vertex_buffer: Specified start vertex out of range.");
    return;
  }
  if (count > vb.m_vertexCount - first) count = vb.m_vertexCount - first;
  if (!vb.m_fFormatExists) {
    Error_Report("buffer_copy_from_vertex_buffer: vertex format is invalid.");
    return;
  }
  IBuffer* to = Buffer_GetByIndex(BuiltinArg_GetRefIndex(args, 3, REFTYPE_BUFFER));
  if (to == nullptr) {
    Error_Report("buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index");
    return;
  }
  int64_t stride = vb.m_stride;
  Buffer_CopyMemory(to, vb.m_pData, static_cast<int32_t>(stride * vb.m_vertexCount),
                    static_cast<int32_t>(stride * first), static_cast<int32_t>(stride * count),
                    BuiltinArg_GetInt32(args, 4), true, to->m_Type == eBuffer_Wrap, false);
}

// Both creation builtins: the vertex bytes from first for count vertices
// into a new buffer.
void CreateFromVertexBuffer(RValue* result, RValue* args, bool ext) {
  Buffer_MakeHandle(result, -1);
  const char* name = ext ? "buffer_create_from_vertex_buffer_ext" : "buffer_create_from_vertex_buffer";
  VertexBufferView vb;
  if (!FindVertexBuffer(BuiltinArg_GetRefValid(args, 0, REFTYPE_VERTEX_BUFFER, nullptr), &vb)) {
    Error_Report("%s: Specified vertex buffer doesn't exist.", name);
    return;
  }
  if (vb.m_fFrozen) {
    Error_Report("%s: Can't create buffer from frozen vertex buffer.", name);
    return;
  }
  if (vb.m_vertexCount <= 0 || !vb.m_fHasFormat) {
    Error_Report("%s: Can't create buffer from empty vertex buffer.", name);
    return;
  }
  int32_t type = BuiltinArg_GetInt32(args, 1);
  int32_t alignment = BuiltinArg_GetInt32(args, 2);
  if (alignment < 1 || alignment > 1024) {
    Error_Report("%s: Illegal alignment size", name);
    return;
  }
  int32_t first = 0, count = vb.m_vertexCount;
  if (ext) {
    first = BuiltinArg_GetInt32(args, 3);
    count = BuiltinArg_GetInt32(args, 4);
    if (count <= 0) {
      Error_Report("%s: Specified number of verts invalid.", name);
      return;
    }
    if (first < 0 || first >= vb.m_vertexCount) {
      Error_Report("%s: Specified start vertex out of range.", name);
      return;
    }
    if (count > vb.m_vertexCount - first) count = vb.m_vertexCount - first;
  }
  // The form without "_ext" asks the same of the format: a buffer whose
  // format is gone has no known vertex size.
  if (!vb.m_fFormatExists) {
    Error_Report("%s: vertex format is invalid.", name);
    return;
  }
  int64_t stride = vb.m_stride;
  int32_t index = Buffer_Create(static_cast<int32_t>(stride * count), type, alignment);
  IBuffer* buffer = Buffer_GetByIndex(index);
  if (buffer == nullptr) {
    Error_Report("%s: Error occurred created buffer", name);
    return;
  }
  Buffer_MakeHandle(result, index);
  Buffer_CopyMemory(buffer, vb.m_pData + stride * first, static_cast<int32_t>(stride * count), 0, -1, 0, false,
                    false, false);
}

BUILTIN(F_BufferCreateFromVertexBuffer) {
  Args a;
  CreateFromVertexBuffer(result, a.Get(args, argc, 3), false);
}

BUILTIN(F_BufferCreateFromVertexBufferExt) {
  Args a;
  CreateFromVertexBuffer(result, a.Get(args, argc, 5), true);
}

// --- surfaces ---------------------------------------------------------------------------

BUILTIN(F_BufferGetSurface) {
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t surface = ArgSurface(args, 1);
    if (surface < 0) return;
    buffer->Seek(eSeek_Start, BuiltinArg_GetInt32(args, 2));
    buffer->GetSurface(surface);
  });
}

BUILTIN(F_BufferGetSurfaceDepth) {
  RValue_AssignBool(result, false);
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t surface = ArgSurface(args, 1);
    if (surface < 0) return;
    buffer->Seek(eSeek_Start, BuiltinArg_GetInt32(args, 2));
    RValue_AssignBool(result, buffer->GetSurfaceDepth(surface));
  });
}

BUILTIN(F_BufferSetSurface) {
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t surface = ArgSurface(args, 1);
    if (surface >= 0) buffer->SetSurface(surface, BuiltinArg_GetInt32(args, 2));
  });
}

BUILTIN(F_BufferSetSurfaceDepth) {
  RValue_AssignBool(result, false);
  WithBuffer<3>(argc, args, [&](IBuffer* buffer, RValue* args) {
    int32_t surface = ArgSurface(args, 1);
    if (surface >= 0) RValue_AssignBool(result, buffer->SetSurfaceDepth(surface, BuiltinArg_GetInt32(args, 2)));
  });
}

// --- zlib ---------------------------------------------------------------------------------

// buffer_compress and buffer_decompress: make (source, arguments, out
// count) gives a new block; a new buffer of the source's kind over it.
template <typename F>
void NewBufferFromSource(RValue* result, int argc, RValue* args, int need, const char* message, F make) {
  Args a;
  args = a.Get(args, argc, need);
  Buffer_MakeHandle(result, -1);
  IBuffer* source = Buffer_GetByIndex(BuiltinArg_GetRefIndex(args, 0, REFTYPE_BUFFER));
  if (source == nullptr) {
    Error_Report("%s", message);
    return;
  }
  int32_t count = 0;
  uint8_t* block = make(source, args, &count);
  if (block == nullptr) return;
  if (count <= 0) {
    MemoryManager::Free(block);
    return;
  }
  // A fast buffer copies the bytes in; the others take the block.
  bool fast = source->m_Type == eBuffer_Fast;
  int32_t index = Buffer_CreateFromMemory(block, count, true, source->m_Type, source->m_Alignment);
  if (fast) MemoryManager::Free(block);
  Buffer_MakeHandle(result, index);
}

BUILTIN(F_BufferCompress) {
  NewBufferFromSource(result, argc, args, 3, "Error in buffer_compress(): Illegal Buffer Index",
                      [](IBuffer* source, RValue* a, int32_t* count) {
                        return source->Compress(BuiltinArg_GetInt32(a, 1), BuiltinArg_GetInt32(a, 2), count);
                      });
}

BUILTIN(F_BufferDecompress) {
  NewBufferFromSource(result, argc, args, 1, "Error in buffer_decompress(): Illegal Buffer Index",
                      [](IBuffer* source, RValue*, int32_t* count) { return source->Decompress(count); });
}

IBuffer* HttpBufferLookup(int32_t index, uint32_t* serial) {
  if (serial != nullptr) *serial = Buffer_SlotSerial(index);
  return Buffer_GetByIndex(index);
}

}  // namespace

void Buffer_AddBuiltins() {
  Buffer_AllocMutex();
  Buffer_FrameMutex();
  g_pHttpBufferLookup = HttpBufferLookup;
  g_pAsyncDeleteBuffer = Buffer_Delete;

  Function_Add("buffer_create", F_BufferCreate, 3);
  Function_Add("buffer_delete", F_BufferDelete, 1);
  Function_Add("buffer_write", F_BufferWrite, 3);
  Function_Add("buffer_read", F_BufferRead, 2);
  Function_Add("buffer_poke", F_BufferPoke, 4);
  Function_Add("buffer_peek", F_BufferPeek, 3);
  Function_Add("buffer_seek", F_BufferSeek, 3);
  Function_Add("buffer_save", F_BufferSave, 2);
  Function_Add("buffer_save_ext", F_BufferSaveExt, 4);
  Function_Add("buffer_load", F_BufferLoad, 1);
  Function_Add("buffer_load_ext", F_BufferLoadExt, 3);
  Function_Add("buffer_load_partial", F_BufferLoadPartial, 5);
  Function_Add("buffer_save_async", F_BufferSaveAsync, 4);
  Function_Add("buffer_load_async", F_BufferLoadAsync, 4);
  Function_Add("buffer_async_group_begin", F_BufferAsyncGroupBegin, 1);
  Function_Add("buffer_async_group_end", F_BufferAsyncGroupEnd, 0);
  Function_Add("buffer_async_group_option", F_BufferAsyncGroupOption, 2);
  Function_Add("buffer_copy", F_BufferCopy, 5);
  Function_Add("buffer_copy_stride", F_BufferCopyStride, 8);
  Function_Add("buffer_exists", F_BufferExists, 1);
  Function_Add("buffer_get_type", F_BufferGetType, 1);
  Function_Add("buffer_get_alignment", F_BufferGetAlignment, 1);
  Function_Add("buffer_fill", F_BufferFill, 5);
  Function_Add("buffer_get_size", F_BufferGetSize, 1);
  Function_Add("buffer_tell", F_BufferTell, 1);
  Function_Add("buffer_resize", F_BufferResize, 2);
  Function_Add("buffer_md5", F_BufferDigest<&IBuffer::MD5>, 3);
  Function_Add("buffer_sha1", F_BufferDigest<&IBuffer::SHA1>, 3);
  Function_Add("buffer_crc32", F_BufferDigest<&IBuffer::CRC32>, 3);
  Function_Add("buffer_base64_encode", F_BufferDigest<&IBuffer::Base64Encode>, 3);
  Function_Add("buffer_base64_decode", F_BufferBase64Decode, 1);
  Function_Add("buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3);
  Function_Add("buffer_sizeof", F_BufferSizeof, 1);
  Function_Add("buffer_get_address", F_BufferGetAddress, 1);
  Function_Add("buffer_get_surface", F_BufferGetSurface, 3);
  Function_Add("buffer_get_surface_depth", F_BufferGetSurfaceDepth, 3);
  Function_Add("buffer_set_surface", F_BufferSetSurface, 3);
  Function_Add("buffer_set_surface_depth", F_BufferSetSurfaceDepth, 3);
  Function_Add("buffer_get_used_size", F_BufferGetUsedSize, 1);
  Function_Add("buffer_set_used_size", F_BufferSetUsedSize, 2);
  Function_Add("buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3);
  Function_Add("buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5);
  Function_Add("buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5);
  Function_Add("buffer_compress", F_BufferCompress, 3);
  Function_Add("buffer_decompress", F_BufferDecompress, 1);
}
