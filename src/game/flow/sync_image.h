// SyncImage: puts the picture at a web address into an image widget, downloading it once and
// keeping a PNG copy under the data folder's "ImageCache/" for later runs. A cached file is
// named by a 32-bit hash of its address (never by the address itself) and remembers its
// address beside it ("<name>.url"), so two addresses with one hash get two files.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace game {

class SyncImage : public engine::Component {
 public:
  static inline engine::Handle<SyncImage> _instance;

  // The service, made on first use on an object kept across scene loads.
  static SyncImage& Instance();
  bool Init();
  // The cache folder, ending in "/ImageCache/".
  static std::string path();
  // h = h * 31 + c over the address's UTF-16 code units, wrapping at 32 bits.
  static int32_t Hash(const std::string& url);
  // The cache file of an address: the hash's decimal form, with "-1", "-2"... when another
  // address with the same hash already has that file.
  static std::string CacheFile(const std::string& url);

  void SetAsyncImage(const std::string& url, engine::Image* image);
  engine::Coroutine DownloadImage(std::string url, engine::Handle<engine::Image> image);
  engine::Coroutine LoadLocalImage(std::string url, engine::Handle<engine::Image> image);
};

}  // namespace game
