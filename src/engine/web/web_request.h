// WebRequest: a GET of an http or https address, run by libcurl on a worker thread or by the
// browser's fetch (engine/web/web_transport.h).
// The result is handed over on the main loop (at the start of a frame of the world that made
// the request, or by DeliverFinished), so game code reads isDone/error/data without locks.
//
//   auto request = WebRequest::Get("https://example.org/icon.png");
//   while (!request->isDone()) co_await NextFrame{};
//   if (request->ok()) Use(request->data());
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct WebRequestOptions {
  float timeoutSeconds = 10;          // the whole transfer, connecting included
  size_t maxBytes = 8 * 1024 * 1024;  // a longer answer is an error, not a truncated success
};

class WebRequest {
 public:
  // Starts the request at once. An address that is not http or https (IsWebAddress) is refused
  // (the request is then done with an error on the next delivery); redirects stay on http(s).
  static std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {});

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // Empty when the request succeeded (an http status of 400 or more is an error).
  const std::string& error() const { return error_; }
  bool ok() const { return done_ && error_.empty(); }
  long responseCode() const { return responseCode_; }
  const std::string& data() const { return data_; }

  // Hands every request finished by the worker over to the main loop now.
  static void DeliverFinished();
  // Requests started and not yet delivered.
  static int pendingCount();

 private:
  std::string url_;
  WebRequestOptions options_;
  bool done_ = false;
  std::string error_;
  long responseCode_ = 0;
  std::string data_;
};

}  // namespace engine
