// Which per-frame and per-contact handlers a component class overrides. The main loop and the
// physics module skip the handlers a class leaves empty, so idle components cost nothing.
//
// Worked out at compile time: &C::Update names Component's own member unless C (or a class
// between) declares one. Anything the check cannot see through counts as overridden.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
class Collision2D;
class Collider2D;

enum HandlerBit : uint16_t {
  kFixedUpdateHandler = 1 << 0,
  kUpdateHandler = 1 << 1,
  kLateUpdateHandler = 1 << 2,
  kCollisionStayHandler = 1 << 3,
  kTriggerStayHandler = 1 << 4,
  kCollisionEnterHandler = 1 << 5,
  kCollisionExitHandler = 1 << 6,
  kTriggerEnterHandler = 1 << 7,
  kTriggerExitHandler = 1 << 8,
  kAllHandlers = 0x1FF,
};

namespace detail {
template <class C>
constexpr bool kInheritsFixedUpdate = requires {
  requires std::is_same_v<decltype(&C::FixedUpdate), void (Component::*)()>;
};
template <class C>
constexpr bool kInheritsUpdate = requires {
  requires std::is_same_v<decltype(&C::Update), void (Component::*)()>;
};
template <class C>
constexpr bool kInheritsLateUpdate = requires {
  requires std::is_same_v<decltype(&C::LateUpdate), void (Component::*)()>;
};
template <class C>
constexpr bool kInheritsCollisionStay = requires {
  requires std::is_same_v<decltype(&C::OnCollisionStay2D), void (Component::*)(const Collision2D&)>;
};
template <class C>
constexpr bool kInheritsTriggerStay = requires {
  requires std::is_same_v<decltype(&C::OnTriggerStay2D), void (Component::*)(Collider2D*)>;
};
template <class C>
constexpr bool kInheritsCollisionEnter = requires {
  requires std::is_same_v<decltype(&C::OnCollisionEnter2D), void (Component::*)(const Collision2D&)>;
};
template <class C>
constexpr bool kInheritsCollisionExit = requires {
  requires std::is_same_v<decltype(&C::OnCollisionExit2D), void (Component::*)(const Collision2D&)>;
};
template <class C>
constexpr bool kInheritsTriggerEnter = requires {
  requires std::is_same_v<decltype(&C::OnTriggerEnter2D), void (Component::*)(Collider2D*)>;
};
template <class C>
constexpr bool kInheritsTriggerExit = requires {
  requires std::is_same_v<decltype(&C::OnTriggerExit2D), void (Component::*)(Collider2D*)>;
};
}  // namespace detail

template <class C>
constexpr uint16_t OverriddenHandlers() {
  uint16_t bits = 0;
  if (!detail::kInheritsFixedUpdate<C>) bits |= kFixedUpdateHandler;
  if (!detail::kInheritsUpdate<C>) bits |= kUpdateHandler;
  if (!detail::kInheritsLateUpdate<C>) bits |= kLateUpdateHandler;
  if (!detail::kInheritsCollisionStay<C>) bits |= kCollisionStayHandler;
  if (!detail::kInheritsTriggerStay<C>) bits |= kTriggerStayHandler;
  if (!detail::kInheritsCollisionEnter<C>) bits |= kCollisionEnterHandler;
  if (!detail::kInheritsCollisionExit<C>) bits |= kCollisionExitHandler;
  if (!detail::kInheritsTriggerEnter<C>) bits |= kTriggerEnterHandler;
  if (!detail::kInheritsTriggerExit<C>) bits |= kTriggerExitHandler;
  return bits;
}

}  // namespace engine
