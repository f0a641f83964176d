// The transfer side of WebRequest, one per target: libcurl on worker threads on the desktop
// (web_request_curl.cpp), the browser's fetch in a page (web_request_fetch.cpp). WebRequest::Get
// checks and queues a job here; finished jobs come back through TakeFinished on the main loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/web/web_request.h"

namespace engine {

// What the transfer fills in; copied into the request on the main loop.
struct WebJob {
  std::shared_ptr<WebRequest> request;
  std::string url;
  WebRequestOptions options;
  std::string error, data;
  long code = 0;
};

namespace web_transport {
void Start(std::unique_ptr<WebJob> job);
// Moves every finished job into out (which must be empty).
void TakeFinished(std::vector<std::unique_ptr<WebJob>>& out);
int Pending();
}  // namespace web_transport

}  // namespace engine
