/*
 * Keeps a fixed set of effect copies and lends them out by their active flag alone: an inactive
 * copy is free. khoitao makes them in Awake, _ChooseEffect activates the first free one, and
 * HitControl deactivates it once its particles have died, which gives it back to the pool.
 */
#include "game/show/create_object_pooling.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(CreateObjectPooling, ENGINE_FIELD(CreateObjectPooling, pref),
                 ENGINE_FIELD(CreateObjectPooling, maxnumOb));
ENGINE_COMPONENT(HitControl, ENGINE_FIELD(HitControl, pars));

namespace {
constexpr int kMaxPool = 256;  // a size gone wrong in a scene must not fill the memory
}

void CreateObjectPooling::Awake() { khoitao(); }

void CreateObjectPooling::khoitao() {
  objectsPool.clear();
  if (maxnumOb <= 0) return;
  if (!pref) {
    Debug::LogError("CreateObjectPooling on \"" + gameObject()->name + "\": no effect template (pref) for " +
                    std::to_string(maxnumOb) + " copies");
    return;
  }
  // A size of 1000 is cut to 256 and the warning below reports both numbers.
  const int n = std::min(maxnumOb, kMaxPool);
  if (n < maxnumOb)
    Debug::LogWarning("CreateObjectPooling on \"" + gameObject()->name + "\": " + std::to_string(maxnumOb) +
                      " copies asked, " + std::to_string(n) + " made");
  objectsPool.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Shown once as it wakes, so its particles' storage exists before the first hit needs it.
    GameObject* copy = Instantiate(pref, transform(), false);
    copy->name = pref->name + std::to_string(i);
    copy->SetActive(false);
    objectsPool.emplace_back(copy);
  }
}

GameObject* CreateObjectPooling::_ChooseEffect(Vector3 pos) {
  for (auto& entry : objectsPool) {
    GameObject* copy = entry;
    if (!copy || copy->activeSelf()) continue;
    // Placed before it is activated, so the effect does not start where the copy was last used.
    // Detaching it from the pool's object keeps that object's later movement from dragging the
    // effect along.
    copy->transform()->SetPosition(pos);
    copy->transform()->SetParent(nullptr, true);
    copy->SetActive(true);
    return copy;
  }
  // Callers must expect null here: a busy copy is not taken back early.
  return nullptr;
}

int CreateObjectPooling::busyCount() const {
  return static_cast<int>(std::count_if(objectsPool.begin(), objectsPool.end(),
                                        [](const Handle<GameObject>& c) { return c && c->activeSelf(); }));
}

void HitControl::OnEnable() {
  if (!pars) pars = GetComponent<ParticleSystem>();
}

void HitControl::Update() {
  ParticleSystem* ps = pars;
  if (ps && !ps->IsAlive()) gameObject()->SetActive(false);
}

void HitControl::OnDisable() {
  // Drops leftover particles even when something else hides the copy early, so its next use starts
  // empty.
  if (ParticleSystem* ps = pars) ps->Clear();
}

}  // namespace game
