// Contacts: the layer and pair filter, and Enter/Stay/Exit messages queued while Box2D steps
// and delivered after it, to the components of each side's collider object and body object.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_util_internal.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Rigidbody2D* BodyOf(b2Fixture* f) {
  auto* b = reinterpret_cast<BodyState*>(f->GetBody()->GetUserData().pointer);
  return b ? b->rigidbody : nullptr;
}

int LayerOf(const Collider2D* c) {
  const int layer = c->gameObject()->layer();
  return layer >= 0 && layer < 32 ? layer : 0;
}

// Calls f on every component of the object, and of the body's object when it is another one,
// whose class overrides the handler (bit): the others' handlers are empty.
template <class F>
void ForEachReceiver(Collider2D* self, Rigidbody2D* body, uint16_t bit, F f) {
  // Stays are the bulk of the messages: an object's own count rules most out at once.
  const bool stay = bit == kCollisionStayHandler || bit == kTriggerStayHandler;
  auto deliver = [&](GameObject* go) {
    if (stay && !go->HasStayHandler(bit == kTriggerStayHandler)) return;
    if (go->destroyRequested() || !go->activeInHierarchy()) return;
    const auto& components = go->components();
    for (size_t i = 0, n = components.size(); i < n; ++i) {
      Component* c = components[i].get();
      if ((c->overriddenHandlers() & bit) && !c->destroyRequested()) f(c);
    }
  };
  GameObject* own = self->gameObject();
  deliver(own);
  if (body && body->gameObject() != own) deliver(body->gameObject());
}

}  // namespace

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* a = ColliderOf(fa);
  const Collider2D* b = ColliderOf(fb);
  if (!a || !b) return false;
  if (((Settings().collides[LayerOf(a)] >> LayerOf(b)) & 1u) == 0) return false;
  return !IsIgnored(a, b);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  Queue(contact, ContactEvent::Kind::Enter);
  if (inStep_) begun_.push_back(contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) { Queue(contact, ContactEvent::Kind::Exit); }

void PhysicsWorld::Queue(b2Contact* contact, ContactEvent::Kind kind) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ContactEvent e{};
  e.kind = kind;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.a = ColliderOf(fa);
  e.b = ColliderOf(fb);
  if (!e.a || !e.b) return;
  e.fixtureA = fa;
  e.fixtureB = fb;
  e.bodyA = BodyOf(fa);
  e.bodyB = BodyOf(fb);
  b2Body* ba = fa->GetBody();
  b2Body* bb = fb->GetBody();
  b2Vec2 at = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
  if (kind != ContactEvent::Kind::Exit && !e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
      e.points[i] = wm.points[i];
      e.separations[i] = wm.separations[i];
    }
    e.normal = wm.normal;
    if (e.pointCount > 0) at = wm.points[0];
  }
  e.velocity = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
  if (kind == ContactEvent::Kind::Stay) stays_.push_back(e);
  else queue_.push_back(e);
}

// Whether a component that would receive this side's stay message overrides its handler.
bool PhysicsWorld::StayHeard(b2Fixture* f, bool trigger) {
  const Collider2D* self = ColliderOf(f);
  if (!self) return false;
  const GameObject* own = self->gameObject();
  if (own->HasStayHandler(trigger)) return true;
  const Rigidbody2D* body = BodyOf(f);
  return body && body->gameObject() != own && body->gameObject()->HasStayHandler(trigger);
}

// Pairs touching before and after this step, where one of the bodies is awake, and where a
// component on either side listens.
void PhysicsWorld::GatherStays() {
  for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (!fa->GetBody()->IsAwake() && !fb->GetBody()->IsAwake()) continue;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    if (!StayHeard(fa, trigger) && !StayHeard(fb, trigger)) continue;
    if (std::binary_search(begun_.begin(), begun_.end(), c)) continue;
    Queue(c, ContactEvent::Kind::Stay);
  }
}

void PhysicsWorld::DeliverQueue() {
  // Handlers may cause more events (an object switched off): they join the end of the queue.
  for (size_t i = 0; i < queue_.size(); ++i) {
    const ContactEvent e = queue_[i];
    Deliver(e);
  }
  queue_.clear();
}

void PhysicsWorld::FlushOutsideStep() {
  if (inFixedStep_ || flushing_ || queue_.empty()) return;
  flushing_ = true;
  DeliverQueue();
  flushing_ = false;
}

void PhysicsWorld::Deliver(const ContactEvent& e) {
  using Kind = ContactEvent::Kind;
  // A Stay for a collider switched off (or rebuilt) by an earlier handler is stale.
  if (e.kind == Kind::Stay && (e.a->state()->fixture != e.fixtureA || e.b->state()->fixture != e.fixtureB)) return;
  if (e.trigger) {
    const uint16_t bit = e.kind == Kind::Enter  ? kTriggerEnterHandler
                         : e.kind == Kind::Stay ? kTriggerStayHandler
                                                : kTriggerExitHandler;
    auto send = [&](Collider2D* self, Rigidbody2D* body, Collider2D* other) {
      ForEachReceiver(self, body, bit, [&](Component* c) {
        if (e.kind == Kind::Enter) c->OnTriggerEnter2D(other);
        else if (e.kind == Kind::Stay) c->OnTriggerStay2D(other);
        else c->OnTriggerExit2D(other);
      });
    };
    send(e.a, e.bodyA, e.b);
    send(e.b, e.bodyB, e.a);
    return;
  }
  const uint16_t bit = e.kind == Kind::Enter  ? kCollisionEnterHandler
                       : e.kind == Kind::Stay ? kCollisionStayHandler
                                              : kCollisionExitHandler;
  auto send = [&](bool selfIsA) {
    Collider2D* self = selfIsA ? e.a : e.b;
    Collision2D col;
    bool built = false;  // the message is built for the first listener only: most sides have none
    auto build = [&] {
      col.collider = selfIsA ? e.b : e.a;
      col.otherCollider = self;
      col.rigidbody = selfIsA ? e.bodyB : e.bodyA;
      col.otherRigidbody = selfIsA ? e.bodyA : e.bodyB;
      col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : col.collider->gameObject();
      // Box2D's normal points from a to b; the receiver's points out of the other side.
      const float toSelf = selfIsA ? -1.f : 1.f;
      col.relativeVelocity = FromB2(e.velocity) * -toSelf;
      col.contactCount = e.pointCount;
      for (int i = 0; i < e.pointCount; ++i)
        col.contacts[i] = {FromB2(e.points[i]), FromB2(e.normal) * toSelf, e.separations[i]};
      built = true;
    };
    ForEachReceiver(self, selfIsA ? e.bodyA : e.bodyB, bit, [&](Component* c) {
      if (!built) build();
      if (e.kind == Kind::Enter) c->OnCollisionEnter2D(col);
      else if (e.kind == Kind::Stay) c->OnCollisionStay2D(col);
      else c->OnCollisionExit2D(col);
    });
  };
  send(true);
  send(false);
}

}  // namespace engine
