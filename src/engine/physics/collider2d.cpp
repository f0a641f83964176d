/*
 * Connects a collider to its PhysicsWorld through the enable, disable and destroy callbacks. Until
 * OnEnable has stored the world, setters only record values. Trigger, offset and shape changes
 * then ask for a rebuild, while friction and bounciness go straight to the live Box2D fixture.
 */
#include "engine/physics/collider2d.h"

#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

Collider2D::Collider2D() : state_(std::make_unique<ColliderState>()) {}

// Defined here because unique_ptr needs the complete ColliderState to delete it.
Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
  physics_ = &PhysicsWorld::Of(this);
  physics_->Attach(this);
}

void Collider2D::OnDisable() {
  // physics_ stays set, so OnDestroy can still reach the world.
  if (physics_) physics_->Detach(this);
}

void Collider2D::OnDestroy() {
  if (physics_) physics_->Forget(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  if (RefusedNonFinite(this, "Collider2D", "friction", {friction})) return;
  friction_ = friction;
  if (state_->fixture) state_->fixture->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  if (RefusedNonFinite(this, "Collider2D", "bounciness", {bounciness})) return;
  bounciness_ = bounciness;
  if (state_->fixture) state_->fixture->SetRestitution(bounciness);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return state_->host ? state_->host->rigidbody : nullptr; }

bool Collider2D::IsTouching(const Collider2D* other) const {
  const b2Fixture* mine = state_->fixture;
  const b2Fixture* theirs = other ? other->state_->fixture : nullptr;
  if (!mine || !theirs) return false;
  // Box2D also lists contacts whose bounding boxes merely overlap, hence the IsTouching check, and
  // either fixture may be A.
  for (const b2ContactEdge* e = mine->GetBody()->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    const bool pair = (c->GetFixtureA() == mine && c->GetFixtureB() == theirs) ||
                      (c->GetFixtureA() == theirs && c->GetFixtureB() == mine);
    if (pair && c->IsTouching()) return true;
  }
  return false;
}

void Collider2D::ShapeChanged() {
  if (physics_) physics_->Rebuild(this);
}

}  // namespace engine
