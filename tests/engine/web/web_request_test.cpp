// Web requests: answers, errors and timeouts arrive on the main loop, never half-done.
#include "engine/web/web_request.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/http_server.h"
#include "../support/scoped_app_identity.h"
#include "../support/temp_folder.h"
#include "engine/core/world.h"
#include "engine/web/curl_library.h"

namespace engine {
namespace {

using testing::HttpServer;

// Delivers finished requests until this one is done (a guard against a hang, not a timing check).
void WaitFor(const WebRequest& r) {
  // The sleep gives a transfer time to run, and DeliverFinished, called on the test's own thread,
  // is what lets isDone turn true. 2000 rounds of 5 ms give up after about 10 s, above the longest
  // timeout these tests set (5 s), so a request's own timeout error arrives before the loop runs
  // out.
  for (int i = 0; i < 2000 && !r.isDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    WebRequest::DeliverFinished();
  }
  // A fatal assertion returns from this helper only: the calling test is marked failed but goes on
  // to its own checks with the unfinished request.
  ASSERT_TRUE(r.isDone()) << r.url();
}

TEST(WebRequestTest, AnswersAndErrorsByCase) {
  HttpServer server;
  server.Set("/ok", {200, "hello", false});
  server.Set("/gone", {404, "missing", false});
  server.Set("/broken", {500, "oops", false});
  // 5000 bytes against the 1000 allowed by this route's case below: an answer over maxBytes is an
  // error with empty data, not a text cut to 1000.
  server.Set("/big", {200, std::string(5000, 'x'), false});
  struct Case {
    std::string url;
    bool ok;
    std::string data;
    WebRequestOptions options{};
  };
  const Case cases[] = {
      {server.Url("/ok"), true, "hello"},  {server.Url("/gone"), false, ""},
      {server.Url("/broken"), false, ""},  {server.Url("/big"), false, "", {.timeoutSeconds = 5, .maxBytes = 1000}},
      {"ftp://127.0.0.1/file", false, ""}, {"not an address", false, ""},
  };
  for (const Case& c : cases) {
    auto r = WebRequest::Get(c.url, c.options);
    // No DeliverFinished has run since Get, so even an address that can be refused at once must
    // still be pending here.
    EXPECT_FALSE(r->isDone()) << "a result waits for the main loop: " << c.url;
    WaitFor(*r);
    EXPECT_EQ(r->ok(), c.ok) << c.url << ": " << r->error();
    EXPECT_EQ(r->data(), c.data) << c.url;
    if (!c.ok) {
      EXPECT_FALSE(r->error().empty()) << c.url;
    }
  }
}

bool WebLibraryLoaded() {
  // RTLD_NOLOAD makes dlopen a question: it returns a handle only if the library is already
  // mapped, and never maps it itself.
  void* handle = dlopen(curl_library::kFile, RTLD_NOW | RTLD_NOLOAD);
  // A successful dlopen adds a reference even with RTLD_NOLOAD; giving it back keeps the question
  // from pinning the library in memory.
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Read before main: whether the loader mapped the web library with the program.
const bool g_webLibraryAtStart = WebLibraryLoaded();

// A run that never goes online never maps the web library; the first request opens it.
TEST(WebRequestTest, TheWebLibraryIsOpenedByTheFirstRequestOnly) {
  EXPECT_FALSE(g_webLibraryAtStart) << "the program maps " << curl_library::kFile << " at start-up";
  // The checks below need a process that has not yet made a request, which depends on test order
  // and filters. The start-up check above uses a value read before main, so it holds in any order
  // and comes first.
  if (WebLibraryLoaded()) GTEST_SKIP() << "an earlier test in this process made a request";
  HttpServer server;
  server.Set("/ok", {200, "hello", false});
  WebRequest::DeliverFinished();
  EXPECT_EQ(WebRequest::pendingCount(), 0);
  EXPECT_FALSE(WebLibraryLoaded()) << "asking for finished requests opens nothing";
  auto refused = WebRequest::Get("ftp://127.0.0.1/file");
  WaitFor(*refused);
  EXPECT_FALSE(WebLibraryLoaded()) << "an address refused before any transfer opens nothing";
  auto r = WebRequest::Get(server.Url("/ok"));
  WaitFor(*r);
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->data(), "hello");
  EXPECT_TRUE(WebLibraryLoaded());
}

TEST(WebRequestTest, AWebLibraryMissingOrWithoutItsFunctionsIsNamed) {
  const struct {
    const char* file;
    bool ok;
    // Each part must occur somewhere in the error text; an empty list asks nothing of it.
    std::vector<std::string> says;
  } cases[] = {
      {curl_library::kFile, true, {}},
      {"libcurl-not-installed.so.4", false, {"libcurl-not-installed.so.4", "could not be loaded"}},
      {"libm.so.6", false, {"libm.so.6", "has no function curl_global_init"}},
  };
  for (const auto& c : cases) {
    std::string error;
    // The first case loads the real library, so the later ones also show that Load judges the file
    // it is given and does not answer from an earlier success. libm.so.6 exists but has no curl
    // functions, which takes it past the loading step to the missing-function error.
    EXPECT_EQ(curl_library::Load(c.file, error), c.ok) << c.file << ": " << error;
    for (const std::string& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST(WebRequestTest, TheUserAgentIsTheAppsFolderName) {
  HttpServer server;
  server.Set("/who", {200, "", false});
  testing::ScopedAppIdentity identity({"Sample Game", "samplegame"});
  auto r = WebRequest::Get(server.Url("/who"));
  WaitFor(*r);
  EXPECT_TRUE(r->ok()) << r->error();
  // The line breaks on both sides make this match the whole header line: "samplegame" with
  // anything added, or the display name "Sample Game", would not pass.
  EXPECT_NE(server.LastRequest("/who").find("\r\nUser-Agent: samplegame\r\n"), std::string::npos)
      << server.LastRequest("/who");
}

TEST(WebRequestTest, AServerThatNeverAnswersEndsInATimeoutError) {
  HttpServer server;
  server.Set("/hang", {200, "", true});
  auto r = WebRequest::Get(server.Url("/hang"), {.timeoutSeconds = 0.3f});
  WaitFor(*r);
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

TEST(WebRequestTest, AnswersCutShortOrNotOfTheWebAreErrorsWithoutData) {
  HttpServer server;
  // The header promises 100 bytes, while /cut sends 15 and /stalls 12, so a 200 status alone must
  // not count as success.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100\r\n\r\n";
  server.SetRaw("/cut", head + "only part of it", false);
  server.SetRaw("/stalls", head + "a first part", true);
  // The blank line that ends the headers never comes, so the wait is for headers, not for a body.
  server.SetRaw("/headers-only", "HTTP/1.1 200 OK\r\n", true);
  server.SetRaw("/nonsense", "\x7f\x45\x4c\x46 this is no web answer\r\n\r\n", false);
  server.SetRaw("/closed", " ", false);
  const std::pair<std::string, std::string> cases[] = {
      {"/cut", ""}, {"/stalls", "timed out"}, {"/headers-only", "timed out"}, {"/nonsense", ""}, {"/closed", ""},
  };
  for (const auto& [route, error] : cases) {
    auto r = WebRequest::Get(server.Url(route), {.timeoutSeconds = 0.3f});
    WaitFor(*r);
    EXPECT_FALSE(r->ok()) << route;
    EXPECT_EQ(r->data(), "") << route << ": nothing half-received is handed on";
    // Finding an empty string always succeeds, so a case with "" accepts any message here; the
    // next check still demands that there is one.
    EXPECT_NE(r->error().find(error), std::string::npos) << route << ": " << r->error();
    EXPECT_FALSE(r->error().empty()) << route;
  }
}

// Only http and https are fetched: an address of another scheme never reaches the web library,
// and a server's redirect to one is refused, wherever it points.
TEST(WebRequestTest, OnlyHttpAndHttpsAreFetchedForTheAddressAndEveryRedirect) {
  testing::TempFolder dir;
  testing::WriteFile(dir / "secret.txt", "secret");
  HttpServer server;
  server.Set("/ok", {200, "fine", false});
  auto redirect = [](const std::string& to) {
    return "HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  };
  const std::pair<std::string, std::string> redirects[] = {
      {"/to-file", "file://" + (dir / "secret.txt")},
      {"/to-ftp", "ftp://127.0.0.1/secret.txt"},
      {"/to-gopher", "gopher://127.0.0.1/"},
      {"/to-dict", "dict://127.0.0.1/d:secret"},
      {"/to-ok", server.Url("/ok")},
      {"/to-to-file", server.Url("/to-file")},
  };
  for (const auto& [path, to] : redirects) server.SetRaw(path, redirect(to), false);
  struct Case {
    std::string url;
    bool ok;
    std::string says;
  };
  const Case cases[] = {
      {server.Url("/to-ok"), true, ""},
      {"HTTP://127.0.0.1:" + server.Url("/ok").substr(17), true, ""},
      {"file://" + (dir / "secret.txt"), false, "only http and https addresses are fetched"},
      {"FILE://" + (dir / "secret.txt"), false, "only http and https addresses are fetched"},
      {"ftp://127.0.0.1/x", false, "only http and https addresses are fetched"},
      {"gopher://127.0.0.1/", false, "only http and https addresses are fetched"},
      {"http:///etc/passwd", false, "only http and https addresses are fetched"},
      {server.Url("/to-file"), false, "file"},
      {server.Url("/to-ftp"), false, "ftp"},
      {server.Url("/to-gopher"), false, "gopher"},
      {server.Url("/to-dict"), false, "dict"},
      {server.Url("/to-to-file"), false, "file"},
  };
  World world;
  for (const Case& c : cases) {
    auto r = WebRequest::Get(c.url);
    EXPECT_FALSE(r->isDone()) << "even a refusal waits for the main loop: " << c.url;
    WaitFor(*r);
    EXPECT_EQ(r->ok(), c.ok) << c.url << ": " << r->error();
    // Directly refused addresses must give the fixed message, refused redirects need only name the
    // scheme, and the empty text of the successful cases matches anything.
    EXPECT_NE(r->error().find(c.says), std::string::npos) << c.url << ": " << r->error();
    EXPECT_EQ(r->data().find("secret"), std::string::npos) << c.url;
  }
}

}  // namespace
}  // namespace engine
