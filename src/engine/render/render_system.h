// RenderSystem: draws the world once per frame, after LateUpdate: clears with the main
// camera's background, draws world drawables by drawing order through that camera, then the
// overlays. In a window it draws every frame; headless it draws off-screen (a software
// renderer on a picture the size of Screen) only in frames that ask for pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/drawable.h"
#include "engine/render/pixel_buffer.h"

namespace engine {

class Camera;
class Painter;
struct OffscreenTarget;

class RenderSystem : public WorldSystem {
 public:
  SystemOrder order() const override { return SystemOrder::Render; }
  RenderSystem();
  ~RenderSystem() override;

  // The render system of the object's world, made on first use.
  static RenderSystem& Of(World& world) { return world.GetOrCreateSystem<RenderSystem>(); }

  // sequence breaks ties between equal drawing orders (an object's instance id).
  void Add(Drawable* d, DrawLayer layer, uint64_t sequence);
  void Remove(Drawable* d);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  // The first enabled camera tagged "MainCamera", else the first enabled camera; or nullptr.
  Camera* mainCamera() const;

  // Saves this frame (or the next one, if this frame is drawn already) as a PNG; done, if
  // given, is told the outcome: "" once saved, else why it was not.
  void RequestScreenshot(std::string path, std::function<void(const std::string& error)> done = {});
  // Keeps a copy of the next drawn frame in pixels().
  void RequestPixels() { pixelsWanted_ = true; }
  const PixelBuffer& pixels() const { return pixels_; }
  // Frames run unseen (a replay's run up to its battle): nothing is drawn but what a
  // screenshot or a pixel request asks for.
  void SetDrawSuspended(bool on) { drawSuspended_ = on; }
  // Headless: draw off-screen every frame (benchmarks), not just when asked.
  void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  // Frames drawn so far (headless runs should draw none unless asked).
  int framesDrawn() const { return framesDrawn_; }
  // Screenshots written so far.
  int screenshotsSaved() const { return screenshotsSaved_; }
  // Screenshots asked for and not yet drawn.
  bool screenshotsPending() const { return !screenshots_.empty(); }
  // Headless: frames without a request after which the off-screen target is freed.
  static constexpr int kOffscreenKeepFrames = 600;
  // Headless: the off-screen target is held (between requests less than kOffscreenKeepFrames apart).
  bool holdsOffscreen() const { return offscreen_ != nullptr; }

  void Render() override;
  // The painter drawn with now (the window's or the off-screen one), or nullptr.
  Painter* painter();

 private:
  Painter* Target();
  void DrawList(std::vector<Drawable*>& list, Painter& p, const View& view);
  void Deliver(Painter& p);

  std::vector<Drawable*> world_, overlay_;
  std::vector<Drawable*> drawOrder_;  // kept: the list sorted each frame, drawn from a copy
  std::vector<Camera*> cameras_;
  struct Screenshot {
    std::string path;
    std::function<void(const std::string& error)> done;
  };
  std::vector<Screenshot> screenshots_;
  PixelBuffer pixels_;
  std::unique_ptr<OffscreenTarget> offscreen_;
  bool pixelsWanted_ = false;
  bool drawEveryFrame_ = false;
  bool drawSuspended_ = false;
  int framesDrawn_ = 0;
  int idleFrames_ = 0;
  int screenshotsSaved_ = 0;
};

}  // namespace engine
