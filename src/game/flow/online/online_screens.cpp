/*
 * Builds and runs the online screens as a small state machine, then shows the running game's state
 * over the arena. A button opens the menu, where Show switches steps and Host or Join fills a
 * config for OnlineSession::Begin. The menu and the overlay share no state of their own: both poll
 * OnlineSession::Current() on each update, and either may close the session. Host and Join install
 * the overlay only after Begin succeeds, and it outlives the scene loads that start a round.
 */
#include "game/flow/online/online_screens.h"

#include <random>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/transport.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/menu_button.h"
#include "game/flow/online/online_session.h"
#include "game/flow/ui_build.h"
#include "game/show/text_pool.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(OnlineButton);
ENGINE_COMPONENT(OnlineMenu);
ENGINE_COMPONENT(OnlineOverlay);

namespace {

const Color kShade{0.05f, 0.06f, 0.1f, 0.92f};
const Color kAccent{0.95f, 0.55f, 0.15f, 1};
const Color kSecond{0.3f, 0.34f, 0.45f, 1};
const Color kDim{0.75f, 0.78f, 0.85f, 1};

// Takes unsigned char because std::isalnum is undefined for negative values.
bool Typable(unsigned char c) { return std::isalnum(c) || c == '.' || c == ':' || c == '-'; }

void SetShown(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void DeclareOnlineMenuCalls() {
  MenuButton::RegisterAll<OnlineButton>("OnlineButton", {MENU_CALL(OnlineButton, open)});
}

void OnlineButton::Start() {
  if (!engine::net::Transport::Available()) gameObject()->SetActive(false);
}

void OnlineButton::open() {
  GameObject* canvas = GameObject::Find("OnlineMenu");
  if (!canvas) {
    canvas = ui::MakeCanvas("OnlineMenu", 900);
    canvas->AddComponent<OnlineMenu>();
  }
  canvas->SetActive(true);
  // open() writes to labels that Awake creates, so Awake must have run by this point.
  if (auto* menu = canvas->GetComponent<OnlineMenu>()) menu->open();
}

void OnlineMenu::open() {
  // Kept: a hidden object is found by no path on the way back.
  if (GameObject* panel = GameObject::Find("GUI_/GUIMultiplayer")) twoPlayers_ = panel;
  SetShown(twoPlayers_.get(), false);
  // Join starts prefilled with the last address, so Return alone can repeat it.
  typed_ = PlayerPrefs::GetString(kLastJoinKey);
  Show(Step::Choice);
}

// Builds the widgets of all steps at once, several on the same spot: HOST and CLASSIC share one
// rectangle, and CONNECT and OK another. Show decides which are visible, finding them by the names
// given here, so a renamed widget must be renamed there too.
void OnlineMenu::Awake() {
  Transform* root = transform();
  ui::MakeRect("Shade", root, {0, 0}, {1, 1}, kShade);
  heading_ = ui::MakeLabel("Heading", root, {0.1f, 0.74f}, {0.9f, 0.88f}, "ONLINE", 72);
  body_ = ui::MakeLabel("Body", root, {0.1f, 0.46f}, {0.9f, 0.72f}, "", 40, kDim);
  field_ = ui::MakeLabel("Field", root, {0.25f, 0.38f}, {0.75f, 0.47f}, "", 48);
  const auto button = [&](const char* name, const char* caption, Vector2 from, Vector2 to, Color color, auto call) {
    Button* b = ui::MakeButton(name, root, from, to, caption, color);
    b->onClick.AddListener(call);
    return b;
  };
  button("btnHost", "HOST", {0.22f, 0.22f}, {0.48f, 0.34f}, kAccent, [this] { Show(Step::Arena); });
  button("btnJoin", "JOIN", {0.52f, 0.22f}, {0.78f, 0.34f}, kAccent, [this] { Show(Step::Join); });
  // The arena names must equal the two that OnlineSession::Begin accepts for a host; with another
  // name it returns false and the menu shows its reason.
  button("btnClassic", "CLASSIC", {0.22f, 0.22f}, {0.48f, 0.34f}, kAccent, [this] { Host("2 Player"); });
  button("btnBoxer", "BOXERS", {0.52f, 0.22f}, {0.78f, 0.34f}, kAccent, [this] { Host("2PlayerBoxer"); });
  button("btnConnect", "CONNECT", {0.37f, 0.22f}, {0.63f, 0.34f}, kAccent, [this] { Join(); });
  button("btnOk", "OK", {0.37f, 0.22f}, {0.63f, 0.34f}, kAccent, [this] { Show(Step::Choice); });
  button("btnBack", "BACK", {0.42f, 0.08f}, {0.58f, 0.17f}, kSecond, [this] { Back(); })->cancel = true;
}

// The single place where the step changes, so visibility and text entry stay in line with step_. A
// new widget needs a line here, or it stays visible in each step.
void OnlineMenu::Show(Step step) {
  step_ = step;
  GameObject* canvas = gameObject();
  canvas->SetActive(step != Step::Closed);
  // Set on each change, so leaving Join by whatever way turns text entry off again.
  Input::SetTextEntry(step == Step::Join);
  const auto shown = [&](const char* name, bool on) {
    if (Transform* t = canvas->transform()->Find(name)) t->gameObject()->SetActive(on);
  };
  shown("btnHost", step == Step::Choice);
  shown("btnJoin", step == Step::Choice);
  shown("btnClassic", step == Step::Arena);
  shown("btnBoxer", step == Step::Arena);
  shown("btnConnect", step == Step::Join);
  shown("btnOk", step == Step::Message);
  shown("Field", step == Step::Join);
  shown("btnBack", step != Step::Message);
  if (Transform* back = canvas->transform()->Find("btnBack/Text"))
    if (auto* t = back->gameObject()->GetComponent<Text>()) t->text = step == Step::Waiting ? "CANCEL" : "BACK";
  switch (step) {
    case Step::Choice:
      heading_->text = "ONLINE";
      body_->text = "Play a friend on another machine.\nHOST a game, or JOIN the one a friend hosts.";
      break;
    case Step::Arena:
      heading_->text = "HOST";
      body_->text = "Pick the arena.";
      break;
    case Step::Join:
      heading_->text = "JOIN";
      body_->text = "Type the host's address and port (host:port), then Return.";
      break;
    // These steps keep the heading and body their caller wrote: Host, Join and Fail set the text
    // around this call.
    case Step::Waiting:
    case Step::Message:
    case Step::Closed: break;
  }
}

void OnlineMenu::Back() {
  Input::UseBackPress();
  switch (step_) {
    case Step::Choice:
      Show(Step::Closed);
      SetShown(twoPlayers_.get(), true);
      break;
    case Step::Arena:
    case Step::Join:
    case Step::Message: Show(Step::Choice); break;
    case Step::Waiting:
      // Without this the session would go on listening or connecting behind the choice screen.
      OnlineSession::Close();
      Show(Step::Choice);
      break;
    case Step::Closed: break;
  }
}

// Also serves failures with no session under way, such as a mistyped address, since Close then
// returns at once.
void OnlineMenu::Fail(std::string message) {
  OnlineSession::Close();
  heading_->text = "ONLINE";
  body_->text = message;
  Show(Step::Message);
}

void OnlineMenu::Host(const char* arena) {
  OnlineConfig c;
  c.role = NetRole::Host;
  c.port = kPort;
  c.arena = arena;
  // The joiner receives this seed in the host's welcome, so both sides start from the same random
  // state. Each rematch adds one to it.
  c.seed = std::random_device{}();
  std::string why;
  if (!OnlineSession::Begin(c, &why)) return Fail("Cannot host: " + why);
  OnlineOverlay::Install();
  std::string addresses;
  // The separator goes before each address but the first, so none trails at the end.
  for (const std::string& a : net::LocalAddresses()) addresses += (addresses.empty() ? "" : "   ") + a;
  heading_->text = "WAITING FOR AN OPPONENT";
  body_->text = "Your friend joins one of this machine's addresses, port " + std::to_string(kPort) + ":\n" +
                (addresses.empty() ? std::string("(no network address found)") : addresses);
  Show(Step::Waiting);
}

void OnlineMenu::Join() {
  OnlineConfig c;
  c.role = NetRole::Join;
  std::string why;
  // An address can parse yet lack a host, which leaves why empty; the fallback text covers that
  // case.
  if (!net::ParseEndpoint(typed_, c.address, c.port, &why) || c.address.empty())
    return Fail(why.empty() ? "Type the host as host:port" : why);
  // Stored before the attempt, so an address that fails to connect is still offered next time.
  PlayerPrefs::SetString(kLastJoinKey, typed_);
  if (!OnlineSession::Begin(c, &why)) return Fail("Cannot join: " + why);
  OnlineOverlay::Install();
  heading_->text = "JOINING";
  body_->text = "Connecting to " + typed_ + "\u2026";
  Show(Step::Waiting);
}

void OnlineMenu::Update() {
  if (step_ == Step::Closed) return;
  // Comes before the typing and waiting code, and returns because Back has already changed the
  // step.
  if (Input::BackPressed()) return Back();
  if (step_ == Step::Join) {
    for (unsigned char ch : Input::typedText())
      if (Typable(ch) && typed_.size() < 80) typed_ += static_cast<char>(ch);
    if (Input::GetKeyDown(KeyCode::Backspace) && !typed_.empty()) typed_.pop_back();
    // Blinks the cursor in half-second turns: at 3.2 s the product truncates to 6, even, and shows
    // the bar; at 3.6 s it is 7 and shows a space.
    field_->text = typed_ + ((static_cast<int>(Time::realtimeSinceStartup() * 2) % 2) ? " " : "|");
    if (Input::GetKeyDown(KeyCode::Return)) Join();
    return;
  }
  if (step_ == Step::Waiting) {
    OnlineSession* s = OnlineSession::Current();
    // The session can be closed elsewhere, for example by the overlay once its message has run
    // out.
    if (!s) return Show(Step::Choice);
    if (s->endMessage()) return Fail(*s->endMessage());
    if (s->phase() == OnlineSession::Phase::Handshake) body_->text = "Connected: starting the battle\u2026";
  }
}

void OnlineMenu::OnDestroy() {
  // Text entry is a global input setting and would otherwise outlast this menu.
  if (step_ == Step::Join) Input::SetTextEntry(false);
}

// ---- the overlay ----

OnlineOverlay* OnlineOverlay::Install() {
  // A cancelled wait closes the session but leaves the overlay, blank, to be reused here.
  if (OnlineOverlay* o = Instance.get()) return o;
  GameObject* canvas = ui::MakeCanvas("OnlineOverlay", 950);
  World::Current().DontDestroyOnLoad(canvas);
  return canvas->AddComponent<OnlineOverlay>();
}

void OnlineOverlay::Awake() {
  Instance = this;
  Transform* root = transform();
  // Just above the arena's own player cards at the bottom of each player's side.
  left_ = ui::MakeLabel("Left", root, {0.14f, 0.15f}, {0.34f, 0.22f}, "", 52);
  right_ = ui::MakeLabel("Right", root, {0.66f, 0.15f}, {0.86f, 0.22f}, "", 52);
  band_ = ui::MakeRect("Band", root, {0, 0.45f}, {1, 0.6f}, {0.05f, 0.06f, 0.1f, 0.8f})->gameObject();
  center_ = ui::MakeLabel("Center", root, {0.1f, 0.45f}, {0.9f, 0.6f}, "", 56);
  hint_ = ui::MakeLabel("Hint", root, {0.1f, 0.05f}, {0.9f, 0.14f}, "", 40, kDim);
  // The fight's floating words keep clear of the labels shown over it.
  for (Text* label : {left_, right_, center_}) text_pool::KeepOff(label->GetComponent<RectTransform>());
}

void OnlineOverlay::Update() { Show(true); }

void OnlineOverlay::RefreshHeld() {
  if (OnlineOverlay* o = Instance.get()) o->Show(false);
}

// Rewrites the labels from the session on each call, so nothing stale remains; later lines win,
// and the waiting notice replaces the round number. With no session the texts are empty.
void OnlineOverlay::Show(bool ticking) {
  OnlineSession* s = OnlineSession::Current();
  const bool playing = s && s->battleRunning();
  const bool host = s && s->role() == NetRole::Host;
  // The host steers the fighter tagged "Player" (player 1), the joiner player 2.
  left_->text = playing ? (host ? "YOU" : "OPPONENT") : "";
  right_->text = playing ? (host ? "OPPONENT" : "YOU") : "";
  left_->color = host ? kAccent : kDim;
  right_->color = host ? kDim : kAccent;
  center_->text = "";
  hint_->text = "";
  // A rematch says which round it is, a moment.
  if (playing && s->roundNumber() > 1 && s->roundSeconds() < kRoundSeconds)
    center_->text = "ROUND " + std::to_string(s->roundNumber());
  if (playing && s->waitingNoticeShown()) center_->text = "waiting for opponent\u2026";
  if (playing && s->roundOver()) {
    // These keys are read in OnlineSession::Service; this only describes them.
    hint_->text = s->rematchWanted()
                      ? "REMATCH asked: waiting for the opponent   (ESC: menu)"
                      : std::string(s->opponentWantsRematch() ? "The opponent wants a rematch.   " : "") +
                            "ENTER: REMATCH   ESC: MENU";
  }
  // The end message is tested separately because center_ was cleared above and receives that
  // message only further down.
  if (GameObject* band = band_.get()) band->SetActive(!center_->text.empty() || (s && s->endMessage()));
  if (!s || !s->endMessage() || !ticking) return;
  // The game is over: back to the menu with the message, then the overlay goes.
  if (endedFor_ < 0) {
    endedFor_ = 0;
    if (SceneManager::GetActiveScene().buildIndex != 0) SceneManager::LoadScene(0);
  }
  // Unscaled time, so a slowed or stopped game clock cannot hold the message up.
  endedFor_ += Time::unscaledDeltaTime();
  center_->text = *s->endMessage();
  if (endedFor_ >= kMessageSeconds) {
    // Frees the session s points to, so s must not be read after this.
    OnlineSession::Close();
    // Cleared so that Install builds a new overlay instead of returning this one.
    Instance = nullptr;
    World::Current().Destroy(gameObject());
  }
}

}  // namespace game
