/*
 * Finds a UI object by its path in the current world and runs the first of its click handlers that
 * can be clicked now. Objects that share a path are ranked with shown ones first, and just the
 * front one is tried. On failure the caller can get the reason as text.
 */
#include "engine/automation/object_click.h"

#include "engine/core/world.h"
#include "engine/ui/pointer_click_handler.h"

namespace engine {

namespace {

// Every live object at the path (roots may share a name), shown ones first.
std::vector<GameObject*> ObjectsAt(const std::string& path) {
  std::vector<GameObject*> shown, hidden;
  const auto slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (GameObject* root : World::Current().RootObjects()) {
    if (root->name != rootName || root->destroyRequested()) continue;
    GameObject* go = root;
    if (slash != std::string::npos) {
      // Without a slash the root itself is meant; otherwise the rest of the path is looked up
      // below it.
      Transform* t = root->transform()->Find(path.substr(slash + 1));
      go = t ? t->gameObject() : nullptr;
    }
    if (go) (go->activeInHierarchy() ? shown : hidden).push_back(go);
  }
  shown.insert(shown.end(), hidden.begin(), hidden.end());
  return shown;
}

}  // namespace

bool ClickObjectAtPath(const std::string& path, std::string* why) {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (!World::CurrentOrNull()) return fail("there is no world");
  std::vector<GameObject*> found = ObjectsAt(path);
  if (found.empty()) return fail("no object at \"" + path + "\"");
  GameObject* go = found.front();
  // Shown objects come first, so a hidden front means that every match is hidden.
  if (!go->activeInHierarchy()) return fail("\"" + path + "\" is hidden");
  bool handlerSeen = false;
  for (auto& c : go->components()) {
    auto* handler = dynamic_cast<PointerClickHandler*>(c.get());
    // A component about to be destroyed doesn't count as a handler, even for the message.
    if (!handler || c->destroyRequested()) continue;
    handlerSeen = true;
    if (!c->enabled() || !handler->CanClick()) continue;
    handler->OnPointerClick();
    return true;
  }
  return fail(handlerSeen ? "\"" + path + "\" cannot be clicked now" : "\"" + path + "\" has nothing to click");
}

}  // namespace engine
