// A tiny HTTP server on 127.0.0.1 for tests of web requests: one thread, one route table,
// one answer per connection. A route that hangs accepts the request and never answers (a raw
// one may stop after its bytes), so the client's timeout has to end it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

class HttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    bool hang = false;
  };

  HttpServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(listen_, 16);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HttpServer() {
    stop_ = true;
    thread_.join();
    for (int fd : hung_) close(fd);
    close(listen_);
  }

  void Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  // This path is answered with these bytes as they are (no answer built around them); then the
  // connection is closed, or held open for ever if hang.
  void SetRaw(const std::string& path, std::string bytes, bool hang) {
    std::lock_guard lock(mutex_);
    raw_[path] = {std::move(bytes), hang};
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // How many requests asked for this path so far.
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  // The request line and headers of the newest request for this path ("" before one came).
  std::string LastRequest(const std::string& path) {
    std::lock_guard lock(mutex_);
    return requests_[path];
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      char buf[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd c{fd, POLLIN, 0};
        if (poll(&c, 1, 1000) <= 0) break;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      const size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      Route route{404, "not found", false};
      std::pair<std::string, bool> raw;
      {
        std::lock_guard lock(mutex_);
        ++hits_[path];
        requests_[path] = request;
        if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
        if (auto it = raw_.find(path); it != raw_.end()) raw = it->second;
      }
      if (raw.first.empty() && route.hang) {
        hung_.push_back(fd);
        continue;
      }
      const std::string answer = !raw.first.empty() ? raw.first
                                                    : "HTTP/1.1 " + std::to_string(route.status) +
                                                          " X\r\nContent-Length: " + std::to_string(route.body.size()) +
                                                          "\r\nConnection: close\r\n\r\n" + route.body;
      for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = write(fd, answer.data() + sent, answer.size() - sent);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      if (raw.second) {
        hung_.push_back(fd);
        continue;
      }
      close(fd);
    }
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, std::string> requests_;
  std::map<std::string, std::pair<std::string, bool>> raw_;
  std::map<std::string, int> hits_;
  std::vector<int> hung_;
};

}  // namespace engine::testing
