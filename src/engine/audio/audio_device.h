// AudioDevice: the machine's sound output. Closed by default: sources then play on the
// headless timeline only (same isPlaying and time, nothing heard). The window app opens it;
// when no device opens, the game carries on silently.
#pragma once

namespace engine {

class AudioDevice {
 public:
  // Opens the sound device through SDL_mixer (SDL_AUDIODRIVER chooses the driver). False, with
  // one log line, when there is none. Sounds already playing stay silent; new ones are heard.
  static bool Open();
  // Opens it on a worker thread, so the first frame does not wait for the device (opening
  // one can take a tenth of a second). Sounds started meanwhile stay silent; the device is
  // taken into use on the first audio call after it opened. Open and Close wait for it.
  static void OpenInBackground();
  // Stops every voice and closes the device; call before SDL_Quit.
  static void Close();
  static bool isOpen();
  // "SDL_mixer" or "headless".
  static const char* backendName();
  // Voices the device is mixing right now (always 0 headless).
  static int soundingVoices();
  // The gain (0..1) of the loudest of them: what volume, mute and the listener let through.
  static float loudestVoice();
  // The largest sample the device has put out since the last call, 0..1 of full scale (1 is
  // a clipped mix); 0 headless.
  static float TakeOutputPeak();
};

}  // namespace engine
