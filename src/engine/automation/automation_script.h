// AutomationScript: the --script file, a JSON list of steps each run once the real time since
// start-up reaches its "at" (seconds):
//   {"at": 0.0, "axis": "Horizontal", "value": -1}    hold a virtual axis (source "script")
//   {"at": 1.5, "key": "Escape"}                      press and release a key
//   {"at": 2.0, "click": "GUI_/panelEndgame/btnNext"} click a UI object by its path
//   {"at": 3.0, "scene": "Classic_1"}                 load a scene
//   {"at": 4.0, "report": true}                       write the report so far
//   {"at": 9.0, "quit": true}                         stop
//   {"wait_text": "GO!", "timeout": 10}               wait until a shown text reads exactly this
//   {"wait_clickable": "GUI_/panelPause/btnResume"}   wait until a tap there would work it
//   {"wait_scene": "Classic_1"}                       wait until this scene is the active one
//   {"wait_focus": "GUI_/panelPause/Card/btnResume"} wait until the keyboard focus is shown there
//   {"click_text": "Play"}                            click the clickable element showing this text
//   {"tap": [960, 540]}                               press and release the mouse at these screen pixels
//   {"touch": [300, 800]}                             press the mouse there and hold it (or drag it there)
//   {"lift": true}                                    let go of the mouse held by "touch"
//   {"screenshot": "title"}                           save <data folder>/screenshots/title.png
// A step without "at" runs right after the step before it (the first at 0). A wait holds every step after it until its
// condition holds, or fails once "timeout" real seconds (10 unless given) have passed since it began. Steps with the
// same time run in file order. A step that cannot act (a click on a missing, hidden or unclickable object, an unknown
// scene) is logged as an error naming the file and the step's index, and marked failed; the run goes on and ends with
// GameApp::kExitScriptFailed. Steps the run ended before (a later "at", a wait still waiting) are each named in a
// warning.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/data/data_value.h"
#include "engine/input/input.h"

namespace engine {

struct ScriptStep {
  enum class Kind {
    Axis,
    Key,
    Click,
    Scene,
    Report,
    Quit,
    WaitText,
    WaitClickable,
    WaitScene,
    ClickText,
    Screenshot,
    WaitFocus,
    Type,
    Tap,
    Touch,   // the mouse pressed (or dragged) at a point and held
    Lift,    // and let go
    Press,   // a physical key or pad button goes down, through the key bindings
    Release  // and up
  };
  static constexpr double kDefaultTimeout = 10;
  double at = 0;
  double timeout = kDefaultTimeout;  // waits: real seconds
  double startedAt = -1;             // waits: when it began, once it has
  Kind kind = Kind::Quit;
  std::string target;  // axis, key, path or scene name
  float value = 0;     // axis value
  KeyCode key = KeyCode::None;
  Vector2 point;  // tap, touch: screen pixels from the top-left
  // Outcome, once run.
  bool done = false;
  bool ok = false;
  std::string message;

  static const char* KindName(Kind k);
  bool isWait() const {
    return kind == Kind::WaitText || kind == Kind::WaitClickable || kind == Kind::WaitScene || kind == Kind::WaitFocus;
  }
};

class AutomationScript {
 public:
  // No step waits longer, and no run lasts longer (--seconds): more is a typing error.
  static constexpr double kMaxSeconds = 1e6;  // about eleven days
  // Reads a script file; nothing (errors appended) when it is malformed.
  static std::optional<AutomationScript> Load(const std::string& path, std::vector<DataError>& errors);
  static std::optional<AutomationScript> Parse(const DataValue& doc, const std::string& file,
                                               std::vector<DataError>& errors);

  // Writes the report so far for a "report" step; false with *why when it could not.
  void SetReportWriter(std::function<bool(std::string* why)> writer) { reportWriter_ = std::move(writer); }

  // Told of every step once it ran (a replay keeps the clicks and scene loads).
  void SetStepObserver(std::function<void(const ScriptStep&)> observer) { observer_ = std::move(observer); }

  // A replay's viewer: the script may press keys and click only what isControl accepts (the
  // playback controls); steps that would change the game fail.
  void SetViewerOnly(std::function<bool(const std::string& path)> isControl) { viewerControl_ = std::move(isControl); }

  // Runs every step due at this real time that has not run yet.
  void RunDue(double realSeconds);
  bool quitRequested() const { return quit_; }
  // Steps that ran and failed; a run with any ends with its own exit status.
  int failedSteps() const { return failed_ + static_cast<int>(unsaved_->size()); }
  // Logs a warning for each step the run ended before (a wait still waiting included).
  void WarnUnfinished(double realSeconds) const;
  // In file order.
  const std::vector<ScriptStep>& steps() const;

 private:
  void Run(ScriptStep& step);
  // A wait step: true once it ended (held or timed out) at this real time.
  bool Waited(ScriptStep& step, double realSeconds);
  void Failed(ScriptStep& step);
  std::string Describe(const ScriptStep& step) const;
  std::string file_;  // as given, for the lines that name a step
  // Mutable: a screenshot step is found unsaved only after it ran, once its frame is drawn.
  mutable std::vector<ScriptStep> steps_;
  std::vector<size_t> order_;  // steps_ indices by time, ties in file order
  size_t next_ = 0;
  bool quit_ = false;
  int failed_ = 0;
  // Screenshot steps whose picture could not be saved (step index, why): known only once the
  // frame is drawn, perhaps after the script is gone.
  struct Unsaved {
    size_t step;
    std::string why;
  };
  std::shared_ptr<std::vector<Unsaved>> unsaved_ = std::make_shared<std::vector<Unsaved>>();
  std::function<bool(std::string*)> reportWriter_;
  std::function<void(const ScriptStep&)> observer_;
  std::optional<Vector2> touching_;  // where a "touch" holds the mouse
  std::function<bool(const std::string&)> viewerControl_;
};

}  // namespace engine
