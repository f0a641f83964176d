#include "game/flow/online/online_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/files/atomic_file.h"
#include "engine/files/data_folder.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/physics/physics2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_system.h"
#include "game/flow/replay_host.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {

using namespace engine;
using namespace engine::net;

namespace {

constexpr const char* kClassic = "2 Player";
constexpr const char* kBoxer = "2PlayerBoxer";
// The axes a replay records, each from the keyboard and the gamepad (Input's order).
constexpr std::array<const char*, 4> kAxes = {"Horizontal", "Vertical", "Horizontal2", "Vertical2"};
constexpr std::array<const char*, 2> kSources = {"keyboard", "gamepad"};

std::string Short(const std::string& build) { return build.substr(0, 12); }

}  // namespace

const uint64_t* OnlineSession::HashRing::Find(uint32_t frame) const {
  for (size_t i = 0; i < kSize; ++i)
    if (frameOf[i] == frame + 1) return &hash[i];
  return nullptr;
}

void OnlineSession::HashRing::Put(uint32_t frame, uint64_t h) {
  // That frame's slot again, else the oldest (an empty one is the oldest of all). A slot by
  // frame / kHashFrames put a round's last frame where the next checkpoint, a frame or so on,
  // wrote over it before the other side's hash of it came: the round never ended headless.
  size_t i = 0;
  for (size_t k = 0; k < kSize; ++k) {
    if (frameOf[k] == frame + 1) {
      i = k;
      break;
    }
    if (frameOf[k] < frameOf[i]) i = k;
  }
  frameOf[i] = frame + 1;
  hash[i] = h;
}

OnlineSession::OnlineSession(OnlineConfig config) : config_(std::move(config)) { started_ = now(); }

bool OnlineSession::Begin(const OnlineConfig& config, std::string* why) {
  Close();
  auto s = std::unique_ptr<OnlineSession>(new OnlineSession(config));
  s->link_ = Transport::Create(config.link);
  const bool host = config.role == NetRole::Host;
  if (host && config.arena != kClassic && config.arena != kBoxer) {
    if (why) *why = "no two-player arena \"" + config.arena + "\" (\"" + kClassic + "\" or \"" + kBoxer + "\")";
    return false;
  }
  if (host ? !s->link_->Listen(config.address, config.port, why) : !s->link_->Connect(config.address, config.port, why))
    return false;
  s->arena_ = host ? config.arena : "";
  s->seed_ = config.seed;
  Debug::Log(host ? "online: hosting on " + (config.address.empty() ? std::string("port ") : config.address + ":") +
                        std::to_string(config.port)
                  : "online: joining " + config.address + ":" + std::to_string(config.port));
  current_ = std::move(s);
  return true;
}

void OnlineSession::Close() {
  if (!current_) return;
  Input::SetRecordedSourcesOnly(false);
  if (current_->link_) current_->link_->Close(CloseCode::Left, 300);
  current_.reset();
}

std::string OnlineSession::build() const { return config_.buildAs.empty() ? ReplayBuildIdentity() : config_.buildAs; }
std::string OnlineSession::version() const { return Short(build()); }

uint32_t OnlineSession::gameSpeedBits() const {
  const float speed = PlayerPrefs::GetFloat(keys::GameSpeed);
  uint32_t bits = 0;
  std::memcpy(&bits, &speed, sizeof bits);
  return bits;
}

void OnlineSession::Send(Channel channel, const Message& m) {
  std::array<uint8_t, kMaxPacket> buffer;
  const size_t size = Encode(m, buffer);
  if (link_->Send(channel, buffer.data(), size)) unsent_ = true;
}

void OnlineSession::Flush() {
  if (!unsent_) return;
  unsent_ = false;
  link_->Flush();
}

void OnlineSession::Drop(const std::string& why) {
  ++dropped_;
  lastDrop_ = why;
}

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Adds the time a scope took to a total (or, with sign -1, takes it off): what online play costs
// beside the frame itself. The steady clock, not the thread's CPU clock: reading that one is a
// syscall, six a frame.
struct WorkSpan {
  explicit WorkSpan(double& total, double sign = 1) : total_(total), sign_(sign), start_(SteadySeconds()) {}
  ~WorkSpan() { total_ += sign_ * (SteadySeconds() - start_); }
  double& total_;
  double sign_;
  double start_;
};

// A round's start (its scenes) and the replay's file are what a local game does too: taken
// back off the total.
WorkSpan NotWork(double& total) { return WorkSpan(total, -1); }

}  // namespace

double OnlineSession::now() const { return SteadySeconds() - started_; }

void OnlineSession::Service() {
  const WorkSpan span(workSeconds_);
  // What the tick answered or asked goes out before the frame, in one datagram.
  struct FlushAtEnd {
    OnlineSession& s;
    ~FlushAtEnd() {
      if (s.phase_ != Phase::Ended) s.Flush();
    }
  } flush{*this};
  if (phase_ == Phase::Ended) return;
  // While the next frame has both sticks the socket can wait (a little): the other side is at
  // most the input delay ahead, so a read comes at the latest a few frames on, and a held frame
  // always reads. Sending is never put off.
  if (phase_ != Phase::Playing || !frameReady() || now() - lastReadAt_ >= kLazyReadSeconds) {
    lastReadAt_ = now();
    for (int i = 0; i < 256 && phase_ != Phase::Ended && link_->Poll(event_); ++i) Receive(event_);
    if (phase_ == Phase::Ended) return;
  }
  const bool host = config_.role == NetRole::Host;
  if (phase_ == Phase::Connecting) {
    if (!host && now() >= kConnectSeconds)
      End("no-connection", "No answer from " + config_.address + ":" + std::to_string(config_.port) + " within " +
                               std::to_string(static_cast<int>(kConnectSeconds)) + " seconds");
    return;
  }
  if (now() - lastPacketAt_ >= kLostSeconds) {
    End("link-lost", "The opponent left: no answer for " + std::to_string(static_cast<int>(kLostSeconds)) + " seconds");
    return;
  }
  if (lastPingAt_ < 0 || now() - lastPingAt_ >= (phase_ == Phase::Handshake ? 0.2 : 0.5)) Ping();
  if (phase_ == Phase::Handshake && host && hello_ && rttMs_) {
    const double oneWayFrames = *rttMs_ / 2.0 / (kFrameSeconds * 1000.0);
    delay_ = std::clamp(static_cast<int>(std::ceil(oneWayFrames)) + 1, kMinDelay, kMaxDelay);
    Message w;
    w.type = MessageType::Welcome;
    w.welcome = {kProtocol,
                 build(),
                 version(),
                 gameSpeedBits(),
                 static_cast<uint8_t>(arena_ == kBoxer ? 1 : 0),
                 seed_,
                 static_cast<uint8_t>(delay_)};
    Send(Channel::Reliable, w);
    hello_.reset();
    StartRound();
    return;
  }
  if (phase_ == Phase::Playing) {
    // This player's keys of the tick, before a frame sets them aside: Escape leaves, Return
    // or Space at the end of a round asks for another.
    if (Input::BackPressed()) return Leave();
    DispatchLocalPresses();
    if (phase_ == Phase::Ended) return;  // MENU was clicked
    if (roundOverFrame_ && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space))) RequestRematch();
    if (roundOverFrame_ && localRematch_ && remoteRematch_) {
      ++round_;
      StartRound();
      return;
    }
    // A headless game ends once the last frame's hashes were compared (or the other side is
    // gone past waiting for).
    if (config_.stopAfterRound && roundOverFrame_ && (finalCompared_ || now() - roundOverAt_ > 5)) {
      SaveReplay("round-over");
      endReason_ = "round-over";
      phase_ = Phase::Ended;
      EndHold();  // the goodbye's wait holds no frame
      finished_ = true;
      CloseLink(CloseCode::Left, 500);
    }
  }
}

void OnlineSession::Ping() {
  lastPingAt_ = now();
  Message m;
  m.type = MessageType::Ping;
  m.token = ++pingToken_;
  pingSentAt_[pingToken_ % pingSentAt_.size()] = lastPingAt_;
  Send(Channel::Inputs, m);
}

void OnlineSession::Receive(const NetEvent& event) {
  switch (event.kind) {
    case NetEvent::Kind::Connected: {
      lastPacketAt_ = now();
      phase_ = Phase::Handshake;
      peer_ = link_->peer();
      Debug::Log("online: connected to " + peer_);
      if (config_.role == NetRole::Join) {
        Message m;
        m.type = MessageType::Hello;
        m.hello = {kProtocol, build(), version(), gameSpeedBits()};
        Send(Channel::Reliable, m);
      }
      return;
    }
    case NetEvent::Kind::Disconnected:
      if (phase_ == Phase::Connecting) {
        End("no-connection", "No answer from " + config_.address + ":" + std::to_string(config_.port));
      } else if (event.code == static_cast<uint32_t>(CloseCode::Full)) {
        End("refused", "The host already has an opponent");
      } else if (!endMessage_) {
        // A round both sides finished is no desertion.
        if (config_.stopAfterRound && roundOverFrame_) {
          finalCompared_ = true;
          return;
        }
        End("opponent-left", "The opponent left");
      }
      return;
    case NetEvent::Kind::Received: break;
  }
  lastPacketAt_ = now();
  std::string why;
  const std::optional<Message> m = Decode(event.data.data(), event.size, &why);
  if (!m) return Drop(why);
  // Inputs and pings come on the unreliable channel, everything else on the reliable one.
  const bool unreliable =
      m->type == MessageType::Inputs || m->type == MessageType::Ping || m->type == MessageType::Pong;
  if (unreliable != (event.channel == Channel::Inputs)) return Drop("a message on the wrong channel");
  Handle(*m);
}

void OnlineSession::Handle(const Message& m) {
  const bool host = config_.role == NetRole::Host;
  switch (m.type) {
    case MessageType::Ping: {
      Message pong;
      pong.type = MessageType::Pong;
      pong.token = m.token;
      Send(Channel::Inputs, pong);
      return;
    }
    case MessageType::Pong:
      // Any of the last pings sent: on a link slower than the pings, the answer to the newest
      // is never in before the next goes out.
      if (m.token == 0 || m.token > pingToken_ || pingToken_ - m.token >= pingSentAt_.size())
        return Drop("a pong of no recent ping");
      rttMs_ = (now() - pingSentAt_[m.token % pingSentAt_.size()]) * 1000.0;
      return;
    case MessageType::Hello:
      if (!host || phase_ != Phase::Handshake || hello_) return Drop("a hello out of turn");
      return HelloFromJoiner(m.hello);
    case MessageType::Welcome:
      if (host || phase_ != Phase::Handshake) return Drop("a welcome out of turn");
      return Welcomed(m.welcome);
    case MessageType::Refuse:
      return End("refused", m.refuse.reason.empty() ? "The host refused the game" : m.refuse.reason);
    case MessageType::Inputs: {
      const InputsMessage& in = m.inputs;
      if (phase_ != Phase::Playing) return Drop("inputs before the battle");
      if (in.round != round_) return Drop("inputs of another round");
      if (in.ack > localScheduled_) return Drop("an acknowledgement of inputs never sent");
      // The other side runs a frame only with our stick for it: it cannot be further ahead.
      if (in.count == 0 || in.first + in.count > localScheduled_ + kMaxDelay + 1)
        return Drop("inputs for frames out of reach (" + std::to_string(in.first) + ")");
      remoteAck_ = std::max(remoteAck_, in.ack);
      for (uint32_t i = 0; i < in.count; ++i) {
        const uint32_t frame = in.first + i;
        if (frame < remoteHave_ || frame < nextFrame_) continue;  // known already
        if (frame >= nextFrame_ + Slots::kRing) break;
        remote_.Put(frame, in.sticks[i]);
      }
      while (remote_.Has(remoteHave_)) ++remoteHave_;
      return;
    }
    case MessageType::Hash:
      if (phase_ != Phase::Playing || m.hash.round != round_) return Drop("a hash of another round");
      if (m.hash.frame >= localScheduled_ + kMaxDelay + 1) return Drop("a hash of a frame out of reach");
      remoteHashes_.Put(m.hash.frame, m.hash.hash);
      return CompareHash(m.hash.frame);
    case MessageType::Rematch:
      if (phase_ != Phase::Playing) return Drop("a rematch out of turn");
      remoteRematch_ = true;
      return;
    case MessageType::Bye: return End("opponent-left", "The opponent left");
  }
}

void OnlineSession::HelloFromJoiner(const HelloMessage& hello) {
  std::string refusal;
  if (hello.protocol != kProtocol)
    refusal = "Different game version: protocol " + std::to_string(kProtocol) + " vs " + std::to_string(hello.protocol);
  else if (hello.build != build()) refusal = "Different game version: " + version() + " vs " + hello.version;
  else if (hello.gameSpeed != gameSpeedBits())
    refusal = "Different game speed: both players need the same game speed in the options";
  if (refusal.empty()) {
    hello_ = hello;
    return;
  }
  Message r;
  r.type = MessageType::Refuse;
  r.refuse.reason = refusal;
  Send(Channel::Reliable, r);
  End("refused", refusal);
}

void OnlineSession::Welcomed(const WelcomeMessage& w) {
  std::string refusal;
  if (w.protocol != kProtocol)
    refusal = "Different game version: protocol " + std::to_string(kProtocol) + " vs " + std::to_string(w.protocol);
  else if (w.build != build()) refusal = "Different game version: " + version() + " vs " + w.version;
  else if (w.gameSpeed != gameSpeedBits()) refusal = "Different game speed";
  if (!refusal.empty()) return End("refused", refusal);
  if (w.inputDelay < kMinDelay || w.inputDelay > kMaxDelay) return Drop("an input delay out of range");
  arena_ = w.arena == 1 ? kBoxer : kClassic;
  seed_ = w.seed;
  delay_ = w.inputDelay;
  StartRound();
}

void OnlineSession::StartRound() {
  const WorkSpan notWork = NotWork(workSeconds_);
  phase_ = Phase::Playing;
  ++rounds_;
  local_.Clear();
  remote_.Clear();
  localHashes_.Clear();
  remoteHashes_.Clear();
  // The first frames have no sticks from anyone: the input delay fills them with nothing.
  for (uint32_t f = 0; f < static_cast<uint32_t>(delay_); ++f) {
    local_.Put(f, {});
    remote_.Put(f, {});
  }
  nextFrame_ = 0;
  localScheduled_ = remoteHave_ = remoteAck_ = static_cast<uint32_t>(delay_);
  roundOverFrame_.reset();
  finalHash_.reset();
  finalCompared_ = false;
  localRematch_ = remoteRematch_ = false;
  holdSince_ = -1;
  roundStartedAt_ = now();
  localPanel_ = nullptr;
  winner_.clear();
  // The same start on both sides, and the one a replay's playback makes: the round's seed, a
  // fresh clock and battle flags, the menu as a run starts, then (frame 0) the arena.
  const uint64_t seed = seed_ + round_;
  Random::InitState(seed);
  carried_ += Time::realtimeAsDouble();
  Time::RestartClock();
  session().battle = BadLogic{};
  Debug::Log("online: round " + std::to_string(round_ + 1) + " in " + arena_ + ", seed " + std::to_string(seed) +
             ", input delay " + std::to_string(delay_) + " frames" +
             (rttMs_ ? ", round trip " + std::to_string(static_cast<int>(*rttMs_)) + " ms" : ""));
  ReplayHeader h;
  h.build = ReplayBuildIdentity();
  h.seed = seed;
  h.fields = {{"autoplay", "0"}, {"ads", config_.ads}};
  for (const auto& [key, value] : PlayerPrefs::All()) h.prefs.emplace_back(key, value);
  recorder_.Begin(SavedReplays::Format(), std::move(h));
  SceneManager::LoadSceneNow(0);
  arenaPending_ = true;
}

bool OnlineSession::frameReady() const {
  return phase_ == Phase::Playing && remote_.Has(nextFrame_) && local_.Has(nextFrame_);
}

float OnlineSession::BeginFrame() {
  const WorkSpan span(workSeconds_);
  // This player's stick now is its stick delay frames on: any key, pad or stick it steers with.
  if (localScheduled_ == nextFrame_ + static_cast<uint32_t>(delay_)) {
    const auto stronger = [](float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; };
    const float x = stronger(Input::GetLiveAxis("Horizontal"), Input::GetLiveAxis("Horizontal2"));
    const float y = stronger(Input::GetLiveAxis("Vertical"), Input::GetLiveAxis("Vertical2"));
    local_.Put(localScheduled_++, QuantizeStick(x, y));
    SendInputs(true);
    Flush();
  }
  EndHold();
  const bool host = config_.role == NetRole::Host;
  const Stick hostStick = host ? local_.At(nextFrame_) : remote_.At(nextFrame_);
  const Stick joinStick = host ? remote_.At(nextFrame_) : local_.At(nextFrame_);
  // The frame sees the agreed sticks alone, where a replay records them; no key or press of
  // this side's reaches it (the other side could not see it).
  for (size_t a = 0; a < kAxes.size(); ++a)
    for (size_t s = 0; s < kSources.size(); ++s) liveAxes_[a * 2 + s] = Input::GetAxisSource(kAxes[a], kSources[s]);
  for (const char* axis : kAxes) Input::SetAxisSource(axis, "gamepad", 0);
  Input::SetAxisSource("Horizontal", "keyboard", StickAxis(hostStick.x));
  Input::SetAxisSource("Vertical", "keyboard", StickAxis(hostStick.y));
  Input::SetAxisSource("Horizontal2", "keyboard", StickAxis(joinStick.x));
  Input::SetAxisSource("Vertical2", "keyboard", StickAxis(joinStick.y));
  Input::SetRecordedSourcesOnly(true);
  Input::RestoreKeyBits({});
  Input::RestorePointerState({});
  PointerEvents::DropNewest(PointerEvents::queued().size());
  Input::ClearTypedText();
  if (arenaPending_) {
    // Loaded at the end of frame 0, as the replay's scene step loads it.
    arenaPending_ = false;
    recorder_.AddAction({ReplayAction::Kind::Scene, arena_, 0});
    SceneManager::LoadScene(arena_);
  }
  recorder_.CaptureFrame(static_cast<float>(kFrameSeconds), PointerEvents::pushedCount());
  return static_cast<float>(kFrameSeconds);
}

void OnlineSession::EndFrame() {
  const WorkSpan span(workSeconds_);
  Input::SetRecordedSourcesOnly(false);
  for (size_t a = 0; a < kAxes.size(); ++a)
    for (size_t s = 0; s < kSources.size(); ++s) Input::SetAxisSource(kAxes[a], kSources[s], liveAxes_[a * 2 + s]);
  const uint32_t frame = nextFrame_++;
  ++framesRun_;
  const bool recorderCheckpoint = recorder_.frames() % kReplayCheckpointFrames == kReplayCheckpointFrames - 1;
  const bool checkpoint = (frame + 1) % kHashFrames == 0;
  const bool ended = !roundOverFrame_ && frame > 0 && (session().battle.win || session().battle.lose);
  // The hash costs a walk over every body: only on the frames that need it.
  const uint64_t poseHash = recorderCheckpoint || checkpoint || ended ? Physics2D::PoseHash() : 0;
  recorder_.EndFrame(recorderCheckpoint ? poseHash : 0);
  if (ended) {
    roundOverFrame_ = frame;
    roundOverAt_ = now();
    finalHash_ = poseHash;
    // The fighter tagged "Player" is the host's.
    winner_ = session().battle.win ? "host" : "joiner";
    Debug::Log("online: the round ended at frame " + std::to_string(frame) + ", the " + winner_ + " won");
    SaveReplay("round-over");
  }
  if (checkpoint || ended) {
    localHashes_.Put(frame, poseHash);
    Message m;
    m.type = MessageType::Hash;
    m.hash = {round_, frame, poseHash};
    Send(Channel::Reliable, m);
    CompareHash(frame);
  }
}

void OnlineSession::CloseLink(CloseCode code, int timeoutMs) {
  // Waiting for the goodbye to go out is no work.
  const WorkSpan notWork = NotWork(workSeconds_);
  link_->Close(code, timeoutMs);
}

void OnlineSession::Held() {
  const WorkSpan span(workSeconds_);
  if (holdSince_ < 0) holdSince_ = now();
  // No new stick goes out while held: the last ones again now and then, with what we hold of
  // theirs, so that a lost packet costs one resend.
  SendInputs(false);
  Flush();
}

void OnlineSession::WaitForPacket(int ms) {
  if (link_) link_->Wait(ms);
}

void OnlineSession::EndHold() {
  if (holdSince_ >= 0) heldSeconds_ += now() - holdSince_;
  holdSince_ = -1;
}

uint64_t OnlineSession::framesHeld() const {
  const double held = heldSeconds_ + (holdSince_ >= 0 ? now() - holdSince_ : 0);
  return static_cast<uint64_t>(std::lround(held / kFrameSeconds));
}

void OnlineSession::CompareHash(uint32_t frame) {
  const uint64_t* mine = localHashes_.Find(frame);
  const uint64_t* theirs = remoteHashes_.Find(frame);
  if (!mine || !theirs) return;
  ++hashesCompared_;
  if (roundOverFrame_ && frame == *roundOverFrame_) finalCompared_ = true;
  if (*mine == *theirs) return;
  ++mismatches_;
  Debug::LogError("online: the worlds differ after frame " + std::to_string(frame));
  End("out-of-sync", "Out of sync");
}

void OnlineSession::SendInputs(bool force) {
  if (!force && lastSendAt_ >= 0 && now() - lastSendAt_ < kFrameSeconds) return;
  lastSendAt_ = now();
  Message m;
  m.type = MessageType::Inputs;
  m.inputs.round = round_;
  m.inputs.ack = remoteHave_;
  m.inputs.first = remoteAck_;
  const uint32_t pending = localScheduled_ > remoteAck_ ? localScheduled_ - remoteAck_ : 0;
  m.inputs.count = static_cast<uint8_t>(std::min<uint32_t>(pending, kMaxInputsPerPacket));
  if (m.inputs.count == 0) {
    // Nothing new: the newest stick again, so the acknowledgement still goes out.
    m.inputs.first = localScheduled_ - 1;
    m.inputs.count = 1;
  }
  for (uint32_t i = 0; i < m.inputs.count; ++i) m.inputs.sticks[i] = local_.At(m.inputs.first + i);
  Send(Channel::Inputs, m);
}

void OnlineSession::AllowPressesOn(GameObject* panel) { localPanel_ = panel; }

// The presses the platform queued this tick: those on an on-screen stick or on the allowed
// panel go to the UI now, between frames, the rest are set aside (a frame never sees them).
// A stick pressed so moves this player's stick, which the next frame sends.
void OnlineSession::DispatchLocalPresses() {
  if (PointerEvents::queued().empty()) return;
  World* world = World::CurrentOrNull();
  UiSystem* ui = world ? world->GetSystem<UiSystem>() : nullptr;
  if (!ui) return;
  const GameObject* panel = localPanel_.get();
  const auto local = [&](Vector2 at) {
    const Graphic* g = ui->Raycast(at);
    for (Transform* t = g ? g->gameObject()->transform() : nullptr; t; t = t->parent()) {
      if (t->gameObject() == panel || t->gameObject()->GetComponent<Joystick>()) return true;
    }
    return false;
  };
  // Moves and releases of a press the UI never took, it ignores.
  for (const PointerEvent& e : PointerEvents::TakeAll())
    if (e.phase != PointerPhase::Down || local(e.position)) ui->Dispatch(e);
}

void OnlineSession::RequestRematch() {
  if (phase_ != Phase::Playing || !roundOverFrame_ || localRematch_) return;
  localRematch_ = true;
  Message m;
  m.type = MessageType::Rematch;
  Send(Channel::Reliable, m);
}

void OnlineSession::Leave() {
  if (phase_ == Phase::Ended) return;
  Message m;
  m.type = MessageType::Bye;
  Send(Channel::Reliable, m);
  End("left", "You left the game");
}

void OnlineSession::End(const std::string& reason, const std::string& message) {
  if (phase_ == Phase::Ended) return;
  const bool wasPlaying = phase_ == Phase::Playing;
  phase_ = Phase::Ended;
  EndHold();
  endReason_ = reason;
  endMessage_ = message;
  Input::SetRecordedSourcesOnly(false);
  (reason == "out-of-sync" || reason == "no-connection" || reason == "refused" ? Debug::LogError
                                                                               : Debug::Log)("online: " + message);
  if (wasPlaying && !roundOverFrame_) SaveReplay(reason);
  CloseLink(reason == "refused" ? CloseCode::Refused : CloseCode::Left, 300);
}

void OnlineSession::SaveReplay(const std::string& exit) {
  if (!recorder_.active()) return;
  const WorkSpan notWork = NotWork(workSeconds_);
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(DataFolder()) / SavedReplays::kFolder;
  std::error_code ec;
  fs::create_directories(dir, ec);
  replayPath_ = (dir / (std::string(kReplayName) + SavedReplays::kExtension)).string();
  std::string error;
  const std::string text = recorder_.Text(exit, 1, arena_);  // empty: its frames could not be read back
  if (text.empty()) error = "the recording's earlier frames cannot be read back";
  if (text.empty() || !WriteFileAtomically(replayPath_, text, &error))
    Debug::LogError("cannot keep the online battle's replay in " + replayPath_ + ": " + error);
}

std::string OnlineSession::statusLine() const {
  if (endMessage_) return *endMessage_;
  if (phase_ == Phase::Connecting)
    return config_.role == NetRole::Host ? "Waiting for an opponent on port " + std::to_string(config_.port)
                                         : "Connecting to " + config_.address + ":" + std::to_string(config_.port);
  if (phase_ == Phase::Handshake) return "Connected: starting the battle";
  if (waitingNoticeShown()) return "waiting for opponent\u2026";
  return "";
}

DataValue OnlineSession::Report() const {
  DataValue r = DataValue::Object();
  r.Add("role", DataValue::String(config_.role == NetRole::Host ? "host" : "join"));
  r.Add("peer", DataValue::String(peer_));
  r.Add("rtt_ms", rttMs_ ? DataValue::Float(static_cast<float>(*rttMs_)) : DataValue::Null());
  r.Add("input_delay", DataValue::Int(delay_));
  r.Add("arena", DataValue::String(arena_));
  r.Add("rounds", DataValue::Int(rounds_));
  r.Add("frames", DataValue::Int(static_cast<int64_t>(framesRun_)));
  r.Add("frames_held", DataValue::Int(static_cast<int64_t>(framesHeld())));
  r.Add("hashes_compared", DataValue::Int(static_cast<int64_t>(hashesCompared_)));
  r.Add("mismatches", DataValue::Int(static_cast<int64_t>(mismatches_)));
  r.Add("packets_dropped", DataValue::Int(static_cast<int64_t>(dropped_ + (link_ ? link_->refused() : 0))));
  // The link's and the lockstep's own work (servicing, packets, hashes), a frame run.
  r.Add("work_us_per_frame", DataValue::Float(framesRun_ ? workSeconds_ * 1e6 / static_cast<double>(framesRun_) : 0.0));
  r.Add("last_drop", lastDrop_.empty() ? DataValue::Null() : DataValue::String(lastDrop_));
  r.Add("simulated_losses", DataValue::Int(static_cast<int64_t>(link_ ? link_->simulatedLosses() : 0)));
  r.Add("winner", winner_.empty() ? DataValue::Null() : DataValue::String(winner_));
  r.Add("final_frame", roundOverFrame_ ? DataValue::Int(*roundOverFrame_) : DataValue::Null());
  r.Add("final_hash", finalHash_ ? DataValue::String(std::to_string(*finalHash_)) : DataValue::Null());
  r.Add("ended", endReason_.empty() ? DataValue::Null() : DataValue::String(endReason_));
  r.Add("message", endMessage_ ? DataValue::String(*endMessage_) : DataValue::Null());
  r.Add("replay", replayPath_.empty() ? DataValue::Null() : DataValue::String(replayPath_));
  return r;
}

}  // namespace game
