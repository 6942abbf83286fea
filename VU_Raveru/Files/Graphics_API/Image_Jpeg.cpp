// JPEG through libjpeg. A fatal libjpeg error comes back here (the
// library's own handler would end the process), and data that ends early
// reads as an end-of-image marker, as libjpeg's memory source does.
#include <cstdio>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Graphics_API/Image_Decode.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define JPEG_TAG "VU_Raveru\\Files\\Graphics_API\\Image_Jpeg"

namespace {

struct ErrorManager {
  jpeg_error_mgr m_standard;
  jmp_buf m_recover;
};

void ErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<ErrorManager*>(info->err)->m_recover, 1); }

void OutputMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  g_pDebugConsole->Output("libjpeg: %s\n", text);
}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info) {
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = 2;
  return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = info->src;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    src->fill_input_buffer(info);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

// A decompression object over the data with the recovering error manager.
// Used only between setjmp and the destroy call in the same function.
struct Decoder {
  jpeg_decompress_struct m_info;
  ErrorManager m_error;
  jpeg_source_mgr m_source;
};

void Begin(Decoder* d, const uint8_t* data, int32_t size) {
  d->m_info.err = jpeg_std_error(&d->m_error.m_standard);
  d->m_error.m_standard.error_exit = ErrorExit;
  d->m_error.m_standard.output_message = OutputMessage;
  jpeg_create_decompress(&d->m_info);
  d->m_source.init_source = InitSource;
  d->m_source.fill_input_buffer = FillInput;
  d->m_source.skip_input_data = SkipInput;
  d->m_source.resync_to_restart = jpeg_resync_to_restart;
  d->m_source.term_source = TermSource;
  d->m_source.next_input_byte = data;
  d->m_source.bytes_in_buffer = static_cast<size_t>(size);
  d->m_info.src = &d->m_source;
}

// The header; false when the library reports suspension.
bool ReadHeader(Decoder* d) {
  int status;
  int rounds = 0;
  do {
    status = jpeg_read_header(&d->m_info, TRUE);
  } while (status == JPEG_HEADER_TABLES_ONLY && ++rounds < 16);
  return status == JPEG_HEADER_OK;
}

uint8_t* DecodeForJob(const uint8_t* data, int32_t size, int32_t* width, int32_t* height, bool) {
  return ReadJPEG(data, size, width, height);
}

}  // namespace

bool JPEG_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr || size <= 0) return false;
  Decoder d;
  Begin(&d, data, size);
  if (setjmp(d.m_error.m_recover)) {
    jpeg_destroy_decompress(&d.m_info);
    *width = *height = -1;
    return false;
  }
  bool ok = ReadHeader(&d);
  if (ok) {
    jpeg_calc_output_dimensions(&d.m_info);
    *width = static_cast<int32_t>(d.m_info.output_width);
    *height = static_cast<int32_t>(d.m_info.output_height);
  }
  jpeg_destroy_decompress(&d.m_info);
  return ok;
}

uint8_t* ReadJPEG(const uint8_t* data, int32_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr || size <= 0) return nullptr;
  Decoder d;
  // Touched after setjmp and read after a longjmp back: volatile.
  uint8_t* volatile row = nullptr;
  uint8_t* volatile pixels = nullptr;
  Begin(&d, data, size);
  if (setjmp(d.m_error.m_recover)) {
    jpeg_destroy_decompress(&d.m_info);
    if (row != nullptr) MemoryManager::Free(row);
    if (pixels != nullptr) MemoryManager::Free(pixels);
    return nullptr;
  }
  if (!ReadHeader(&d)) {
    jpeg_destroy_decompress(&d.m_info);
    return nullptr;
  }
  jpeg_start_decompress(&d.m_info);
  const size_t w = d.m_info.output_width, h = d.m_info.output_height;
  const int components = d.m_info.output_components;
  if (components != 1 && components != 3 && components != 4) longjmp(d.m_error.m_recover, 1);
  row = static_cast<uint8_t*>(MemoryManager::Alloc(w * static_cast<size_t>(components) + 1, JPEG_TAG, __LINE__, false));
  pixels = static_cast<uint8_t*>(MemoryManager::Alloc(w * h * 4 + 1, JPEG_TAG, __LINE__, false));
  if (row == nullptr || pixels == nullptr) longjmp(d.m_error.m_recover, 1);
  while (d.m_info.output_scanline < d.m_info.output_height) {
    const size_t y = d.m_info.output_scanline;
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&d.m_info, rows, 1) != 1) longjmp(d.m_error.m_recover, 1);
    uint8_t* out = pixels + y * w * 4;
    for (size_t x = 0; x < w; ++x, out += 4) {
      const uint8_t* in = row + x * static_cast<size_t>(components);
      if (components == 1) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = 255;
      } else if (components == 3) {
        memcpy(out, in, 3);
        out[3] = 255;
      } else {
        memcpy(out, in, 4);
      }
    }
  }
  jpeg_finish_decompress(&d.m_info);
  jpeg_destroy_decompress(&d.m_info);
  MemoryManager::Free(row);
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return pixels;
}

bool ReadJPEG_Async(const uint8_t* data, int32_t size, TImageDecodedFlag completion, void* user, int32_t taskToken,
                    bool flag) {
  return Image_SubmitDecode(data, size, flag, DecodeForJob, nullptr, completion, user, taskToken);
}
