// A lost X server (it ended, or the connection broke) ends the game as quitting does, in the
// game's own words, instead of Xlib's: its handler would end the process at once, leaving
// the working folder behind.
#include "platform/display/sdl/sdl_video.h"

#include <X11/Xlib.h>

#include <string>

#include "platform/system/app.h"
#include "platform/system/internal.h"

namespace {

bool lost = false;

// Xlib calls it from inside the call that found the connection gone; it must not return.
int OnConnectionLost(Display* display) {
  if (!lost) {
    lost = true;
    const char* name = display ? DisplayString(display) : nullptr;
    WriteError("Lost the connection to the X display " + std::string(name ? name : "") +
               "; the game ends.");
    SdlVideoLost();
    QuitNow();
  }
  // Found again while the game ends: the end goes on without the display.
  End();
}

}  // namespace

void WatchXConnection() { XSetIOErrorHandler(OnConnectionLost); }
