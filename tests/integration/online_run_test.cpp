// Online play between two game processes on 127.0.0.1: a round to the same end (also over a
// bad link), a join with nobody there, a joiner that dies, a different build, and a host fed
// garbage.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <tuple>

#include "engine/net/net_codec.h"
#include "engine/net/transport.h"
#include "free_port.h"
#include "online_round_end.h"
#include "run_binary.h"

extern char** environ;

namespace integration {
namespace {

using Clock = std::chrono::steady_clock;

// One game process in the background, its output kept in files of the run's folder.
class Game {
 public:
  Game(const engine::testing::TempFolder& dir, const std::string& name, std::vector<std::string> args)
      : report_(dir / (name + ".json")), err_(dir / (name + ".err")) {
    args.insert(args.end(), {"--headless", "--data-dir", dir / (name + "-data"), "--report", report_});
    std::string command = "exec " + ShellQuote(RAGBRAWL_BINARY);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " > /dev/null 2> " + ShellQuote(err_) + " < /dev/null";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
  }
  ~Game() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status, or -1 when it still runs after `seconds` (then it is killed).
  int Wait(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (Clock::now() < until) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return -1;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    status_ = 137;
  }
  nlohmann::json Report() const {
    const std::string text = engine::testing::ReadFile(report_);
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
  }
  std::string Errors() const { return engine::testing::ReadFile(err_); }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string report_, err_;
};

std::string Loopback(int port) { return "127.0.0.1:" + std::to_string(port); }

struct LinkCase {
  const char* name;
  const char* hostLink;  // --net-sim of each side; "" for none
  const char* joinLink;
};

TEST(OnlineRunTest, HostAndJoinerPlayARoundToTheSameEnd) {
  const LinkCase cases[] = {
      {"a clean link", "", ""},
      {"100 ms, 20 ms jitter, 10 % loss", "delay=100,jitter=20,loss=0.1,seed=3", "delay=100,jitter=20,loss=0.1,seed=4"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TempFolder run;
    const int port = FreePort();
    std::vector<std::string> hostArgs = {"--host", Loopback(port), "--autoplay", "--seed", "21", "--seconds", "300"};
    std::vector<std::string> joinArgs = {"--join", Loopback(port), "--autoplay", "--seconds", "300"};
    if (*c.hostLink) hostArgs.insert(hostArgs.end(), {"--net-sim", c.hostLink});
    if (*c.joinLink) joinArgs.insert(joinArgs.end(), {"--net-sim", c.joinLink});
    Game host(run, "host", hostArgs);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Game join(run, "join", joinArgs);
    ASSERT_EQ(join.Wait(120), 0) << join.Errors();
    ASSERT_EQ(host.Wait(30), 0) << host.Errors();
    const nlohmann::json h = host.Report()["net"], j = join.Report()["net"];
    ExpectOneRoundEnd(h, j);
    if (HasFatalFailure()) return;
    EXPECT_EQ(h["ended"], "round-over");
    EXPECT_EQ(j["ended"], "round-over");
    // Every 30th frame and the last, on both sides (a simulated link hands over what it holds
    // before the other side's goodbye).
    const int last = h["final_frame"].get<int>();
    const int compared = (last + 1) / 30 + ((last + 1) % 30 ? 1 : 0);
    EXPECT_GE(h["hashes_compared"].get<int>(), compared);
    EXPECT_GE(j["hashes_compared"].get<int>(), compared);
    EXPECT_EQ(h["input_delay"], j["input_delay"]);
    EXPECT_EQ(j["peer"], Loopback(port));
    if (*c.hostLink) {
      EXPECT_GE(h["input_delay"].get<int>(), 6) << "a 200 ms round trip is 6 frames each way and one more";
      EXPECT_GT(h["simulated_losses"].get<int>(), 0);
      EXPECT_GT(h["frames_held"].get<int>(), 0);
    }
    // The host's replay of the battle plays back offline to the same checkpoints.
    const RunResult replay = RunGame({"--headless", "--replay", h["replay"].get<std::string>(), "--data-dir",
                                      run / "viewer", "--report", run / "replay.json"});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    const auto r = nlohmann::json::parse(engine::testing::ReadFile(run / "replay.json"));
    EXPECT_TRUE(r["replay"]["diverged_at_frame"].is_null());
    EXPECT_GT(r["replay"]["checkpoints_matched"].get<int>(), 0);
  }
}

// A round trip longer than the pings' interval still measures (the answers to older pings
// count) and picks the longest input delay; the battle starts and runs.
TEST(OnlineRunTest, ASecondLongRoundTripStillStartsTheBattle) {
  engine::testing::TempFolder run;
  const int port = FreePort();
  Game host(run, "host", {"--host", Loopback(port), "--autoplay", "--seconds", "60", "--net-sim", "delay=500,seed=1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The joiner stops a moment into the battle (the run's seconds), the host then sees it go.
  Game join(run, "join", {"--join", Loopback(port), "--autoplay", "--seconds", "3", "--net-sim", "delay=500,seed=2"});
  ASSERT_EQ(join.Wait(40), 0) << join.Errors();
  ASSERT_EQ(host.Wait(20), 5) << host.Errors();
  for (const Game* g : {&host, &join}) {
    const nlohmann::json net = g->Report()["net"];
    EXPECT_GT(net["rtt_ms"].get<double>(), 900) << net.dump();
    EXPECT_EQ(net["input_delay"], 8);
    EXPECT_EQ(net["rounds"], 1);
    EXPECT_GT(net["frames"].get<int>(), 30);
    EXPECT_GT(net["frames_held"].get<int>(), 30) << "8 frames of delay cannot cover 60 of round trip";
  }
}

// A script for a game of the pair, in the run's folder.
std::string Script(const engine::testing::TempFolder& dir, const std::string& name, const nlohmann::json& steps) {
  const std::string path = dir / (name + ".json");
  std::ofstream(path) << steps.dump();
  return path;
}

// The end panel's own buttons, clicked by the mouse at their place on the screen (taps, as a
// player's clicks): AGAIN on both sides starts round 2 (the host asks first, the joiner sees it
// and agrees), MENU leaves with the opponent told.
TEST(OnlineRunTest, TheEndPanelsAgainAndMenuButtonsWorkOnline) {
  engine::testing::TempFolder run;
  const int port = FreePort();
  const std::string again = "GUI_TwoPlayer/SoloModeEndgame/Card/btnRetry";
  const std::string menu = "GUI_TwoPlayer/SoloModeEndgame/Card/btnMenu";
  // Their centres on the 1920 x 1080 screen: 320 x 120 buttons 200 pixels each side of the
  // middle, 50 above the bottom of the 860-high card.
  const nlohmann::json againAt = {1160, 860}, menuAt = {760, 860};
  const std::string hostScript = Script(run, "host-steps",
                                        {
                                            {{"wait_text", "ENTER: REMATCH   ESC: MENU"}, {"timeout", 60}},
                                            {{"wait_clickable", again}},
                                            {{"tap", againAt}},
                                            {{"wait_text", "REMATCH asked: waiting for the opponent   (ESC: menu)"}},
                                            {{"wait_text", "ROUND 2"}, {"timeout", 30}},
                                            {{"wait_text", "ENTER: REMATCH   ESC: MENU"}, {"timeout", 60}},
                                            {{"wait_clickable", menu}},
                                            {{"tap", menuAt}},
                                        });
  const std::string joinScript =
      Script(run, "join-steps",
             {
                 {{"wait_text", "The opponent wants a rematch.   ENTER: REMATCH   ESC: MENU"}, {"timeout", 60}},
                 {{"wait_clickable", again}},
                 {{"tap", againAt}},
                 {{"wait_text", "ROUND 2"}, {"timeout", 30}},
             });
  Game host(run, "host",
            {"--host", Loopback(port), "--autoplay", "--seed", "5", "--seconds", "200", "--script", hostScript});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Game join(run, "join", {"--join", Loopback(port), "--autoplay", "--seconds", "200", "--script", joinScript});
  // An online game that ends before its rounds do ends the run with 5: here, by MENU.
  EXPECT_EQ(host.Wait(120), 5) << host.Errors();
  EXPECT_EQ(join.Wait(30), 5) << join.Errors();
  const nlohmann::json h = host.Report(), j = join.Report();
  EXPECT_EQ(h["failed_steps"], 0) << h["steps"].dump(1);
  EXPECT_EQ(j["failed_steps"], 0) << j["steps"].dump(1);
  for (const auto& [r, step, button] : {std::tuple{&h, 2, again}, {&h, 7, menu}, {&j, 2, again}})
    EXPECT_NE((*r)["steps"][step]["message"].get<std::string>().find("over " + button), std::string::npos)
        << (*r)["steps"].dump(1);
  EXPECT_EQ(h["net"]["rounds"], 2);
  EXPECT_EQ(j["net"]["rounds"], 2);
  EXPECT_EQ(h["net"]["ended"], "left");
  EXPECT_EQ(j["net"]["ended"], "opponent-left");
  EXPECT_EQ(j["net"]["message"], "The opponent left");
  EXPECT_EQ(h["net"]["winner"], j["net"]["winner"]) << "the second round's";
  EXPECT_EQ(h["net"]["mismatches"], 0);
  EXPECT_EQ(j["net"]["mismatches"], 0);
}

// The joiner steers by its on-screen stick: a press on the stick, dragged to its right rim and
// held. The stick it sends is that drag, and both battles (both replays) play it.
TEST(OnlineRunTest, TheOnScreenStickSteersOnline) {
  engine::testing::TempFolder run;
  const int port = FreePort();
  // Player two's stick: 240 pixels square, 40 from the bottom-right corner of 1920 x 1080.
  const std::string stick = "GUI_TwoPlayer/CanvasPlayerSecond/Joystick";
  const std::string joinScript = Script(run, "join-steps",
                                        {
                                            // The countdown's end: the battle is on.
                                            {{"wait_text", "GO!"}, {"timeout", 30}},
                                            {{"touch", {1760, 920}}},
                                            {{"touch", {1880, 920}}},
                                        });
  Game host(run, "host", {"--host", Loopback(port), "--autoplay", "--seed", "5", "--seconds", "100"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Game join(run, "join", {"--join", Loopback(port), "--seconds", "100", "--script", joinScript});
  EXPECT_EQ(host.Wait(120), 0) << host.Errors();
  EXPECT_EQ(join.Wait(30), 5) << join.Errors();
  const nlohmann::json h = host.Report(), j = join.Report();
  ASSERT_EQ(j["failed_steps"], 0) << j["steps"].dump(1);
  for (int step : {1, 2})
    EXPECT_NE(j["steps"][step]["message"].get<std::string>().find("over " + stick), std::string::npos)
        << j["steps"].dump(1);
  EXPECT_EQ(h["net"]["final_hash"], j["net"]["final_hash"]);
  // Replays name an axis slot's value when it changes: "a 2 BITS" is Horizontal2 from the
  // keyboard source, where both sides put the joiner's agreed stick.
  for (const nlohmann::json& r : {h, j}) {
    const std::string replay = engine::testing::ReadFile(r["net"]["replay"].get<std::string>());
    float most = 0;
    for (size_t at = replay.find("\na 2 "); at != std::string::npos; at = replay.find("\na 2 ", at + 1)) {
      const uint32_t bits = static_cast<uint32_t>(std::stoul(replay.substr(at + 5, 8), nullptr, 16));
      float value = 0;
      std::memcpy(&value, &bits, sizeof value);
      most = std::max(most, value);
    }
    EXPECT_GT(most, 0.8f) << "the joiner's stick, dragged right, in the " << r["net"]["role"] << "'s battle";
  }
}

TEST(OnlineRunTest, AJoinWithNobodyThereEndsWithStatus2AndWhy) {
  engine::testing::TempFolder run;
  const int port = FreePort();
  const auto start = Clock::now();
  Game join(run, "join", {"--join", Loopback(port), "--autoplay", "--seconds", "300"});
  EXPECT_EQ(join.Wait(20), 2);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 15);
  const std::string err = join.Errors();
  EXPECT_NE(err.find("No answer from " + Loopback(port)), std::string::npos) << err;
  EXPECT_EQ(join.Report()["net"]["ended"], "no-connection");
}

TEST(OnlineRunTest, TheHostSeesAJoinerThatDiesLeaveAndGoesBackToTheMenu) {
  engine::testing::TempFolder run;
  const int port = FreePort();
  // A slow link keeps the round going long enough to die in it.
  Game host(run, "host", {"--host", Loopback(port), "--autoplay", "--seconds", "300", "--net-sim", "delay=100"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Game join(run, "join", {"--join", Loopback(port), "--autoplay", "--seconds", "300", "--net-sim", "delay=100"});
  std::this_thread::sleep_for(std::chrono::seconds(3));
  join.Kill();
  const auto killed = Clock::now();
  EXPECT_EQ(host.Wait(15), 5) << host.Errors();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 11);
  const nlohmann::json r = host.Report();
  EXPECT_NE(r["net"]["message"].get<std::string>().find("The opponent left"), std::string::npos) << r["net"].dump();
  EXPECT_EQ(r["build_index"], 0) << "back in the menu";
  EXPECT_TRUE(r["net"]["winner"].is_null()) << "killed mid-round";
}

TEST(OnlineRunTest, ADifferentBuildIsRefusedOnBothSides) {
  engine::testing::TempFolder run;
  const int port = FreePort();
  Game host(run, "host", {"--host", Loopback(port), "--seconds", "300"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Game join(run, "join", {"--join", Loopback(port), "--seconds", "300", "--net-build", "0123456789abcdef"});
  EXPECT_EQ(join.Wait(20), 2);
  EXPECT_EQ(host.Wait(10), 2);
  for (const Game* g : {&host, &join}) {
    const std::string message = g->Report()["net"]["message"].get<std::string>();
    EXPECT_TRUE(message.starts_with("Different game version: ")) << message;
    EXPECT_NE(message.find(" vs 0123456789ab"), std::string::npos) << message;
    EXPECT_NE(g->Errors().find(message), std::string::npos);
  }
}

// Ten thousand packets of garbage and of real packets damaged, then raw datagrams below ENet:
// the host lives through them, counts every one of the former as dropped, and only sees the
// sender leave.
TEST(OnlineRunTest, AHostFedGarbageDropsItAndLives) {
  using namespace engine::net;
  engine::testing::TempFolder run;
  const int port = FreePort();
  Game host(run, "host", {"--host", Loopback(port), "--seconds", "300"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::unique_ptr<Transport> link = Transport::Create();
  ASSERT_TRUE(link->Connect("127.0.0.1", static_cast<uint16_t>(port), nullptr));
  NetEvent e;
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!link->connected() && Clock::now() < until)
    if (!link->Poll(e)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(link->connected());

  std::mt19937_64 rng(5);
  std::vector<std::array<uint8_t, kMaxPacket>> real(3);
  std::vector<size_t> realSize;
  Message m;
  m.type = MessageType::Inputs;
  m.inputs.count = 8;
  realSize.push_back(Encode(m, real[0]));
  m.type = MessageType::Hash;
  realSize.push_back(Encode(m, real[1]));
  m.type = MessageType::Welcome;
  m.welcome = {1, "build", "v", 0, 0, 1, 4};
  realSize.push_back(Encode(m, real[2]));
  constexpr int kPackets = 10000;
  int sent = 0;
  while (sent < kPackets) {
    std::array<uint8_t, kMaxPacket> p{};
    size_t size = 0;
    if (sent % 2) {
      size = 1 + rng() % kMaxPacket;
      for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(rng());
    } else {
      const size_t k = rng() % real.size();
      p = real[k];
      size = realSize[k];
      for (int flips = 1 + static_cast<int>(rng() % 3); flips > 0; --flips)
        p[rng() % size] ^= uint8_t(1u << (rng() % 8));
      if (rng() % 3 == 0) size = 1 + rng() % size;
    }
    // What would end the game on purpose (a goodbye, a refusal, a hello) is not garbage.
    const std::optional<Message> valid = Decode(p.data(), size, nullptr);
    if (valid &&
        (valid->type == MessageType::Bye || valid->type == MessageType::Refuse || valid->type == MessageType::Hello))
      continue;
    // The reliable channel: none is lost on the way, so each must be counted.
    ASSERT_TRUE(link->Send(Channel::Reliable, p.data(), size));
    link->Flush();  // each goes out as it is sent, not thousands queued at once
    if (++sent % 100 == 0) {
      while (link->Poll(e)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Datagrams ENet itself must turn away.
  const int raw = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < 2000; ++i) {
    std::array<uint8_t, 1400> d;
    for (uint8_t& b : d) b = static_cast<uint8_t>(rng());
    sendto(raw, d.data(), 1 + rng() % d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  close(raw);
  link->Close(CloseCode::Left, 5000);
  EXPECT_EQ(host.Wait(20), 5) << host.Errors();
  const nlohmann::json net = host.Report()["net"];
  EXPECT_EQ(net["message"], "The opponent left") << net.dump();
  EXPECT_EQ(net["packets_dropped"], kPackets) << "every packet before a battle is refused: " << net.dump();
}

}  // namespace
}  // namespace integration
