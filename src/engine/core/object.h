// Object identity and weak handles.
//
// Every GameObject and Component carries a shared "life" record. A Handle<T> keeps that
// record, not the object: once the object is destroyed the record is cleared, and every
// handle to it reads as null instead of dangling. Static `Instance` singletons are handles.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

struct ObjectLife {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the process lifetime; never reused.
  uint64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }
  // True from Destroy() until the object is actually removed at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  uint64_t id_;
  std::shared_ptr<ObjectLife> life_;
  bool destroyRequested_ = false;
  bool dead_ = false;  // removed from the world; freed at the end of the sweep
};

// Untyped part of a handle, so data code can handle every Handle<T> alike.
class HandleBase {
 public:
  HandleBase() = default;
  explicit HandleBase(const Object* o) { Reset(o); }
  Object* GetObject() const { return life_ ? life_->object : nullptr; }
  void Reset(const Object* o = nullptr) { life_ = o ? o->life() : nullptr; }
  explicit operator bool() const { return GetObject() != nullptr; }

 protected:
  std::shared_ptr<ObjectLife> life_;
};

template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* o) : HandleBase(o) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : HandleBase(other.get()) {}

  // The object, or nullptr once it is destroyed.
  T* get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  Handle& operator=(const T* o) {
    Reset(o);
    return *this;
  }
  Handle& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  // A template so that `Instance == this` is an exact match, not ambiguous with comparing the
  // converted pointer.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, const T*>>>
  bool operator==(U* o) const {
    return get() == o;
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace engine
