// The options screen: the switches of the settings, and the way to the key set-up.
#include <iterator>
#include "core/game.h"
#include "core/globals.h"
#include "dialogs/dialogs.h"
#include "screens/screen_text.h"
#include "screens/screens.h"

namespace {

// Nothing more for sound when turned: effects ask the switch as they play.
constexpr TSwitchRow kSwitches[] = {
    {"Full Screen = ", &TConfig::fullScreen,
     [] {
       CloseGraphics(g);
       InitVideo(settings->fullScreen);
     }},
    {"Sound = ", &TConfig::sound, [] {}},
    {"Music = ", &TConfig::music,
     [] {
       if (settings->music == 0)
         PauseChannel(musicChannel);
       else
         ResumeChannel(musicChannel);
     }},
};
// The switches, then the way to the key set-up.
constexpr int kKeysRow = static_cast<int>(std::size(kSwitches)), kRows = kKeysRow + 1;
// The box's middle piece holds the title and the rows below it, a step each.
constexpr int kTextX = 80, kRowStep = 20, kContentHeight = kRowStep * (1 + kRows);

void Toggle(int row) {
  uint8_t& flag = (*settings).*kSwitches[row].flag;
  flag = static_cast<uint8_t>((flag + 1) % 2);
  kSwitches[row].turned();
}

}  // namespace

std::span<const TSwitchRow> OptionSwitches() { return kSwitches; }

int DisplaySettings(int menuBackground) {
  int selected = 0;
  for (;;) {
    // The frame is measured each pass: a display switch may come between passes.
    const TDialogFrame frame = DialogFrame(kContentHeight);
    DrawDialogBackground(menuBackground);
    DrawDialogFrame(frame);
    DrawScreenText("Options", kTextX, frame.ContentTop(), titleColor);
    for (int row = 0; row < kRows; ++row) {
      std::string text = "Keyboard Settings";
      if (row < kKeysRow)
        text =
            std::string(kSwitches[row].label) + ((*settings).*kSwitches[row].flag ? "YES" : "NO");
      DrawRowText(text, kTextX, frame.ContentTop() + kRowStep * (1 + row), row == selected);
    }
    SetColor(255, 255, 255);
    const int code = ShowAndTakeKey();
    if (code < 0) continue;
    const TConfig& k = *settings;
    if (code == k.kEnter) {
      if (selected == kKeysRow) {
        // Back from the key set-up the screen starts afresh on its first row, as a new
        // options screen would; its own leaving saves the new keys and resets the clock.
        RunKeySetUp(menuBackground);
        selected = 0;
        continue;
      }
      Toggle(selected);
    } else if (code == k.kDown) {
      selected = (selected + 1) % kRows;
    } else if (code == k.kUp) {
      if (--selected < 0) selected = kRows - 1;
    } else if (code == k.kOption || code == k.kExit) {
      // Not saved: the player is told why; the settings hold for this session.
      const std::string failure = WriteConfig(baseHomeDir + "/config.dat");
      if (!failure.empty()) SayFailure(failure, menuBackground);
      FixedRateLogic->Init();
      return 0;
    }
  }
}
