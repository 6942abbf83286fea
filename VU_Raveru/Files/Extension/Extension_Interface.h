// The engine's entry points handed to extension libraries: 100 slots of
// 8 bytes in a fixed order (98 functions, 2 variable addresses). A library
// receives the table through its XevExtensionInitialise export, once, and
// copies what it wants to keep. Values are RValues passed by address;
// argument arrays are a builtin's contiguous RValues; texts are UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

struct HTTP_REQ_CONTEXT;
class IBuffer;

typedef int32_t (*TExtensionHttpFinish)(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);
typedef void (*TExtensionHttpCleanup)(HTTP_REQ_CONTEXT* record);

struct XevRunnerInterface {
  void (*DebugPrint)(const char* format, ...);                                   // 0
  void (*ReleasePrint)(const char* format, ...);                                 // 1
  int32_t (*ShowMessage)(const char* text);                                      // 2
  void (*ReportError)(const char* format, ...);                                  // 3
  void* (*Alloc)(size_t size);                                                   // 4
  void* (*Realloc)(void* block, size_t size);                                    // 5
  void (*Free)(void* block);                                                     // 6
  char* (*StrDup)(const char* text);                                             // 7
  bool (*ArgBool)(RValue* args, int index);                                      // 8
  float (*ArgFloat)(RValue* args, int index);                                    // 9
  double (*ArgReal)(RValue* args, int index);                                    // 10
  int32_t (*ArgInt32)(RValue* args, int index);                                  // 11
  uint32_t (*ArgUInt32)(RValue* args, int index);                                // 12
  int64_t (*ArgInt64)(RValue* args, int index);                                  // 13
  void* (*ArgPointer)(RValue* args, int index);                                  // 14
  int64_t (*ArgPointerOrInt)(RValue* args, int index);                           // 15
  const char* (*ArgString)(RValue* args, int index);                             // 16
  bool (*ValueBool)(const RValue* value);                                        // 17
  double (*ValueReal)(const RValue* value);                                      // 18
  int64_t (*ValuePointer)(const RValue* value);                                  // 19
  int64_t (*ValueInt64)(const RValue* value);                                    // 20
  int32_t (*ValueInt32)(const RValue* value);                                    // 21
  int32_t (*ValueHash)(const RValue* value);                                     // 22
  void (*ArraySet)(RValue* variable, const RValue* value, int32_t index);        // 23
  bool (*ArrayGet)(RValue* result, RValue* array, int32_t index);                // 24
  void (*ValueCopy)(RValue* destination, const RValue* source);                  // 25
  int32_t (*ValueKind)(const RValue* value);                                     // 26
  int32_t (*ValueFree)(RValue* value);                                           // 27
  void (*ValueSetString)(RValue* value, const char* text);                       // 28
  void (*ValueSetRealArray)(RValue* value, int32_t count, const double* reals);  // 29
  int32_t (*ScriptFind)(const char* name);                                       // 30
  bool (*ScriptRun)(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* args,
                    RValue* result);  // 31
  int32_t (*FunctionFind)(const char* name);  // 32
  int32_t (*HttpGet)(const char* url, TExtensionHttpFinish finish, TExtensionHttpCleanup cleanup,
                     void* user);  // 33
  int32_t (*HttpPost)(const char* url, const char* body, TExtensionHttpFinish finish, TExtensionHttpCleanup cleanup,
                      void* user);  // 34
  int32_t (*HttpRequest)(const char* url, const char* method, const char* headers, const void* body,
                         TExtensionHttpFinish finish, TExtensionHttpCleanup cleanup, void* user,
                         int32_t bodyLength);  // 35
  int32_t (*SpriteAddHandler)(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);  // 36
  void (*SpriteAddCleanup)(HTTP_REQ_CONTEXT* record);                                     // 37
  void* (*SpriteAddRequest)(int32_t* sprite, int32_t xOrigin, int32_t yOrigin, int32_t frames,
                            int32_t flags);  // 38
  int64_t (*TimeMicroseconds)();                                                 // 39
  void (*SleepMicroseconds)(int64_t microseconds);                               // 40
  void* (*MutexCreate)(const char* name);                                        // 41
  void (*MutexDestroy)(void* mutex);                                             // 42
  void (*MutexLock)(void* mutex);                                                // 43
  void (*MutexUnlock)(void* mutex);                                              // 44
  void (*AsyncEventMap)(int32_t map, int32_t eventNumber);                       // 45
  void (*AsyncEventMapBuffer)(int32_t map, int32_t buffer, int32_t eventNumber); // 46
  int32_t (*DsMapCreate)(int32_t count, ...);                                    // 47
  bool (*DsMapAddReal)(int32_t map, const char* key, double value);              // 48
  bool (*DsMapAddString)(int32_t map, const char* key, const char* value);       // 49
  bool (*DsMapAddInt64)(int32_t map, const char* key, int64_t value);            // 50
  bool (*BufferGetContent)(int32_t buffer, void** block, int32_t* size);         // 51
  int32_t (*BufferWriteContent)(int32_t buffer, int32_t offset, const void* source, int32_t size, bool grow,
                                bool wrap);                                      // 52
  int32_t (*BufferCreate)(int32_t size, int32_t type, int32_t alignment);        // 53
  int32_t* ReservedWord;                                                         // 54
  int32_t* RequestCounter;                                                       // 55
  int32_t (*DsListCreate)();                                                     // 56
  bool (*DsMapAddList)(int32_t map, const char* key, int32_t list);              // 57
  void (*DsListAddMap)(int32_t list, int32_t map);                               // 58
  void (*DsMapFreeNested)(int32_t map);                                          // 59
  void (*DsListFreeNested)(int32_t list);                                        // 60
  bool (*BundleFileExists)(const char* name);                                    // 61
  bool (*BundleFilePath)(char* out, int32_t size, const char* name);             // 62
  bool (*SaveFileExists)(const char* name);                                      // 63
  bool (*SaveFilePath)(char* out, int32_t size, const char* name);               // 64
  bool (*Base64Encode)(const void* source, size_t size, char* out, size_t outSize);  // 65
  void (*DsListAddInt64)(int32_t list, int64_t value);                           // 66
  void (*AllowReadDirectory)(const char* path);                                  // 67
  void (*AllowReadFile)(const char* path);                                       // 68
  void (*AllowWriteDirectory)(const char* path);                                 // 69
  void (*AllowWriteFile)(const char* path);                                      // 70
  const char* (*ValueKindName)(const RValue* value);                             // 71
  bool (*DsMapAddBool)(int32_t map, const char* key, bool value);                // 72
  bool (*DsMapAddValue)(int32_t map, const char* key, const RValue* value);      // 73
  void (*DsMapDestroy)(int32_t map);                                             // 74
  void (*StructCreate)(RValue* value);                                           // 75
  void (*StructAddBool)(RValue* value, const char* name, bool member);           // 76
  void (*StructAddReal)(RValue* value, const char* name, double member);         // 77
  void (*StructAddInt)(RValue* value, const char* name, int32_t member);         // 78
  void (*StructAddValue)(RValue* value, const char* name, const RValue* member);  // 79
  void (*StructAddString)(RValue* value, const char* name, const char* member);  // 80
  bool (*ReadDirectoryAllowed)(const char* path);                                // 81
  bool (*WritePathAllowed)(const char* path);                                    // 82
  void (*AllowRead)(const char* path, bool directory);                           // 83
  bool (*DirectoryExists)(const char* path);                                     // 84
  IBuffer* (*BufferGet)(int32_t buffer);                                         // 85
  int32_t (*BufferPosition)(IBuffer* buffer);                                    // 86
  void* (*BufferData)(IBuffer* buffer);                                          // 87
  const char* (*SavePrefix)();                                                   // 88
  void (*StructAddInt32)(RValue* value, const char* name, int32_t member);       // 89
  void (*StructAddInt64)(RValue* value, const char* name, int64_t member);       // 90
  RValue* (*StructGetMember)(RValue* value, const char* name);                   // 91
  int32_t (*StructGetKeys)(RValue* value, const char** names, int32_t* count);   // 92
  RValue* (*ArgStruct)(RValue* args, int index);                                 // 93
  void (*ExtensionOptionValue)(RValue* result, const char* extension, const char* option);  // 94
  const char* (*ExtensionOptionString)(const char* extension, const char* option);         // 95
  double (*ExtensionOptionReal)(const char* extension, const char* option);                // 96
  bool (*HeaderFlagBit16)();                                                     // 97
  int32_t (*ArrayLength)(const RValue* value);                                   // 98
  const char* (*ExtensionVersion)(const char* extension);                        // 99
};
static_assert(sizeof(XevRunnerInterface) == 800, "100 slots of 8 bytes");

// Writes every slot.
void Extension_FillRunnerInterface(XevRunnerInterface* table);
