/*
 * Draws one frame in a fixed order: choose a target, clear it, draw the world list through the
 * main camera, draw the overlay list, hand pixels to whoever asked, end the frame. Drawables and
 * cameras are held as raw pointers and not owned; each drawable carries its owner, layer and slot,
 * so that it can be taken out without a search. With no window, the off-screen target is made when
 * a frame has to be drawn and dropped after a long run without requests.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/files/failed_writes.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_painter.h"
#include "engine/render/sdl_window.h"
#include "engine/render/view.h"

namespace engine {

// A software renderer drawing into a picture in memory: needs no display.
struct OffscreenTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;

  // The order matters: the painter uses the renderer, and the renderer draws into the surface, so
  // each goes before what it depends on.
  ~OffscreenTarget() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  bool Fits(int w, int h) const { return surface && surface->w == w && surface->h == h; }
};

namespace {

std::unique_ptr<OffscreenTarget> MakeOffscreen(int w, int h) {
  auto t = std::make_unique<OffscreenTarget>();
  t->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
  // A failed surface leaves the renderer null as well, so one test covers both failures; returning
  // destroys t, which frees whatever was made.
  if (!t->renderer) {
    Debug::LogError(std::string("render: cannot draw off-screen: ") + SDL_GetError());
    return nullptr;
  }
  t->painter = sdl::CreatePainter(t->renderer);
  return t;
}

}  // namespace

Drawable::~Drawable() {
  if (owner_) owner_->Remove(this);
}

RenderSystem::RenderSystem() = default;

// Drawables may outlive the system. Clearing their owner keeps ~Drawable from calling Remove on a
// system that is gone.
RenderSystem::~RenderSystem() {
  for (Drawable* d : world_) d->owner_ = nullptr;
  for (Drawable* d : overlay_) d->owner_ = nullptr;
}

void RenderSystem::Add(Drawable* d, DrawLayer layer, uint64_t sequence) {
  // Adding a drawable again moves it: it leaves its old list first, while layer_ and slot_ still
  // describe that list.
  if (d->owner_) d->owner_->Remove(d);
  auto& list = layer == DrawLayer::World ? world_ : overlay_;
  d->owner_ = this;
  d->layer_ = layer;
  d->sequence_ = sequence;
  d->slot_ = list.size();
  list.push_back(d);
}

void RenderSystem::Remove(Drawable* d) {
  if (d->owner_ != this) return;
  auto& list = d->layer_ == DrawLayer::World ? world_ : overlay_;
  // The last entry fills the gap, so removal takes constant time but changes the list's order:
  // taking a from {a, b, c} leaves {c, b}, with c now in slot 0. DrawList sorts anyway. If d is
  // the last entry itself, it is written onto itself and popped.
  Drawable* last = list.back();
  list[d->slot_] = last;
  last->slot_ = d->slot_;
  list.pop_back();
  d->owner_ = nullptr;
}

void RenderSystem::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::RemoveCamera(Camera* c) { std::erase(cameras_, c); }

Camera* RenderSystem::mainCamera() const {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    // The lowest instance id wins, so the choice does not depend on the order in which cameras
    // were added.
    const auto earlier = [](Camera* a, Camera* b) { return !b || a->GetInstanceID() < b->GetInstanceID(); };
    if (c->CompareTag("MainCamera") && earlier(c, tagged)) tagged = c;
    if (earlier(c, first)) first = c;
  }
  return tagged ? tagged : first;
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(const std::string& error)> done) {
  screenshots_.push_back({std::move(path), std::move(done)});
}

Painter* RenderSystem::Target() {
  if (sdl::WindowContext* win = sdl::ActiveWindow()) {
    if (!win->painter) {
      Painter* p = sdl::CreatePainter(win->renderer).release();
      // The window context holds the painter as void, so the deleter has to cast back to Painter
      // for the right destructor to run.
      win->painter = std::shared_ptr<void>(p, [](void* q) { delete static_cast<Painter*>(q); });
    }
    return static_cast<Painter*>(win->painter.get());
  }
  const int w = Screen::width(), h = Screen::height();
  // A changed Screen size makes a new target. After a failure offscreen_ is null, so the next call
  // tries again.
  if (!offscreen_ || !offscreen_->Fits(w, h)) offscreen_ = MakeOffscreen(w, h);
  return offscreen_ ? offscreen_->painter.get() : nullptr;
}

void RenderSystem::DrawList(std::vector<Drawable*>& list, Painter& p, const View& view) {
  // A copy is sorted because every slot_ is an index into the list itself; sorting that would make
  // Remove take out the wrong entry.
  std::vector<Drawable*>& sorted = drawOrder_;
  sorted.assign(list.begin(), list.end());
  std::sort(sorted.begin(), sorted.end(), [](const Drawable* a, const Drawable* b) {
    const int oa = a->drawOrder(), ob = b->drawOrder();
    // std::sort does not keep equal elements in order, so the sequence decides ties and
    // overlapping drawables do not swap between frames.
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
  });
  for (Drawable* d : sorted) d->Draw(p, view);
}

void RenderSystem::Deliver(Painter& p) {
  if (!pixelsWanted_ && screenshots_.empty()) return;
  // One read serves all the waiting screenshots and the pixel request. The frame is moved into
  // pixels_ only after the last save has used it.
  PixelBuffer frame = p.ReadPixels();
  for (const Screenshot& shot : screenshots_) {
    std::string error;
    if (frame.SavePng(shot.path, &error)) {
      ++screenshotsSaved_;
      ReportWrittenAgain("screenshots");
    } else {
      ReportFailedWrite("screenshots", error);
    }
    if (shot.done) shot.done(error);
  }
  screenshots_.clear();
  if (pixelsWanted_) pixels_ = std::move(frame);
  pixelsWanted_ = false;
}

Painter* RenderSystem::painter() {
  // Does not create a first off-screen target, but Target may replace one already held if the
  // Screen size has changed.
  if (sdl::ActiveWindow() || offscreen_) return Target();
  return nullptr;
}

void RenderSystem::Render() {
  if (drawSuspended_ && !pixelsWanted_ && screenshots_.empty()) return;
  sdl::WindowContext* win = sdl::ActiveWindow();
  if (!win && !drawEveryFrame_ && !pixelsWanted_ && screenshots_.empty()) {
    // The off-screen picture, its renderer and the painter's text and picture caches are
    // megabytes kept for the next request: let them go once requests have stopped.
    if (offscreen_ && ++idleFrames_ >= kOffscreenKeepFrames) offscreen_.reset();
    return;
  }
  // Drawing restarts the count, so it takes 600 idle frames with no drawn one between them to free
  // the target. Suspended frames return earlier and are not counted.
  idleFrames_ = 0;
  Painter* p = Target();
  if (!p) {
    // Requests that cannot be met are answered with an error and dropped, so no caller is left
    // waiting; pixels_ keeps its earlier picture.
    for (const Screenshot& shot : screenshots_)
      if (shot.done) shot.done("cannot save " + shot.path + ": there is nothing to draw the picture on");
    screenshots_.clear();
    pixelsWanted_ = false;
    return;
  }
  Camera* cam = mainCamera();
  const View view = cam ? cam->MakeView(p->width(), p->height()) : View{{0, 0}, 5, p->width(), p->height()};
  p->Clear(cam ? cam->backgroundColor : Color::black());
  // Without a camera the world is skipped, and the overlays are still drawn over black.
  if (cam) DrawList(world_, *p, view);
  DrawList(overlay_, *p, view);
  // Comes after both lists, so saved pictures include the overlays, and before EndFrame, while the
  // frame is still on the target.
  Deliver(*p);
  p->EndFrame();
  if (win) win->frameDrawn = true;
  ++framesDrawn_;
}

}  // namespace engine
