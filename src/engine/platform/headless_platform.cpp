/*
 * Runs the main loop without a window: frames begin with fresh input, nothing is shown or waited
 * for, and time advances by a fixed step whatever the real clock says.
 */
#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

class HeadlessPlatform : public Platform {
 public:
  bool PumpEvents() override {
    Input::BeginFrame();
    return true;
  }
  void Present() override {}
  float NextFrameSeconds() override { return 1.f / 60.f; }
  bool headless() const override { return true; }
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace engine
