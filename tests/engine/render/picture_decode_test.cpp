// Pictures decoded from bytes (downloads and cached copies): damaged or oversized ones are
// refused with a reason, and the size a header claims is checked before anything is decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "../support/temp_folder.h"
#include "engine/render/pixel_buffer.h"

namespace engine {
namespace {

std::string PngOf(int width, int height) {
  testing::TempFolder dir;
  PixelBuffer p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * height, Color32{200, 40, 40, 255});
  EXPECT_TRUE(p.SavePng(dir / "p.png"));
  return testing::ReadFile(dir / "p.png");
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A real PNG whose header (with a valid checksum) claims another size: the decoder believed it.
std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = PngOf(2, 2);
  PutBe32(png, 16, width);
  PutBe32(png, 20, height);
  PutBe32(png, 29, Crc32(png.substr(12, 17)));
  return png;
}

TEST(PictureDecodeTest, DamagedAndOversizedPicturesAreRefusedWithAReason) {
  const std::string good = PngOf(4, 3);
  std::string gif = "GIF89a";
  gif += std::string("\xff\xff\xff\xff", 4) + std::string(20, '\0');
  struct Case {
    std::string name, bytes, error;  // no error: it decodes
  };
  const Case cases[] = {
      {"a whole picture", good, ""},
      {"the widest allowed", PngOf(PixelBuffer::kMaxDecodedSide, 1), ""},
      {"no bytes", "", "there are no bytes"},
      {"half a picture", good.substr(0, good.size() / 2), "cannot read picture from memory: "},
      {"a web page", "<html><body>Not found</body></html>", "it is not a PNG, JPEG, GIF, BMP or WebP picture"},
      {"a signature alone", good.substr(0, 8), "it is not a PNG, JPEG, GIF, BMP or WebP picture"},
      {"60000 x 60000 claimed", PngClaiming(60000, 60000), "it claims 60000 x 60000 pixels, more than 4096 on a side"},
      {"one column too wide", PngClaiming(4097, 1), "it claims 4097 x 1 pixels, more than 4096 on a side"},
      {"a GIF of 65535 x 65535", gif, "it claims 65535 x 65535 pixels, more than 4096 on a side"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<PixelBuffer> p = PixelBuffer::Decode(c.bytes, &error);
    EXPECT_EQ(p.has_value(), c.error.empty()) << c.name << ": " << error;
    if (!c.error.empty()) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
  }
  const std::optional<PixelBuffer> p = PixelBuffer::Decode(good);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 4);
  EXPECT_EQ(p->At(3, 2), (Color32{200, 40, 40, 255}));
}

// A full disk fails the write itself, not the opening: the reason is the system's, and the
// path (a device here) is left as it was.
TEST(PictureSaveTest, AFullDiskIsAFailureNamingThePathAndTheReason) {
  PixelBuffer p;
  p.width = p.height = 64;
  p.pixels.assign(64 * 64, Color32{1, 2, 3, 255});
  std::string error;
  EXPECT_FALSE(p.SavePng("/dev/full", &error));
  EXPECT_EQ(error, "cannot save /dev/full: No space left on device");
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  testing::TempFolder dir;
  EXPECT_FALSE(p.SavePng(dir / "missing/p.png", &error));
  EXPECT_EQ(error, "cannot save " + dir / "missing/p.png" + ": No such file or directory");
  ASSERT_TRUE(p.SavePng(dir / "p.png", &error)) << error;
  const std::optional<PixelBuffer> back = PixelBuffer::LoadFile(dir / "p.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 64);
  EXPECT_EQ(back->pixels, p.pixels);
}

}  // namespace
}  // namespace engine
