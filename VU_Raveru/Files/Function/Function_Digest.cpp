#include "VU_Raveru/Files/Function/Function_Digest.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Function/Function_UTF8.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "VU_Raveru/Files/Support/MD5.h"
#include "VU_Raveru/Files/Support/SHA1.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_Digest";
constexpr int32_t kPathSize = 2048;

// The single text argument; an absent one reads as undefined.
const char* TextArgument(int argc, RValue* args) {
  if (argc >= 1) return BuiltinArg_GetString(args, 0);
  RValue undefined;
  undefined.flags = 0;
  RValue_InitUndefined(&undefined);
  return BuiltinArg_GetString(&undefined, 0);
}

// Either digest behind one interface.
struct Digest {
  bool m_sha1;
  MD5Context m_md5;
  SHA1Context m_sha;

  explicit Digest(bool sha1) : m_sha1(sha1) {
    if (m_sha1)
      SHA1_Init(&m_sha);
    else
      MD5_Init(&m_md5);
  }
  void Update(const void* bytes, uint32_t count) {
    if (m_sha1)
      SHA1_Update(&m_sha, static_cast<const uint8_t*>(bytes), count);
    else
      MD5_Update(&m_md5, static_cast<const uint8_t*>(bytes), count);
  }
  // Lower-case hex into result.
  void Finish(RValue* result) {
    char* text = static_cast<char*>(MemoryManager::Alloc(m_sha1 ? 45 : 33, kTag, 0, true));
    if (m_sha1) {
      SHA1_Final(&m_sha);
      for (int i = 0; i < 5; ++i) snprintf(text + 8 * i, 9, "%08x", m_sha.m_hash[i]);
    } else {
      MD5_Final(&m_md5);
      for (int i = 0; i < 16; ++i) snprintf(text + 2 * i, 3, "%02x", m_md5.m_digest[i]);
    }
    RValue_SetString(result, text);
    MemoryManager::Free(text);
  }
};

void DigestText(RValue* result, int argc, RValue* args, bool sha1) {
  const char* text = TextArgument(argc, args);
  Digest digest(sha1);
  digest.Update(text, static_cast<uint32_t>(strlen(text)));
  digest.Finish(result);
}

// The 16-bit unit form: code points up to 0xFFFF as one unit, larger ones
// as their low and then their high 16 bits.
void DigestUnits(RValue* result, int argc, RValue* args, bool sha1) {
  const char* text = TextArgument(argc, args);
  uint32_t count = 0;
  const char* cursor = text;
  for (uint32_t cp; (cp = Utf8_NextChar(&cursor)) != 0;) count += cp > 0xFFFF ? 2 : 1;
  uint16_t* units = static_cast<uint16_t*>(MemoryManager::Alloc((count + 1) * sizeof(uint16_t), kTag, 0, true));
  uint32_t at = 0;
  cursor = text;
  for (uint32_t cp; (cp = Utf8_NextChar(&cursor)) != 0 && at < count;) {
    units[at++] = static_cast<uint16_t>(cp & 0xFFFF);
    if (cp > 0xFFFF && at < count) units[at++] = static_cast<uint16_t>(cp >> 16);
  }
  units[count] = 0;
  // Little-endian bytes, two per unit.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(units);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t u = units[i];
    bytes[2 * i] = static_cast<uint8_t>(u & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  Digest digest(sha1);
  digest.Update(bytes, count * 2);
  digest.Finish(result);
  MemoryManager::Free(units);
}

// The save area wins over the game's own files; a file in neither, or one
// that cannot be read, gives the empty string.
void DigestFile(RValue* result, int argc, RValue* args, bool sha1) {
  const char* name = TextArgument(argc, args);
  bool inBundle = LoadSave_BundleFileExists(name);
  bool inSave = LoadSave_SaveFileExists(name);
  if (!inBundle && !inSave) {
    RValue_SetString(result, "");
    return;
  }
  Digest digest(sha1);
  if (inSave) {
    char buffer[kPathSize];
    LoadSave_MapSavePath(buffer, kPathSize, name);
    FILE* file = LoadSave_fopen(buffer, "rb");
    if (file == nullptr) {
      RValue_SetString(result, "");
      return;
    }
    fseek(file, 0, SEEK_END);
    int32_t size = static_cast<int32_t>(ftell(file));
    fseek(file, 0, SEEK_SET);
    while (size > 0) {
      size_t got = fread(buffer, 1, size < kPathSize ? size : kPathSize, file);
      if (got == 0) break;
      digest.Update(buffer, static_cast<uint32_t>(got));
      size -= static_cast<int32_t>(got);
    }
    fclose(file);
  } else {
    int32_t size = 0;
    char* data = LoadSave_ReadBundleFile(name, &size);
    if (data == nullptr) {
      RValue_SetString(result, "");
      return;
    }
    digest.Update(data, static_cast<uint32_t>(size));
    MemoryManager::Free(data);
  }
  digest.Finish(result);
}

BUILTIN(F_Base64Encode) {
  const char* text = TextArgument(argc, args);
  int32_t n = static_cast<int32_t>(strlen(text));
  int32_t size = static_cast<int32_t>((4 * static_cast<int64_t>(n)) / 3 + 4);
  char* block = static_cast<char*>(MemoryManager::Alloc(size, kTag, 0, true));
  Base64_EncodeToBuffer(reinterpret_cast<const uint8_t*>(text), n, block, size);
  RValue_SetString(result, block);
  MemoryManager::Free(block);
}

BUILTIN(F_Base64Decode) {
  const char* text = TextArgument(argc, args);
  int32_t n = static_cast<int32_t>(strlen(text));
  int32_t size = static_cast<int32_t>((3 * static_cast<int64_t>(n)) / 4 + 4);
  uint8_t* block = static_cast<uint8_t*>(MemoryManager::Alloc(size, kTag, 0, true));
  Base64_DecodeToBuffer(text, size, block, true);
  block[size - 1] = 0;
  RValue_SetString(result, reinterpret_cast<char*>(block));
  MemoryManager::Free(block);
}

BUILTIN(F_Md5StringUtf8) { DigestText(result, argc, args, false); }
BUILTIN(F_Md5StringUnicode) {
  DigestUnits(result, argc, args, false);
}
BUILTIN(F_Md5File) { DigestFile(result, argc, args, false); }
BUILTIN(F_Sha1StringUtf8) { DigestText(result, argc, args, true); }
BUILTIN(F_Sha1StringUnicode) {
  DigestUnits(result, argc, args, true);
}
BUILTIN(F_Sha1File) { DigestFile(result, argc, args, true); }

}  // namespace

void Digest_AddBuiltins() {
  Function_Add("base64_encode", F_Base64Encode, 1);
  Function_Add("base64_decode", F_Base64Decode, 1);
  Function_Add("md5_string_utf8", F_Md5StringUtf8, 1);
  Function_Add("md5_string_unicode", F_Md5StringUnicode, 1);
  Function_Add("md5_file", F_Md5File, 1);
  Function_Add("sha1_string_utf8", F_Sha1StringUtf8, 1);
  Function_Add("sha1_string_unicode", F_Sha1StringUnicode, 1);
  Function_Add("sha1_file", F_Sha1File, 1);
}
