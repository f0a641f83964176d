// The desktop's transfers: libcurl on two worker threads.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/app_identity.h"
#include "engine/web/web_transport.h"

namespace engine {

namespace {

using Job = WebJob;

size_t Append(char* bytes, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t n = size * count;
  if (job->data.size() + n > job->options.maxBytes) return 0;  // stops the transfer
  job->data.append(bytes, n);
  return n;
}

}  // namespace

// Two threads, so a slow address does not hold every other request behind it.
struct WebWorker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::unique_ptr<Job>> queued;
  std::vector<std::unique_ptr<Job>> finished;
  std::vector<std::thread> threads;
  std::atomic<bool> stopping{false};
  int pending = 0;

  static WebWorker& Get() {
    static WebWorker worker;
    return worker;
  }

  WebWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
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
    for (std::thread& t : threads) t.join();
    curl_global_cleanup();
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
    CURL* curl = curl_easy_init();
    if (!curl) {
      job.error = "the web library could not start a request";
      return;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // The address was checked (IsWebAddress); a server's redirect is held to the same two.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.options.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Abort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, GetAppIdentity().folder.c_str());
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.code);
    if (result == CURLE_WRITE_ERROR && job.data.size() >= job.options.maxBytes)
      job.error = "the answer is longer than " + std::to_string(job.options.maxBytes) + " bytes";
    else if (result != CURLE_OK) job.error = message[0] ? message : curl_easy_strerror(result);
    if (!job.error.empty()) job.data.clear();
    curl_easy_cleanup(curl);
  }
};

namespace web_transport {

void Start(std::unique_ptr<WebJob> job) {
  WebWorker& worker = WebWorker::Get();
  {
    std::lock_guard lock(worker.mutex);
    ++worker.pending;
    worker.queued.push_back(std::move(job));
  }
  worker.wake.notify_one();
}

void TakeFinished(std::vector<std::unique_ptr<WebJob>>& out) {
  WebWorker& worker = WebWorker::Get();
  std::lock_guard lock(worker.mutex);
  out.swap(worker.finished);
  worker.pending -= static_cast<int>(out.size());
}

int Pending() {
  WebWorker& worker = WebWorker::Get();
  std::lock_guard lock(worker.mutex);
  return worker.pending;
}

}  // namespace web_transport

}  // namespace engine
