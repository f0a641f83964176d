#include "game/show/text_pool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/fight/fight_events.h"
#include "game/show/listen_order.h"
#include "game/show/skill_text_manager.h"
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

namespace {

float HalfWidth(size_t chars) { return 0.5f * kCharWidth * static_cast<float>(std::max<size_t>(chars, 1)); }

size_t ShownChars(GameObject* copy) {
  const auto* label = copy->GetComponent<TitleSkillEffect>();
  return label && label->txtTitle ? label->txtTitle->text.size() : 1;
}

// Lifts y above any shown text of `pool` (but `self`) it would cover; true if it moved.
bool LiftClear(const std::vector<Handle<GameObject>>& pool, const GameObject* self, float x, float& y,
               float halfWidth) {
  bool moved = false;
  for (const Handle<GameObject>& h : pool) {
    GameObject* other = h;
    if (other == self || !other || !other->activeSelf()) continue;
    const Vector3 p = other->transform()->position();
    const bool overlapX = std::fabs(p.x - x) < halfWidth + HalfWidth(ShownChars(other));
    const bool overlapY = std::fabs(p.y - y) < kLineHeight + kStackGap;
    if (overlapX && overlapY) {
      y = p.y + kLineHeight + kStackGap;
      moved = true;
    }
  }
  return moved;
}

// The lowest height at or above y where a text of this half width covers none of those shown,
// the hit words and the coin texts alike. Each lift moves it above the one it hit, so it settles
// within one pass per shown text.
float FreeHeight(const std::vector<Handle<GameObject>>& gos, const GameObject* self, float x, float y,
                 float halfWidth) {
  const std::vector<Handle<GameObject>>* pools[] = {
      &gos, SkillTextManager::Instance ? &SkillTextManager::Instance->Gos : nullptr,
      TextCoinManager::Instance ? &TextCoinManager::Instance->Gos : nullptr};
  if (pools[1] == &gos) pools[1] = nullptr;  // the own pool is looked at once
  if (pools[2] == &gos) pools[2] = nullptr;
  size_t shown = 0;
  for (const auto* pool : pools)
    if (pool) shown += pool->size();
  for (size_t pass = 0; pass <= shown; ++pass) {
    bool moved = false;
    for (const auto* pool : pools)
      if (pool) moved |= LiftClear(*pool, self, x, y, halfWidth);
    if (!moved) break;
  }
  return y;
}

}  // namespace

int Show(std::vector<Handle<GameObject>>& gos, Vector3 position, std::string_view text) {
  for (size_t i = 0; i < gos.size(); ++i) {
    GameObject* copy = gos[i];
    if (!copy || copy->activeSelf()) continue;
    const float y =
        FreeHeight(gos, copy, position.x, position.y - kSlotStagger * static_cast<float>(i), HalfWidth(text.size()));
    copy->transform()->SetPosition({position.x, y, 0});
    copy->SetActive(true);
    if (auto* label = copy->GetComponent<TitleSkillEffect>()) label->SetText(text);
    return static_cast<int>(i);
  }
  return -1;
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
