// Device services: web addresses checked before anything is started, quit, vibration, identity.
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/support/temp_folder.h"

using namespace engine;

namespace {

// Replaces the launcher with one that records addresses, so these tests start no browser. The
// launcher and the quit request are static and have to be put back after each test.
struct DeviceTest : ::testing::Test {
  void SetUp() override {
    // The lambda holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed. It reads launcherSucceeds on each call, which lets a test change the result after
    // SetUp.
    Device::SetUrlLauncher([this](const std::string& url) {
      opened.push_back(url);
      return launcherSucceeds;
    });
  }
  void TearDown() override {
    Device::SetUrlLauncher(nullptr);
    Device::ClearQuitRequest();
  }
  std::vector<std::string> opened;
  bool launcherSucceeds = true;
};

TEST_F(DeviceTest, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    // A std::string because the last case contains a zero byte: its length of 21 covers the 20
    // characters of the address and that byte. A C string would end before it and look like an
    // accepted address.
    std::string url;
    bool opens;
  };
  // The refused cases have no scheme or a different one, have nothing or a wrong character where
  // the host should begin, or carry a space or control character after a good start.
  const Case cases[] = {
      {"https://example.com/app?id=1&ref=menu", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/", true},
      {"https://example.com/a;b$(c)`d`|e", true},  // odd but harmless: never seen by a shell
      {"", false},
      {"example.com", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"-https://example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://@example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nsecond line", false},
      {std::string("https://example.com/\0x", 21), false},
  };
  for (const Case& c : cases) {
    opened.clear();
    // A new capture for each case, so a line logged for an earlier address cannot satisfy the
    // check.
    Debug::Capture log;
    EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    if (c.opens) {
      EXPECT_EQ(opened[0], c.url) << "the address goes on unchanged";
      EXPECT_TRUE(log.Contains("OpenURL: " + c.url));
    } else {
      EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"OpenURL: refused", "only http and https"})) << c.url;
    }
  }
}

TEST_F(DeviceTest, RefusedAddressIsLoggedOnOneLine) {
  Debug::Capture log;
  Device::OpenURL("ftp://x\r\ny");
  // Fatal, because the next checks index the first line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  // The carriage return and the line feed each become one question mark, hence two.
  EXPECT_NE(log.lines()[0].text.find("ftp://x??y"), std::string::npos);
}

TEST_F(DeviceTest, LauncherFailureIsReported) {
  // The address itself is acceptable, so the false result can only come from the launcher.
  launcherSucceeds = false;
  EXPECT_FALSE(Device::OpenURL("https://example.com"));
}

TEST_F(DeviceTest, QuitIsARequestTheLoopReads) {
  EXPECT_FALSE(Device::quitRequested());
  // Only raises a request: the process carries on, and the request stays until it is cleared.
  Device::Quit();
  EXPECT_TRUE(Device::quitRequested());
  Device::ClearQuitRequest();
  EXPECT_FALSE(Device::quitRequested());
}

TEST_F(DeviceTest, VibrationWithoutAGamepadIsALogLine) {
  Debug::Capture log;
  Device::Vibrate(300);
  EXPECT_TRUE(log.Contains("vibrate"));
}

// Holds for a desktop Linux build only; a port to another platform needs its own expectations.
TEST_F(DeviceTest, IdentityIsDesktopLinux) {
  EXPECT_FALSE(Device::isAndroid());
  EXPECT_EQ(Device::platformName(), "Linux");
}

// The real launcher, with a stand-in xdg-open first on PATH that records its arguments.
TEST(DeviceLauncherTest, XdgOpenGetsTheAddressAsOneArgumentWithoutAShell) {
  engine::testing::TempFolder dir;
  const std::string record = dir / "args.txt", marker = dir / "shell-ran";
  {
    // The inner block closes the script before it is launched, since its text must be flushed and
    // Linux can refuse to execute a file that is open for writing.
    std::ofstream script(dir / "xdg-open");
    // Writes to a .tmp file and then renames it, so the waiting loop never sees a half-written
    // record.
    script << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > '" << record << ".tmp'\nmv '" << record << ".tmp' '"
           << record << "'\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer from getenv, which is null when
  // the variable is unset.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The old entries stay behind the folder because the script itself needs to find mv.
  setenv("PATH", (dir.str() + ":" + oldPath).c_str(), 1);
  // A shell would expand ${IFS} to whitespace, which stands in for the space that OpenURL refuses.
  // Both the semicolon and the $( ) form would create the marker.
  const std::string url = "https://example.com/?q=1;touch${IFS}" + marker + "&x=$(touch${IFS}" + marker + ")";
  const bool started = Device::OpenURL(url);
  // Restored before the assertion, so a failure cannot leave the changed PATH to later tests.
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(started);

  // Wait for the stand-in to finish (a sync point, not a time limit on the code).
  for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "no shell interpreted the address";
}

TEST(DeviceLauncherTest, MissingXdgOpenIsAWarningNotACrash) {
  engine::testing::TempFolder empty;
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The empty folder is the whole PATH, so the lookup of xdg-open has to fail even where it is
  // installed.
  setenv("PATH", empty.str().c_str(), 1);
  Debug::Capture log;
  const bool started = Device::OpenURL("https://example.com");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_FALSE(started);
  EXPECT_TRUE(log.HasLine(LogLevel::Warning, {"OpenURL: cannot start xdg-open"}));
}

}  // namespace
