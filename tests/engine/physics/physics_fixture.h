// Small worlds for the physics tests: a fixture with the project's layers, box helpers and a
// component that records every contact message it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/time.h"

namespace engine::test {

// Counts fixed steps, so messages can be matched to the step that sent them.
inline int g_fixedStep = 0;

// PhysicsTest puts one of these into its world, and ContactLog stamps the resulting count on each
// entry. A second counter in the same world would advance the number twice per step.
class StepCounter : public Component {
 public:
  void FixedUpdate() override { ++g_fixedStep; }
};

// A flat copy of one message, kept for checks after the step. The pointers are not owned, so they
// must not be followed once their objects are destroyed. Trigger messages fill only what, step and
// collider.
struct ContactEntry {
  std::string what;  // "CollisionEnter", "TriggerExit", ...
  int step = 0;
  Collider2D* collider = nullptr;  // the other side
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Vector2 relativeVelocity;
  std::vector<ContactPoint2D> contacts;
};

class ContactLog : public Component {
 public:
  // In order of arrival; nothing here clears it between steps.
  std::vector<ContactEntry> entries;

  void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D* other) override { AddTrigger("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D* other) override { AddTrigger("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D* other) override { AddTrigger("TriggerExit", other); }

  // Without a second argument the messages from all colliders count: one CollisionEnter each from
  // A and B gives 2, or 1 when A is passed.
  int Count(const std::string& what, const Collider2D* other = nullptr) const {
    int n = 0;
    for (const auto& e : entries)
      if (e.what == what && (!other || e.collider == other)) ++n;
    return n;
  }
  // Returns the oldest match, or null. The pointer leads into the vector, so it may dangle once
  // another message is appended; read it before running more steps.
  const ContactEntry* First(const std::string& what) const {
    for (const auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }

 private:
  void Add(const char* what, const Collision2D& c) {
    // The values follow the field order of ContactEntry. Swapping two fields of the same type
    // there would still compile and mix up the two sides.
    ContactEntry e{what,         g_fixedStep,        c.collider, c.otherCollider, c.rigidbody, c.otherRigidbody,
                   c.gameObject, c.relativeVelocity, {}};
    for (int i = 0; i < c.contactCount; ++i) e.contacts.push_back(c.contacts[i]);
    entries.push_back(e);
  }
  void AddTrigger(const char* what, Collider2D* other) {
    ContactEntry e;
    e.what = what;
    e.step = g_fixedStep;
    e.collider = other;
    entries.push_back(e);
  }
};

// Layers, gravity and the step count outlive a single test, so SetUp sets all three; the world is
// a member and therefore new for each test.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Physics2D::LoadLayerSettings(RAGBRAWL_SOURCE_DIR "/assets/settings/layers.json"), "");
    Physics2D::SetGravity({0, -9.81f});
    g_fixedStep = 0;
    world.CreateGameObject("steps")->AddComponent<StepCounter>();
  }
  void TearDown() override { Physics2D::ResetLayerSettings(); }

  // Frames of exactly one fixed step of 0.02 s.
  void Steps(int n) { world.Frames(n, 0.02f); }

  GameObject* Floor(float top = 0, float width = 40) {
    GameObject* go = world.CreateGameObject("Floor");
    // The box is 1 high and placed by its centre, so top = 0 puts the centre at -0.5 and the
    // surface at 0. It gets no Rigidbody2D.
    go->transform()->SetPosition({0, top - 0.5f});
    go->AddComponent<BoxCollider2D>()->SetSize({width, 1});
    return go;
  }

  // The position is the centre of the box. The body is returned because tests mostly drive that;
  // its gameObject() leads to the rest.
  Rigidbody2D* Box(const std::string& name, Vector2 position, Vector2 size = {1, 1}) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go->AddComponent<Rigidbody2D>();
  }

  World world;
};

}  // namespace engine::test
