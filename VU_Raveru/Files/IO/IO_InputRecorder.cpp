// The input recorder behind debug_input_record / _save / _playback: a
// zlib-compressed file of a header (with the random generator's state) and
// one record per frame of the mouse devices and the keyboard.
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Platform/MemoryManager.h"

size_t g_InputRecordMaxSize = static_cast<size_t>(256) << 20;

namespace {

struct InputRecorder {
  std::vector<uint8_t>* m_pRecord = nullptr;
  std::vector<uint8_t>* m_pPlay = nullptr;
  std::string m_text;
  bool m_hasText = false;
  int32_t m_frameCount = 0;
  size_t m_frameCountOffset = 0;
  size_t m_playSize = 0;
  size_t m_readPos = 0;
  int32_t m_flags = 0;
  int32_t m_frameCounter = 0;
  int32_t m_lastStringLength = 0;
  bool m_playing = false;
  bool m_recording = false;
};
InputRecorder g_Recorder;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  out.insert(out.end(), b, b + 4);
}

// Reads from the play data; past the end reads 0.
uint32_t Get32() {
  const std::vector<uint8_t>& in = *g_Recorder.m_pPlay;
  size_t p = g_Recorder.m_readPos;
  g_Recorder.m_readPos += 4;
  if (p + 4 > in.size()) return 0;
  return in[p] | (in[p + 1] << 8) | (in[p + 2] << 16) | ((uint32_t)in[p + 3] << 24);
}

int32_t DeviceCount(int32_t flags) {
  if (flags & INPUT_RECORD_MOUSE_ALL) return IO_MOUSE_DEVICES;
  return (flags & INPUT_RECORD_MOUSE0) ? 1 : 0;
}

// False for damaged data and for data that inflates past the size limit.
bool Inflate(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<uint8_t*>(data);
  z.avail_in = (uInt)size;
  uint8_t chunk[16384];
  int rc;
  do {
    z.next_out = chunk;
    z.avail_out = sizeof(chunk);
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    size_t produced = sizeof(chunk) - z.avail_out;
    if (produced > g_InputRecordMaxSize - out->size()) {
      rc = Z_BUF_ERROR;
      break;
    }
    out->insert(out->end(), chunk, chunk + produced);
  } while (rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

void EndPlayback() {
  g_pDebugConsole->Output("Ending playback as we have reached the end of the buffer %d\n", (int32_t)g_Recorder.m_playSize);
  g_Recorder.m_playing = false;
  IO_QueueSystemEvent("debug_input_playback_stopped", -1);
}

}  // namespace

bool InputRecorder_IsRecording() { return g_Recorder.m_recording; }
bool InputRecorder_IsPlaying() { return g_Recorder.m_playing; }

void InputRecorder_StartRecording(int32_t flags) {
  if (g_Recorder.m_playing) return (void)g_pDebugConsole->Output("Input already playing back, can't record\n");
  if (g_Recorder.m_recording) return (void)g_pDebugConsole->Output("Input already recording, can't record\n");
  if (g_Recorder.m_pRecord) return (void)g_pDebugConsole->Output("Record buffer already set, can't record\n");
  std::vector<uint8_t>* out = new std::vector<uint8_t>();
  out->reserve(1024);
  g_Recorder.m_pRecord = out;
  g_Recorder.m_recording = true;
  g_Recorder.m_flags = flags;
  Put32(*out, INPUT_RECORD_VERSION);
  Put32(*out, g_RandomState.m_seed);
  Put32(*out, g_RandomState.m_index);
  for (uint32_t w : g_RandomState.m_state) Put32(*out, w);
  Put32(*out, 0);
  g_Recorder.m_frameCountOffset = out->size();
  g_Recorder.m_frameCount = 0;
  Put32(*out, 0);
  Put32(*out, (uint32_t)flags);
  if (g_Recorder.m_hasText) out->insert(out->end(), g_Recorder.m_text.begin(), g_Recorder.m_text.end());
  else out->push_back(0x04);
  out->push_back(0);
  g_Recorder.m_frameCounter = 0;
  g_Recorder.m_lastStringLength = g_IO.m_stringLength;
}

void InputRecorder_RecordFrame() {
  if (!g_Recorder.m_recording) return (void)g_pDebugConsole->Output("Not recording, can't record frame\n");
  if (!g_Recorder.m_pRecord) return (void)g_pDebugConsole->Output("Unable to find RecordBuffer, can't record frame\n");
  std::vector<uint8_t>& out = *g_Recorder.m_pRecord;
  ++g_Recorder.m_frameCount;
  ++g_Recorder.m_frameCounter;
  int32_t devices = DeviceCount(g_Recorder.m_flags);
  for (int32_t d = 0; d < devices; ++d) {
    Put32(out, g_IO.m_rawX[d]);
    Put32(out, g_IO.m_rawY[d]);
    Put32(out, g_IO.m_mouseLastButton[d]);
    Put32(out, g_IO.m_mouseButton[d]);
    for (int32_t b = 0; b < IO_MOUSE_BUTTONS; ++b) {
      int32_t slot = d * IO_MOUSE_BUTTONS + b;
      Put32(out, g_IO.m_mouseHeld[slot] != 0);
      Put32(out, g_IO.m_mouseReleased[slot] != 0);
      Put32(out, g_IO.m_mousePressed[slot] != 0);
    }
    Put32(out, g_IO.m_wheelUp[d] != 0);
    Put32(out, g_IO.m_wheelDown[d] != 0);
  }
  if (g_Recorder.m_flags & INPUT_RECORD_KEYBOARD) {
    Put32(out, g_IO.m_lastKey);
    Put32(out, g_IO.m_key);
    Put32(out, g_IO.m_lastChar);
    int32_t n = g_IO.m_stringLength - g_Recorder.m_lastStringLength;
    Put32(out, (uint32_t)n);
    for (int32_t i = 0; i < n; ++i) Put32(out, g_IO.m_string[g_Recorder.m_lastStringLength + i]);
    for (int32_t k = 0; k < 256; ++k) {
      Put32(out, g_IO.m_keyHeld[k] != 0);
      Put32(out, g_IO.m_keyReleased[k] != 0);
      Put32(out, g_IO.m_keyPressed[k] != 0);
    }
    Put32(out, g_IO.m_anyKeyHeld != 0);
    Put32(out, g_IO.m_anyKeyPressed != 0);
    Put32(out, g_IO.m_anyKeyReleased != 0);
  }
  g_Recorder.m_lastStringLength = g_IO.m_stringLength;
}

void InputRecorder_StopAndSave(const char* name) {
  g_Recorder.m_recording = false;
  if (!g_Recorder.m_pRecord) return (void)g_pDebugConsole->Output("Unable to find RecordBuffer, can't save recording\n");
  std::vector<uint8_t>& data = *g_Recorder.m_pRecord;
  uint32_t count = (uint32_t)g_Recorder.m_frameCount;
  for (int i = 0; i < 4; ++i) data[g_Recorder.m_frameCountOffset + i] = (uint8_t)(count >> (8 * i));
  uLongf packedSize = compressBound((uLong)data.size());
  std::vector<uint8_t> packed(packedSize);
  if (compress(packed.data(), &packedSize, data.data(), (uLong)data.size()) != Z_OK || packedSize == 0)
    return (void)g_pDebugConsole->Output("Unable to Compress buffer\n");
  LoadSave_WriteSaveFile(name, packed.data(), (int32_t)packedSize);
  delete g_Recorder.m_pRecord;
  g_Recorder.m_pRecord = nullptr;
}

void InputRecorder_Load(const char* name) {
  int32_t size = 0;
  char* file = LoadSave_ReadBundleFile(name, &size);
  if (!file) file = LoadSave_ReadSaveFile(name, &size);
  if (!file) return (void)g_pDebugConsole->Output("Unable to load file unable to playback input %s\n", name);
  std::vector<uint8_t>* play = new std::vector<uint8_t>();
  bool ok = Inflate(reinterpret_cast<uint8_t*>(file), (size_t)size, play);
  MemoryManager::Free(file);
  if (!ok || play->size() < 89) {
    delete play;
    return (void)g_pDebugConsole->Output("Unable to load file unable to playback input %s\n", name);
  }
  delete g_Recorder.m_pPlay;
  g_Recorder.m_pPlay = play;
  g_Recorder.m_readPos = 0;
  int32_t version = (int32_t)Get32();
  if (version != INPUT_RECORD_VERSION)
    return (void)g_pDebugConsole->Output("Version mismatch in input playback %d to %d \n", version, INPUT_RECORD_VERSION);
  g_RandomState.m_seed = Get32();
  g_RandomState.m_index = Get32();
  for (uint32_t& w : g_RandomState.m_state) w = Get32();
  Get32();
  g_Recorder.m_frameCount = (int32_t)Get32();
  g_Recorder.m_flags = (int32_t)Get32();
  const std::vector<uint8_t>& in = *play;
  size_t end = g_Recorder.m_readPos;
  while (end < in.size() && in[end]) ++end;
  g_Recorder.m_text.assign(in.begin() + g_Recorder.m_readPos, in.begin() + end);
  g_Recorder.m_hasText = true;
  g_Recorder.m_readPos = end + 1;
  g_Recorder.m_playSize = in.size();
  g_Recorder.m_frameCounter = 0;
  g_pDebugConsole->Output("Found input playback of %d frames \n", g_Recorder.m_frameCount);
}

void InputRecorder_StartPlayback() {
  if (g_Recorder.m_playing) return (void)g_pDebugConsole->Output("Input already playing back\n");
  if (g_Recorder.m_recording) return (void)g_pDebugConsole->Output("Input already recording, can't playback\n");
  g_Recorder.m_playing = true;
}

void InputRecorder_PlayFrame() {
  if (g_Recorder.m_recording) return (void)g_pDebugConsole->Output("Recording, can't playback frame\n");
  if (!g_Recorder.m_pPlay) return (void)g_pDebugConsole->Output("Unable to find PlayBuffer, can't playback frame\n");
  // Also ends when the next frame would not fit (the recorded frames can
  // end closer to the end of the data than 16 bytes).
  size_t frameSize = (size_t)DeviceCount(g_Recorder.m_flags) * 21 * 4 +
                     ((g_Recorder.m_flags & INPUT_RECORD_KEYBOARD) ? (4 + 768 + 3) * 4 : 0);
  if (g_Recorder.m_readPos + 16 >= g_Recorder.m_playSize || g_Recorder.m_readPos + frameSize > g_Recorder.m_playSize ||
      frameSize == 0) {
    EndPlayback();
    return;
  }
  ++g_Recorder.m_frameCounter;
  int32_t devices = DeviceCount(g_Recorder.m_flags);
  for (int32_t d = 0; d < devices; ++d) {
    g_IO.m_rawX[d] = (int32_t)Get32();
    g_IO.m_rawY[d] = (int32_t)Get32();
    g_IO.m_mouseLastButton[d] = (int32_t)Get32();
    g_IO.m_mouseButton[d] = (int32_t)Get32();
    for (int32_t b = 0; b < IO_MOUSE_BUTTONS; ++b) {
      int32_t slot = d * IO_MOUSE_BUTTONS + b;
      g_IO.m_mouseHeld[slot] = Get32() != 0;
      g_IO.m_mouseReleased[slot] = Get32() != 0;
      g_IO.m_mousePressed[slot] = Get32() != 0;
    }
    g_IO.m_wheelUp[d] = Get32() != 0;
    g_IO.m_wheelDown[d] = Get32() != 0;
  }
  if (g_Recorder.m_flags & INPUT_RECORD_KEYBOARD) {
    g_IO.m_lastKey = (int32_t)Get32();
    g_IO.m_key = (int32_t)Get32();
    g_IO.m_lastChar = Get32();
    int32_t n = (int32_t)Get32();
    // More characters than the rest of the data holds: the data ends here.
    size_t left = g_Recorder.m_readPos < g_Recorder.m_playSize ? (g_Recorder.m_playSize - g_Recorder.m_readPos) / 4 : 0;
    if (n > 0 && static_cast<size_t>(n) > left) {
      EndPlayback();
      return;
    }
    if (n > 0) {
      for (int32_t i = 0; i < n; ++i) {
        uint32_t c = Get32();
        if (g_IO.m_stringLength < IO_STRING_CHARS) g_IO.m_string[g_IO.m_stringLength++] = c;
      }
    } else {
      g_IO.m_stringLength = n < -g_IO.m_stringLength ? 0 : g_IO.m_stringLength + n;
    }
    g_IO.m_string[g_IO.m_stringLength] = 0;
    // The raw copy follows, so that the next frame goes on from the played
    // text rather than from the text typed meanwhile.
    memcpy(g_PendingInput.m_string, g_IO.m_string, sizeof(g_PendingInput.m_string));
    for (int32_t k = 0; k < 256; ++k) {
      g_IO.m_keyHeld[k] = Get32() != 0;
      g_IO.m_keyReleased[k] = Get32() != 0;
      g_IO.m_keyPressed[k] = Get32() != 0;
    }
    g_IO.m_anyKeyHeld = Get32() != 0;
    g_IO.m_anyKeyPressed = Get32() != 0;
    g_IO.m_anyKeyReleased = Get32() != 0;
  }
}
