// A small HTTP server on loopback for the request tests: one thread
// accepts, one thread per connection; the handler gets the request head and
// body and returns the raw response ("HOLD" waits until released); the
// response may trickle out a byte at a time.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"

// A loopback HTTP server: one thread accepts, one thread per connection.
// Handlers get the request head and body and return the raw response.
class LoopServer {
 public:
  std::function<std::string(const std::string& head, const std::string& body)> handler;
  std::atomic<int> active{0}, peak{0};
  std::atomic<bool> release{false};
  // When set, the response goes out one byte per interval (until released
  // or the client hangs up).
  std::chrono::milliseconds trickle{0};

  LoopServer() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(m_fd, 32);
    socklen_t n = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
    m_port = ntohs(a.sin_port);
    m_accept = std::thread([this] { AcceptLoop(); });
  }
  ~LoopServer() {
    m_stop = true;
    release = true;
    m_accept.join();
    for (auto& t : m_workers) t.join();
    close(m_fd);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

 private:
  void AcceptLoop() {
    while (!m_stop) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int c = accept(m_fd, nullptr, nullptr);
      if (c < 0) continue;
      m_workers.emplace_back([this, c] { Serve(c); });
    }
  }
  void Serve(int c) {
    int now = ++active;
    int seen = peak;
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    std::string data;
    char chunk[4096];
    size_t headEnd = std::string::npos;
    size_t need = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = recv(c, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      data.append(chunk, (size_t)n);
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
        size_t cl = data.find("Content-Length: ");
        need = cl != std::string::npos && cl < headEnd ? std::stoul(data.substr(cl + 16)) : 0;
      }
      if (headEnd != std::string::npos && data.size() >= headEnd + 4 + need) break;
    }
    std::string head = data.substr(0, headEnd == std::string::npos ? data.size() : headEnd);
    std::string body = headEnd == std::string::npos ? "" : data.substr(headEnd + 4);
    std::string response = handler(head, body);
    if (response == "HOLD") {
      for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      response = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nheld";
    }
    size_t sent = 0;
    while (sent < response.size()) {
      size_t part = trickle.count() > 0 ? 1 : response.size() - sent;
      ssize_t n = send(c, response.data() + sent, part, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += (size_t)n;
      if (trickle.count() > 0) {
        if (release) break;
        std::this_thread::sleep_for(trickle);
      }
    }
    --active;
    shutdown(c, SHUT_RDWR);
    close(c);
  }

  int m_fd;
  int m_port;
  std::atomic<bool> m_stop{false};
  std::thread m_accept;
  std::vector<std::thread> m_workers;
};

// A result map of the request list as text pairs (reals printed as
// integers).
inline std::map<std::string, std::string> ReadMap(int32_t index) {
  std::map<std::string, std::string> out;
  CDS_Map* map = DsMap_GetByIndex(index);
  if (!map) return out;
  map->ForEach([&](DsMapEntry* e) {
    std::string key = e->m_key.pStr && e->m_key.pStr->m_pText ? e->m_key.pStr->m_pText : "";
    if (RValue_Kind(&e->m_value) == VALUE_STRING)
      out[key] = e->m_value.pStr && e->m_value.pStr->m_pText ? e->m_value.pStr->m_pText : "";
    else
      out[key] = std::to_string((long long)RValue_AsReal(&e->m_value));
  });
  return out;
}
