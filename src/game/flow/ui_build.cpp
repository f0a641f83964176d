/*
 * Builds UI objects in code, each in the current world. MakeRect and MakeLabel share Place, which
 * pins the new object to fractions of its parent, and MakeButton is put together from the other
 * two. Callers make the canvas first and pass its transform, or that of something under it, as the
 * parent.
 */
#include "game/flow/ui_build.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game::ui {

using namespace engine;

namespace {
RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax) {
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  // With no extra size the rectangle spans exactly the area between its anchors.
  rt->sizeDelta = {0, 0};
  return rt;
}
}  // namespace

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = World::Current().CreateGameObject(name);
  go->AddComponent<RectTransform>();
  go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return go;
}

Image* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Color color) {
  GameObject* go = World::Current().CreateGameObject(name, parent);
  Place(go, anchorMin, anchorMax);
  auto* image = go->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* MakeLabel(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                const std::string& text, int fontSize, Color color) {
  GameObject* go = World::Current().CreateGameObject(name, parent);
  Place(go, anchorMin, anchorMax);
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  // Keeps the label from catching presses meant for what lies under it, such as a button's face.
  label->raycastTarget = false;
  return label;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                   const std::string& caption, Color color) {
  Image* face = MakeRect(name, parent, anchorMin, anchorMax, color);
  // Anchors 0 to 1 stretch the caption over the whole face.
  MakeLabel("Text", face->transform(), {0, 0}, {1, 1}, caption, 40);
  return face->gameObject()->AddComponent<Button>();
}

}  // namespace game::ui
