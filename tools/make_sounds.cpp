// make_sounds: writes the game's small synthetic sound set (fight effects as WAV, music loops as
// OGG Vorbis) into a folder. Deterministic: the same build writes the same samples.
//
//   g++ -std=c++20 -O2 tools/make_sounds.cpp -o /tmp/make_sounds -lvorbisenc -lvorbis -logg
//   /tmp/make_sounds assets/resources/sounds
//
// libvorbis comes with libsdl2-mixer-dev, so this needs nothing beyond the game's own packages.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Fixed-seed noise, so every run writes the same file.
struct Noise {
  uint32_t state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.f - 1.f;
  }
};

Samples Render(double seconds, const std::function<float(double t, double u)>& f) {
  Samples out(static_cast<size_t>(std::lround(seconds * kRate)));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = f(static_cast<double>(i) / kRate, static_cast<double>(i) / out.size());
  return out;
}

void Put16(std::FILE* f, uint16_t v) { std::fputc(v & 0xff, f), std::fputc(v >> 8, f); }
void Put32(std::FILE* f, uint32_t v) { Put16(f, v & 0xffff), Put16(f, v >> 16); }

bool WriteWav(const std::string& path, const Samples& s) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f), Put32(f, 36 + bytes), std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16), Put16(f, 1), Put16(f, 1), Put32(f, kRate), Put32(f, kRate * 2), Put16(f, 2), Put16(f, 16);
  std::fwrite("data", 1, 4, f), Put32(f, bytes);
  for (float v : s)
    Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
  return std::fclose(f) == 0;
}

void WritePage(std::FILE* f, const ogg_page& page) {
  std::fwrite(page.header, 1, page.header_len, f);
  std::fwrite(page.body, 1, page.body_len, f);
}

bool WriteOgg(const std::string& path, const Samples& s, int serial) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.0f) != 0) return std::fclose(f), false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "ragbrawl make_sounds");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header), ogg_stream_packetin(&os, &comments), ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) WritePage(f, page);

  size_t fed = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min<size_t>(1024, s.size() - fed);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = s[fed + i];
      fed += n;
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 marks the end of the input
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          WritePage(f, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

// Scales a sound to a target loudness (RMS), never past a peak: every effect then sits at one
// level in the mix, and the music a step below them.
void Normalize(Samples& s, double targetRms, double peakCap = 0.95) {
  double sum = 0, peak = 0;
  for (float v : s) sum += double(v) * v, peak = std::max(peak, double(std::fabs(v)));
  if (s.empty() || sum <= 0) return;
  const double rms = std::sqrt(sum / s.size());
  const double gain = std::min(targetRms / rms, peakCap / peak);
  for (float& v : s) v = static_cast<float>(v * gain);
}

// A plucked note: a few harmonics under a fast attack and an exponential decay.
float Pluck(double t, double freq) {
  if (t < 0) return 0;
  const double env = std::min(1.0, t * 200) * std::exp(-t * 6);
  return static_cast<float>(env * (std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t)));
}

// Four bars of eighth-note arpeggios; notes are semitones above the root.
Samples MusicLoop(double root, const std::vector<std::vector<int>>& chords) {
  const double note = 0.125, seconds = 4.0;
  return Render(seconds, [&](double t, double) {
    double v = 0;
    const int at = static_cast<int>(t / note);
    for (int k = std::max(0, at - 8); k <= at; ++k) {  // earlier notes still ringing
      const auto& chord = chords[(k / 8) % chords.size()];
      const double freq = root * std::pow(2.0, chord[k % chord.size()] / 12.0);
      v += Pluck(t - k * note, freq);
    }
    const double fade = std::min(1.0, (seconds - t) * 50);  // no click at the loop point
    return static_cast<float>(0.25 * v * fade);
  });
}

// Eight bars for the battles: a driving bass on the root, sixteenth-note arpeggios an octave up,
// and a kick and noise hat, at 128 beats a minute.
Samples BattleLoop(double root, const std::vector<std::vector<int>>& chords) {
  const double beat = 60.0 / 128, sixteenth = beat / 4, seconds = beat * 4 * 8;
  Noise hats{99};
  return Render(seconds, [&](double t, double) {
    const int step = static_cast<int>(t / sixteenth);
    const int bar = static_cast<int>(t / (beat * 4));
    const auto& chord = chords[(bar / 2) % chords.size()];
    double v = 0;
    for (int k = std::max(0, step - 6); k <= step; ++k) {
      const double freq = 2 * root * std::pow(2.0, chord[k % chord.size()] / 12.0);
      v += 0.45 * Pluck(t - k * sixteenth, freq);
    }
    const double inBeat = std::fmod(t, beat);
    const double bassFreq = root / 2 * std::pow(2.0, chord[0] / 12.0);
    v += 0.5 * std::min(1.0, inBeat * 80) * std::exp(-inBeat * 3) * std::sin(2 * kPi * bassFreq * t);
    v += 0.9 * std::exp(-inBeat * 30) * std::sin(2 * kPi * (55 + 90 * std::exp(-inBeat * 40)) * inBeat);  // kick
    const double inHalf = std::fmod(t + beat / 2, beat);
    v += 0.12 * hats.next() * std::exp(-inHalf * 60);  // off-beat hat
    const double fade = std::min(1.0, (seconds - t) * 50);
    return static_cast<float>(0.25 * v * fade);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  Noise noise;
  // A short slap: filtered noise, sharp decay.
  float low = 0;
  Samples hit = Render(0.08, [&](double t, double) {
    low += 0.5f * (noise.next() - low);
    return static_cast<float>(0.8 * low * std::exp(-t * 60));
  });
  // A body blow: a falling low tone with a noisy attack.
  Samples punch = Render(0.15, [&](double t, double u) {
    const double freq = 140 - 80 * u;
    return static_cast<float>(0.9 * std::exp(-t * 25) *
                              (std::sin(2 * kPi * freq * t) + 0.4 * noise.next() * std::exp(-t * 80)));
  });
  // A fighter down: a long falling tone.
  Samples dead = Render(0.5, [&](double t, double u) {
    const double phase = 2 * kPi * (440 * t - 330 * t * u / 2);  // 440 Hz sliding to 110 Hz
    return static_cast<float>(0.6 * std::min(1.0, t * 100) * (1 - u) * std::sin(phase));
  });
  // The countdown: a tick on "3", "2" and "1", a second apart, and a longer, higher one on "GO!".
  auto tone = [](double seconds, double freq) {
    return Render(seconds, [freq](double t, double u) {
      return static_cast<float>(0.5 * std::min(1.0, t * 300) * std::min(1.0, (1 - u) * 20) *
                                std::sin(2 * kPi * freq * t));
    });
  };
  Samples tick = tone(0.2, 880), go = tone(0.45, 1320);
  Samples musicA = MusicLoop(110, {{0, 7, 12, 15}, {-4, 3, 8, 12}, {-2, 5, 10, 14}, {-5, 2, 7, 10}});
  Samples musicB = MusicLoop(98, {{0, 4, 7, 12}, {5, 9, 12, 17}, {7, 11, 14, 19}, {0, 7, 12, 16}});
  Samples musicC = BattleLoop(82.41, {{0, 3, 7, 10}, {-4, 0, 3, 8}, {-7, -3, 0, 5}, {-2, 2, 5, 9}});

  // A gunshot: a noise crack over a fast low thump.
  Noise shotNoise{777};
  Samples shot = Render(0.22, [&](double t, double) {
    const double crack = shotNoise.next() * std::exp(-t * 45);
    const double thump = std::sin(2 * kPi * (90 - 120 * t) * t) * std::exp(-t * 18);
    return static_cast<float>(0.7 * crack + 0.5 * thump);
  });
  // A saw blade grinding: a buzzing tooth rate with noise, rising then fading.
  Noise sawNoise{4242};
  Samples saw = Render(0.9, [&](double t, double u) {
    const double buzz = std::sin(2 * kPi * 180 * t) > 0 ? 1.0 : -1.0;
    const double env = std::min(1.0, t * 30) * std::min(1.0, (1 - u) * 6);
    return static_cast<float>(0.35 * env *
                              (0.6 * buzz * (0.6 + 0.4 * std::sin(2 * kPi * 23 * t)) + 0.5 * sawNoise.next()));
  });

  // A menu button: a short bright tick over a soft body.
  Samples button = Render(0.07, [&](double t, double) {
    const double env = std::min(1.0, t * 2000) * std::exp(-t * 70);
    return static_cast<float>(env * (0.7 * std::sin(2 * kPi * 1320 * t) + 0.3 * std::sin(2 * kPi * 660 * t)));
  });

  constexpr double kEffectRms = 0.18, kMusicRms = 0.09, kUiRms = 0.10;
  Samples* effects[] = {&hit, &punch, &dead, &tick, &go, &shot, &saw};
  for (Samples* e : effects) Normalize(*e, kEffectRms);
  Samples countdown(static_cast<size_t>(3 * kRate) + go.size(), 0.f);
  for (int second = 0; second < 4; ++second) {
    const Samples& part = second < 3 ? tick : go;
    std::copy(part.begin(), part.end(), countdown.begin() + second * kRate);
  }
  Normalize(button, kUiRms);
  for (Samples* m : {&musicA, &musicB, &musicC}) Normalize(*m, kMusicRms, 0.8);

  bool ok = WriteWav(dir + "/button.wav", button) && WriteOgg(dir + "/music_c.ogg", musicC, 3) &&
            WriteWav(dir + "/shot.wav", shot) && WriteWav(dir + "/saw.wav", saw) && WriteWav(dir + "/hit.wav", hit) &&
            WriteWav(dir + "/punch.wav", punch) && WriteWav(dir + "/dead.wav", dead) &&
            WriteWav(dir + "/countdown.wav", countdown) && WriteOgg(dir + "/music_a.ogg", musicA, 1) &&
            WriteOgg(dir + "/music_b.ogg", musicB, 2);
  if (!ok) std::fprintf(stderr, "make_sounds: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
