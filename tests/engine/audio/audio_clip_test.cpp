// AudioClip: lengths read from the game's real sound files, and clear errors for bad ones.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/ogg_vorbis_info.h"
#include "engine/core/debug.h"
#include "engine/support/temp_folder.h"

using namespace engine;

namespace {

// Reads lengths and formats from the game's own sound files, and from damaged or hand-built ones
// that must be refused with a clear reason. Sound and Bytes fetch real files, while OggPage and
// VorbisIdentification make the smallest OGG streams the length reader needs. The damaged WAV and
// cut OGG cases are made by changing or shortening real files in memory, so the assets stay
// untouched. The last tests call the OGG reader directly on such pages.
std::string Sound(const std::string& file) {
  return std::string(RAGBRAWL_SOURCE_DIR) + "/assets/resources/sounds/" + file;
}

// Binary mode keeps the bytes exactly as stored. The iterators read to the end of the file, and a
// file that cannot be opened gives an empty vector.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One Ogg page holding one packet (CRC left 0: the length reader does not check it).
std::vector<uint8_t> OggPage(const std::string& packet, int64_t granule, uint8_t flags = 0) {
  std::vector<uint8_t> p = {'O', 'g', 'g', 'S', 0, flags};
  // The granule position takes eight bytes, lowest first; -1 becomes eight bytes of 0xFF.
  for (int i = 0; i < 8; ++i) p.push_back(static_cast<uint8_t>(granule >> (8 * i)));
  // Serial number 7, page number 0, checksum 0, then one segment and its length. That length is a
  // single byte and 255 would mean the packet goes on, so packets here must be shorter than 255
  // bytes.
  p.insert(p.end(), {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, static_cast<uint8_t>(packet.size())});
  p.insert(p.end(), packet.begin(), packet.end());
  return p;
}

// The first packet of a Vorbis stream, 30 bytes long: type and name, a four-byte version, the
// channels, then the rate with its lowest byte first. The 14 bytes after the rate are left zero.
std::string VorbisIdentification(uint8_t channels, uint32_t rate) {
  std::string s = "\x01vorbis";
  s += std::string(4, '\0');
  s += static_cast<char>(channels);
  for (int i = 0; i < 4; ++i) s += static_cast<char>(rate >> (8 * i));
  return s + std::string(14, '\0');
}

TEST(AudioClipTest, LengthAndFormatComeFromTheGamesSoundFiles) {
  struct Case {
    const char* file;
    int64_t samples;
    double seconds;
  };
  // Seconds are samples divided by the rate of 22050, so 1764 samples make 0.08 s.
  const Case cases[] = {{"hit.wav", 1764, 0.08},     {"punch.wav", 3308, 3308 / 22050.0},
                        {"dead.wav", 11025, 0.5},    {"countdown.wav", 76073, 76073 / 22050.0},
                        {"music_a.ogg", 88200, 4.0}, {"music_b.ogg", 88200, 4.0}};
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::LoadFromFile(Sound(c.file), &error);
    ASSERT_TRUE(clip) << c.file << ": " << error;
    EXPECT_EQ(clip->samples(), c.samples) << c.file;
    EXPECT_EQ(clip->frequency(), 22050) << c.file;
    EXPECT_EQ(clip->channels(), 1) << c.file;
    EXPECT_NEAR(clip->lengthSeconds(), c.seconds, 1e-9) << c.file;
    // The clip is named after the file, without folder or extension.
    EXPECT_EQ(clip->name, std::string(c.file).substr(0, std::string(c.file).find('.')));
  }
}

TEST(AudioClipTest, CreatedClipIsSilentWithTheLengthAsked) {
  // 66150 samples at 44100 per second. The length stays 1.5 s with two channels, so samples are
  // counted per channel.
  auto clip = AudioClip::Create("pause", 44100 * 3 / 2, 2, 44100);
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  EXPECT_EQ(clip->channels(), 2);
  // It is a real WAV: it loads back with the same length.
  auto again = AudioClip::LoadFromMemory(clip->encoded(), "copy");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->samples(), clip->samples());
}

TEST(AudioClipTest, BadFilesGiveAnErrorNamingTheFileAndTheFault) {
  engine::testing::TempFolder dir;
  const auto wav = Bytes(Sound("dead.wav"));
  const auto ogg = Bytes(Sound("music_a.ogg"));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  const std::string opusHead = "OpusHead" + std::string(11, '\0');
  // A data chunk that claims ten times what follows it (SDL played what there was).
  std::vector<uint8_t> liar = wav;
  // The end is moved back by one to leave out the zero that closes the string literal, which is
  // not part of the chunk's mark.
  const auto data = std::search(liar.begin(), liar.end(), std::begin("data"), std::end("data") - 1);
  ASSERT_NE(data, liar.end());
  // Eight bytes are skipped for the chunk's mark and its size field; what remains is the real
  // data, and ten times that is claimed.
  const uint32_t claimed = static_cast<uint32_t>(liar.end() - data - 8) * 10;
  // The size field follows the four-byte mark and is stored lowest byte first.
  for (int i = 0; i < 4; ++i) data[4 + i] = static_cast<uint8_t>(claimed >> (8 * i));
  // Each entry breaks one thing. The last three are well-formed pages with unusable content:
  // another codec, a header with no audio after it, and a rate of 0, from which no length in
  // seconds can be worked out.
  const Case cases[] = {
      {"liar.wav", liar, "its data chunk claims " + std::to_string(claimed) + " bytes"},
      {"short.wav", {wav.begin(), wav.end() - 100}, "its data chunk claims"},
      {"empty.wav", {}, "an empty file"},
      {"text.wav", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an OGG file"},
      {"cut.wav", {wav.begin(), wav.begin() + 30}, "a damaged WAV file"},
      {"cut.ogg", {ogg.begin(), ogg.begin() + ogg.size() / 2}, "truncated OGG page"},
      {"opus.ogg", OggPage(opusHead, 0, 2), "without a Vorbis stream"},
      {"silent.ogg", OggPage(VorbisIdentification(1, 22050), 0, 2), "without audio"},
      {"norate.ogg", OggPage(VorbisIdentification(1, 0), 0, 2), "no sample rate"},
  };
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    std::string error;
    EXPECT_EQ(AudioClip::LoadFromFile(path, &error), nullptr) << c.name;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    Debug::Capture log;  // without an error out-parameter the reason goes to the log
    EXPECT_EQ(AudioClip::LoadFromFile(path), nullptr);
    EXPECT_TRUE(log.HasLine(LogLevel::Error, {path, c.reason})) << c.name;
  }
  std::string error;
  EXPECT_EQ(AudioClip::LoadFromFile(dir / "missing.wav", &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(OggVorbisInfoTest, LengthIsTheLastGranuleOfTheFirstStream) {
  // Flag 2 marks the first page of a stream.
  std::vector<uint8_t> file = OggPage(VorbisIdentification(2, 48000), 0, 2);
  // The highest useful granule is 72000, which is 1.5 s at 48000. The page after it has -1, so
  // simply taking the last page would give a wrong length.
  for (auto [granule, serialOffset] : {std::pair<int64_t, int>{-1, 0}, {24000, 0}, {72000, 0}, {-1, 0}}) {
    (void)serialOffset;
    auto page = OggPage("audio", granule);
    file.insert(file.end(), page.begin(), page.end());
  }
  auto other = OggPage("other stream", 999999);
  // Byte 14 is the lowest byte of the serial number, after the mark, version, flags and granule (4
  // + 1 + 1 + 8). If this page were taken as ours, the length would be 999999.
  other[14] = 9;  // another serial number: not ours
  file.insert(file.end(), other.begin(), other.end());
  OggVorbisInfo info;
  std::string error;
  ASSERT_TRUE(ReadOggVorbisInfo(file.data(), file.size(), info, error)) << error;
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.frequency, 48000);
  EXPECT_EQ(info.samples, 72000) << "pages without an ending packet (-1) are skipped";
}

TEST(OggVorbisInfoTest, DamagedPageNamesItsOffset) {
  std::vector<uint8_t> file = OggPage(VorbisIdentification(1, 22050), 0, 2);
  const size_t second = file.size();
  auto page = OggPage("audio", 100);
  // Breaks the "OggS" mark of the second page. The error must give that page's start, which is
  // byte 58: a 28-byte header and the 30-byte packet before it.
  page[1] = 'X';
  file.insert(file.end(), page.begin(), page.end());
  OggVorbisInfo info;
  std::string error;
  EXPECT_FALSE(ReadOggVorbisInfo(file.data(), file.size(), info, error));
  EXPECT_EQ(error, "damaged OGG page at byte " + std::to_string(second));
}

}  // namespace
