#include "game/show/text_pool.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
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

int Show(std::vector<Handle<GameObject>>& gos, Vector3 position, std::string_view text) {
  for (size_t i = 0; i < gos.size(); ++i) {
    GameObject* copy = gos[i];
    if (!copy || copy->activeSelf()) continue;
    copy->transform()->SetPosition({position.x, position.y - kSlotStagger * static_cast<float>(i), 0});
    copy->SetActive(true);
    if (auto* label = copy->GetComponent<TitleSkillEffect>()) label->SetText(text);
    return static_cast<int>(i);
  }
  return -1;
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

void SkillTextManager::playEffect(Vector3 position, std::string_view text) { text_pool::Show(Gos, position, text); }

void TextCoinManager::Start() {
  Instance = this;
  text_pool::Build(*this, pref, maxNum, Gos);
}

void TextCoinManager::playEffect(Vector3 position, std::string_view text) { text_pool::Show(Gos, position, text); }

}  // namespace game
