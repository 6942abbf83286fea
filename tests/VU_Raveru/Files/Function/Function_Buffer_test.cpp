// The buffer builtins through the builtin table: slots and handles,
// refusals and their messages, the asynchronous saves and loads with their
// groups and events, strided copies, zlib and the vertex-buffer copies.
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Function/Function_Buffer.h"
#include "VU_Raveru/Files/Buffer/Buffer_Table.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Http.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "tests/VU_Raveru/Files/Http/LoopServer.h"
#include "tests/support/SandboxBuiltins.h"

namespace {

using testvalues::Real;
using testvalues::Undef;

struct Event {
  int32_t number;
  std::map<std::string, std::string> map;
};
std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}
void RecordEvent(int32_t number) { Events().push_back({number, ReadMap(g_AsyncLoadMap)}); }

class BufferBuiltinTest : public SandboxBuiltinTest {
 protected:
  void SetUp() override {
    SandboxBuiltinTest::SetUp();
    Buffer_AddBuiltins();
    Events().clear();
    g_pAsyncRaiseEvent = RecordEvent;
  }
  void TearDown() override {
    HttpRequestList_Shutdown();
    g_pAsyncRaiseEvent = nullptr;
    g_pVertexBufferFind = nullptr;
    BufferAsync_Reset();
    Buffer_DeleteAll();
    SandboxBuiltinTest::TearDown();
  }

  // Runs a builtin through the table's call path (its name is current);
  // the arguments are released.
  static RValue RunBuiltin(const char* name, std::vector<RValue> args) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GE(index, 0) << name;
    RValue result = Undef();
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    if (index >= 0)
      Builtin_CallByIndex(nullptr, nullptr, &result, static_cast<int>(args.size()), index, pointers.data());
    for (RValue& a : args) RValue_Destroy(&a);
    return result;
  }
  // A builtin's result released after reading its number (refs give their
  // index, -999 for other kinds).
  static double Call(const char* name, std::vector<RValue> args) {
    RValue r = RunBuiltin(name, std::move(args));
    double value = -999;
    switch (RValue_Kind(&r)) {
      case VALUE_REAL:
      case VALUE_BOOL:
        value = r.val;
        break;
      case VALUE_INT32:
        value = r.v32;
        break;
      case VALUE_INT64:
        value = static_cast<double>(r.v64);
        break;
      case VALUE_REF:
        EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(r.v64) >> 32), REFTYPE_BUFFER) << name;
        value = static_cast<int32_t>(r.v64);
        break;
      default:
        break;
    }
    RValue_Destroy(&r);
    return value;
  }
  static std::string CallText(const char* name, std::vector<RValue> args) {
    RValue r = RunBuiltin(name, std::move(args));
    std::string text = RValue_Kind(&r) == VALUE_STRING ? RValue_GetStringOrEmpty(&r) : "<not a string>";
    RValue_Destroy(&r);
    return text;
  }
  static RValue Handle(int32_t index) { return testvalues::Ref(REFTYPE_BUFFER, index); }
  static int32_t Create(int32_t size, int32_t type, int32_t alignment = 1) {
    return static_cast<int32_t>(Call("buffer_create", {Real(size), Real(type), Real(alignment)}));
  }
  static bool Reported(const std::string& text) {
    for (const std::string& r : Reports())
      if (r == text) return true;
    return false;
  }
  // One asynchronous pass of the frame.
  static void Pass() { HttpRequestList_Pass(); }
};

TEST_F(BufferBuiltinTest, SlotsAreReusedLowestFirstAndTheTableDoubles) {
  EXPECT_EQ(Create(4, eBuffer_Fixed), 0);
  EXPECT_EQ(Create(4, eBuffer_Fixed), 1);
  EXPECT_EQ(Create(4, eBuffer_Fixed), 2);
  EXPECT_EQ(g_BufferCapacity, 32);
  RunBuiltin("buffer_delete", {Handle(0)});
  EXPECT_EQ(Create(4, eBuffer_Fixed), 0);
  for (int32_t i = 3; i < 32; ++i) ASSERT_EQ(Create(0, eBuffer_Grow), i);
  EXPECT_EQ(g_BufferCapacity, 32);
  EXPECT_EQ(Create(0, eBuffer_Grow), 32);
  EXPECT_EQ(g_BufferCapacity, 64);
  int32_t highest, capacity;
  EXPECT_EQ(Buffer_GetStats(&highest, &capacity), 33);
  EXPECT_EQ(highest, 32);
  EXPECT_EQ(capacity, 64);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BufferBuiltinTest, CreateRefusesBadSizesAlignmentsAndTypes) {
  EXPECT_EQ(Create(0, eBuffer_Fixed), 0);
  EXPECT_EQ(Create(-1, eBuffer_Fixed), -1);
  EXPECT_EQ(Create(8, eBuffer_Fixed, 0), -1);
  EXPECT_EQ(Create(8, eBuffer_Fixed, 1025), -1);
  EXPECT_EQ(Create(8, 5), -1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "buffer_create: Illegal size -1",
                           "buffer_create: Illegal alignment size 0",
                           "buffer_create: Illegal alignment size 1025",
                           "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                           "buffer_vbuffer",
                       }));
  EXPECT_EQ(Create(8, eBuffer_Fixed, 1024), 1);  // no slot was claimed by the refusals
  EXPECT_EQ(Call("buffer_get_alignment", {Handle(1)}), 1);
}

TEST_F(BufferBuiltinTest, BadHandlesAreReportedAndExistsAsksQuietly) {
  Create(4, eBuffer_Wrap, 8);
  Create(4, eBuffer_Fixed);
  RunBuiltin("buffer_delete", {Handle(1)});
  EXPECT_EQ(Call("buffer_get_size", {Handle(1)}), -1);
  EXPECT_EQ(Call("buffer_tell", {Real(40)}), -1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Illegal Buffer Index 1",
                                                 "buffer_tell argument 1 invalid reference to (buffer) - requested 40 "
                                                 "max is 32"}));
  Reports().clear();
  const struct {
    RValue value;
    double exists, type, alignment;
  } cases[] = {
      {Undef(), 0, -1, -1}, {Real(-1), 0, -1, -1},  {Real(99), 0, -1, -1}, {Real(1), 0, -1, -1},
      {Real(0), 1, 2, 8},   {Handle(0), 1, 2, 8},   {testvalues::Int64(0), 1, 2, 8},
      {testvalues::Ref(REFTYPE_VERTEX_BUFFER, 0), 0, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call("buffer_exists", {c.value}), c.exists);
    EXPECT_EQ(Call("buffer_get_type", {c.value}), c.type);
    EXPECT_EQ(Call("buffer_get_alignment", {c.value}), c.alignment);
  }
  EXPECT_EQ(Call("buffer_exists", {Str("0")}), 1);
  EXPECT_EQ(Call("buffer_exists", {Str("zero")}), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BufferBuiltinTest, WriteReadPeekAndPokeThroughHandles) {
  int32_t b = Create(8, eBuffer_Fixed);
  EXPECT_EQ(Call("buffer_write", {Handle(b), Real(eBuffer_S32), Real(-5)}), 0);
  EXPECT_EQ(Call("buffer_write", {Handle(b), Real(eBuffer_F64), Real(1)}), -2);
  EXPECT_EQ(Call("buffer_tell", {Handle(b)}), 4);
  Call("buffer_poke", {Handle(b), Real(4), Real(eBuffer_U16), Real(0xBEEF)});
  EXPECT_EQ(Call("buffer_peek", {Handle(b), Real(4), Real(eBuffer_U16)}), 0xBEEF);
  EXPECT_EQ(Call("buffer_peek", {Handle(b), Real(7), Real(eBuffer_U16)}), -999);  // nothing read: undefined
  EXPECT_EQ(Call("buffer_get_used_size", {Handle(b)}), 6);
  EXPECT_EQ(Call("buffer_seek", {Handle(b), Real(eSeek_Start), Real(0)}), 0);
  EXPECT_EQ(Call("buffer_read", {Handle(b), Real(eBuffer_S32)}), -5);
  EXPECT_TRUE(Reports().empty());

  // Past the end: a message and 0; a fast buffer says nothing.
  Call("buffer_seek", {Handle(b), Real(eSeek_End), Real(0)});
  EXPECT_EQ(Call("buffer_read", {Handle(b), Real(eBuffer_U8)}), 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Attempting to read from outside the buffer, returning 0"});
  Reports().clear();
  int32_t fast = Create(1, eBuffer_Fast);
  Call("buffer_seek", {Handle(fast), Real(eSeek_End), Real(0)});
  EXPECT_EQ(Call("buffer_read", {Handle(fast), Real(eBuffer_U8)}), 0);
  EXPECT_TRUE(Reports().empty());

  // An undefined value is reported (the write runs while errors are only
  // collected).
  EXPECT_EQ(Call("buffer_write", {Handle(b), Real(eBuffer_U8), Undef()}), -2);
  EXPECT_EQ(Reports().at(0), "buffer_write: argument 3 incorrect type (undefined) expecting a Number (XevGR)");
}

TEST_F(BufferBuiltinTest, UsedSizeOnlyRises) {
  int32_t b = Create(10, eBuffer_Fixed);
  RunBuiltin("buffer_set_used_size", {Handle(b), Real(6)});
  RunBuiltin("buffer_set_used_size", {Handle(b), Real(3)});
  EXPECT_EQ(Call("buffer_get_used_size", {Handle(b)}), 6);
  RunBuiltin("buffer_set_used_size", {Handle(b), Real(50)});
  EXPECT_EQ(Call("buffer_get_used_size", {Handle(b)}), 10);
  RunBuiltin("buffer_set_used_size", {Handle(b), Real(-1)});
  EXPECT_EQ(Reports(), std::vector<std::string>{"Illegal size passed to buffer_set_used_size -1"});
}

TEST_F(BufferBuiltinTest, LoadAndBase64DecodeMakeBuffersOnlyOnSuccess) {
  EXPECT_EQ(Call("buffer_load", {Str("missing.bin")}), -1);
  EXPECT_NE(Texts().find("ERROR!!! :: Failed to open file: missing.bin for buffer_load()\n"), std::string::npos);
  WriteText(Game() + "/empty.bin", "");
  int32_t empty = static_cast<int32_t>(Call("buffer_load", {Str("empty.bin")}));
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(Call("buffer_get_size", {Handle(empty)}), 0);
  EXPECT_EQ(Call("buffer_base64_decode", {Str("")}), -1);
  EXPECT_EQ(Buffer_GetStats(nullptr, nullptr), 1);
  int32_t decoded = static_cast<int32_t>(Call("buffer_base64_decode", {Str("Zm9vYmFy")}));
  EXPECT_EQ(CallText("buffer_base64_encode", {Handle(decoded), Real(0), Real(-1)}), "Zm9vYmFy");
  EXPECT_EQ(CallText("buffer_md5", {Handle(decoded), Real(0), Real(-1)}), "3858f62230ac3c915f300c664312c63f");
  EXPECT_EQ(CallText("buffer_sha1", {Handle(decoded), Real(0), Real(-1)}), "8843d7f92416211de9ebb963ff4ce28125932878");
  EXPECT_EQ(Call("buffer_crc32", {Handle(decoded), Real(0), Real(3)}), 1938594526.0);  // zlib.crc32(b"foo") ^ 0xFFFFFFFF
}

TEST_F(BufferBuiltinTest, SaveWritesTheSaveAreaAndAlwaysGivesZero) {
  int32_t b = Create(0, eBuffer_Grow);
  RunBuiltin("buffer_write", {Handle(b), Real(eBuffer_Text), Str("hello")});
  EXPECT_EQ(Call("buffer_save", {Handle(b), Str("out.txt")}), 0);
  EXPECT_EQ(ReadText(Save() + "out.txt"), "hello");
  RunBuiltin("buffer_save_ext", {Handle(b), Str("part.txt"), Real(1), Real(3)});
  EXPECT_EQ(ReadText(Save() + "part.txt"), "ell");
  int32_t other = Create(2, eBuffer_Fixed);
  RunBuiltin("buffer_load_partial", {Handle(other), Str("out.txt"), Real(3), Real(-1), Real(0)});
  EXPECT_EQ(CallText("buffer_peek", {Handle(other), Real(0), Real(eBuffer_Text)}), "lo");
}

TEST_F(BufferBuiltinTest, AnAsyncSaveOutsideAGroupGoesToTheDefaultFolder) {
  int32_t b = Create(0, eBuffer_Grow);
  RunBuiltin("buffer_write", {Handle(b), Real(eBuffer_Text), Str("payload")});
  int32_t expected = HttpRequest_PeekId();
  EXPECT_EQ(Call("buffer_save_async", {Handle(b), Str("slot.dat"), Real(-4), Real(100)}), expected);
  // The bytes were taken when the save was queued.
  RunBuiltin("buffer_delete", {Handle(b)});
  Pass();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].number, 72);
  EXPECT_EQ(Events()[0].map, (std::map<std::string, std::string>{
                                 {"id", std::to_string(expected)}, {"status", "1"}, {"error", "0"}}));
  EXPECT_EQ(ReadText(Save() + "default/slot.dat"), "payload");
}

TEST_F(BufferBuiltinTest, ALoadInFlightKeepsItsBufferAlive) {
  mkdir(Save().c_str(), 0755);
  mkdir((Save() + "default").c_str(), 0755);
  WriteText(Save() + "default/in.dat", "abc");
  int32_t b = Create(1, eBuffer_Grow);
  EXPECT_GE(Call("buffer_load_async", {Handle(b), Str("in.dat"), Real(2), Real(-1)}), 0);
  RunBuiltin("buffer_delete", {Handle(b)});
  EXPECT_EQ(Reports(), std::vector<std::string>{"Cannot delete buffer, it's in use by 1 others"});
  EXPECT_EQ(Call("buffer_exists", {Handle(b)}), 1);
  Pass();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].map.at("status"), "1");
  EXPECT_EQ(Call("buffer_get_size", {Handle(b)}), 5);
  EXPECT_EQ(CallText("buffer_peek", {Handle(b), Real(2), Real(eBuffer_String)}), "abc");
  RunBuiltin("buffer_delete", {Handle(b)});
  EXPECT_EQ(Call("buffer_exists", {Handle(b)}), 0);

  // A missing file: status 0, and the buffer is free again.
  int32_t c = Create(1, eBuffer_Grow);
  Call("buffer_load_async", {Handle(c), Str("nothing.dat"), Real(0), Real(-1)});
  Pass();
  EXPECT_EQ(Events().back().map.at("status"), "0");
  RunBuiltin("buffer_delete", {Handle(c)});
  EXPECT_EQ(Call("buffer_exists", {Handle(c)}), 0);
}

// A load whose buffer was deleted under it (the engine's own delete does
// not look at the count) must not land in the next buffer of the slot.
TEST_F(BufferBuiltinTest, ALoadDoesNotReachALaterBufferOfItsSlot) {
  WriteText(Game() + "/in.dat", "abc");
  int32_t b = Create(4, eBuffer_Fixed);
  Call("buffer_load_async", {Handle(b), Str("in.dat"), Real(0), Real(-1)});
  Buffer_Delete(b);
  ASSERT_EQ(Create(4, eBuffer_Fixed), b);
  Pass();
  EXPECT_EQ(Call("buffer_get_used_size", {Handle(b)}), 0);
  EXPECT_EQ(Buffer_GetByIndex(b)->m_RefCount, 0);
  EXPECT_NE(Texts().find("Attempting to dec buffer ref count on buffer that doesn't exist index: 0\n"),
            std::string::npos);
}

// An http_request filling an empty buffer names it by slot: the engine's
// deletes (one buffer, or all at game end) may take it away while the
// transfer runs, and the request then writes nothing, neither into the
// freed buffer nor into a later one of the slot.
TEST_F(BufferBuiltinTest, AnHttpRequestOutlivesTheDeletionOfItsBuffer) {
  Http_AddBuiltins();
  LoopServer server;
  server.handler = [](const std::string&, const std::string&) { return std::string("HOLD"); };
  auto start = [&](int32_t b) {
    Call("http_request", {Str(server.Url("/fill")), Str("GET"), Real(-1), Handle(b)});
    EXPECT_EQ(Buffer_GetByIndex(b)->m_RefCount, 1);
  };
  auto finish = [&] {
    server.release = true;
    for (int i = 0; i < 500 && Events().empty(); ++i) {
      Async_DispatchPass();
      if (Events().empty()) usleep(10000);
    }
    server.release = false;
  };
  struct Case {
    const char* name;
    void (*remove)(int32_t b);
  } const cases[] = {
      {"one buffer", [](int32_t b) { Buffer_Delete(b); }},
      {"game end", [](int32_t) { Buffer_DeleteAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events().clear();
    int32_t b = Create(0, eBuffer_Grow);
    start(b);
    c.remove(b);
    ASSERT_EQ(Create(0, eBuffer_Grow), b);
    finish();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].map.at("result"), "0");
    EXPECT_EQ(Events()[0].map.at("status"), "0");
    EXPECT_EQ(Buffer_GetByIndex(b)->m_UsedSize, 0u);
    EXPECT_EQ(Buffer_GetByIndex(b)->m_RefCount, 0);
    Buffer_DeleteAll();
  }

  // Shut down with the transfer still running and its buffer gone: the
  // request's clean-up finds nothing to give back.
  int32_t b = Create(0, eBuffer_Grow);
  start(b);
  Buffer_DeleteAll();
  server.release = true;
  HttpRequestList_Shutdown();
  EXPECT_EQ(HttpRequestList_Head(), nullptr);
}

TEST_F(BufferBuiltinTest, GroupsRefuseMixingAndEmptyEnds) {
  int32_t b = Create(4, eBuffer_Grow);
  RunBuiltin("buffer_async_group_begin", {Str("a/b")});
  RunBuiltin("buffer_async_group_begin", {Str("a b")});
  EXPECT_EQ(Call("buffer_async_group_end", {}), -1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Group name should not contain whitespace or slash characters.",
                                                 "Group name should not contain whitespace or slash characters.",
                                                 "no matching buffer_group_begin"}));
  Reports().clear();
  RunBuiltin("buffer_async_group_begin", {Str("saves")});
  EXPECT_EQ(Call("buffer_async_group_end", {}), -1);
  RunBuiltin("buffer_async_group_begin", {Str("again")});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"no content in group to save", "only one buffer group at a time"}));
  Reports().clear();
  EXPECT_EQ(Call("buffer_save_async", {Handle(b), Str("x.dat"), Real(0), Real(-1)}), -1);
  EXPECT_EQ(Call("buffer_load_async", {Handle(b), Str("x.dat"), Real(0), Real(-1)}), -1);
  EXPECT_EQ(Reports(), std::vector<std::string>{"mixing async save and loads in the same group"});
  EXPECT_EQ(Buffer_GetByIndex(b)->m_RefCount, 0);
}

TEST_F(BufferBuiltinTest, AGroupSavesAndLoadsItsFilesTogether) {
  int32_t a = Create(0, eBuffer_Grow), b = Create(0, eBuffer_Grow);
  RunBuiltin("buffer_write", {Handle(a), Real(eBuffer_Text), Str("first")});
  RunBuiltin("buffer_write", {Handle(b), Real(eBuffer_Text), Str("second")});
  EXPECT_EQ(Call("buffer_async_group_option", {Str("showdialog"), Real(0)}), 1);
  EXPECT_EQ(Call("buffer_async_group_option", {Str("accountindex"), Real(3)}), 0);
  EXPECT_EQ(Call("buffer_async_group_option", {Str("nonsense"), Real(3)}), 0);
  EXPECT_NE(Texts().find("unknown option nonsense passed to F_BUFFER_Async_Group_Option\n"), std::string::npos);
  RunBuiltin("buffer_async_group_begin", {Str("slot1")});
  Call("buffer_save_async", {Handle(a), Str("a.dat"), Real(0), Real(-1)});
  Call("buffer_save_async", {Handle(b), Str("b.dat"), Real(0), Real(-1)});
  int32_t id = static_cast<int32_t>(Call("buffer_async_group_end", {}));
  EXPECT_GE(id, 0);
  EXPECT_EQ(g_BufferGroupOptions.m_accountIndex, -1);
  Pass();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].map.at("id"), std::to_string(id));
  EXPECT_EQ(ReadText(Save() + "slot1/a.dat"), "first");
  EXPECT_EQ(ReadText(Save() + "slot1/b.dat"), "second");

  int32_t c = Create(0, eBuffer_Grow), d = Create(0, eBuffer_Grow);
  RunBuiltin("buffer_async_group_begin", {Str("slot1")});
  Call("buffer_load_async", {Handle(c), Str("a.dat"), Real(0), Real(-1)});
  Call("buffer_load_async", {Handle(d), Str("b.dat"), Real(0), Real(-1)});
  EXPECT_GE(Call("buffer_async_group_end", {}), 0);
  Pass();
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[1].map.at("status"), "1");
  EXPECT_EQ(CallText("buffer_peek", {Handle(c), Real(0), Real(eBuffer_String)}), "first");
  EXPECT_EQ(CallText("buffer_peek", {Handle(d), Real(0), Real(eBuffer_String)}), "second");
  EXPECT_TRUE(Reports().empty());
}

// A group load that mixes files of the game folder and the save area is
// refused; its buffers must stay deletable.
TEST_F(BufferBuiltinTest, ARefusedGroupLoadGivesItsBuffersBack) {
  WriteText(Game() + "/bundled.dat", "x");
  int32_t a = Create(0, eBuffer_Grow), b = Create(0, eBuffer_Grow);
  RunBuiltin("buffer_async_group_begin", {Str("mixed")});
  Call("buffer_load_async", {Handle(a), Str("bundled.dat"), Real(0), Real(-1)});
  Call("buffer_load_async", {Handle(b), Str("saved.dat"), Real(0), Real(-1)});
  EXPECT_EQ(Call("buffer_async_group_end", {}), -1);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Do not mix buffer loads from bundle and savedata in one group."});
  EXPECT_NE(Texts().find("LOAD: numFiles 2, numBundleFiles 1\n"), std::string::npos);
  EXPECT_FALSE(BufferAsync_GroupOpen());
  Reports().clear();
  RunBuiltin("buffer_delete", {Handle(a)});
  RunBuiltin("buffer_delete", {Handle(b)});
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Buffer_GetStats(nullptr, nullptr), 0);
}

TEST_F(BufferBuiltinTest, CopiesRefuseTheSameBufferAndStrideStopsAtTheEnd) {
  int32_t src = Create(6, eBuffer_Fixed), dst = Create(8, eBuffer_Fixed);
  IBuffer* s = Buffer_GetByIndex(src);
  IBuffer* d = Buffer_GetByIndex(dst);
  memcpy(s->m_pData, "abcdef", 6);
  s->m_UsedSize = 6;
  RunBuiltin("buffer_copy", {Handle(src), Real(0), Real(6), Handle(src), Real(0)});
  RunBuiltin("buffer_copy", {Handle(src), Real(0), Real(6), Real(9), Real(0)});
  RunBuiltin("buffer_copy", {Real(9), Real(0), Real(6), Handle(dst), Real(0)});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Source and Destination buffers can't be the same",
                                                 "Illegal Destination Buffer Index 9", "Illegal Source Buffer Index 9"}));
  Reports().clear();
  EXPECT_EQ(Call("buffer_copy", {Handle(src), Real(4), Real(-1), Handle(dst), Real(1)}), 0);
  EXPECT_EQ(memcmp(d->m_pData, "\0ef", 3), 0);

  // Two bytes every three, three times, from offset 2: "cd", "f" and stop.
  memset(d->m_pData, '.', 8);
  d->m_UsedSize = 0;
  RunBuiltin("buffer_copy_stride", {Real(src), Real(2), Real(2), Real(3), Real(3), Real(dst), Real(0), Real(2)});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(d->m_pData), 8), "cdf.....");
  EXPECT_EQ(d->m_UsedSize, 3u);
  // A wrap source goes on at its start.
  int32_t wrap = Create(6, eBuffer_Wrap);
  memcpy(Buffer_GetByIndex(wrap)->m_pData, "abcdef", 6);
  RunBuiltin("buffer_copy_stride", {Real(wrap), Real(-2), Real(2), Real(3), Real(3), Real(dst), Real(0), Real(2)});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(d->m_pData), 8), "efbcef..");
  RunBuiltin("buffer_copy_stride", {Real(wrap), Real(0), Real(-1), Real(1), Real(1), Real(dst), Real(0), Real(1)});
  RunBuiltin("buffer_copy_stride", {Real(wrap), Real(0), Real(1), Real(1), Real(-1), Real(dst), Real(0), Real(1)});
  RunBuiltin("buffer_copy_stride", {Real(wrap), Real(0), Real(1), Real(1), Real(1), Real(wrap), Real(0), Real(1)});
  EXPECT_EQ(Reports(), (std::vector<std::string>{"Size cannot be a negative number", "Count cannot be a negative number",
                                                 "Source and Destination buffers can't be the same"}));
  // A grow destination is made long enough first.
  int32_t grow = Create(0, eBuffer_Grow);
  int32_t one = Create(1, eBuffer_Grow);
  RunBuiltin("buffer_copy_stride", {Real(src), Real(0), Real(1), Real(1), Real(3), Real(one), Real(4), Real(2)});
  EXPECT_EQ(Call("buffer_get_size", {Handle(one)}), 9);
  EXPECT_EQ(CallText("buffer_peek", {Handle(one), Real(4), Real(eBuffer_Text)}), "a");
  RunBuiltin("buffer_copy_stride", {Real(src), Real(0), Real(1), Real(1), Real(3), Real(grow), Real(0), Real(1)});
  EXPECT_EQ(Call("buffer_get_size", {Handle(grow)}), 0);  // an empty destination takes nothing
}

TEST_F(BufferBuiltinTest, CompressAndDecompressMakeBuffersOfTheSourceKind) {
  int32_t b = Create(0, eBuffer_Grow, 4);
  for (int i = 0; i < 50; ++i) RunBuiltin("buffer_write", {Handle(b), Real(eBuffer_Text), Str("squash ")});
  int32_t packed = static_cast<int32_t>(Call("buffer_compress", {Handle(b), Real(0), Real(-1)}));
  ASSERT_GE(packed, 0);
  EXPECT_EQ(Call("buffer_get_type", {Handle(packed)}), eBuffer_Grow);
  EXPECT_EQ(Call("buffer_get_alignment", {Handle(packed)}), 4);
  EXPECT_LT(Call("buffer_get_size", {Handle(packed)}), 100);
  int32_t back = static_cast<int32_t>(Call("buffer_decompress", {Handle(packed)}));
  ASSERT_GE(back, 0);
  // The aligned writes left gaps: 49 steps of 8 and the last 7 bytes.
  EXPECT_EQ(Call("buffer_get_size", {Handle(back)}), 399);
  EXPECT_EQ(Call("buffer_get_used_size", {Handle(back)}), 399);
  EXPECT_EQ(CallText("buffer_md5", {Handle(back), Real(0), Real(-1)}), CallText("buffer_md5", {Handle(b), Real(0), Real(399)}));

  int32_t fast = Create(4, eBuffer_Fast);
  Buffer_GetByIndex(fast)->m_UsedSize = 4;
  int32_t fastPacked = static_cast<int32_t>(Call("buffer_compress", {Handle(fast), Real(0), Real(-1)}));
  EXPECT_EQ(Call("buffer_get_type", {Handle(fastPacked)}), eBuffer_Fast);
  EXPECT_EQ(Call("buffer_tell", {Handle(fastPacked)}), Call("buffer_get_size", {Handle(fastPacked)}));

  EXPECT_EQ(Call("buffer_decompress", {Handle(b)}), -1);  // not a zlib stream
  EXPECT_EQ(Call("buffer_compress", {Real(50), Real(0), Real(-1)}), -1);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Error in buffer_compress(): Illegal Buffer Index"});
}

TEST_F(BufferBuiltinTest, SurfacesDoNotExistOnTheNullDevice) {
  int32_t b = Create(4, eBuffer_Fixed);
  RunBuiltin("buffer_get_surface", {Handle(b), Real(0), Real(2)});
  EXPECT_EQ(Call("buffer_get_surface_depth", {Handle(b), Real(3), Real(0)}), 0);
  RunBuiltin("buffer_set_surface", {Handle(b), testvalues::Ref(REFTYPE_SURFACE, 1), Real(0)});
  EXPECT_EQ(Call("buffer_set_surface_depth", {Handle(b), Real(0), Real(0)}), 0);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"surface does not exist 0", "surface does not exist 3",
                                                 "surface does not exist 1", "surface does not exist 0"}));
  EXPECT_EQ(Call("buffer_tell", {Handle(b)}), 0);
}

// A stand-in vertex buffer: 4 vertices of 3 bytes.
const uint8_t kVertices[12] = {'a', 'a', 'a', 'b', 'b', 'b', 'c', 'c', 'c', 'd', 'd', 'd'};
VertexBufferView s_vertexBuffer;
bool FindVertexBuffer(int32_t index, VertexBufferView* out) {
  if (index != 7) return false;
  *out = s_vertexBuffer;
  return true;
}

TEST_F(BufferBuiltinTest, VertexBufferCopiesCheckTheirSource) {
  EXPECT_EQ(Call("buffer_create_from_vertex_buffer", {Real(7), Real(eBuffer_Fixed), Real(1)}), -1);
  EXPECT_EQ(Reports().at(0), "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.");
  Reports().clear();
  g_pVertexBufferFind = FindVertexBuffer;
  s_vertexBuffer = {kVertices, 4, false, true, true, 3};
  int32_t all = static_cast<int32_t>(Call("buffer_create_from_vertex_buffer", {Real(7), Real(eBuffer_Grow), Real(1)}));
  ASSERT_GE(all, 0);
  EXPECT_EQ(Call("buffer_get_size", {Handle(all)}), 12);
  EXPECT_EQ(CallText("buffer_peek", {Handle(all), Real(9), Real(eBuffer_Text)}), "ddd");
  int32_t part = static_cast<int32_t>(Call("buffer_create_from_vertex_buffer_ext",
                                           {Real(7), Real(eBuffer_Fixed), Real(1), Real(2), Real(5)}));
  EXPECT_EQ(Call("buffer_get_size", {Handle(part)}), 6);  // cut to the two that remain
  EXPECT_EQ(CallText("buffer_peek", {Handle(part), Real(0), Real(eBuffer_Text)}), "cccddd");
  int32_t dst = Create(4, eBuffer_Wrap);
  RunBuiltin("buffer_copy_from_vertex_buffer", {Real(7), Real(1), Real(1), Handle(dst), Real(2)});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_GetByIndex(dst)->m_pData), 4), std::string("b\0bb", 4));
  EXPECT_TRUE(Reports().empty());

  const struct {
    VertexBufferView vb;
    std::vector<double> ext;
    const char* message;
  } refusals[] = {
      {{kVertices, 4, true, true, true, 3}, {1, 1}, "Can't create buffer from frozen vertex buffer."},
      {{kVertices, 0, false, true, true, 3}, {1, 1}, "Can't create buffer from empty vertex buffer."},
      {{kVertices, 4, false, false, true, 3}, {1, 1}, "Can't create buffer from empty vertex buffer."},
      {{kVertices, 4, false, true, true, 3}, {0, 1}, "Specified number of verts invalid."},
      {{kVertices, 4, false, true, true, 3}, {1, 4}, "Specified start vertex out of range."},
      {{kVertices, 4, false, true, false, 3}, {1, 0}, "vertex format is invalid."},
  };
  for (const auto& r : refusals) {
    Reports().clear();
    s_vertexBuffer = r.vb;
    EXPECT_EQ(Call("buffer_create_from_vertex_buffer_ext",
                   {Real(7), Real(eBuffer_Fixed), Real(1), Real(r.ext[1]), Real(r.ext[0])}),
              -1);
    EXPECT_EQ(Reports().at(0), std::string("buffer_create_from_vertex_buffer_ext: ") + r.message);
  }
  Reports().clear();
  s_vertexBuffer = {kVertices, 4, false, true, true, 3};
  RunBuiltin("buffer_copy_from_vertex_buffer", {Real(7), Real(0), Real(1), Real(99), Real(0)});
  EXPECT_EQ(Reports().at(0), "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index");
}

}  // namespace
