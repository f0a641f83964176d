// OnlineSession: two games on two machines playing one two-player battle in lockstep.
//
// The host listens, the joiner connects and says who it is (protocol, build, game speed); the
// host answers with the battle (arena, seed, input delay from the measured round trip) or a
// refusal. Both then load the arena from the same start (seed, clock) and run the same frames
// on the same inputs: each side's stick for frame F+delay is taken at frame F and sent with
// every earlier one the other side has not acknowledged; a frame runs once both sticks are in,
// else it is held. Every kHashFrames frames the world's pose hash is compared. Each side keeps
// the battle as a normal replay (<data>/replays/online.rbr) that plays back offline.
//
// The main loop calls Service() every tick and, while battleRunning(), lets the session feed
// each world frame (BeginFrame / EndFrame) instead of the live input.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/replay.h"
#include "engine/core/game_object.h"
#include "engine/data/data_value.h"
#include "engine/net/net_codec.h"
#include "engine/net/transport.h"

namespace game {

enum class NetRole { Host, Join };

struct OnlineConfig {
  NetRole role = NetRole::Host;
  std::string address;  // host: where to bind ("" every address); join: the host typed
  uint16_t port = 0;
  std::string arena = "2 Player";    // host: "2 Player" or "2PlayerBoxer"
  uint64_t seed = 1;                 // host: the first round's seed
  engine::net::LinkConditions link;  // a test's simulated network
  std::string buildAs;               // a test's stand-in for this build's identity
  std::string ads = "simulated";     // the run's ads mode, for the replay's header
  bool headless = false;             // the run ends when the online game does
  bool stopAfterRound = false;       // ... and with the first round (no script plays on)
};

class OnlineSession {
 public:
  static constexpr uint16_t kProtocol = 1;
  static constexpr int kHashFrames = 30;
  static constexpr int kMinDelay = 2, kMaxDelay = 8;
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr double kWaitNoticeSeconds = 0.5;  // a held frame shows "waiting for opponent…"
  static constexpr double kLostSeconds = 10;         // no packet this long: the link is lost
  static constexpr double kConnectSeconds = 10;      // a join with no answer gives up
  static constexpr double kLazyReadSeconds = 0.05;   // the longest a ready frame leaves the socket unread
  static constexpr const char* kReplayName = "online";

  enum class Phase { Connecting, Handshake, Playing, Ended };

  // The process's session (one at a time), or nullptr.
  static OnlineSession* Current() { return current_.get(); }
  // Opens the link (host: listens; join: connects); false with *why (nothing is kept then).
  static bool Begin(const OnlineConfig& config, std::string* why);
  // Closes the link (saying goodbye) and forgets the session.
  static void Close();

  // Every tick of the main loop, before the world frame: the link's packets, the handshake,
  // timeouts, loading the arena when a battle starts.
  void Service();
  bool battleRunning() const { return phase_ == Phase::Playing; }
  // Both sticks of the next frame are in: BeginFrame may run it.
  bool frameReady() const;
  // The next frame is a round's frame 0: it runs in the menu (as a run starts) and loads the
  // arena at its end. Nobody should see it drawn.
  bool roundStartFrame() const { return arenaPending_; }
  // Replaces the live input with the agreed one for the next frame; returns its seconds.
  float BeginFrame();
  // After the world ran it: checks, records, sends.
  void EndFrame();
  // This tick held the battle (no frame ran).
  void Held();
  // Headless, a held tick waits here for the other side's packet (at most `ms`).
  void WaitForPacket(int ms);

  // Presses on this panel (and on-screen sticks) reach this side's UI between frames: what
  // they do is this player's alone (asking for a rematch, leaving). Others are set aside.
  void AllowPressesOn(engine::GameObject* panel);

  // The local player's wish at the end of a round, and leaving at any time.
  void RequestRematch();
  void Leave();

  Phase phase() const { return phase_; }
  NetRole role() const { return config_.role; }
  const std::string& arena() const { return arena_; }
  // The round being played, 1 on.
  int roundNumber() const { return round_ + 1; }
  // Real seconds since this round started.
  double roundSeconds() const { return now() - roundStartedAt_; }
  // Set once the online game is over: why, for people ("The opponent left", ...).
  const std::optional<std::string>& endMessage() const { return endMessage_; }
  // For the run: "round-over", "opponent-left", "link-lost", "out-of-sync", "refused", "no-connection".
  const std::string& endReason() const { return endReason_; }
  bool waitingNoticeShown() const { return holdSince_ >= 0 && now() - holdSince_ >= kWaitNoticeSeconds; }
  bool roundOver() const { return roundOverFrame_.has_value(); }
  bool rematchWanted() const { return localRematch_; }
  bool opponentWantsRematch() const { return remoteRematch_; }
  std::string statusLine() const;
  // Frames of a 60-a-second clock the battle stood held, waiting for the other side's sticks.
  uint64_t framesHeld() const;
  // The report's "net" field.
  engine::DataValue Report() const;

  // The last hashes of one side, by frame: the newest kSize kept (a round's last frame and the
  // checkpoint after it are both kept, however close).
  struct HashRing {
    static constexpr size_t kSize = 8;
    std::array<uint32_t, kSize> frameOf{};  // frame + 1
    std::array<uint64_t, kSize> hash{};
    const uint64_t* Find(uint32_t frame) const;
    void Put(uint32_t frame, uint64_t h);
    void Clear() { frameOf.fill(0); }
  };

  // Real seconds the clock had when rounds restarted it, all together.
  static double CarriedClock() { return carried_; }

  // The headless run ends: the round was played and both hashes of its last frame compared.
  bool finished() const { return finished_; }
  // A headless --host or --join: the run ends with the online game (one from the menu does not).
  bool endsRun() const { return config_.headless; }

 private:
  struct Slots {
    static constexpr uint32_t kRing = 64;
    std::array<engine::net::Stick, kRing> sticks{};
    std::array<uint32_t, kRing> frameOf{};  // frame + 1 of what a slot holds; 0: nothing
    bool Has(uint32_t frame) const { return frameOf[frame % kRing] == frame + 1; }
    void Put(uint32_t frame, engine::net::Stick s) {
      sticks[frame % kRing] = s;
      frameOf[frame % kRing] = frame + 1;
    }
    engine::net::Stick At(uint32_t frame) const { return sticks[frame % kRing]; }
    void Clear() { frameOf.fill(0); }
  };

  explicit OnlineSession(OnlineConfig config);
  void Receive(const engine::net::NetEvent& event);
  void DispatchLocalPresses();
  void Handle(const engine::net::Message& m);
  void Drop(const std::string& why);
  // Queues a message; Flush sends what is queued in one datagram.
  void Send(engine::net::Channel channel, const engine::net::Message& m);
  void Flush();
  void SendInputs(bool force);
  void Ping();
  void HelloFromJoiner(const engine::net::HelloMessage& hello);
  void Welcomed(const engine::net::WelcomeMessage& welcome);
  void StartRound();
  void CompareHash(uint32_t frame);
  void End(const std::string& reason, const std::string& message);
  void CloseLink(engine::net::CloseCode code, int timeoutMs);
  void EndHold();  // the frame held ran, or the game ended: the hold's time is counted
  void SaveReplay(const std::string& exit);
  std::string build() const;
  std::string version() const;
  uint32_t gameSpeedBits() const;
  double now() const;

  static inline std::unique_ptr<OnlineSession> current_;
  static inline double carried_ = 0;
  OnlineConfig config_;
  std::unique_ptr<engine::net::Transport> link_;
  Phase phase_ = Phase::Connecting;
  double started_ = 0;  // the steady clock at Begin, in seconds
  double lastPacketAt_ = 0;
  double lastSendAt_ = -1, lastPingAt_ = -1, lastReadAt_ = -1;
  engine::net::NetEvent event_;          // the last one polled (kept: a packet's bytes are 512)
  std::array<double, 32> pingSentAt_{};  // by token, the last ones sent
  uint32_t pingToken_ = 0;
  std::optional<double> rttMs_;
  std::optional<engine::net::HelloMessage> hello_;  // host: the joiner's, until a battle starts
  std::string arena_;
  uint64_t seed_ = 0;
  int delay_ = kMinDelay;
  uint8_t round_ = 0;
  Slots local_, remote_;
  uint32_t nextFrame_ = 0;       // the next frame to run
  uint32_t localScheduled_ = 0;  // local sticks are known for every frame before it
  uint32_t remoteHave_ = 0;      // remote sticks are known for every frame before it
  uint32_t remoteAck_ = 0;       // the remote holds our sticks for every frame before it
  HashRing localHashes_, remoteHashes_;
  std::optional<uint32_t> roundOverFrame_;
  std::optional<uint64_t> finalHash_;
  bool finalCompared_ = false;
  double roundOverAt_ = 0;
  bool localRematch_ = false, remoteRematch_ = false;
  bool arenaPending_ = false;  // the round's frame 0 (in the menu) loads the arena
  double roundStartedAt_ = 0;
  engine::Handle<engine::GameObject> localPanel_;
  std::array<float, 8> liveAxes_{};  // the platform's keyboard and gamepad axes, set aside
  double holdSince_ = -1;            // when the frame being held was first held
  bool finished_ = false;
  std::optional<std::string> endMessage_;
  std::string endReason_;
  engine::ReplayRecorder recorder_;
  std::string replayPath_;
  // The report's figures.
  uint64_t framesRun_ = 0, hashesCompared_ = 0, mismatches_ = 0, dropped_ = 0;
  double heldSeconds_ = 0;  // real time frames stood held, all rounds
  double workSeconds_ = 0;  // spent in Service, BeginFrame, EndFrame and Held
  bool unsent_ = false;     // messages queued since the last Flush
  int rounds_ = 0;
  std::string winner_, lastDrop_, peer_;
};

}  // namespace game
