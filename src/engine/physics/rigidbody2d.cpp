/*
 * Puts a component's settings, velocity, forces and pose onto the Box2D body that the physics
 * world holds for it, reached through state_. The first OnEnable asks the world for that body;
 * after that, disabling and enabling switch the same one off and on. While state_ is null,
 * settings wait in the fields, velocities and forces in the pending values, and poses go straight
 * to the transform. With a body, settings are written to both field and body, while velocity is
 * read from and written to the body alone. Callers work in degrees and Box2D in radians, so angles
 * are converted on the way through.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/physical_limits.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

// Only settings are serialised. The ranges belong to these field entries; the setters below test
// for finite numbers, and SetMass and SetInertia add a lower bound.
void Rigidbody2D::Declare(ComponentRegistry& registry) {
  RegisterComponent<Rigidbody2D>(
      registry, "Rigidbody2D",
      {MakeField("bodyType", &Rigidbody2D::bodyType_),
       InRange(MakeField("mass", &Rigidbody2D::mass_), physical_limits::kMinMass, physical_limits::kMaxMass),
       InRange(MakeField("inertia", &Rigidbody2D::inertia_), 0, physical_limits::kMaxInertia),
       MakeField("overrideInertia", &Rigidbody2D::inertiaOverridden_),
       InRange(MakeField("gravityScale", &Rigidbody2D::gravityScale_), -physical_limits::kMaxGravityScale,
               physical_limits::kMaxGravityScale),
       InRange(MakeField("drag", &Rigidbody2D::drag_), 0, physical_limits::kMaxDrag),
       InRange(MakeField("angularDrag", &Rigidbody2D::angularDrag_), 0, physical_limits::kMaxDrag),
       MakeField("freezeRotation", &Rigidbody2D::freezeRotation_),
       MakeField("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode_),
       MakeField("sleepMode", &Rigidbody2D::sleepMode_)});
}

namespace {
// SetMass clamps to this, which keeps mass_ above zero for the division in AddForce.
constexpr float kMinMass = 1e-4f;

// True means the call must be dropped. Callers test it before touching a field or the body, so a
// refused value changes nothing.
bool Refused(const Rigidbody2D* rb, const char* what, std::initializer_list<float> values) {
  return RefusedNonFinite(rb, "Rigidbody2D", what, values);
}
}  // namespace

// physics_ has to be set first, because both branches use it and later setters rely on it whenever
// state_ is set.
void Rigidbody2D::OnEnable() {
  physics_ = &PhysicsWorld::Of(this);
  if (!state_) physics_->CreateBody(this);
  else physics_->EnableBody(this, true);
}

void Rigidbody2D::OnDisable() {
  if (state_) physics_->EnableBody(this, false);
}

void Rigidbody2D::OnDestroy() {
  if (state_) physics_->DestroyBody(this);
}

// Needs state_ to be set, as there is no null check. Mass and inertia are not copied here; they go
// through PhysicsWorld::RecomputeMass.
void Rigidbody2D::ApplySettings() {
  b2Body* b = state_->body;
  b->SetGravityScale(gravityScale_);
  b->SetLinearDamping(drag_);
  b->SetAngularDamping(angularDrag_);
  b->SetFixedRotation(freezeRotation_);
  b->SetBullet(collisionDetectionMode_ == CollisionDetectionMode2D::Continuous);
  b->SetSleepingAllowed(sleepMode_ != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!state_) return;
  // Box2D's SetType resets the mass data and destroys the body's contacts. The set mass must
  // therefore be put back, and the Exit messages for the lost contacts delivered, in that order
  // after the change.
  state_->body->SetType(BodyTypeToB2(type));
  physics_->RecomputeMass(state_);
  physics_->FlushOutsideStep();
}

void Rigidbody2D::SetMass(float mass) {
  if (Refused(this, "mass", {mass})) return;
  mass_ = std::max(mass, kMinMass);
  if (state_) physics_->RecomputeMass(state_);
}

// Without a dynamic body the answer is the override, or 0 if there is none. Box2D's own GetInertia
// is about the body's origin, not its centre of mass: with mass 2 and a centre 0.5 m away, it is
// larger by 2 * 0.25 = 0.5.
float Rigidbody2D::inertia() const {
  if (!state_ || state_->body->GetType() != b2_dynamicBody) return inertiaOverridden_ ? inertia_ : 0;
  return InertiaAboutCentre(state_->body);
}

void Rigidbody2D::SetInertia(float inertia) {
  if (Refused(this, "inertia", {inertia})) return;
  inertia_ = std::max(inertia, 0.f);
  inertiaOverridden_ = true;
  if (state_) physics_->RecomputeMass(state_);
}

Vector2 Rigidbody2D::centerOfMass() const { return state_ ? FromB2(state_->body->GetLocalCenter()) : Vector2{}; }

Vector2 Rigidbody2D::worldCenterOfMass() const {
  return state_ ? FromB2(state_->body->GetWorldCenter()) : Vector2(transform()->position());
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (Refused(this, "gravity scale", {scale})) return;
  gravityScale_ = scale;
  if (state_) {
    state_->body->SetGravityScale(scale);
    // Box2D does not apply gravity to a sleeping body, so the new scale would have no effect until
    // something else woke it.
    state_->body->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  if (Refused(this, "drag", {drag})) return;
  drag_ = drag;
  if (state_) state_->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (Refused(this, "angular drag", {drag})) return;
  angularDrag_ = drag;
  if (state_) state_->body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!state_) return;
  state_->body->SetFixedRotation(freeze);
  // When the flag changes, Box2D recomputes the mass from the fixtures' densities, which would
  // replace the mass set on this component.
  physics_->RecomputeMass(state_);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionDetectionMode_ = mode;
  if (state_) state_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// Once a body exists, StartAwake and StartAsleep act alike here: both just allow sleeping.
// Forbidding it also wakes the body in Box2D.
void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
  sleepMode_ = mode;
  if (state_) state_->body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

Vector2 Rigidbody2D::velocity() const { return state_ ? FromB2(state_->body->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (Refused(this, "velocity", {v.x, v.y})) return;
  if (state_) state_->body->SetLinearVelocity(ToB2(v));
  else pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return state_ ? state_->body->GetAngularVelocity() * Mathf::Rad2Deg : pendingAngularVelocity_;
}

// The pending value stays in degrees while the body takes radians (180 becomes about 3.14), so
// code that hands it to a new body must convert it.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Refused(this, "angular velocity", {degreesPerSecond})) return;
  if (state_) state_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
  else pendingAngularVelocity_ = degreesPerSecond;
}

// With a body, this adds the spin about the centre of mass to the linear velocity: at 2 rad/s, a
// point 0.5 m to the right of the centre of a body turning in place moves up at 1 m/s.
Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  return state_ ? FromB2(state_->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : pendingVelocity_;
}

Vector2 Rigidbody2D::position() const {
  return state_ ? FromB2(state_->body->GetPosition()) : Vector2(transform()->position());
}

// The transform keeps what physics wrote last, so the next step does not undo this move.
void Rigidbody2D::SetPosition(Vector2 p) {
  if (Refused(this, "position", {p.x, p.y})) return;
  if (!state_) {
    transform()->SetPosition({p.x, p.y, transform()->position().z});
    return;
  }
  state_->body->SetTransform(ToB2(p), state_->body->GetAngle());
  // SetTransform does not wake the body; one moved off its support while asleep would hang there.
  state_->body->SetAwake(true);
}

float Rigidbody2D::rotation() const {
  return state_ ? state_->body->GetAngle() * Mathf::Rad2Deg : transform()->angle();
}

void Rigidbody2D::SetRotation(float degrees) {
  if (Refused(this, "rotation", {degrees})) return;
  if (!state_) {
    transform()->SetAngle(degrees);
    return;
  }
  state_->body->SetTransform(state_->body->GetPosition(), degrees * Mathf::Deg2Rad);
  state_->body->SetAwake(true);
}

namespace {

// Receives the fixtures whose broad-phase boxes meet the probe's box and runs the exact shape test
// on them. The shape and probe are borrowed, so they must outlive the query.
class StaticOverlapQuery : public b2QueryCallback {
 public:
  StaticOverlapQuery(PhysicsWorld* world, b2Fixture* probe, const b2Shape* shape, const b2Transform& at, int32 child)
      : world_(world), probe_(probe), shape_(shape), at_(at), child_(child) {}
  bool ReportFixture(b2Fixture* f) override {
    // Returning true continues the search past fixtures that cannot count.
    if (f->IsSensor() || f->GetBody()->GetType() != b2_staticBody || !world_->ShouldCollide(probe_, f)) return true;
    for (int32 i = 0; i < f->GetShape()->GetChildCount() && !hit; ++i)
      hit = b2TestOverlap(shape_, child_, f->GetShape(), i, at_, f->GetBody()->GetTransform());
    return !hit;
  }
  bool hit = false;

 private:
  PhysicsWorld* world_;
  b2Fixture* probe_;
  const b2Shape* shape_;
  b2Transform at_;
  int32 child_;
};

// The factor that takes a built shape to the current scale: built at 2 and now -2 gives -1. A
// built scale of 0 gives 1, which avoids dividing by zero.
float Ratio(float now, float built) { return built != 0 ? now / built : 1; }

}  // namespace

// Tests the fixtures at the given pose without moving the body. Each child shape gets a box query
// for candidates, then the exact test, and the first hit ends the search. Without a body or a
// world the answer is false.
bool Rigidbody2D::OverlapsStaticAt(Vector2 position, float degrees) const {
  PhysicsWorld* world = PhysicsWorld::CurrentOrNull();
  if (!state_ || !world) return false;
  const b2Transform at(ToB2(position), b2Rot(degrees * Mathf::Deg2Rad));
  // The fixtures are rebuilt for a new scale at the next step: a flip made just now (a grip that
  // mirrors the weapon) is applied to them here.
  const Vector3 now = transform()->lossyScale();
  const b2Vec2 flip(Ratio(now.x, state_->scale.x), Ratio(now.y, state_->scale.y));
  const bool scaled = flip.x != 1 || flip.y != 1;
  for (b2Fixture* f = state_->body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    const b2Shape* shape = f->GetShape();
    b2PolygonShape polygon;
    b2CircleShape circle;
    if (scaled && shape->GetType() == b2Shape::e_polygon) {
      const auto* p = static_cast<const b2PolygonShape*>(shape);
      b2Vec2 points[b2_maxPolygonVertices];
      for (int32 i = 0; i < p->m_count; ++i) points[i].Set(p->m_vertices[i].x * flip.x, p->m_vertices[i].y * flip.y);
      polygon.Set(points, p->m_count);  // a mirrored polygon: the same hull, wound again
      shape = &polygon;
    } else if (scaled && shape->GetType() == b2Shape::e_circle) {
      // Works on a copy, since the fixture's own shape must stay as it is. A circle cannot become
      // an ellipse, so the larger factor sets the radius: a flip of (-1, 1) keeps it, (2, 1)
      // doubles it.
      circle = *static_cast<const b2CircleShape*>(shape);
      circle.m_p.Set(circle.m_p.x * flip.x, circle.m_p.y * flip.y);
      circle.m_radius *= std::max(std::fabs(flip.x), std::fabs(flip.y));
      shape = &circle;
    }
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, at, child);
      StaticOverlapQuery query(world, f, shape, at, child);
      world->world().QueryAABB(&query, box);
      if (query.hit) return true;
    }
  }
  return false;
}

// With a body this only records the target for the next step, so a second call before that step
// replaces the first.
void Rigidbody2D::MoveRotation(float degrees) {
  if (Refused(this, "rotation", {degrees})) return;
  if (!state_) {
    SetRotation(degrees);
    return;
  }
  state_->hasMoveRotation = true;
  state_->moveRotationTarget = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::MovePosition(Vector2 position) {
  if (Refused(this, "position", {position.x, position.y})) return;
  if (!state_) {
    SetPosition(position);
    return;
  }
  state_->hasMovePosition = true;
  state_->movePositionTarget = position;
}

// Before the body exists, forces add up in pendingForce_, while an impulse becomes velocity at
// once using the current mass_: 6 on a mass of 2 adds 3. Box2D ignores both kinds on bodies that
// are not dynamic.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (Refused(this, "force", {force.x, force.y})) return;
  if (!state_) {
    if (mode == ForceMode2D::Force) pendingForce_ += force;
    else pendingVelocity_ += force / mass_;
    return;
  }
  // The true argument wakes the body; Box2D discards a force applied to a sleeping one.
  if (mode == ForceMode2D::Force) state_->body->ApplyForceToCenter(ToB2(force), true);
  else state_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (Refused(this, "force", {force.x, force.y, worldPoint.x, worldPoint.y})) return;
  if (!state_) {
    AddForce(force, mode);
    return;
  }
  // Off-centre pushes also turn the body: a force of (0, 10) applied 0.5 m to the right of the
  // centre of mass adds a torque of 5.
  if (mode == ForceMode2D::Force) state_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
  else state_->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (Refused(this, "torque", {torque})) return;
  if (!state_) {
    if (mode == ForceMode2D::Force) pendingTorque_ += torque;
    return;
  }
  if (mode == ForceMode2D::Force) state_->body->ApplyTorque(torque, true);
  else state_->body->ApplyAngularImpulse(torque, true);
}

// False when there is no body, so IsSleeping() is then true.
bool Rigidbody2D::IsAwake() const { return state_ && state_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (state_) state_->body->SetAwake(true);
}

// Box2D also clears the velocities and accumulated forces here, so waking the body later does not
// resume its motion.
void Rigidbody2D::Sleep() {
  if (state_) state_->body->SetAwake(false);
}

}  // namespace engine
