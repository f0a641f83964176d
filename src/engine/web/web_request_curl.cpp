// The desktop's transfers: libcurl on two worker threads, opened on the first request.
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/app_identity.h"
#include "engine/web/curl_library.h"
#include "engine/web/web_transport.h"

namespace engine {

namespace {

using Job = WebJob;

// libcurl takes a return other than n as a failure and ends the transfer. An answer of exactly
// maxBytes passes: with a limit of 100 and 60 bytes held, a piece of 40 is kept and one of 41
// refused.
size_t Append(char* bytes, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t n = size * count;
  if (job->data.size() + n > job->options.maxBytes) return 0;  // stops the transfer
  job->data.append(bytes, n);
  return n;
}

}  // namespace

namespace curl_library {

// The functions the transfers call.
struct Api {
  CURLcode (*globalInit)(long flags);
  void (*globalCleanup)();
  CURL* (*easyInit)();
  // Called through a pointer, the variadic functions get no type check from curl's header macros,
  // so numbers must be passed as long (1L, not 1).
  CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...);
  CURLcode (*easyPerform)(CURL* curl);
  CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...);
  const char* (*easyStrerror)(CURLcode code);
  void (*easyCleanup)(CURL* curl);
};

namespace {

// F is deduced from the Api field, and nothing checks it against the library: a wrong signature
// there shows only when it is called.
template <class F>
bool Find(void* handle, const char* file, const char* name, F*& out, std::string& error) {
  out = reinterpret_cast<F*>(dlsym(handle, name));
  if (!out) error = std::string("the web library ") + file + " has no function " + name;
  return out != nullptr;
}

bool Open(const char* file, Api& api, std::string& error) {
  // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a transfer.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("the web library ") + file + " could not be loaded" + (why ? std::string(": ") + why : "");
    return false;
  }
  return Find(handle, file, "curl_global_init", api.globalInit, error) &&
         Find(handle, file, "curl_global_cleanup", api.globalCleanup, error) &&
         Find(handle, file, "curl_easy_init", api.easyInit, error) &&
         Find(handle, file, "curl_easy_setopt", api.easySetopt, error) &&
         Find(handle, file, "curl_easy_perform", api.easyPerform, error) &&
         Find(handle, file, "curl_easy_getinfo", api.easyGetinfo, error) &&
         Find(handle, file, "curl_easy_strerror", api.easyStrerror, error) &&
         Find(handle, file, "curl_easy_cleanup", api.easyCleanup, error);
}

}  // namespace

bool Load(const char* file, std::string& error) {
  Api api{};
  return Open(file, api, error);
}

}  // namespace curl_library

// Two threads, so a slow address does not hold every other request behind it.
struct WebWorker {
  // Guards queued, finished and pending. curl and unavailable are set in the constructor before
  // the threads start and only read afterwards; stopping is atomic because Abort reads it without
  // the lock.
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::unique_ptr<Job>> queued;
  std::vector<std::unique_ptr<Job>> finished;
  std::vector<std::thread> threads;
  std::atomic<bool> stopping{false};
  // Raised in Start and lowered in TakeFinished, so it covers queued and running jobs and finished
  // ones not yet taken.
  int pending = 0;
  curl_library::Api curl{};
  std::string unavailable;  // why the library could not be opened; every job fails with it

  // Made by the first request: a run that never asks the web opens no library.
  static std::unique_ptr<WebWorker>& Instance() {
    static std::unique_ptr<WebWorker> worker;
    return worker;
  }
  static WebWorker& Get() {
    std::unique_ptr<WebWorker>& worker = Instance();
    if (!worker) worker = std::make_unique<WebWorker>();
    return *worker;
  }

  WebWorker() {
    if (!curl_library::Open(curl_library::kFile, curl, unavailable)) return;
    // Global set-up has to be finished before another thread uses libcurl. Without the library no
    // thread starts, and Start fails each job itself.
    curl.globalInit(CURL_GLOBAL_DEFAULT);
    for (int i = 0; i < 2; ++i) threads.emplace_back([this] { Run(); });
  }
  ~WebWorker() {
    {
      // Under the lock: a worker between its check and its sleep would miss the wake-up, and the
      // join below would wait for ever.
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    // A running transfer ends through Abort, and jobs still queued are dropped. The clean-up waits
    // for the joins because the threads use libcurl until then.
    for (std::thread& t : threads) t.join();
    if (unavailable.empty()) curl.globalCleanup();
  }

  void Run() {
    while (true) {
      std::unique_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queued.empty(); });
        if (stopping) return;
        job = std::move(queued.front());
        queued.pop_front();
      }
      Perform(*job);
      std::lock_guard lock(mutex);
      finished.push_back(std::move(job));
    }
  }

  static int Abort(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebWorker*>(self)->stopping ? 1 : 0;
  }

  void Perform(Job& job) {
    CURL* handle = curl.easyInit();
    if (!handle) {
      job.error = "the web library could not start a request";
      return;
    }
    // Empty at first, because some failures write no text and easyStrerror then supplies it. It
    // must outlive the handle that writes to it.
    char message[CURL_ERROR_SIZE] = {};
    curl.easySetopt(handle, CURLOPT_URL, job.url.c_str());
    // The address was checked (IsWebAddress); a server's redirect is held to the same two.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    // Before 7.85.0 (0x075500, where 0x55 is 85) the schemes are given as bits in a long.
    curl.easySetopt(handle, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Without this a 404 would count as CURLE_OK, with the error page as its data.
    curl.easySetopt(handle, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which does not go with several threads.
    curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    // In milliseconds: 2.5 seconds give 2500, and 0 means no limit to libcurl.
    curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(job.options.timeoutSeconds * 1000));
    curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, Append);
    curl.easySetopt(handle, CURLOPT_WRITEDATA, &job);
    // The progress callback is off by default; without this Abort would not be called and shutdown
    // would wait for the whole transfer.
    curl.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, Abort);
    curl.easySetopt(handle, CURLOPT_XFERINFODATA, this);
    curl.easySetopt(handle, CURLOPT_ERRORBUFFER, message);
    curl.easySetopt(handle, CURLOPT_USERAGENT, GetAppIdentity().folder.c_str());
    const CURLcode result = curl.easyPerform(handle);
    curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &job.code);
    if (result == CURLE_WRITE_ERROR && job.data.size() >= job.options.maxBytes)
      job.error = "the answer is longer than " + std::to_string(job.options.maxBytes) + " bytes";
    else if (result != CURLE_OK) job.error = message[0] ? message : curl.easyStrerror(result);
    // A failed request hands over no partial answer.
    if (!job.error.empty()) job.data.clear();
    curl.easyCleanup(handle);
  }
};

namespace web_transport {

void Start(std::unique_ptr<WebJob> job) {
  WebWorker& worker = WebWorker::Get();
  {
    std::lock_guard lock(worker.mutex);
    // Counted under the same lock that queues the job, so TakeFinished cannot subtract it before
    // it was added.
    ++worker.pending;
    if (!worker.unavailable.empty()) {
      job->error = worker.unavailable;
      worker.finished.push_back(std::move(job));
      return;
    }
    worker.queued.push_back(std::move(job));
  }
  worker.wake.notify_one();
}

void TakeFinished(std::vector<std::unique_ptr<WebJob>>& out) {
  WebWorker* worker = WebWorker::Instance().get();
  if (!worker) return;
  std::lock_guard lock(worker->mutex);
  // `out` must come in empty, since the swap moves its contents into finished and its new size is
  // what is subtracted from pending.
  out.swap(worker->finished);
  worker->pending -= static_cast<int>(out.size());
}

int Pending() {
  WebWorker* worker = WebWorker::Instance().get();
  if (!worker) return 0;
  std::lock_guard lock(worker->mutex);
  return worker->pending;
}

}  // namespace web_transport

}  // namespace engine
