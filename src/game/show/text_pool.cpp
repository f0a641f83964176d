#include "game/show/text_pool.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/fight/fight_events.h"
#include "game/show/fighter_health_bars.h"
#include "game/show/listen_order.h"
#include "game/show/skill_text_manager.h"
#include "game/show/slow_motion_script.h"
#include "game/show/text_coin_manager.h"
#include "game/show/title_skill_effect.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(SkillTextManager, ENGINE_FIELD(SkillTextManager, pref), ENGINE_FIELD(SkillTextManager, maxNum));
ENGINE_COMPONENT(TextCoinManager, ENGINE_FIELD(TextCoinManager, pref), ENGINE_FIELD(TextCoinManager, maxNum));

namespace text_pool {

namespace {
constexpr int kMaxTexts = 64;
}

void Build(Component& owner, const Handle<GameObject>& pref, int maxNum, std::vector<Handle<GameObject>>& gos) {
  gos.clear();
  if (maxNum <= 0) return;
  const std::string where = owner.gameObject()->name;
  if (!pref) {
    Debug::LogError("text pool on \"" + where + "\": no text template (pref) for " + std::to_string(maxNum) + " texts");
    return;
  }
  const int n = std::min(maxNum, kMaxTexts);
  if (n < maxNum)
    Debug::LogWarning("text pool on \"" + where + "\": " + std::to_string(maxNum) + " texts asked, " +
                      std::to_string(n) + " made");
  gos.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject* copy = Instantiate(pref, owner.transform(), false);
    copy->name = pref->name + std::to_string(i);
    copy->SetActive(false);
    if (!copy->GetComponent<TitleSkillEffect>())
      Debug::LogError("text pool on \"" + where + "\": template \"" + pref->name + "\" has no TitleSkillEffect");
    gos.emplace_back(copy);
  }
}

float HalfWidth(std::string_view text) {
  float w = 0;
  for (const char c : text)
    w += c == ' ' ? kSpaceWidth
                  : (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))
                         ? kCapWidth
                         : kCharWidth);
  return 0.5f * std::max(w, kCharWidth);
}

namespace {

float ShownHalfWidth(GameObject* copy) {
  const auto* label = copy->GetComponent<TitleSkillEffect>();
  return HalfWidth(label && label->txtTitle ? std::string_view(label->txtTitle->text) : std::string_view());
}

// Moves y past any shown text of `pool` (but `self`) it would cover: above it when `up`, else
// below it; true if it moved.
bool MoveClear(const std::vector<Handle<GameObject>>& pool, const GameObject* self, float x, float& y, float halfWidth,
               bool up) {
  bool moved = false;
  for (const Handle<GameObject>& h : pool) {
    GameObject* other = h;
    if (other == self || !other || !other->activeSelf()) continue;
    const Vector3 p = other->transform()->position();
    const bool overlapX = std::fabs(p.x - x) < halfWidth + ShownHalfWidth(other) + kSideGap;
    const bool overlapY = std::fabs(p.y - y) < kLineHeight + kStackGap;
    if (overlapX && overlapY) {
      y = up ? p.y + kLineHeight + kStackGap : p.y - kLineHeight - kStackGap;
      moved = true;
    }
  }
  return moved;
}

// Moves y so that the words' box clears every box of `boxes`; true if it moved.
bool MoveClearOfBoxes(const std::vector<Box>& boxes, float x, float& y, float halfWidth, bool up) {
  bool moved = false;
  const float half = kLineHeight / 2;
  for (const Box& b : boxes) {
    const bool overlapX = std::fabs(b.x - x) < halfWidth + b.halfWidth;
    const bool overlapY = std::fabs(b.y - (y + kRise)) < half + b.halfHeight + kStackGap;
    if (overlapX && overlapY) {
      y = up ? b.y + b.halfHeight + kStackGap + half - kRise : b.y - b.halfHeight - kStackGap - half - kRise;
      moved = true;
    }
  }
  return moved;
}

constexpr size_t kMaxKeptOff = 8;
std::vector<Handle<RectTransform>>& KeptOff() {
  static std::vector<Handle<RectTransform>> elements;
  return elements;
}

// The bars' boxes (given, or this frame's) and those of the screen elements shown, in world units.
const std::vector<Box>* Obstacles(const std::vector<Box>* bars) {
  if (!bars && FighterHealthBars::Instance) bars = &FighterHealthBars::Instance->Boxes();
  const Camera* cam = Camera::main();
  if (KeptOff().empty() || !cam) return bars;
  static std::vector<Box> all;  // reused: no allocation once grown
  all.clear();
  if (bars) all.insert(all.end(), bars->begin(), bars->end());
  for (const Handle<RectTransform>& h : KeptOff()) {
    const RectTransform* rt = h;
    if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
    if (const auto* label = rt->gameObject()->GetComponent<Text>(); label && label->text.empty()) continue;
    const Rect r = rt->screenRect();
    const Vector3 a = cam->ScreenToWorldPoint({r.xMin(), r.yMin(), 0});
    const Vector3 b = cam->ScreenToWorldPoint({r.xMax(), r.yMax(), 0});
    all.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, std::fabs(b.x - a.x) / 2, std::fabs(b.y - a.y) / 2});
  }
  return &all;
}

// The nearest height from y (upwards when `up`, else downwards) where a text of this half width
// covers none of those shown (the hit words and the coin texts alike) nor a health bar. Each move
// takes it past the one it hit, so it settles within one pass per thing shown.
float FreeHeight(const std::vector<Handle<GameObject>>& gos, const GameObject* self, float x, float y, float halfWidth,
                 const std::vector<Box>* boxes, bool up = true) {
  const std::vector<Handle<GameObject>>* pools[] = {
      &gos, SkillTextManager::Instance ? &SkillTextManager::Instance->Gos : nullptr,
      TextCoinManager::Instance ? &TextCoinManager::Instance->Gos : nullptr};
  if (pools[1] == &gos) pools[1] = nullptr;  // the own pool is looked at once
  if (pools[2] == &gos) pools[2] = nullptr;
  size_t shown = boxes ? boxes->size() : 0;
  for (const auto* pool : pools)
    if (pool) shown += pool->size();
  for (size_t pass = 0; pass <= shown; ++pass) {
    bool moved = boxes && MoveClearOfBoxes(*boxes, x, y, halfWidth, up);
    for (const auto* pool : pools)
      if (pool) moved |= MoveClear(*pool, self, x, y, halfWidth, up);
    if (!moved) break;
  }
  return y;
}

// The part of the view the words may use, in world units: inside the sides and below the HUD
// band at the top (the coins, the timer and the pause button take its top 15 %). Reckoned at
// the closest zoom of the slow motion, so the zoom-in a hit brings keeps the words inside.
struct Room {
  float left, right, top;
};
std::optional<Room> ViewRoom() {
  const Camera* cam = Camera::main();
  if (!cam || cam->orthographicSize <= 0) return std::nullopt;
  float size = cam->orthographicSize;
  if (SlowMotionScript::Instance && SlowMotionScript::Instance->ortgSizeMin > 0)
    size = std::min(size, SlowMotionScript::Instance->ortgSizeMin);
  const Vector3 c = cam->transform()->position();
  const float halfWidth = size * cam->aspect();
  constexpr float kSide = 0.4f;  // world units kept free at each side
  return Room{c.x - halfWidth + kSide, c.x + halfWidth - kSide, c.y + size * 0.7f};
}

// The highest place a word's object may take with its box under the HUD band.
float Highest(const Room& room) { return room.top - kRise - kLineHeight / 2; }

float ClampedX(float x, float halfWidth, const std::optional<Room>& room) {
  if (!room || room->right - room->left <= 2 * halfWidth) return x;
  return std::clamp(x, room->left + halfWidth, room->right - halfWidth);
}

// The nearest free height at or above y; one that would climb into the HUD is looked for
// downwards from there instead.
float Settle(const std::vector<Handle<GameObject>>& gos, const GameObject* self, float x, float y, float halfWidth,
             const std::vector<Box>* boxes, const std::optional<Room>& room) {
  if (!room) return FreeHeight(gos, self, x, y, halfWidth, boxes);
  const float highest = Highest(*room), from = std::min(y, highest);
  const float up = FreeHeight(gos, self, x, from, halfWidth, boxes);
  return up <= highest ? up : FreeHeight(gos, self, x, from, halfWidth, boxes, false);
}

// Places again every shown text that covers one of `boxes` or has left the room.
void Relayout(const std::vector<Box>* boxes) {
  const auto room = ViewRoom();
  std::vector<Handle<GameObject>>* pools[] = {SkillTextManager::Instance ? &SkillTextManager::Instance->Gos : nullptr,
                                              TextCoinManager::Instance ? &TextCoinManager::Instance->Gos : nullptr};
  for (auto* pool : pools) {
    if (!pool) continue;
    for (Handle<GameObject>& h : *pool) {
      GameObject* copy = h;
      if (!copy || !copy->activeSelf()) continue;
      const Vector3 p = copy->transform()->position();
      const float halfWidth = ShownHalfWidth(copy);
      const float x = ClampedX(p.x, halfWidth, room);
      float covered = p.y;
      const bool onBox = boxes && MoveClearOfBoxes(*boxes, x, covered, halfWidth, true);
      if (!onBox && x == p.x && (!room || p.y <= Highest(*room))) continue;
      copy->transform()->SetPosition({x, Settle(*pool, copy, x, p.y, halfWidth, boxes, room), p.z});
    }
  }
}

}  // namespace

int Show(std::vector<Handle<GameObject>>& gos, Vector3 position, std::string_view text) {
  for (size_t i = 0; i < gos.size(); ++i) {
    GameObject* copy = gos[i];
    if (!copy || copy->activeSelf()) continue;
    const float halfWidth = HalfWidth(text);
    const auto room = ViewRoom();
    const float x = ClampedX(position.x, halfWidth, room);
    const float y =
        Settle(gos, copy, x, position.y - kSlotStagger * static_cast<float>(i), halfWidth, Obstacles(nullptr), room);
    copy->transform()->SetPosition({x, y, 0});
    copy->SetActive(true);
    if (auto* label = copy->GetComponent<TitleSkillEffect>()) label->SetText(text);
    return static_cast<int>(i);
  }
  return -1;
}

void KeepClearOf(const std::vector<Box>& boxes) { Relayout(Obstacles(&boxes)); }

void KeepInView() { Relayout(Obstacles(nullptr)); }

void KeepOff(Handle<RectTransform> element) {
  auto& elements = KeptOff();
  std::erase_if(elements, [](const Handle<RectTransform>& h) { return !h; });
  if (!element || std::find(elements.begin(), elements.end(), element) != elements.end()) return;
  if (elements.size() >= kMaxKeptOff) {
    Debug::LogWarning("floating texts: more than " + std::to_string(kMaxKeptOff) +
                      " screen elements to keep clear of; \"" + element->gameObject()->name + "\" is not");
    return;
  }
  elements.push_back(element);
}

void HideAll(std::vector<Handle<GameObject>>& gos) {
  for (auto& copy : gos) {
    if (!copy || !copy->activeSelf()) continue;
    if (auto* label = copy->GetComponent<TitleSkillEffect>()) label->HideNow();
    else copy->SetActive(false);
  }
}

}  // namespace text_pool

SkillTextManager::SkillTextManager()
    : onWords_(EventChannel<HitWordsDue>::Subscribe<&SkillTextManager::OnWordsDue>(listen_order::kHitWords, this)) {}

void SkillTextManager::OnWordsDue(const HitWordsDue& due) {
  if (Instance.get() == this) playEffect(due.point, due.words);
}

void SkillTextManager::Start() {
  Instance = this;
  text_pool::Build(*this, pref, maxNum, Gos);
}

void SkillTextManager::LateUpdate() {
  if (Instance.get() == this) text_pool::KeepInView();
}

void SkillTextManager::playEffect(Vector3 position, std::string_view text) {
  if (!hushed_) text_pool::Show(Gos, position, text);
}

void SkillTextManager::HideAll() {
  hushed_ = true;
  text_pool::HideAll(Gos);
}

void TextCoinManager::Start() {
  Instance = this;
  text_pool::Build(*this, pref, maxNum, Gos);
}

void TextCoinManager::playEffect(Vector3 position, std::string_view text) {
  if (!hushed_) text_pool::Show(Gos, position, text);
}

void TextCoinManager::HideAll() {
  hushed_ = true;
  text_pool::HideAll(Gos);
}

}  // namespace game
