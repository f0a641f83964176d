/*
 * Gathers the running game's state into one data tree and writes that tree out as JSON. Build
 * reads the global world, scene, time, random seed and preferences, takes the log, script and exit
 * reason from its caller, and then calls the functions added with AddField. Those functions sit in
 * one process-wide list shared by AddField, RemoveField and Build, so each report holds fresh
 * values. Write is separate: it takes a finished tree and sends it to standard output or a file.
 */
#include "app/run_report.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/audio/audio_report.h"
#include "engine/automation/automation_script.h"
#include "engine/automation/screen_probe.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/data_text.h"
#include "engine/files/atomic_file.h"
#include "engine/files/standard_streams.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace app {

using namespace engine;

namespace {

// The variant is tried as int, then float, and anything else is read as a string; a new kind of
// preference needs its own branch, or std::get throws. JSON has no number for NaN or infinity, so
// such floats are written as the strings "nan", "inf" and "-inf".
DataValue Prefs() {
  DataValue prefs = DataValue::Object();
  for (const auto& [key, value] : PlayerPrefs::All()) {
    if (auto* i = std::get_if<int>(&value)) prefs.Add(key, DataValue::Int(*i));
    else if (auto* f = std::get_if<float>(&value))
      prefs.Add(key, std::isfinite(*f) ? DataValue::Float32(*f)
                                       : DataValue::String(std::isnan(*f) ? "nan"
                                                           : *f > 0       ? "inf"
                                                                          : "-inf"));
    else prefs.Add(key, DataValue::String(std::get<std::string>(value)));
  }
  return prefs;
}

// Only root objects are listed, not their children. With no world the result is an empty array, so
// readers find an array either way.
DataValue Objects() {
  DataValue objects = DataValue::Array();
  World* world = World::CurrentOrNull();
  if (!world) return objects;
  for (GameObject* go : world->RootObjects()) {
    // An object can still be in the root list after its destruction was requested; it is left out
    // of the report.
    if (go->destroyRequested()) continue;
    DataValue o = DataValue::Object();
    o.Add("name", DataValue::String(go->name));
    o.Add("tag", DataValue::String(go->tag));
    o.Add("active", DataValue::Bool(go->activeSelf()));
    const Vector3 p = go->transform()->position();
    DataValue pos = DataValue::Array();
    pos.Push(DataValue::Float32(p.x));
    pos.Push(DataValue::Float32(p.y));
    o.Add("position", std::move(pos));
    o.Add("persistent", DataValue::Bool(world->IsPersistent(go)));
    objects.Push(std::move(o));
  }
  return objects;
}

// No script gives an empty array. "target" and "message" are left out of a step when empty, so a
// reader must treat both as optional.
DataValue Steps(const AutomationScript* script) {
  DataValue steps = DataValue::Array();
  if (!script) return steps;
  for (const ScriptStep& s : script->steps()) {
    DataValue o = DataValue::Object();
    o.Add("at", DataValue::Float(s.at));
    o.Add("step", DataValue::String(ScriptStep::KindName(s.kind)));
    if (!s.target.empty()) o.Add("target", DataValue::String(s.target));
    o.Add("done", DataValue::Bool(s.done));
    o.Add("ok", DataValue::Bool(s.ok));
    if (!s.message.empty()) o.Add("message", DataValue::String(s.message));
    steps.Push(std::move(o));
  }
  return steps;
}

// These must match the keys Build adds itself. A key added there but not here could be registered
// by the game too, and the report would then get the same name twice.
constexpr const char* kOwnFields[] = {"scene",  "build_index", "frames",      "game_time",    "real_time",
                                      "seed",   "log",         "log_dropped", "errors",       "errors_dropped",
                                      "prefs",  "objects",     "steps",       "failed_steps", "exit",
                                      "screen", "camera",      "time_scale",  "flow_state",   "audio"};

// A static inside a function is built on first use, so a field can be registered from another
// file's static initialiser whatever order those run in.
std::vector<std::pair<std::string, std::function<DataValue()>>>& ExtraFields() {
  static std::vector<std::pair<std::string, std::function<DataValue()>>> fields;
  return fields;
}

}  // namespace

// The function is only stored here and is called at each Build, so whatever it captures must live
// until RemoveField takes it out.
bool RunReport::AddField(const std::string& name, std::function<DataValue()> value) {
  for (const char* own : kOwnFields)
    if (name == own) return false;
  for (const auto& [existing, fn] : ExtraFields())
    if (existing == name) return false;
  ExtraFields().emplace_back(name, std::move(value));
  return true;
}

// An unknown name removes nothing. AddField keeps names unique, so at most one entry goes.
void RunReport::RemoveField(const std::string& name) {
  auto& fields = ExtraFields();
  std::erase_if(fields, [&](const auto& field) { return field.first == name; });
}

DataValue RunReport::Build(const RunReportInput& input) {
  DataValue r = DataValue::Object();
  // The scene manager is asked only while a world exists; otherwise an empty Scene stands in and
  // "scene" becomes null.
  const Scene scene = World::CurrentOrNull() ? SceneManager::GetActiveScene() : Scene{};
  r.Add("scene", scene.IsValid() ? DataValue::String(scene.name) : DataValue::Null());
  r.Add("build_index", DataValue::Int(scene.buildIndex));
  r.Add("frames", DataValue::Int(Time::frameCount()));
  r.Add("game_time", DataValue::Float(Time::timeAsDouble()));
  r.Add("real_time", DataValue::Float(Time::realtimeAsDouble()));
  const uint64_t seed = Random::seed();
  // The seed is unsigned but the data integer is signed. Up to 9223372036854775807 it is written
  // as a number; one more would turn negative, so it is written as the string
  // "9223372036854775808".
  r.Add("seed",
        seed <= INT64_MAX ? DataValue::Int(static_cast<int64_t>(seed)) : DataValue::String(std::to_string(seed)));
  DataValue log = DataValue::Array(), errors = DataValue::Array();
  if (input.log)
    for (const LogLine& line : *input.log) {
      log.Push(DataValue::String(line.text));
      // Error lines are picked out of the log only when the caller gave no list of its own;
      // otherwise the same error could appear twice.
      if (!input.errors && line.level == LogLevel::Error) errors.Push(DataValue::String(line.text));
    }
  if (input.errors)
    for (const LogLine& line : *input.errors) errors.Push(DataValue::String(line.text));
  r.Add("log", std::move(log));
  r.Add("log_dropped", DataValue::Int(static_cast<int64_t>(input.droppedLines)));
  r.Add("errors", std::move(errors));
  r.Add("errors_dropped", DataValue::Int(static_cast<int64_t>(input.droppedErrors)));
  r.Add("prefs", Prefs());
  r.Add("objects", Objects());
  r.Add("steps", Steps(input.script));
  r.Add("failed_steps", DataValue::Int(input.script ? input.script->failedSteps() : 0));
  r.Add("screen", ScreenProbe::ScreenData());
  r.Add("camera", ScreenProbe::CameraData());
  r.Add("time_scale", DataValue::Float32(Time::timeScale()));
  const std::string flow = ScreenProbe::FlowState();
  r.Add("flow_state", flow.empty() ? DataValue::Null() : DataValue::String(flow));
  r.Add("audio", AudioReport());
  // Fields appear in the order they were added. A function called here must not add or remove
  // fields, because that would change the list while the loop walks it.
  for (const auto& [name, value] : ExtraFields()) r.Add(name, value());
  r.Add("exit", input.exit ? DataValue::String(*input.exit) : DataValue::Null());
  return r;
}

bool RunReport::Write(const DataValue& report, const std::string& destination, std::string* why) {
  if (destination == "-") {
    // If standard output was closed at start-up, its descriptor number may since have gone to
    // another file, and the report would land in that file.
    if (!StandardOutputIsOpen()) {
      if (why) *why = "cannot write the report to standard output: it was closed when the game started";
      return false;
    }
    const std::string line = WriteDataText(report, -1) + "\n";
    // fwrite may only fill the buffer, so a full disk or a broken pipe can first show up at
    // fflush; both must succeed.
    const bool ok = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fflush(stdout) == 0;
    if (!ok && why) *why = "cannot write to standard output";
    return ok;
  }
  std::string error;
  // The error goes into a local string first, because why may be null.
  if (WriteFileAtomically(destination, WriteDataText(report) + "\n", &error, SpecialFiles::WriteThrough)) return true;
  if (why) *why = "cannot write the report " + destination + ": " + error;
  return false;
}

}  // namespace app
