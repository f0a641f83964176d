// The page's transfers: the browser's fetch (emscripten_fetch). No threads: the browser calls
// back on the main thread between frames, and WebRequest hands the answers over as on the desktop.
// The server asked must allow the page's origin (CORS); the browser follows redirects itself.
#include <emscripten/fetch.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/web/web_transport.h"

namespace engine {

namespace {

std::vector<std::unique_ptr<WebJob>>& Finished() {
  static std::vector<std::unique_ptr<WebJob>> finished;
  return finished;
}
int pending = 0;

void Done(emscripten_fetch_t* fetch, bool succeeded) {
  std::unique_ptr<WebJob> job(static_cast<WebJob*>(fetch->userData));
  job->code = fetch->status;
  if (succeeded && fetch->numBytes > job->options.maxBytes) {
    job->error = "the answer is longer than " + std::to_string(job->options.maxBytes) + " bytes";
  } else if (succeeded) {
    job->data.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  } else if (fetch->status == 0) {
    job->error = "the browser could not reach " + job->url + " (offline, refused, timed out or not allowed by CORS)";
  } else {
    job->error =
        "the server answered " + std::to_string(fetch->status) + (fetch->statusText[0] ? " " : "") + fetch->statusText;
  }
  emscripten_fetch_close(fetch);
  Finished().push_back(std::move(job));
}

void Succeeded(emscripten_fetch_t* fetch) { Done(fetch, true); }
void Failed(emscripten_fetch_t* fetch) { Done(fetch, false); }

}  // namespace

namespace web_transport {

void Start(std::unique_ptr<WebJob> job) {
  ++pending;
  const std::string& url = job->url;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    job->error = "only http and https addresses can be fetched in the browser: " + url;
    Finished().push_back(std::move(job));
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(job->options.timeoutSeconds * 1000);
  attr.onsuccess = Succeeded;
  attr.onerror = Failed;
  attr.userData = job.get();
  const std::string target = url;  // the job is owned by the callback from here on
  job.release();
  emscripten_fetch(&attr, target.c_str());
}

void TakeFinished(std::vector<std::unique_ptr<WebJob>>& out) {
  out.swap(Finished());
  pending -= static_cast<int>(out.size());
}

int Pending() { return pending; }

}  // namespace web_transport

}  // namespace engine
