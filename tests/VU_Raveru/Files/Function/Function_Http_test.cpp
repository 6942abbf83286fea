// The http_* builtins against a loopback server: the event map of each
// request kind, the URL and time-out rules, the header text of
// http_request, the file and buffer completions and the receive cap.
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_Http.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "tests/VU_Raveru/Files/Http/LoopServer.h"
#include "tests/support/SandboxBuiltins.h"

namespace {


struct Final {
  std::map<std::string, std::string> map, headers;
};
std::vector<Final>& Finals() {
  static std::vector<Final> finals;
  return finals;
}

void Record(int32_t number) {
  if (number != HTTP_EVENT) return;
  Final f{ReadMap(g_AsyncLoadMap), {}};
  if (!f.map.count("http_status")) return;  // a progress event
  f.headers = ReadMap(std::stoi(f.map["response_headers"]));
  Finals().push_back(f);
}

IBuffer* s_buffers[4];
IBuffer* LookupBuffer(int32_t index, uint32_t* serial) {
  *serial = 1;
  return index >= 0 && index < 4 ? s_buffers[index] : nullptr;
}

class HttpBuiltinTest : public SandboxBuiltinTest {
 protected:
  void SetUp() override {
    SandboxBuiltinTest::SetUp();
    Finals().clear();
    g_pAsyncRaiseEvent = Record;
    g_pHttpBufferLookup = LookupBuffer;
    for (IBuffer*& b : s_buffers) b = nullptr;
    Http_AddBuiltins();
    Http_SetConnectTimeout(2000);
  }
  void TearDown() override {
    HttpRequestList_Shutdown();
    g_pAsyncRaiseEvent = nullptr;
    g_pHttpBufferLookup = nullptr;
    for (IBuffer*& b : s_buffers) delete b, b = nullptr;
    SandboxBuiltinTest::TearDown();
  }

  // Calls a builtin and returns its real result (the arguments are released).
  static double Call(const char* name, std::vector<RValue> args) {
    RValue result = RunBuiltin(name, std::move(args));
    double value = RValue_Kind(&result) == VALUE_REAL ? result.val : -999;
    RValue_Destroy(&result);
    return value;
  }
  // Runs passes until count final events came (5 s at most).
  static void WaitFinals(size_t count) {
    for (int i = 0; i < 500 && Finals().size() < count; ++i) {
      Async_DispatchPass();
      if (Finals().size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(Finals().size(), count);
  }
};

std::string Reply(int code, const std::string& body, const std::string& extra = "") {
  return "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
         "Connection: close\r\n\r\n" + body;
}

TEST_F(HttpBuiltinTest, EachRequestKindGivesItsMap) {
  LoopServer server;
  std::vector<std::string> heads, bodies;
  std::mutex lock;
  server.handler = [&](const std::string& head, const std::string& body) {
    std::lock_guard<std::mutex> g(lock);
    heads.push_back(head);
    bodies.push_back(body);
    return Reply(201, "got " + head.substr(0, head.find(' ')), "X-Dup: first\r\nX-Dup: second\r\n");
  };
  int32_t headerMap = DsMap_CreateWithEntries(1, "X-Test", 0.0, "yes");
  struct Case {
    const char* builtin;
    std::vector<std::string> args;
    const char* method;
    const char* sentBody;
  } cases[] = {
      {"http_get", {"/g"}, "GET", ""},
      {"http_post_string", {"/p", "a=1&b=2"}, "POST", "a=1&b=2"},
      {"http_request", {"/r", "PUT", "", "payload"}, "PUT", "payload"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.builtin);
    Finals().clear();
    std::vector<RValue> args{Str(server.Url(c.args[0]))};
    for (size_t i = 1; i < c.args.size(); ++i)
      args.push_back(i == 2 && c.args.size() == 4 ? testvalues::Real(headerMap) : Str(c.args[i]));
    int32_t expectedId = HttpRequest_PeekId();
    double id = Call(c.builtin, args);
    EXPECT_EQ(id, expectedId);
    WaitFinals(1);
    Final& f = Finals()[0];
    EXPECT_EQ(f.map["id"], std::to_string(expectedId));
    EXPECT_EQ(f.map["url"], server.Url(c.args[0]));
    EXPECT_EQ(f.map["result"], std::string("got ") + c.method);
    EXPECT_EQ(f.map["http_status"], "201");
    EXPECT_EQ(f.map["status"], "0");
    EXPECT_EQ(f.headers["X-Dup"], "first");
    std::lock_guard<std::mutex> g(lock);
    EXPECT_EQ(heads.back().substr(0, heads.back().find(' ')), c.method);
    EXPECT_EQ(bodies.back(), c.sentBody);
  }
  std::lock_guard<std::mutex> g(lock);
  EXPECT_NE(heads[1].find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_NE(heads[2].find("X-Test: yes"), std::string::npos);
  DsMap_DestroyIndex(headerMap);
}

TEST_F(HttpBuiltinTest, OnlyHttpAndHttpsUrlsStartRequests) {
  for (const char* url : {"ftp://127.0.0.1/x", "HTTP://127.0.0.1/x", "", "127.0.0.1/x", "https:/x"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Call("http_get", {Str(url)}), -1);
    EXPECT_EQ(Call("http_post_string", {Str(url), Str("b")}), -1);
    EXPECT_EQ(Call("http_get_file", {Str(url), Str("f.txt")}), -1);
    EXPECT_EQ(Call("http_request", {Str(url), Str("GET"), testvalues::Real(-1), Str("b")}), -1);
  }
  EXPECT_EQ(HttpRequestList_Head(), nullptr);
  EXPECT_TRUE(g_fHttpBuiltinsUsed);
}

TEST_F(HttpBuiltinTest, ConnectTimeoutIsClamped) {
  struct {
    double set, expected;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {2500, 2500}, {600000, 600000}, {10000000, 600000}};
  for (auto& c : cases) {
    Call("http_set_connect_timeout", {testvalues::Real(c.set)});
    EXPECT_EQ(Call("http_get_connect_timeout", {}), c.expected) << c.set;
  }
}

TEST_F(HttpBuiltinTest, GetFileWritesTheBodyEvenForAnErrorStatus) {
  LoopServer server;
  server.handler = [](const std::string&, const std::string&) { return Reply(404, "gone"); };
  Call("http_get_file", {Str(server.Url("/missing")), Str("sub/dir/page.txt")});
  WaitFinals(1);
  Final& f = Finals()[0];
  EXPECT_EQ(f.map["status"], "0");
  EXPECT_EQ(f.map["http_status"], "404");
  EXPECT_EQ(f.map["result"], Save() + "sub/dir/page.txt");
  EXPECT_EQ(ReadText(Save() + "sub/dir/page.txt"), "gone");
}

TEST_F(HttpBuiltinTest, AnnouncedLengthDoesNotSizeTheBuffer) {
  LoopServer server;
  server.handler = [](const std::string&, const std::string&) {
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\nConnection: close\r\n\r\nshort");
  };
  Call("http_get", {Str(server.Url("/lie"))});
  WaitFinals(1);
  EXPECT_EQ(Finals()[0].map["result"], "short");
  EXPECT_EQ(Finals()[0].map["status"], "-1");
}

TEST_F(HttpBuiltinTest, HeaderTextFromMap) {
  struct Case {
    const char* key;
    const char* value;
    int32_t lengthIn;
    int32_t lengthOut;
    const char* line;
    bool noCookies;
  } cases[] = {
      {"content-length", "5", 10, 5, "content-length: 5\r\n", false},  // lowers, written as given
      {"Content-Length", "7", -1, 7, "Content-Length: 7\r\n", false},   // sets a missing length
      {"Content-Length", "50", 10, 10, "Content-Length: 10\r\n", false},  // never raises; exact key rewritten
      {"Cookie", "a=b", 3, 3, "Cookie: a=b\r\n", true},
      {"COOKIE", "a=b", 3, 3, "COOKIE: a=b\r\n", true},
      {"Accept", "*/*", 3, 3, "Accept: */*\r\n", false},
      // Only a byte count is a length; its line carries the bytes sent.
      {"content-length", "50", 10, 10, "content-length: 10\r\n", false},
      {"content-length", " 7 ", 10, 7, "content-length: 7\r\n", false},
      {"Content-Length", "abc", 10, 10, "", false},
      {"Content-Length", "-5", 10, 10, "", false},
      {"Content-Length", "5x", 10, 10, "", false},
      {"Content-Length", "99999999999", -1, -1, "", false},
      {"Content-Length", "", 10, 10, "", false},
      // A line break would start a header of its own.
      {"X-Evil", "a\r\nX-Injected: 1", 3, 3, "", false},
      {"X-Evil\r\nX-Injected", "1", 3, 3, "", false},
      {"X-Lf", "a\nb", 3, 3, "", false},
      {"X-Cr", "a\rb", 3, 3, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    int32_t map = DsMap_CreateWithEntries(1, c.key, 0.0, c.value);
    int32_t length = c.lengthIn;
    bool noCookies = false;
    char* text = File_BuildHeaderText(map, &length, &noCookies);
    EXPECT_STREQ(text, c.line);
    EXPECT_EQ(length, c.lengthOut);
    EXPECT_EQ(noCookies, c.noCookies);
    MemFree(text);
    DsMap_DestroyIndex(map);
  }
  int32_t length = 4;
  bool noCookies = false;
  char* text = File_BuildHeaderText(12345, &length, &noCookies);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(length, 4);
  MemFree(text);
}

TEST_F(HttpBuiltinTest, HeadersCannotInjectLinesOrMisstateTheBody) {
  LoopServer server;
  std::string head, sent;
  server.handler = [&](const std::string& h, const std::string& body) {
    head = h;
    sent = body;
    return Reply(200, "ok");
  };
  int32_t headers = DsMap_CreateWithEntries(3, "X-A", 0.0, "1\r\nX-Injected: yes", "Content-Length", 0.0, "5",
                                            "X-B", 0.0, "fine");
  Call("http_request", {Str(server.Url("/s")), Str("POST"), testvalues::Real(headers), Str("hello world")});
  WaitFinals(1);
  EXPECT_EQ(head.find("X-Injected"), std::string::npos) << head;
  EXPECT_EQ(head.find("X-A"), std::string::npos) << head;
  EXPECT_NE(head.find("X-B: fine"), std::string::npos) << head;
  EXPECT_NE(head.find("Content-Length: 5"), std::string::npos) << head;
  EXPECT_EQ(sent, "hello");
  // A claimed length larger than the text sends the text, and says so.
  Finals().clear();
  DsMap_DestroyIndex(headers);
  headers = DsMap_CreateWithEntries(1, "Content-Length", 0.0, "2000000000");
  Call("http_request", {Str(server.Url("/t")), Str("POST"), testvalues::Real(headers), Str("abc")});
  WaitFinals(1);
  EXPECT_NE(head.find("Content-Length: 3"), std::string::npos) << head;
  EXPECT_EQ(sent, "abc");
  DsMap_DestroyIndex(headers);
}

TEST_F(HttpBuiltinTest, BufferBodiesAreSentOrFilled) {
  LoopServer server;
  std::string sent;
  server.handler = [&](const std::string&, const std::string& body) {
    sent = body;
    return Reply(200, "response-bytes");
  };
  // A 10-byte buffer with a Content-Length of 5 sends 5 bytes.
  s_buffers[1] = new IBuffer(10, eBuffer_Grow, 1);
  s_buffers[1]->WriteBytes("0123456789", 1, 10);
  int32_t headers = DsMap_CreateWithEntries(1, "content-length", 0.0, "5");
  Call("http_request", {Str(server.Url("/b")), Str("POST"), testvalues::Real(headers),
                        testvalues::Ref(0x8000001, 1)});
  WaitFinals(1);
  EXPECT_EQ(sent, "01234");
  EXPECT_EQ(Finals()[0].map["result"], "response-bytes");

  // An empty buffer receives the response at its position.
  Finals().clear();
  s_buffers[2] = new IBuffer(2, eBuffer_Grow, 1);
  s_buffers[2]->m_UsedSize = 0;
  s_buffers[2]->m_Position = 2;
  Call("http_request", {Str(server.Url("/fill")), Str("GET"), testvalues::Real(-1), testvalues::Ref(0x8000001, 2)});
  EXPECT_EQ(s_buffers[2]->m_RefCount, 1);
  WaitFinals(1);
  Final& f = Finals()[0];
  EXPECT_EQ(f.map["result"], "16");
  EXPECT_EQ(f.map["contentLength"], "14");
  EXPECT_EQ(f.map["sizeDownloaded"], "14");
  EXPECT_EQ(f.map["status"], "0");
  EXPECT_EQ(std::string((const char*)s_buffers[2]->m_pData + 2, 14), "response-bytes");
  EXPECT_EQ(s_buffers[2]->m_RefCount, 0);
  DsMap_DestroyIndex(headers);
}

}  // namespace
