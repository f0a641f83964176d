// The pool shared by the floating-text managers: copies made at start, the first hidden one
// taken, placed 0.5 lower per slot index so texts shown together do not cover each other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game::text_pool {

inline constexpr float kSlotStagger = 0.5f;

void Build(engine::Component& owner, const engine::Handle<engine::GameObject>& pref, int maxNum,
           std::vector<engine::Handle<engine::GameObject>>& gos);
// The slot used, or -1 when every text is busy.
int Show(std::vector<engine::Handle<engine::GameObject>>& gos, engine::Vector3 position, std::string_view text);

}  // namespace game::text_pool
