/*
 * Numbers objects from an atomic counter and clears the shared life record on destruction.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}

Object::~Object() { life_->object = nullptr; }

}  // namespace engine
