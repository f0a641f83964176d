/*
 * Draws a health bar over each living fighter as long as the pool has bars left. Start builds the
 * bars hidden, and LateUpdate hands them out afresh every frame, places and scales them, then
 * hides the rest. The boxes it collects on the way go to text_pool, so that floating words avoid
 * the bars.
 */
#include "game/show/fighter_health_bars.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/show/camera_script.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(FighterHealthBars, ENGINE_FIELD(FighterHealthBars, poolSize));

namespace {

// The arena slab sprite is 60 x 2 units at scale 1.
constexpr float kSlabWidth = 60.f;
constexpr float kSlabHeight = 2.f;
constexpr const char* kSprite = "sprites/arena/arena_slab";
constexpr int kOrder = 40;  // over the fighters and their weapons

SpriteRenderer* Slab(GameObject* go, Color color, int order) {
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = Resources::Load<Sprite>(kSprite);
  r->color = color;
  r->sortingOrder = order;
  return r;
}

}  // namespace

bool FighterHealthBars::Wanted() {
  return !PlayerPrefs::HasKey(keys::HealthBars) || PlayerPrefs::GetInt(keys::HealthBars) == 1;
}

void FighterHealthBars::Start() {
  bars_.clear();
  boxes_.clear();
  // Leaving bars_ empty is what switches the feature off, as LateUpdate returns at once on an
  // empty pool.
  if (!Wanted()) return;
  Instance = this;
  const int n = std::clamp(poolSize, 0, kMaxBars);
  bars_.reserve(static_cast<size_t>(n));
  fighters_.reserve(static_cast<size_t>(n));
  boxes_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject* root = gameObject()->world().CreateGameObject("HealthBar" + std::to_string(i), transform());
    GameObject* back = gameObject()->world().CreateGameObject("Back", root->transform());
    // Scales turn metres into slab sizes: 2.52 / 60 = 0.042 wide and 0.42 / 2 = 0.21 high. kEdge
    // is the whole extra size, so 0.06 shows on each side.
    back->transform()->SetLocalScale({(kWidth + kEdge) / kSlabWidth, (kHeight + kEdge) / kSlabHeight, 1});
    Slab(back, Color{0.08f, 0.09f, 0.11f, 0.85f}, kOrder);
    GameObject* fill = gameObject()->world().CreateGameObject("Fill", root->transform());
    SpriteRenderer* fillLook = Slab(fill, Color{1, 1, 1, 1}, kOrder + 1);
    root->SetActive(false);
    bars_.push_back({root, fill->transform(), fillLook, nullptr});
  }
}

void FighterHealthBars::LateUpdate() {
  if (bars_.empty()) return;
  FindObjectsOfType(fighters_);
  boxes_.clear();
  // A bar over a fighter that has reached the HUD band stays just under it, readable.
  float highest = std::numeric_limits<float>::infinity();
  // With the camera at height 0 and a half height of 10, the HUD band starts at 7. Subtracting
  // half the bar's height gives 6.79, so its top edge just touches the band.
  if (const Camera* cam = Camera::main())
    highest = cam->transform()->position().y + cam->orthographicSize * (1 - 2 * CameraScript::kHudShare) -
              (kHeight + kEdge) / 2;
  size_t used = 0;
  for (HealthScript* f : fighters_) {
    if (used == bars_.size()) break;
    if (f->deathed || !f->movement || !f->movement->rigi2d) continue;
    // Bars go out in list order, so a fighter may get another one next frame. Position, fill and
    // colour are therefore all set again each time.
    Bar& bar = bars_[used++];
    if (!bar.root) continue;
    const Vector2 at = f->movement->rigi2d->position();
    // Above the head: toward the middle line, where a fighter on the ceiling side has its head.
    const float y = std::min(at.y < 0 ? at.y + kAbove : at.y - kAbove, highest);
    bar.root->transform()->SetPosition({at.x, y, 0});
    boxes_.push_back({at.x, y, (kWidth + kEdge) / 2, (kHeight + kEdge) / 2});
    const float share = std::clamp(f->barFraction(), 0.f, 1.f);
    bar.fill->SetLocalScale({kWidth * share / kSlabWidth, kHeight / kSlabHeight, 1});
    // The fill scales about its centre, so it moves left by half the missing width. At share 0.5
    // it is 1.2 wide and shifted by -0.6, which leaves its left edge at -1.2.
    bar.fill->SetLocalPosition({-kWidth * (1 - share) / 2, 0, 0});
    if (SpriteRenderer* r = bar.fillLook.get())
      r->color = f->isPlayer ? Color{0.25f, 0.8f, 0.45f, 1} : Color{0.93f, 0.3f, 0.25f, 1};
    bar.shows = f;
    if (!bar.root->activeSelf()) bar.root->SetActive(true);
  }
  for (size_t i = used; i < bars_.size(); ++i) {
    // Clearing the pointer keeps BarOf from matching a fighter that no longer has a bar.
    bars_[i].shows = nullptr;
    if (bars_[i].root && bars_[i].root->activeSelf()) bars_[i].root->SetActive(false);
  }
  // The words shown keep clear of the bars where the fighters have carried them this frame.
  text_pool::KeepClearOf(boxes_);
}

GameObject* FighterHealthBars::BarOf(const HealthScript* fighter) const {
  for (const Bar& b : bars_)
    if (b.shows == fighter && b.root && b.root->activeSelf()) return b.root;
  return nullptr;
}

float FighterHealthBars::FillOf(GameObject* bar) {
  Transform* fill = bar ? bar->transform()->Find("Fill") : nullptr;
  // Undoes the scaling done in LateUpdate: a scale of 0.02 gives 0.02 * 60 / 2.4 = 0.5. A missing
  // bar or fill reads as 0.
  return fill ? fill->localScale().x * kSlabWidth / kWidth : 0.f;
}

}  // namespace game
