// SDL input devices (internal to the engine: the window platform's event pump calls these).
//
// Keyboard: the bound keys (engine/input/key_bindings.h; W/A/S/D and the arrows by default)
// steer player one ("Horizontal", "Vertical") and player two
// ("Horizontal2", "Vertical2"), as the axis source "keyboard"; opposite keys cancel. Escape,
// Space, Return, Tab, Shift, the arrows, F11 and the platform back key become Input keys.
// Gamepads (hot-plugged): the first connected pad steers player one, the second player two,
// from the left stick (radial dead zone) or the d-pad, as the axis source "gamepad"; A is
// Space, B and Back are the back key; the d-pad, or the stick pushed past half its travel, also
// holds the arrow keys (menu navigation). A pad keeps its player until it is unplugged.
// Mouse, touch and window events are not handled here.
#pragma once

union SDL_Event;

namespace engine {

// Starts SDL's game-controller subsystem so pads are reported (call after SDL_Init).
bool InitSdlInput();
// Closes every pad; call before SDL_Quit.
void ShutdownSdlInput();
void HandleSdlInputEvent(const SDL_Event& e);
// Losing focus releases every key and stick (their "up" events are not seen).
void OnWindowFocus(bool focused);

// A rumble of this many milliseconds on the first pad; false when no pad can rumble.
bool RumbleFirstGamepad(int milliseconds);
// Fraction of the stick's travel read as 0 (default 0.25); clamped to 0..0.9.
void SetGamepadDeadZone(float fraction);
float gamepadDeadZone();
int connectedGamepads();
// Forgets every key and pad (tests).
void ResetSdlInput();

}  // namespace engine
