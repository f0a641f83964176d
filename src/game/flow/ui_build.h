// Small builders for the screens the platform services make in code (the sponsor card, the
// leaderboard screen): a canvas, a filled rectangle, a label and a button.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::ui {

// A screen-space canvas drawn over everything below `sortingOrder`.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// A rectangle anchored in its parent from anchorMin to anchorMax (fractions), plus offsets.
engine::Image* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                        engine::Vector2 anchorMax, engine::Color color);
engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                        engine::Vector2 anchorMax, const std::string& text, int fontSize,
                        engine::Color color = engine::Color::white());
// A coloured button with a centred caption; its label is its child "Text".
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                           engine::Vector2 anchorMax, const std::string& caption, engine::Color color);

}  // namespace game::ui
