/*
 * Holds the drawing size, DPI scale and full-screen flag in variables shared by the whole process;
 * the setters replace unusable sizes and scales before storing them.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 1920, g_height = 1080;
float g_dpiScale = 1;
bool g_fullScreen = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}

float Screen::dpiScale() { return g_dpiScale; }
// Zero, negative and NaN scales all fail the comparison and become 1.
void Screen::SetDpiScale(float scale) { g_dpiScale = scale > 0 ? scale : 1; }

bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetFullScreen(bool on) { g_fullScreen = on; }

}  // namespace engine
