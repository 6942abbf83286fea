// The request list and the HTTP client against a small server on loopback:
// status, headers, body, progress events, the thread limit, the receive
// cap, queued event maps and their order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "platform/linux/HttpClient.h"
#include "tests/support/Runtime.h"
#include "tests/VU_Raveru/Files/Http/LoopServer.h"

namespace {


struct Raised {
  int32_t number;
  std::map<std::string, std::string> map;
  std::map<std::string, std::string> headers;
};
std::vector<Raised>& Events() {
  static std::vector<Raised> events;
  return events;
}

void Record(int32_t number) {
  Raised r{number, ReadMap(g_AsyncLoadMap), {}};
  auto h = r.map.find("response_headers");
  if (h != r.map.end()) r.headers = ReadMap(std::stoi(h->second));
  Events().push_back(r);
}

class HttpTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Events().clear();
    g_pAsyncRaiseEvent = Record;
  }
  void TearDown() override {
    HttpRequestList_Shutdown();
    g_pAsyncRaiseEvent = nullptr;
    RuntimeTest::TearDown();
  }
  // Runs passes until count final HTTP events arrived (5 s at most).
  static std::vector<Raised> Finals(size_t count) {
    std::vector<Raised> finals;
    for (int i = 0; i < 500 && finals.size() < count; ++i) {
      Async_DispatchPass();
      finals.clear();
      for (auto& e : Events())
        if (e.map.count("result")) finals.push_back(e);
      if (finals.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return finals;
  }
  static HTTP_REQ_CONTEXT* Get(const std::string& url) {
    return LoadSave_HttpGet(url.c_str(), Http_BuiltinFinish, nullptr, nullptr, 2000);
  }
};

TEST_F(HttpTest, GetDeliversStatusHeadersAndBodyOnce) {
  LoopServer server;
  server.handler = [](const std::string& head, const std::string&) {
    EXPECT_EQ(head.rfind("GET /hello?x=1 HTTP/1.1", 0), 0u) << head;
    return std::string(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nX-Dup: first\r\nX-Dup: second\r\n"
        "Connection: close\r\n\r\nhello");
  };
  int32_t id = HttpRequest_PeekId();
  HTTP_REQ_CONTEXT* record = Get(server.Url("/hello?x=1"));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_id, id);
  EXPECT_EQ(HttpRequest_PeekId(), id + 1);
  auto finals = Finals(1);
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(finals[0].number, HTTP_EVENT);
  EXPECT_EQ(finals[0].map["id"], std::to_string(id));
  EXPECT_EQ(finals[0].map["url"], server.Url("/hello?x=1"));
  EXPECT_EQ(finals[0].map["result"], "hello");
  EXPECT_EQ(finals[0].map["http_status"], "404");
  EXPECT_EQ(finals[0].map["status"], "0");
  EXPECT_EQ(finals[0].headers["X-Dup"], "first");
  EXPECT_EQ(finals[0].headers["Content-Length"], "5");
  // The record and its header map are gone; further passes raise nothing.
  EXPECT_EQ(HttpRequestList_Head(), nullptr);
  EXPECT_EQ(DsMap_GetByIndex(std::stoi(finals[0].map["response_headers"])), nullptr);
  size_t before = Events().size();
  Async_DispatchPass();
  EXPECT_EQ(Events().size(), before);
}

TEST_F(HttpTest, PostAndGeneralRequestsSendMethodHeadersAndBody) {
  LoopServer server;
  server.handler = [](const std::string& head, const std::string& body) {
    std::string method = head.substr(0, head.find(' '));
    bool form = head.find("Content-Type: application/x-www-form-urlencoded") != std::string::npos;
    bool custom = head.find("X-Game: yes") != std::string::npos;
    std::string reply = method + "|" + body + "|" + (form ? "form" : "") + (custom ? "custom" : "");
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" +
           reply;
  };
  LoadSave_HttpPost(server.Url("/p").c_str(), "a=1&b=2", Http_BuiltinFinish, nullptr, nullptr, 2000);
  const char bytes[] = {'x', 0, 'y'};
  HTTP_REQ_CONTEXT* put = LoadSave_HttpRequest(server.Url("/q").c_str(), "PUT", "X-Game: yes\r\n", bytes,
                                               Http_BuiltinFinish, nullptr, nullptr, 2000, 3, false);
  auto finals = Finals(2);
  ASSERT_EQ(finals.size(), 2u);
  std::map<std::string, std::string> byUrl;
  for (auto& f : finals) byUrl[f.map["url"]] = f.map["result"];
  EXPECT_EQ(byUrl[server.Url("/p")], "POST|a=1&b=2|form");
  // The sized body keeps its 0 byte (3 bytes arrive; the text shows "x").
  EXPECT_EQ(byUrl[server.Url("/q")].rfind("PUT|x", 0), 0u);
  (void)put;
}

TEST_F(HttpTest, NinthRequestWaitsAndAllFinishOnce) {
  LoopServer server;
  server.handler = [](const std::string&, const std::string&) { return std::string("HOLD"); };
  std::vector<HTTP_REQ_CONTEXT*> records;
  for (int i = 0; i < 9; ++i) records.push_back(Get(server.Url("/slow" + std::to_string(i))));
  EXPECT_EQ(HttpThreads_Running(), HTTP_MAX_THREADS);
  EXPECT_EQ(records[8]->m_status, HTTP_STATUS_WAIT_GET);
  for (int i = 0; i < 8; ++i) EXPECT_NE(records[i]->m_status, HTTP_STATUS_WAIT_GET);
  // Let the server see all eight, then answer.
  for (int i = 0; i < 300 && server.active < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(server.active.load(), 8);
  server.release = true;
  auto finals = Finals(9);
  ASSERT_EQ(finals.size(), 9u);
  std::map<std::string, int> ids;
  for (auto& f : finals) {
    EXPECT_EQ(f.map["result"], "held");
    ids[f.map["id"]]++;
  }
  EXPECT_EQ(ids.size(), 9u);
  EXPECT_LE(server.peak.load(), HTTP_MAX_THREADS);
}

TEST_F(HttpTest, LargeBodyWithoutLengthGrowsAndReportsProgress) {
  LoopServer server;
  std::string big(300000, 'z');
  server.handler = [&](const std::string&, const std::string&) {
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big;
  };
  HTTP_REQ_CONTEXT* record = Get(server.Url("/big"));
  auto finals = Finals(1);
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(finals[0].map["result"].size(), big.size());
  EXPECT_EQ(finals[0].map["status"], "0");
  (void)record;
  // Progress maps, when a pass caught the transfer running, carry -1.
  for (auto& e : Events())
    if (e.map.count("sizeDownloaded")) {
      EXPECT_EQ(e.map["status"], "1");
      EXPECT_EQ(e.map["contentLength"], "-1");
    }
}

TEST_F(HttpTest, ProgressEventWhileReceiving) {
  // A record held at the receiving state raises progress at every pass.
  HTTP_REQ_CONTEXT* record = new HTTP_REQ_CONTEXT("http://x/", 16, Http_BuiltinFinish, nullptr, nullptr, false);
  record->m_status = HTTP_STATUS_RECEIVING;
  record->m_contentLength = 100;
  record->m_received = 40;
  HttpRequestList_Pass();
  HttpRequestList_Pass();
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].number, HTTP_EVENT);
  EXPECT_EQ(Events()[0].map["contentLength"], "100");
  EXPECT_EQ(Events()[0].map["sizeDownloaded"], "40");
  EXPECT_EQ(Events()[0].map["status"], "1");
  EXPECT_EQ(Events()[0].map["id"], std::to_string(record->m_id));
  record->m_status = HTTP_STATUS_FINISHED;
  HttpRequestList_Pass();
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[2].map["status"], "-1");  // never completed
}

TEST_F(HttpTest, AnnouncedLengthIsNotTrusted) {
  LoopServer server;
  server.handler = [](const std::string&, const std::string&) {
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\nConnection: close\r\n\r\nshort");
  };
  static int32_t capacity = 0;
  THttpFinish finish = [](HTTP_REQ_CONTEXT* r, void* user, int32_t* map) {
    capacity = r->m_capacity;
    return Http_BuiltinFinish(r, user, map);
  };
  LoadSave_HttpGet(server.Url("/lie").c_str(), finish, nullptr, nullptr, 2000);
  auto finals = Finals(1);
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(finals[0].map["result"], "short");
  EXPECT_EQ(finals[0].map["status"], "-1");
  // The buffer never followed the claim past the cap.
  EXPECT_GT(capacity, HTTP_DATA_SIZE);
  EXPECT_LE(capacity, 16 * 1024 * 1024 + 1);
}

TEST_F(HttpTest, AResponseOverTheReceiveCapIsRefused) {
  g_HttpLimits.maxResponse = 1000;
  for (size_t size : {1000u, 1001u}) {
    SCOPED_TRACE(size);
    Events().clear();
    LoopServer server;
    const std::string body(size, 'q');
    server.handler = [&](const std::string&, const std::string&) {
      return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
    };
    Get(server.Url("/capped"));
    auto finals = Finals(1);
    ASSERT_EQ(finals.size(), 1u);
    if (size == 1000) {
      EXPECT_EQ(finals[0].map["status"], "0");
      EXPECT_EQ(finals[0].map["result"], body);
    } else {
      EXPECT_EQ(finals[0].map["status"], "-1");
      EXPECT_LE(finals[0].map["result"].size(), 1000u);
    }
  }
  g_HttpLimits.maxResponse = HTTP_MAX_RESPONSE;
}

TEST_F(HttpTest, ConnectFailureStillGivesOneFinalEvent) {
  // A port nothing listens on: bind one, close it, use its number.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  g_fHttpBuiltinsUsed = true;
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
  Get(url);
  auto finals = Finals(1);
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(finals[0].map["http_status"], "200");
  EXPECT_EQ(finals[0].map["status"], "-1");
  EXPECT_EQ(finals[0].map["result"], "");
}

// Limits lowered for the time of a test.
class HttpLimitTest : public HttpTest {
 protected:
  void TearDown() override {
    g_HttpLimits = HttpLimits();
    HttpTest::TearDown();
  }
  // The request's final event arrived within the limit.
  static void ExpectEndsWithin(const std::string& url, std::chrono::milliseconds most) {
    auto start = std::chrono::steady_clock::now();
    Get(url);
    auto finals = Finals(1);
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0].map["status"], "-1");
    EXPECT_LT(took, most);
  }
};

// A server that sends one byte every 200 ms is below any useful speed: the
// request ends once the transfer stays that slow for the low-speed time.
TEST_F(HttpLimitTest, ATricklingServerEndsTheRequest) {
  LoopServer server;
  server.trickle = std::chrono::milliseconds(200);
  server.handler = [](const std::string&, const std::string&) {
    return "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'x');
  };
  g_HttpLimits.lowSpeedSeconds = 1;
  ExpectEndsWithin(server.Url("/slow"), std::chrono::milliseconds(4000));
}

// A server that answers nothing: the whole request ends at its time limit.
TEST_F(HttpLimitTest, ASilentServerEndsTheRequestAtTheTotalTime) {
  LoopServer server;
  server.handler = [](const std::string&, const std::string&) { return std::string("HOLD"); };
  g_HttpLimits.totalMilliseconds = 300;
  ExpectEndsWithin(server.Url("/silent"), std::chrono::milliseconds(3000));
}

// Redirects to itself: followed only so many times.
TEST_F(HttpLimitTest, RedirectsAreFollowedAFewTimesOnly) {
  LoopServer server;
  static std::atomic<int> hits{0};
  hits = 0;
  server.handler = [](const std::string&, const std::string&) {
    ++hits;
    return std::string("HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  };
  g_HttpLimits.maxRedirects = 3;
  ExpectEndsWithin(server.Url("/again"), std::chrono::milliseconds(3000));
  EXPECT_EQ(hits, 4);  // the request and three redirects
}

TEST_F(HttpTest, QueuedMapsFireInOrderIncludingOnesQueuedDuringAnEvent) {
  static int32_t nested = -1;
  g_pAsyncRaiseEvent = [](int32_t number) {
    Record(number);
    if (number == 63) {
      nested = DsMap_CreateWithEntries(1, "k", 3.0, (const char*)nullptr);
      QueueAsyncEventMap(nested, 75);
    }
  };
  int32_t m1 = DsMap_CreateWithEntries(1, "k", 1.0, (const char*)nullptr);
  int32_t m2 = DsMap_CreateWithEntries(1, "k", 2.0, (const char*)nullptr);
  QueueAsyncEventMap(m1, 63);
  QueueAsyncEventMap(m2, 72);
  HttpRequestList_Pass();
  ASSERT_EQ(Events().size(), 3u);
  EXPECT_EQ(Events()[0].number, 63);
  EXPECT_EQ(Events()[1].number, 72);
  EXPECT_EQ(Events()[2].number, 75);
  EXPECT_EQ(Events()[2].map["k"], "3");
  // Each map is deleted after its event.
  EXPECT_EQ(DsMap_GetByIndex(m1), nullptr);
  EXPECT_EQ(DsMap_GetByIndex(nested), nullptr);
  EXPECT_EQ(HttpRequestList_Head(), nullptr);
}

TEST_F(HttpTest, QueuedBufferIsDeletedAfterItsEvent) {
  static std::vector<int32_t> deleted;
  deleted.clear();
  g_pAsyncDeleteBuffer = [](int32_t index) { deleted.push_back(index); };
  QueueAsyncEventBuffer(DsMap_CreateWithEntries(0), 7, 72);
  HttpRequestList_Pass();
  g_pAsyncDeleteBuffer = nullptr;
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(deleted, std::vector<int32_t>{7});
}

}  // namespace
