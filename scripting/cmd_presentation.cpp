// Script commands that show text, questions, splash images and videos, play music and
// sound, and pause.
#include "core/game.h"
#include "core/globals.h"
#include "dialogs/dialogs.h"
#include "media/media.h"
#include "platform/system/clock.h"
#include "screens/screens.h"
#include "scripting/args.h"
#include "scripting/command_list.h"
#include "scripting/save_commands.h"

namespace {

// DisplayText(text, r, g, b) and DisplayTextP(text, r, g, b, image, imageRight): the colour
// goes to the box whole; drawing clamps it.
int ShowText(lua_State* L, bool withPortrait) {
  const TScriptArgs args(L, withPortrait ? 6 : 4);
  const std::string text = args.String(1);
  const int r = args.Int(2), g = args.Int(3), b = args.Int(4);
  const std::string image = withPortrait ? args.String(5) : "";
  const int imageRight = withPortrait ? args.Int(6) : 0;
  DisplayText(text, r, g, b, image, imageRight, 0);
  return NoResult;
}

// DisplayOptions(text, option1, option2, option3, r, g, b) and DisplayOptionsP(..., image,
// imageRight) -> the chosen answer, 0-based. The colour is cut to bytes.
int ShowOptions(lua_State* L, bool withPortrait) {
  const TScriptArgs args(L, withPortrait ? 9 : 7);
  const std::string text = args.String(1);
  const std::string option1 = args.String(2), option2 = args.String(3), option3 = args.String(4);
  const int r = args.Byte(5), g = args.Byte(6), b = args.Byte(7);
  const std::string image = withPortrait ? args.String(8) : "";
  const int imageRight = withPortrait ? args.Int(9) : 0;
  return ReturnNumber(L, DisplayOptions(text, option1, option2, option3, 0, r, g, b, image, imageRight));
}

}  // namespace

int LUA_DisplayText(lua_State* L) { return ShowText(L, false); }

int LUA_DisplayTextP(lua_State* L) { return ShowText(L, true); }

int LUA_DisplayOptions(lua_State* L) { return ShowOptions(L, false); }

int LUA_DisplayOptionsP(lua_State* L) { return ShowOptions(L, true); }

// DisplaySplash(image, seconds, noSkip)
int LUA_DisplaySplash(lua_State* L) {
  const TScriptArgs args(L, 3);
  const std::string image = args.String(1);
  const int seconds = args.Int(2), noSkip = args.Int(3);
  DisplaySplash(image, seconds, noSkip);
  return NoResult;
}

// DisplayVideo(file)
int LUA_DisplayVideo(lua_State* L) {
  const TScriptArgs args(L, 1);
  DisplayVideo(args.String(1));
  return NoResult;
}

// PlayMusic(track)
namespace {
int32_t TrackArgument(lua_State* L) { return TScriptArgs(L, 1).Int(1); }
}  // namespace

TCommandWork AskPlayMusic(lua_State* L) {
  const int32_t track = TrackArgument(L);
  return {[track] { PlayMusic(track); }, {}};
}

// A quest's script is told of a track its table lacks; a saved game's script, the game's own
// record of the music last started, is not.
int LUA_PlayMusic(lua_State* L) {
  const int32_t track = TrackArgument(L);
  if (track < 0 || static_cast<size_t>(track) >= music.size())
    SayNothingDone(L, "music.dat has no track " + std::to_string(track) + ", " +
                          TableNumbers(music.size()));
  PlayMusic(track);
  return NoResult;
}

// PlaySound(sound)
int LUA_PlaySound(lua_State* L) {
  const TScriptArgs args(L, 1);
  const int32_t number = args.Int(1);
  if (number < 0 || static_cast<size_t>(number) >= sound.size())
    SayNothingDone(L, "sounds.dat has no sound " + std::to_string(number) + ", " +
                          TableNumbers(sound.size()));
  PlaySoundEffect(number);
  return NoResult;
}

// Sleep(ms): blocks without drawing or handling events; a negative pause returns at once.
// The int saturates, so a huge pause cannot wrap into a short or negative one.
int LUA_Sleep(lua_State* L) {
  const TScriptArgs args(L, 1);
  Delay(args.Int(1));
  return NoResult;
}
