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

void Component::ListenToStays(bool listening) {
  constexpr uint16_t kStays = kCollisionStayHandler | kTriggerStayHandler;
  const uint16_t before = handlers_;
  if (listening) {
    handlers_ |= mutedStays_;
    mutedStays_ = 0;
  } else {
    mutedStays_ |= handlers_ & kStays;
    handlers_ &= static_cast<uint16_t>(~kStays);
  }
  if (handlers_ == before || !gameObject_) return;
  // The object's counts of stay listeners follow, so a pair nobody listens to is passed over.
  const uint16_t now = handlers_;
  handlers_ = before;
  gameObject_->CountHandlers(this, -1);
  handlers_ = now;
  gameObject_->CountHandlers(this, 1);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

CoroutineId Component::StartCoroutine(Coroutine routine) {
  return gameObject_->world().coroutines().Start(std::move(routine), this);
}

void Component::StopCoroutine(CoroutineId id) { gameObject_->world().coroutines().Stop(id); }

void Component::StopAllCoroutines() { gameObject_->world().coroutines().StopAll(this); }

}  // namespace engine
