#include "engine/automation/automation_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/automation/object_click.h"
#include "engine/core/debug.h"
#include "engine/data/data_text.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {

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
};

const char* kExpectedStep =
    "expected a step {\"at\": seconds, and one of \"axis\" (with \"value\"), \"key\", \"click\", "
    "\"scene\", \"report\": true, \"quit\": true}";

// Adds the error; the step is not read.
std::nullopt_t Refuse(DataErrors& errors, const DataValue& at, std::string message) {
  errors.Add(at, std::move(message));
  return std::nullopt;
}

std::optional<ScriptStep> ParseStep(const DataValue& v, DataErrors& errors) {
  if (!v.isObject()) return Refuse(errors, v, kExpectedStep);
  ScriptStep step;
  const DataValue* at = v.Find("at");
  if (!at || !at->isNumber() || !std::isfinite(at->asNumber()) || at->asNumber() < 0)
    return Refuse(errors, at ? *at : v, "expected \"at\": a time in seconds, 0 or more");
  step.at = at->asNumber();
  const StepKey* found = nullptr;
  for (const auto& [key, value] : v.members()) {
    if (key == "at" || key == "value") continue;
    auto it = std::find_if(std::begin(kStepKeys), std::end(kStepKeys), [&](const StepKey& k) { return key == k.key; });
    if (it == std::end(kStepKeys)) return Refuse(errors, value, "unknown key \"" + key + "\"; " + kExpectedStep);
    if (found) return Refuse(errors, value, std::string("a step does one thing: \"") + found->key + "\" is given too");
    found = &*it;
    if (value.kind() != it->type || (value.isBool() && !value.asBool()) ||
        (value.isString() && value.asString().empty()))
      return Refuse(errors, value,
                    std::string("expected ") + (it->type == DataValue::Kind::Bool ? "true" : "a non-empty string"));
  }
  if (!found) return Refuse(errors, v, kExpectedStep);
  step.kind = found->kind;
  if (const DataValue* t = v.Find(found->key); t->isString()) step.target = t->asString();
  const DataValue* value = v.Find("value");
  if (step.kind == ScriptStep::Kind::Axis) {
    if (!value || !value->isNumber() || std::fabs(value->asNumber()) > 1)
      return Refuse(errors, value ? *value : v, "expected \"value\": a number in -1..1");
    step.value = static_cast<float>(value->asNumber());
  } else if (value) {
    return Refuse(errors, *value, "\"value\" belongs to \"axis\" steps only");
  }
  if (step.kind == ScriptStep::Kind::Key) {
    step.key = KeyCodeFromName(step.target);
    if (step.key == KeyCode::None) return Refuse(errors, *v.Find("key"), "unknown key name \"" + step.target + "\"");
  }
  return step;
}

}  // namespace

const char* ScriptStep::KindName(Kind k) {
  switch (k) {
    case Kind::Axis:
      return "axis";
    case Kind::Key:
      return "key";
    case Kind::Click:
      return "click";
    case Kind::Scene:
      return "scene";
    case Kind::Report:
      return "report";
    case Kind::Quit:
      return "quit";
  }
  return "?";
}

std::optional<AutomationScript> AutomationScript::Load(const std::string& path, std::vector<DataError>& errors) {
  std::optional<DataValue> doc = ReadDataFile(path, path, errors);
  if (!doc) return std::nullopt;
  return Parse(*doc, path, errors);
}

std::optional<AutomationScript> AutomationScript::Parse(const DataValue& doc, const std::string& file,
                                                        std::vector<DataError>& errors) {
  DataErrors sink(errors, file);
  const size_t before = sink.count();
  if (!doc.isArray()) {
    sink.Add(doc, std::string("expected an array of steps, found ") + doc.kindName());
    return std::nullopt;
  }
  AutomationScript script;
  for (const DataValue& v : doc.items())
    if (std::optional<ScriptStep> step = ParseStep(v, sink)) script.steps_.push_back(std::move(*step));
  if (sink.count() != before) return std::nullopt;
  script.order_.resize(script.steps_.size());
  for (size_t i = 0; i < script.order_.size(); ++i) script.order_[i] = i;
  std::stable_sort(script.order_.begin(), script.order_.end(),
                   [&](size_t a, size_t b) { return script.steps_[a].at < script.steps_[b].at; });
  return script;
}

void AutomationScript::RunDue(double realSeconds) {
  // A hair of slack: frame times are sums of 1/60 in floating point.
  while (next_ < order_.size() && !quit_ && steps_[order_[next_]].at <= realSeconds + 1e-6)
    Run(steps_[order_[next_++]]);
}

void AutomationScript::Run(ScriptStep& step) {
  step.done = true;
  step.ok = true;
  switch (step.kind) {
    case ScriptStep::Kind::Axis:
      Input::SetAxisSource(step.target, "script", step.value);
      break;
    case ScriptStep::Kind::Key:
      Input::TapKey(step.key);
      break;
    case ScriptStep::Kind::Click:
      step.ok = ClickObjectAtPath(step.target, &step.message);
      break;
    case ScriptStep::Kind::Scene:
      step.ok = SceneManager::LoadScene(step.target);
      if (!step.ok) step.message = "the scene \"" + step.target + "\" cannot be loaded";
      break;
    case ScriptStep::Kind::Report:
      step.ok = reportWriter_ && reportWriter_(&step.message);
      if (!reportWriter_) step.message = "no --report destination was given";
      break;
    case ScriptStep::Kind::Quit:
      quit_ = true;
      break;
  }
  if (observer_) observer_(step);
  if (!step.ok) {
    ++failed_;
    char at[32];
    std::snprintf(at, sizeof at, "%g", step.at);
    const std::string what = ScriptStep::KindName(step.kind) + (step.target.empty() ? "" : " \"" + step.target + "\"");
    Debug::LogError("script step at " + std::string(at) + " s (" + what + ") failed: " + step.message);
  }
}

}  // namespace engine
