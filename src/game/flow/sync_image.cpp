#include "game/flow/sync_image.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/files/atomic_file.h"
#include "engine/files/data_folder.h"
#include "engine/files/failed_writes.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/sprite.h"
#include "engine/web/web_request.h"
#include "game/state/session.h"

namespace game {

namespace fs = std::filesystem;
using engine::Debug;

ENGINE_COMPONENT(SyncImage);

namespace {

// A cached picture is what a download kept: never more than a download may bring.
constexpr size_t kMaxCachedPictureBytes = engine::WebRequestOptions{}.maxBytes;

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A sprite over the whole picture, its pivot in the corner.
std::shared_ptr<engine::Sprite> SpriteOf(const engine::PixelBuffer& picture) {
  auto pixels = std::make_shared<engine::ImagePixels>();
  pixels->width = picture.width;
  pixels->height = picture.height;
  pixels->pixels = picture.pixels;
  engine::SpriteDesc desc;
  desc.name = "downloaded";
  desc.shape = engine::SpriteShape::Image;
  desc.size = {0, 0};
  desc.pivot = {0, 0};
  desc.image = std::move(pixels);
  return engine::Sprite::Create(std::move(desc));
}

void Show(engine::Image* image, const engine::PixelBuffer& picture) {
  image->sprite = SpriteOf(picture);
  image->SetEnabled(true);
}

void Forget(const std::string& file) {
  std::error_code ec;
  fs::remove(file, ec);
  fs::remove(file + ".url", ec);
}

constexpr const char* kCacheWrites = "the picture cache";

// Writes the downloaded picture and its address into the cache; on a failure nothing of it is
// left there, so a later run downloads it again rather than reading half a file.
bool Keep(const engine::PixelBuffer& picture, const std::string& url, const std::string& file, std::string* error) {
  const std::string temp = file + ".png.tmp";
  std::error_code ec;
  if (picture.SavePng(temp, error)) {
    fs::rename(temp, file, ec);
    if (ec) *error = "cannot rename " + temp + " to " + file + ": " + ec.message();
    else if (engine::WriteFileAtomically(file + ".url", url, error)) return true;
  }
  fs::remove(temp, ec);
  Forget(file);
  return false;
}

}  // namespace

SyncImage& SyncImage::Instance() {
  if (SyncImage* service = _instance.get()) return *service;
  engine::GameObject* go = engine::World::Current().CreateGameObject("SyncImage");
  auto* service = go->AddComponent<SyncImage>();
  _instance = service;
  engine::DontDestroyOnLoad(go);
  service->Init();
  return *service;
}

bool SyncImage::Init() {
  std::error_code ec;
  fs::create_directories(path(), ec);
  if (!ec) return true;
  std::error_code ignored;
  const fs::path folder = fs::path(path()).parent_path();  // path() ends in "/"
  const bool blocked = fs::exists(folder, ignored) && !fs::is_directory(folder, ignored);
  engine::ReportFailedWrite(
      kCacheWrites, "cannot make the folder " + path() + ": " + (blocked ? "a file is in its place" : ec.message()));
  return true;
}

std::string SyncImage::path() { return (fs::path(engine::DataFolder()) / "ImageCache").string() + "/"; }

int32_t SyncImage::Hash(const std::string& url) {
  uint32_t h = 0;
  auto add = [&h](uint32_t unit) { h = h * 31u + unit; };
  for (size_t i = 0; i < url.size();) {
    const auto b = static_cast<unsigned char>(url[i]);
    size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    uint32_t cp = len == 4 ? b & 0x07u : len == 3 ? b & 0x0Fu : len == 2 ? b & 0x1Fu : b;
    if (i + len > url.size()) len = 1, cp = b;  // a cut-off sequence counts byte by byte
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(url[i + k]) & 0x3F);
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      add(0xD800 + (cp >> 10));
      add(0xDC00 + (cp & 0x3FF));
    } else {
      add(cp);
    }
  }
  return static_cast<int32_t>(h);
}

std::string SyncImage::CacheFile(const std::string& url) {
  const std::string base = path() + std::to_string(Hash(url));
  for (int n = 0; n < 64; ++n) {
    const std::string file = n == 0 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(file, ec)) return file;
    if (!fs::exists(file + ".url", ec)) return file;  // written by an older build: taken as this address's
    if (ReadText(file + ".url") == url) return file;
  }
  return base;  // 64 addresses of one hash: the first file is shared
}

void SyncImage::SetAsyncImage(const std::string& url, engine::Image* image) {
  if (!image) return;
  image->SetEnabled(false);
  const std::string file = CacheFile(url);
  std::error_code ec;
  if (fs::exists(file, ec)) StartCoroutine(LoadLocalImage(url, image));
  else StartCoroutine(DownloadImage(url, image));
}

engine::Coroutine SyncImage::DownloadImage(std::string url, engine::Handle<engine::Image> image) {
  const std::string file = CacheFile(url);
  Debug::Log("downloading new image:" + file);
  auto request = engine::WebRequest::Get(url, {.timeoutSeconds = session().syncImageTimeout});
  while (!request->isDone()) co_await engine::NextFrame{};
  if (!request->ok()) {
    Debug::LogWarning("SyncImage: " + url + ": " + request->error());
    co_return;
  }
  std::string error;
  auto picture = engine::PixelBuffer::Decode(request->data(), &error);
  if (!picture) {  // an answer that is no picture changes nothing
    Debug::LogWarning("SyncImage: " + url + ": " + error);
    co_return;
  }
  Init();
  if (Keep(*picture, url, file, &error)) engine::ReportWrittenAgain(kCacheWrites);
  else engine::ReportFailedWrite(kCacheWrites, error + "; the picture is shown and downloaded again next time");
  if (engine::Image* widget = image.get()) Show(widget, *picture);
}

engine::Coroutine SyncImage::LoadLocalImage(std::string url, engine::Handle<engine::Image> image) {
  // The cached copy is read as a file (the web client fetches http and https only), on the
  // next frame as a download would be.
  const std::string file = CacheFile(url);
  Debug::Log("getting local image:" + file);
  co_await engine::NextFrame{};
  std::string bytes, error;
  std::optional<engine::PixelBuffer> picture;
  switch (engine::ReadRegularFile(file, kMaxCachedPictureBytes, bytes, &error)) {
    case engine::ReadFileResult::Ok: picture = engine::PixelBuffer::Decode(bytes, &error); break;
    case engine::ReadFileResult::Missing: error = "it is gone"; break;
    case engine::ReadFileResult::Failed: break;
  }
  if (!picture) {
    // A damaged copy would be tried again forever: drop it and fetch the address anew.
    Debug::LogWarning("SyncImage: the cached " + file + " cannot be read (" + error + "); downloading it again");
    Forget(file);
    StartCoroutine(DownloadImage(url, image));
    co_return;
  }
  if (engine::Image* widget = image.get()) Show(widget, *picture);
}

}  // namespace game
