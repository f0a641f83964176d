/*
 * Runs an arena without a match, where things can be dropped, dragged, removed, slowed and paused.
 * Tool buttons reach the manager through SandboxTool::Use, while Update turns the mouse into
 * press, drag and release. things_ holds what REMOVE and CLEAR may take away; Awake and Drop fill
 * it. Slow and pause are separate switches that ApplyTime joins into one time scale, and Show
 * paints the switches and the count, so a change to either must end in these calls.
 */
#include "game/flow/sandbox.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/target_joint2d.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/show/music_manager.h"
#include "game/show/slow_motion_script.h"
#include "game/state/session.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(SandboxManager, ENGINE_FIELD(SandboxManager, dropMin), ENGINE_FIELD(SandboxManager, dropMax),
                 ENGINE_FIELD(SandboxManager, floorY), ENGINE_FIELD(SandboxManager, maxThings),
                 ENGINE_FIELD(SandboxManager, slowScale), ENGINE_FIELD(SandboxManager, txtInfo),
                 ENGINE_FIELD(SandboxManager, slowOn), ENGINE_FIELD(SandboxManager, pauseOn),
                 ENGINE_FIELD(SandboxManager, removeOn), ENGINE_FIELD(SandboxManager, menuScene),
                 ENGINE_FIELD(SandboxManager, present));
ENGINE_COMPONENT(SandboxTool, ENGINE_FIELD(SandboxTool, action), ENGINE_FIELD(SandboxTool, prefab),
                 ENGINE_FIELD(SandboxTool, btn));

namespace {

// A limb is pulled with this many times its weight at most: enough to lift a fighter by one hand,
// not enough to tear a welded limb off through its joints.
constexpr float kPullPerKg = 60;

}  // namespace

void SandboxManager::Awake() {
  instance = this;
  // What the scene starts with can be removed and cleared like what was dropped.
  for (const auto& p : present)
    if (p) things_.push_back(p);
}

void SandboxManager::OnDestroy() {
  // Cleared only if it still points here, so a manager that has already taken over stays in place.
  if (instance.get() == this) instance = nullptr;
  // The menu runs at normal speed whatever the sandbox was left at.
  Time::SetTimeScale(1);
}

void SandboxManager::Start() {
  // No countdown and no match: the fighters are live at once.
  session().ui.isJS = true;
  if (SlowMotionScript* s = SlowMotionScript::Instance) {
    s->camstart = false;
    s->timeScale = 1;
  }
  Time::SetTimeScale(1);
  if (MusicManager::Instance) MusicManager::Instance->playClipBG();
  Show();
}

void SandboxManager::Update() {
  if (Input::GetKeyDown(KeyCode::T)) toggleSlow();
  if (Input::GetKeyDown(KeyCode::P) || Input::GetKeyDown(KeyCode::Pause)) togglePause();
  if (Input::BackPressed()) {
    // Marks the press as used before leaving, and the return skips the pointer work for a scene
    // that is on its way out.
    Input::UseBackPress();
    backToMenu();
    return;
  }
  const bool down = Input::GetMouseButton(0);
  const Vector2 screen = Input::mousePosition();
  Camera* cam = Camera::main();
  const Vector3 w3 = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 10}) : Vector3{};
  const Vector2 world{w3.x, w3.y};
  if (down && !pointerWasDown_) {
    // A press on a button is the button's (the battle camera's overlays take no presses).
    const Graphic* ui = UiSystem::Of(gameObject()->world()).Raycast(screen);
    if (cam && !(ui && ui->GetComponentInParent<Button>())) PointerDown(world);
  } else if (down) {
    PointerDrag(world);
  } else if (pointerWasDown_) {
    PointerUp();
  }
  // Set even when the press belonged to a button or hit nothing. The following frames then count
  // as a drag, which does nothing without a grab, so sliding off a button onto a fighter does not
  // pick it up.
  pointerWasDown_ = down;
}

void SandboxManager::LateUpdate() {
  // A hit's slow motion sets its own time scale back when it ends; a pause holds over it.
  if (paused_ && Time::timeScale() != 0) Time::SetTimeScale(0);
}

// Climbs to the root, so touching a hand finds the whole fighter. A root that is not in things_
// gives null, which keeps the arena's own pieces from being removed.
GameObject* SandboxManager::ThingOf(GameObject* go) const {
  if (!go) return nullptr;
  GameObject* root = go->transform()->root()->gameObject();
  for (const auto& t : things_)
    if (t.get() == root) return root;
  return nullptr;
}

void SandboxManager::PointerDown(Vector2 world) {
  Rigidbody2D* body = Physics2D::DynamicBodyAt(world);
  if (removing_) {
    GameObject* thing = ThingOf(body ? body->gameObject() : nullptr);
    if (!thing) return;
    // The handle leaves the list before the object is destroyed, so the count that Show writes is
    // already right. Handles whose object is gone are swept out on the way.
    std::erase_if(things_, [thing](const Handle<GameObject>& t) { return t.get() == thing || !t; });
    Destroy(thing);
    Show();
    return;
  }
  if (!body) return;
  // Lets go of any earlier joint first, so at most one body is held.
  PointerUp();
  auto* joint = body->gameObject()->AddComponent<TargetJoint2D>();
  joint->SetAnchor(body->transform()->InverseTransformPoint(world));  // pulled by the point pressed
  joint->SetTarget(world);
  // The limit grows with the body's mass: 2 kg allows 60 * 2 * 9.81, about 1177. Below 0.1 kg the
  // mass counts as 0.1, so very light parts can still be pulled.
  joint->SetMaxForce(kPullPerKg * std::max(body->mass(), 0.1f) * 9.81f);
  joint->SetSpring(6, 0.8f);
  grab_ = joint;
}

void SandboxManager::PointerDrag(Vector2 world) {
  if (TargetJoint2D* j = grab_.get()) j->SetTarget(world);
}

// Does nothing but clear the handle when no joint is held, so the other methods call it without
// asking first.
void SandboxManager::PointerUp() {
  if (TargetJoint2D* j = grab_.get()) Destroy(j);
  grab_ = nullptr;
}

bool SandboxManager::Drop(const std::string& what, const std::string& prefab) {
  // Things that vanished by themselves are swept out before the check for room.
  std::erase_if(things_, [](const Handle<GameObject>& t) { return !t; });
  if (things() >= maxThings) {
    if (txtInfo) txtInfo->text = "The sandbox is full: CLEAR or REMOVE first";
    return false;
  }
  // Spikes and the saw have fixed prefabs, a weapon's name is put under Weapons/, and any other
  // tool uses its prefab field unchanged.
  std::string name = prefab;
  if (what == "spikes") name = "Hazards/Spikes";
  else if (what == "saw") name = "Hazards/SawBlade";
  else if (what == "weapon") name = "Weapons/" + prefab;
  GameObject* original = name.empty() ? nullptr : Resources::LoadPrefab(name);
  if (!original) {
    Debug::LogError("sandbox: no prefab \"" + name + "\" to drop for the tool \"" + what + "\"");
    return false;
  }
  const float x = Random::Range(dropMin.x, dropMax.x);
  Vector3 at{x, Random::Range(dropMin.y, dropMax.y), 0};
  float angle = 0;
  // Spikes stand on the floor, so the random height is replaced; the place along x stays random.
  if (what == "spikes") at.y = floorY;
  if (what == "weapon") angle = 90;  // lying down, as loose weapons lie in the levels
  things_.emplace_back(Instantiate(original, at, angle));
  Show();
  return true;
}

void SandboxManager::toggleRemove() {
  removing_ = !removing_;
  // Switching the mode in the middle of a drag lets the body go, since a press means something
  // else from now on.
  PointerUp();
  Show();
}

void SandboxManager::toggleSlow() {
  slow_ = !slow_;
  ApplyTime();
}

void SandboxManager::togglePause() {
  paused_ = !paused_;
  ApplyTime();
}

void SandboxManager::ApplyTime() {
  // Pause wins over slow without forgetting it: with both on, time stands at 0, and ending the
  // pause returns to slowScale. The slow motion script gets the base speed, not 0, because it sets
  // its own scale back after a hit.
  const float base = slow_ ? slowScale : 1.0f;
  if (SlowMotionScript* s = SlowMotionScript::Instance) s->timeScale = base;
  Time::SetTimeScale(paused_ ? 0 : base);
  Show();
}

void SandboxManager::clear() {
  // Releases the held body before the things are destroyed. The slow, pause and remove switches
  // stay as they were.
  PointerUp();
  for (auto& t : things_)
    if (t) Destroy(t.get());
  things_.clear();
  Show();
}

void SandboxManager::backToMenu() {
  Time::SetTimeScale(1);
  SceneManager::LoadScene(menuScene);
}

void SandboxManager::Show() {
  if (slowOn) slowOn->SetActive(slow_);
  if (pauseOn) pauseOn->SetActive(paused_);
  if (removeOn) removeOn->SetActive(removing_);
  if (!txtInfo) return;
  int live = 0;
  // Counts the handles that still have an object, so a thing already gone is left out even before
  // Drop sweeps the list.
  for (const auto& t : things_) live += static_cast<bool>(t);
  txtInfo->text = removing_ ? "REMOVE: tap what should go"
                            : std::to_string(live) + " of " + std::to_string(maxThings) + " in the arena";
}

void SandboxTool::Start() {
  // The listener tests its handle, so a click after the tool is gone does nothing.
  Handle<SandboxTool> self(this);
  if (btn)
    btn->onClick.AddListener([self] {
      if (self) self->Use();
    });
}

void SandboxTool::Use() {
  SandboxManager* m = SandboxManager::instance.get();
  if (!m) return;
  // Any action not named here is taken as something to drop, so a misspelt one ends in Drop with
  // the tool's prefab.
  if (action == "remove") m->toggleRemove();
  else if (action == "slow") m->toggleSlow();
  else if (action == "pause") m->togglePause();
  else if (action == "clear") m->clear();
  else if (action == "menu") m->backToMenu();
  else m->Drop(action, prefab);
}

}  // namespace game
