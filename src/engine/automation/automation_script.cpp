/*
 * Turns a data file of timed steps into a run of simulated input, waits and reports. Load reads
 * the file and Parse checks it whole, so a script exists only when each of its steps was accepted.
 * RunDue is then called with the real time as it advances: it walks the steps in time order,
 * handing waits to Waited and the rest to Run, and a wait that does not hold yet blocks those
 * behind it. Failures are logged and the script goes on; a screenshot's failure arrives later,
 * through a shared list that steps() folds in.
 */
#include "engine/automation/automation_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/automation/object_click.h"
#include "engine/automation/replay.h"
#include "engine/automation/screen_probe.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/files/data_folder.h"
#include "engine/input/key_bindings.h"
#include "engine/input/pointer_events.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// One action a step can name: its key, the kind it becomes, and the type its value must have.
// ParseStep accepts no action key outside the table below, so a new kind needs a row there, a name
// in KindName and a case in Run or Waited.
struct StepKey {
  const char* key;
  ScriptStep::Kind kind;
  DataValue::Kind type;
};

constexpr StepKey kStepKeys[] = {
    {"axis", ScriptStep::Kind::Axis, DataValue::Kind::String},
    {"key", ScriptStep::Kind::Key, DataValue::Kind::String},
    {"click", ScriptStep::Kind::Click, DataValue::Kind::String},
    {"scene", ScriptStep::Kind::Scene, DataValue::Kind::String},
    {"report", ScriptStep::Kind::Report, DataValue::Kind::Bool},
    {"quit", ScriptStep::Kind::Quit, DataValue::Kind::Bool},
    {"wait_text", ScriptStep::Kind::WaitText, DataValue::Kind::String},
    {"wait_clickable", ScriptStep::Kind::WaitClickable, DataValue::Kind::String},
    {"wait_scene", ScriptStep::Kind::WaitScene, DataValue::Kind::String},
    {"wait_focus", ScriptStep::Kind::WaitFocus, DataValue::Kind::String},
    {"click_text", ScriptStep::Kind::ClickText, DataValue::Kind::String},
    {"screenshot", ScriptStep::Kind::Screenshot, DataValue::Kind::String},
    {"type", ScriptStep::Kind::Type, DataValue::Kind::String},
    {"tap", ScriptStep::Kind::Tap, DataValue::Kind::Array},
    {"touch", ScriptStep::Kind::Touch, DataValue::Kind::Array},
    {"lift", ScriptStep::Kind::Lift, DataValue::Kind::Bool},
    {"press", ScriptStep::Kind::Press, DataValue::Kind::String},
    {"release", ScriptStep::Kind::Release, DataValue::Kind::String},
};

// A screenshot name is a file name of its own, never a path out of the folder.
bool IsPlainName(const std::string& s) {
  // Refusing a leading dot rules out "." and "..", and the character test below rules out both
  // slashes: "boss 1.a" passes, "a/b" does not. TakeScreenshot appends ".png" itself.
  if (s.empty() || s[0] == '.' || s.size() > 100) return false;
  // The unsigned char matters: isalnum is undefined for a negative char, which a non-ASCII byte
  // can be.
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' '; });
}

// Written by hand, not built from kStepKeys: a key added there must be added here too.
const char* kExpectedStep =
    "expected a step {\"at\": seconds, and one of \"axis\" (with \"value\"), \"key\", \"click\", "
    "\"scene\", \"report\": true, \"quit\": true, \"wait_text\", \"wait_clickable\", \"wait_scene\", \"wait_focus\" "
    "(with "
    "an optional \"timeout\"), \"click_text\", \"screenshot\", \"type\", \"tap\": [x, y], \"touch\": [x, y], \"lift\": "
    "true, \"press\", \"release\"}";

// [x, y]: two finite numbers, neither negative.
bool ReadPoint(const DataValue& v, Vector2& out) {
  if (!v.isArray() || v.items().size() != 2) return false;
  // isNumber comes first so that asNumber is asked of numbers only. Until both pass, out is left
  // as it was.
  for (const DataValue& n : v.items())
    if (!n.isNumber() || !std::isfinite(n.asNumber()) || n.asNumber() < 0 || n.asNumber() > 1e6) return false;
  out = {static_cast<float>(v.items()[0].asNumber()), static_cast<float>(v.items()[1].asNumber())};
  return true;
}

// Adds the error; the step is not read.
std::nullopt_t Refuse(DataErrors& errors, const DataValue& at, std::string message) {
  errors.Add(at, std::move(message));
  // Converts to an empty optional, so ParseStep can report and leave in one return statement.
  return std::nullopt;
}

// Reads one step: first its time, then its single action key, then the keys that depend on which
// action it is. The first error ends the step, so each bad step reports one error.
std::optional<ScriptStep> ParseStep(const DataValue& v, DataErrors& errors) {
  if (!v.isObject()) return Refuse(errors, v, kExpectedStep);
  ScriptStep step;
  const DataValue* at = v.Find("at");
  if (at && (!at->isNumber() || !std::isfinite(at->asNumber()) || at->asNumber() < 0))
    return Refuse(errors, *at, "expected \"at\": a time in seconds, 0 or more");
  // No run lasts longer: such a step would wait silently for ever.
  if (at && at->asNumber() > AutomationScript::kMaxSeconds)
    return Refuse(
        errors, *at,
        "expected \"at\": a time in seconds up to " + std::to_string(static_cast<int>(AutomationScript::kMaxSeconds)));
  // -1 cannot come from the file, since negative times were refused above, so Parse can take it to
  // mean that no time was given.
  step.at = at ? at->asNumber() : -1;  // set from the step before it
  const StepKey* found = nullptr;
  for (const auto& [key, value] : v.members()) {
    // Companion keys: whether they are allowed depends on the action, which may come later in the
    // object, so they are checked after the loop.
    if (key == "at" || key == "value" || key == "timeout") continue;
    // The capture gives the structured binding a name of its own, because not every compiler lets
    // a lambda capture one directly.
    auto it = std::find_if(std::begin(kStepKeys), std::end(kStepKeys),
                           [&key = key](const StepKey& k) { return key == k.key; });
    if (it == std::end(kStepKeys)) return Refuse(errors, value, "unknown key \"" + key + "\"; " + kExpectedStep);
    // {"key": ..., "click": ...} is refused at whichever comes second, and the message names the
    // first.
    if (found) return Refuse(errors, value, std::string("a step does one thing: \"") + found->key + "\" is given too");
    found = &*it;
    if (it->kind == ScriptStep::Kind::Tap || it->kind == ScriptStep::Kind::Touch) {
      if (!ReadPoint(value, step.point))
        return Refuse(errors, value,
                      std::string("expected \"") + it->key + "\": [x, y], screen pixels from the top-left, 0 or more");
      // ReadPoint has already checked the value, so the type test below, made for strings and
      // booleans, is skipped.
      continue;
    }
    // A flag must be true: {"quit": false} is an error, not a step that does nothing.
    if (value.kind() != it->type || (value.isBool() && !value.asBool()) ||
        (value.isString() && value.asString().empty()))
      return Refuse(errors, value,
                    std::string("expected ") + (it->type == DataValue::Kind::Bool ? "true" : "a non-empty string"));
  }
  if (!found) return Refuse(errors, v, kExpectedStep);
  step.kind = found->kind;
  // Flag steps such as "quit" keep an empty target, and Describe then leaves the quoted part out.
  if (const DataValue* t = v.Find(found->key); t->isString()) step.target = t->asString();
  if (step.kind == ScriptStep::Kind::Tap || step.kind == ScriptStep::Kind::Touch) {  // named in the report
    // Text for messages only, such as "[640, 360.5]"; Run works from step.point.
    char point[64];
    std::snprintf(point, sizeof point, "[%g, %g]", step.point.x, step.point.y);
    step.target = point;
  }
  const DataValue* value = v.Find("value");
  if (step.kind == ScriptStep::Kind::Axis) {
    // With no "value" to point at, the error is placed on the step as a whole.
    if (!value || !value->isNumber() || std::fabs(value->asNumber()) > 1)
      return Refuse(errors, value ? *value : v, "expected \"value\": a number in -1..1");
    step.value = static_cast<float>(value->asNumber());
    // Nothing reads another name: the step would do nothing and pass.
    if (std::find(kReplayAxes.begin(), kReplayAxes.end(), step.target) == kReplayAxes.end())
      return Refuse(errors, *v.Find("axis"),
                    "unknown axis \"" + step.target + "\"; expected Horizontal, Vertical, Horizontal2 or Vertical2");
  } else if (value) {
    // Refused, not ignored, so a misplaced key shows up when the script is loaded.
    return Refuse(errors, *value, "\"value\" belongs to \"axis\" steps only");
  }
  // Without this key the step keeps the timeout ScriptStep starts with.
  if (const DataValue* timeout = v.Find("timeout")) {
    if (!step.isWait()) return Refuse(errors, *timeout, "\"timeout\" belongs to wait steps only");
    if (!timeout->isNumber() || !std::isfinite(timeout->asNumber()) || timeout->asNumber() <= 0 ||
        timeout->asNumber() > 1e6)
      return Refuse(errors, *timeout, "expected \"timeout\": real seconds, more than 0");
    step.timeout = timeout->asNumber();
  }
  if (step.kind == ScriptStep::Kind::Screenshot && !IsPlainName(step.target))
    return Refuse(errors, *v.Find("screenshot"),
                  "expected a file name (letters, digits, spaces, \"_\", \"-\", \".\") for the screenshot");
  if (step.kind == ScriptStep::Kind::Key) {
    // Resolved once here, so a wrong name stops the load and Run can use step.key directly.
    // "press" and "release" keep their name as text, because KeyBindings::Feed takes it that way.
    step.key = KeyCodeFromName(step.target);
    if (step.key == KeyCode::None) return Refuse(errors, *v.Find("key"), "unknown key name \"" + step.target + "\"");
  }
  if ((step.kind == ScriptStep::Kind::Press || step.kind == ScriptStep::Kind::Release) &&
      !KeyBindings::IsKnownKey(step.target))
    return Refuse(errors, *v.Find(found->key),
                  "unknown key or pad button \"" + step.target +
                      "\" (keys by their SDL names: \"J\", \"Left Shift\"; "
                      "\"Pad A\", \"Pad X\", ...)");
  return step;
}

// Asks the renderer for this frame's picture; it is written at the end of the frame, and done
// is told then whether it was.
bool TakeScreenshot(const std::string& name, std::string* message, std::function<void(const std::string&)> done) {
  // The comma sets the message first and then returns false. On these early returns done is never
  // called.
  if (!World::CurrentOrNull()) return *message = "there is no world", false;
  const fs::path folder = fs::path(DataFolder()) / "screenshots";
  std::error_code ec;
  // The return value is no test of success: it is false for a folder that already exists, too.
  // Only ec tells a failure.
  fs::create_directories(folder, ec);
  if (ec) return *message = "cannot make the folder " + folder.string() + ": " + ec.message(), false;
  const std::string file = (folder / (name + ".png")).string();
  // From here true means that the picture was asked for, not that it was written; done brings that
  // result.
  RenderSystem::Of(World::Current()).RequestScreenshot(file, std::move(done));
  *message = file;
  return true;
}

// Which events Tap queues: Click a press and a release, Press the press alone, Drag a move alone.
// A "tap" step uses Click; "touch" uses Press first and Drag while the mouse is held.
enum class TapPhase { Click, Press, Drag };

// A mouse press and release at a screen point (or only the press, or a drag of the press held
// to there), queued like the window's own: the UI takes them at the start of the frame and
// works only what a player's click there would.
bool Tap(Vector2 p, std::string* message, TapPhase phase = TapPhase::Click) {
  World* world = World::CurrentOrNull();
  if (!world) return *message = "there is no world", false;
  char where[64];
  std::snprintf(where, sizeof where, "(%g, %g)", p.x, p.y);
  // The far edges are outside: on a screen 1280 wide, 1279.5 is accepted and 1280 is not. Negative
  // points were refused by ReadPoint.
  if (p.x >= static_cast<float>(Screen::width()) || p.y >= static_cast<float>(Screen::height())) {
    *message = std::string(where) + " is off the screen (" + std::to_string(Screen::width()) + " x " +
               std::to_string(Screen::height()) + ")";
    return false;
  }
  if (phase == TapPhase::Drag) PointerEvents::Move(PointerEvents::kMouse, p);
  else PointerEvents::Down(PointerEvents::kMouse, p);
  if (phase == TapPhase::Click) PointerEvents::Up(PointerEvents::kMouse, p);
  // Only for the message: the events are queued already, and a point over no UI still counts as
  // success.
  const UiSystem* ui = world->GetSystem<UiSystem>();
  const Graphic* top = ui ? ui->Raycast(p) : nullptr;
  *message = std::string(where) + (top ? " over " + ObjectPath(top->gameObject()) : " over no UI");
  return true;
}

}  // namespace

// The words match the keys in kStepKeys, so a message names a step as its script does. With no
// default case, a compiler can warn when a new kind is left out.
const char* ScriptStep::KindName(Kind k) {
  switch (k) {
    case Kind::Axis: return "axis";
    case Kind::Key: return "key";
    case Kind::Click: return "click";
    case Kind::Scene: return "scene";
    case Kind::Report: return "report";
    case Kind::Quit: return "quit";
    case Kind::WaitText: return "wait_text";
    case Kind::WaitClickable: return "wait_clickable";
    case Kind::WaitScene: return "wait_scene";
    case Kind::ClickText: return "click_text";
    case Kind::Screenshot: return "screenshot";
    case Kind::WaitFocus: return "wait_focus";
    case Kind::Type: return "type";
    case Kind::Tap: return "tap";
    case Kind::Touch: return "touch";
    case Kind::Lift: return "lift";
    case Kind::Press: return "press";
    case Kind::Release: return "release";
  }
  return "?";
}

std::optional<AutomationScript> AutomationScript::Load(const std::string& path, std::vector<DataError>& errors) {
  std::optional<DataValue> doc = ReadDataFile(path, path, errors);
  if (!doc) return std::nullopt;
  // The path goes along as the file name that errors and Describe show.
  return Parse(*doc, path, errors);
}

std::optional<AutomationScript> AutomationScript::Parse(const DataValue& doc, const std::string& file,
                                                        std::vector<DataError>& errors) {
  DataErrors sink(errors, file);
  // The caller's list may already hold errors, so success is judged by whether the count grew, not
  // by whether it is zero.
  const size_t before = sink.count();
  if (!doc.isArray()) {
    sink.Add(doc, std::string("expected an array of steps, found ") + doc.kindName());
    return std::nullopt;
  }
  AutomationScript script;
  script.file_ = file;
  double previousAt = 0;
  // A refused step does not end the loop: one load reports the errors of all steps.
  for (const DataValue& v : doc.items())
    if (std::optional<ScriptStep> step = ParseStep(v, sink)) {
      // Inherits from the step before it in the file, not in time: times 2, none, 1, none become
      // 2, 2, 1, 1.
      if (step->at < 0) step->at = previousAt;  // no "at": right after the step before it
      previousAt = step->at;
      script.steps_.push_back(std::move(*step));
    }
  if (sink.count() != before) return std::nullopt;
  // Sorting indices leaves steps_ in file order, which Describe and the screenshot callback rely
  // on. The times 2, 2, 1, 1 give the order 2, 3, 0, 1.
  script.order_.resize(script.steps_.size());
  for (size_t i = 0; i < script.order_.size(); ++i) script.order_[i] = i;
  // Must be stable: a step without "at" shares its predecessor's time and has to run after it.
  std::stable_sort(script.order_.begin(), script.order_.end(),
                   [&](size_t a, size_t b) { return script.steps_[a].at < script.steps_[b].at; });
  return script;
}

// Runs all that is due, possibly several steps in one call. If a wait at 1 s holds only at 3 s, a
// step at 2 s runs in that same call. A quit ends the loop at once, even for steps already due.
void AutomationScript::RunDue(double realSeconds) {
  // A hair of slack: frame times are sums of 1/60 in floating point.
  while (next_ < order_.size() && !quit_ && steps_[order_[next_]].at <= realSeconds + 1e-6) {
    ScriptStep& step = steps_[order_[next_]];
    if (step.isWait() && !Waited(step, realSeconds)) return;  // holds the steps after it
    if (!step.isWait()) Run(step);
    ++next_;
  }
}

// True when the script may move on, whether the condition held or time ran out; step.ok tells
// which.
bool AutomationScript::Waited(ScriptStep& step, double realSeconds) {
  // The timeout counts from the first check, not from "at": a wait due at 2 s but reached at 5 s
  // with a timeout of 10 gives up at 15 s.
  if (step.startedAt < 0) step.startedAt = realSeconds;
  bool held = false;
  // With no world nothing can hold, but the time still counts towards the timeout.
  if (World::CurrentOrNull()) switch (step.kind) {
      case ScriptStep::Kind::WaitText: held = ScreenProbe::ShowsText(step.target); break;
      case ScriptStep::Kind::WaitClickable: held = ScreenProbe::IsClickable(step.target); break;
      case ScriptStep::Kind::WaitFocus: held = ScreenProbe::IsFocused(step.target); break;
      // "wait_scene" ends up here.
      default: {
        const Scene scene = SceneManager::GetActiveScene();
        held = scene.IsValid() && scene.name == step.target;
      }
    }
  char waited[32];
  std::snprintf(waited, sizeof waited, "%g", realSeconds - step.startedAt);
  // Tested before the timeout, so a condition that comes true on the very last check still passes.
  if (held) {
    step.done = step.ok = true;
    step.message = std::string("held after ") + waited + " s";
    return true;
  }
  if (realSeconds - step.startedAt < step.timeout - 1e-6) return false;
  step.done = true;
  step.ok = false;
  step.message = std::string("timed out after ") + waited + " s";
  Failed(step);
  return true;
}

// "script step at 1.5 s (step 3 of FILE: click "PATH")": when, which, where and what.
std::string AutomationScript::Describe(const ScriptStep& step) const {
  char at[32];
  std::snprintf(at, sizeof at, "%g", step.at);
  // Found by address, so step must be an element of steps_, never a copy. It counts from 0 in file
  // order: the third step in the file is step 2.
  const size_t index = static_cast<size_t>(&step - steps_.data());
  return "script step at " + std::string(at) + " s (step " + std::to_string(index) + " of " + file_ + ": " +
         ScriptStep::KindName(step.kind) + (step.target.empty() ? "" : " \"" + step.target + "\"") + ")";
}

// Applies the screenshot failures that have come in since Run marked those steps ok. One that
// arrives later shows at the next call, so read the steps again after the frame has ended.
const std::vector<ScriptStep>& AutomationScript::steps() const {
  for (const Unsaved& u : *unsaved_)
    if (u.step < steps_.size() && steps_[u.step].ok) {
      // Clearing ok also keeps the first reason if the same step is listed again.
      steps_[u.step].ok = false;
      steps_[u.step].message = u.why;
    }
  return steps_;
}

// Expects step.message to be set already; done and ok are left to the caller.
void AutomationScript::Failed(ScriptStep& step) {
  ++failed_;
  Debug::LogError(Describe(step) + " failed: " + step.message);
}

void AutomationScript::WarnUnfinished(double realSeconds) const {
  if (quit_) return;  // nothing runs after a quit, as asked
  char end[32];
  std::snprintf(end, sizeof end, "%g", realSeconds);
  // next_ stands at the first step not finished. Only a wait gets a start time without finishing,
  // so that one "was still waiting" and the others "never ran".
  for (size_t i = next_; i < order_.size(); ++i) {
    const ScriptStep& step = steps_[order_[i]];
    Debug::LogWarning(Describe(step) + (step.startedAt >= 0 ? " was still waiting" : " never ran") +
                      ": the run ended at " + end + " s");
  }
}

void AutomationScript::Run(ScriptStep& step) {
  step.done = true;
  // Success is assumed; the cases below change it only where the action can fail.
  step.ok = true;
  if (viewerControl_) {
    using K = ScriptStep::Kind;
    // With viewerControl_ set, a click passes only if it accepts the target's path, and it is
    // asked for click steps alone. Keys, taps, touches, reports, screenshots and quit still go
    // through.
    const bool changesGame = step.kind == K::Axis || step.kind == K::Press || step.kind == K::Release ||
                             step.kind == K::Scene || step.kind == K::ClickText || step.kind == K::Type ||
                             (step.kind == K::Click && !viewerControl_(step.target));
    if (changesGame) {
      step.ok = false;
      step.message = "a replay's script only presses keys and the playback controls: the game plays the recording";
      Failed(step);
      if (observer_) observer_(step);
      return;
    }
  }
  switch (step.kind) {
    case ScriptStep::Kind::Axis: Input::SetAxisSource(step.target, "script", step.value); break;
    case ScriptStep::Kind::Key: Input::TapKey(step.key); break;
    case ScriptStep::Kind::Type: Input::AddTypedText(step.target); break;
    case ScriptStep::Kind::Tap: step.ok = Tap(step.point, &step.message); break;
    case ScriptStep::Kind::Touch:
      // The first touch presses and later ones drag: touch [10, 10], touch [50, 10], lift gives a
      // press at 10, a move to 50 and a release at 50. A touch that fails keeps the last good
      // point, so the hold goes on from there.
      step.ok = Tap(step.point, &step.message, touching_ ? TapPhase::Drag : TapPhase::Press);
      if (step.ok) touching_ = step.point;
      break;
    case ScriptStep::Kind::Lift:
      // Read before the reset below, which clears the hold.
      step.ok = touching_.has_value();
      if (!touching_) step.message = "no \"touch\" holds the mouse";
      else PointerEvents::Up(PointerEvents::kMouse, *touching_);
      touching_.reset();
      break;
    case ScriptStep::Kind::Press:
    case ScriptStep::Kind::Release: KeyBindings::Feed(step.target, step.kind == ScriptStep::Kind::Press); break;
    case ScriptStep::Kind::Click: step.ok = ClickObjectAtPath(step.target, &step.message); break;
    case ScriptStep::Kind::Scene:
      step.ok = SceneManager::LoadScene(step.target);
      if (!step.ok) step.message = "the scene \"" + step.target + "\" cannot be loaded";
      break;
    case ScriptStep::Kind::Report:
      // Without a writer the && gives false before any call, and the next line supplies the
      // reason.
      step.ok = reportWriter_ && reportWriter_(&step.message);
      if (!reportWriter_) step.message = "no --report destination was given";
      break;
    case ScriptStep::Kind::Quit: quit_ = true; break;
    case ScriptStep::Kind::ClickText:
      step.ok = World::CurrentOrNull() && ScreenProbe::ClickText(step.target, &step.message);
      break;
    case ScriptStep::Kind::Screenshot:
      // The callback holds the shared list, an index and finished text, not the script or the
      // step, so it does not depend on where the script lives when the frame ends.
      step.ok = TakeScreenshot(step.target, &step.message,
                               [unsaved = unsaved_, index = static_cast<size_t>(&step - steps_.data()),
                                what = Describe(step)](const std::string& error) {
                                 // An empty error means that the picture was written, and the step
                                 // stays ok.
                                 if (error.empty()) return;
                                 unsaved->push_back({index, error});
                                 Debug::LogError(what + " failed: " + error);
                               });
      break;
    // RunDue sends waits to Waited, so they do not come through here.
    default: break;
  }
  // ok and message are settled by now, except that a screenshot can still fail at the end of the
  // frame.
  if (observer_) observer_(step);
  if (!step.ok) Failed(step);
}

}  // namespace engine
