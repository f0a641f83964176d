/*
 * Turns the live UI and the main camera into plain records, and presses a control found by its
 * text. Elements() walks the shown root canvases and builds a new list on each call; the
 * clickable, focus and text queries, ClickText and ScreenData all start from such a list. The only
 * state kept between calls is the flow provider, which FlowState calls each time it is asked.
 */
#include "engine/automation/screen_probe.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_navigation.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a provider can be registered even during
// another file's static initialisation.
std::function<std::string()>& FlowProvider() {
  static std::function<std::string()> provider;
  return provider;
}

// The climb starts at go itself, so an object counts as within itself.
bool Within(const GameObject* go, const GameObject* ancestor) {
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// The kind of the element and whether it takes a player's press now.
const char* KindOf(const GameObject* go, bool& works) {
  // Text and image fall through with this false. Above them the first match decides: an object
  // with an unclickable Button and a working Toggle is a button that does not work.
  works = false;
  if (auto* b = go->GetComponent<Button>()) return works = b->CanClick(), "button";
  if (auto* t = go->GetComponent<Toggle>()) return works = t->CanClick(), "toggle";
  if (auto* s = go->GetComponent<Slider>()) return works = s->interactable && s->isActiveAndEnabled(), "slider";
  if (auto* j = go->GetComponent<Joystick>()) return works = j->interactable && j->isActiveAndEnabled(), "joystick";
  for (const auto& c : go->components())  // any other click handler works like a button
    if (auto* h = dynamic_cast<const PointerClickHandler*>(c.get()); h && c->enabled())
      return works = h->CanClick(), "button";
  if (go->GetComponent<Text>()) return "text";
  return "image";
}

// Depth first, the object's own Text before its children's. A disabled Text is passed over but the
// objects below it are still searched; an inactive child is skipped with its whole subtree.
const Text* LabelOf(const GameObject* go, bool deep) {
  if (const Text* t = go->GetComponent<Text>(); t && t->isActiveAndEnabled()) return t;
  if (!deep) return nullptr;
  for (const Transform* child : go->transform()->children())
    if (child->gameObject()->activeInHierarchy())
      if (const Text* t = LabelOf(child->gameObject(), true)) return t;
  return nullptr;
}

std::vector<Canvas*> ShownRootCanvases(const UiSystem& ui) {
  std::vector<Canvas*> out;
  for (Canvas* c : ui.canvases())
    if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay)
      out.push_back(c);
  // Stable, so canvases of equal order keep the UI system's order: A(1), B(0), C(1) become B, A,
  // C.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

DataValue Pair(float a, float b) {
  DataValue v = DataValue::Array();
  v.Push(DataValue::Float32(a));
  v.Push(DataValue::Float32(b));
  return v;
}

}  // namespace

// Siblings of the same name get the same path, so a path need not identify one object.
std::string ObjectPath(const GameObject* go) {
  std::string path = go->name;
  for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
  return path;
}

std::vector<ScreenElement> ScreenProbe::Elements() {
  std::vector<ScreenElement> out;
  World* world = World::CurrentOrNull();
  const UiSystem* ui = world ? world->GetSystem<UiSystem>() : nullptr;
  if (!ui) return out;
  const UiNavigation* nav = world->GetSystem<UiNavigation>();
  const Component* focus = nav && nav->focusShown() ? nav->focused() : nullptr;
  for (Canvas* canvas : ShownRootCanvases(*ui))
    canvas->ForEachGraphic([&](Graphic& g, const UiFrame& frame) {
      GameObject* go = g.gameObject();
      // Compares with the last element only, so an object's graphics merge when they are visited
      // one after another.
      if (!out.empty() && out.back().object == go) return;  // one element per object
      ScreenElement e;
      e.object = go;
      e.path = ObjectPath(go);
      bool works = false;
      e.kind = KindOf(go, works);
      if (const Text* label = LabelOf(go, e.kind == "button" || e.kind == "toggle")) {
        e.text = label->text;
        e.hasText = true;
      }
      e.rect = frame.screenRect();
      if (works) {
        // Only a working control needs the raycast. A hit on its own caption or icon still counts,
        // since Within climbs from the hit object to the control.
        const Graphic* top = ui->Raycast(e.rect.center());
        e.clickable = top && Within(top->gameObject(), go);
      }
      e.focused = focus && focus->gameObject() == go;
      out.push_back(std::move(e));
    });
  return out;
}

bool ScreenProbe::IsClickable(const std::string& path) {
  for (const ScreenElement& e : Elements())
    if (e.path == path && e.clickable) return true;
  return false;
}

bool ScreenProbe::IsFocused(const std::string& path) {
  for (const ScreenElement& e : Elements())
    if (e.path == path && e.focused) return true;
  return false;
}

bool ScreenProbe::ShowsText(const std::string& text) {
  for (const ScreenElement& e : Elements())
    if (e.hasText && e.text == text) return true;
  return false;
}

bool ScreenProbe::ClickText(const std::string& text, std::string* why) {
  bool shown = false;
  // Kept for the whole call because pressable returns pointers into it.
  const std::vector<ScreenElement> elements = Elements();
  // The clickable button or toggle this element is, or the one it is a caption inside of (a
  // button with an icon and a caption reads as its icon's text).
  auto pressable = [&](const ScreenElement& e) -> const ScreenElement* {
    // The nearest clickable ancestor wins; a button that cannot be clicked does not stop the
    // climb.
    for (const Transform* t = e.object->transform(); t; t = t->parent())
      for (const ScreenElement& o : elements)
        if (o.object == t->gameObject() && o.clickable && (o.kind == "button" || o.kind == "toggle")) return &o;
    return nullptr;
  };
  for (const ScreenElement& e : elements) {
    if (!e.hasText || e.text != text) continue;
    shown = true;
    const ScreenElement* target = pressable(e);
    // Another element with the same text may still be pressable.
    if (!target) continue;
    for (auto& c : target->object->components())
      if (auto* handler = dynamic_cast<PointerClickHandler*>(c.get()); handler && handler->CanClick()) {
        handler->OnPointerClick();
        // Leaves at once: the handler may have changed the world, and the elements' object
        // pointers hold only until then.
        return true;
      }
  }
  if (why)
    *why = shown ? "\"" + text + "\" is shown, but nothing showing it can be clicked now"
                 : "nothing on the screen shows \"" + text + "\"";
  return false;
}

DataValue ScreenProbe::ScreenData() {
  DataValue list = DataValue::Array();
  for (const ScreenElement& e : Elements()) {
    DataValue o = DataValue::Object();
    o.Add("path", DataValue::String(e.path));
    o.Add("kind", DataValue::String(e.kind));
    // Null means no label at all, while a label with empty text stays an empty string.
    o.Add("text", e.hasText ? DataValue::String(e.text) : DataValue::Null());
    o.Add("clickable", DataValue::Bool(e.clickable));
    o.Add("focused", DataValue::Bool(e.focused));
    DataValue r = DataValue::Array();
    for (float f : {e.rect.x, e.rect.y, e.rect.width, e.rect.height}) r.Push(DataValue::Float32(f));
    o.Add("rect", std::move(r));
    list.Push(std::move(o));
  }
  return list;
}

DataValue ScreenProbe::CameraData() {
  if (!World::CurrentOrNull()) return DataValue::Null();
  const Camera* cam = Camera::main();
  if (!cam) return DataValue::Null();
  const Vector3 p = cam->transform()->position();
  DataValue o = DataValue::Object();
  o.Add("position", Pair(p.x, p.y));
  // orthographicSize is half the view's height: size 5 with aspect 1.5 gives a view 15 wide and 10
  // high.
  const float height = 2 * cam->orthographicSize;
  o.Add("size", Pair(height * cam->aspect(), height));
  return o;
}

void ScreenProbe::SetFlowStateProvider(std::function<std::string()> provider) { FlowProvider() = std::move(provider); }

// Calling an empty std::function throws, hence the test first.
std::string ScreenProbe::FlowState() { return FlowProvider() ? FlowProvider()() : ""; }

}  // namespace engine
