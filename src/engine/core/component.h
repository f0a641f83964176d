// Component: a piece of behaviour or data attached to a GameObject.
//
// Handlers, in the order the main loop calls them: Awake (when created on an active object,
// or on first activation), OnEnable, Start (once, before the first Update), FixedUpdate,
// Update, LateUpdate, OnDisable, OnDestroy. Collision, trigger and joint-break handlers are
// delivered by the physics module after each fixed step, also to disabled components.
#pragma once

#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handler_mask.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;
class Joint2D;
struct ComponentType;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }

  bool enabled() const { return enabled_; }
  // Calls OnEnable/OnDisable when the effective state changes.
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Registered type (from the component registry), or nullptr for unregistered classes.
  const ComponentType* type() const { return type_; }
  // HandlerBit flags of the handlers this component's class overrides (less the stay
  // handlers while it does not listen to stays).
  uint16_t overriddenHandlers() const { return handlers_; }
  // Switches this component's stay messages (OnCollisionStay2D, OnTriggerStay2D) off, or
  // back on. A component whose stay handler can do nothing for the moment spares the physics
  // building them, every step, for every pair it touches; Enter and Exit still come. On from
  // the start.
  void ListenToStays(bool listening);
  bool listensToStays() const { return mutedStays_ == 0; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs the sequence at once up to its first wait; it then belongs to this component and
  // ends when the component is destroyed or its object deactivated.
  CoroutineId StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  // A joint on this object broke after a step; it still reports its reaction, and is
  // destroyed right after the message.
  virtual void OnJointBreak2D(Joint2D*) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint16_t handlers_ = kAllHandlers;
  uint16_t mutedStays_ = 0;  // the stay bits taken out of handlers_ by ListenToStays(false)
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool notifiedEnabled_ = false;  // last state reported through OnEnable/OnDisable
  bool pendingWake_ = false;      // created inside a construction scope, not yet woken
};

}  // namespace engine
