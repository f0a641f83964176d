#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::tag() const { return gameObject_->tag; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Not yet on an object (Instantiate copies the flag before adding the copy): nothing to tell.
  if (gameObject_ && !gameObject_->isAsset()) gameObject_->world().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

CoroutineId Component::StartCoroutine(Coroutine routine) {
  return gameObject_->world().coroutines().Start(std::move(routine), this);
}

void Component::StopCoroutine(CoroutineId id) { gameObject_->world().coroutines().Stop(id); }

void Component::StopAllCoroutines() { gameObject_->world().coroutines().StopAll(this); }

}  // namespace engine
