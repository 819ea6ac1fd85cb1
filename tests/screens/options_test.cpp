// The options screen: layout over either background, the switches and what each one does at
// once, the configuration written on leaving (a read-only one kept as it is), and the way to
// the key set-up. The rows are found in the screen's table of switches, wherever they stand.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/globals.h"
#include "platform/display/display.h"
#include "screen_fixture.h"
#include "screens/screens.h"
#include "support/file_modes.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

class Options : public ScreenTest {
 protected:
  // The row of a switch, and the rows in all: the switches, then the key set-up.
  static int RowOf(uint8_t TConfig::*flag) {
    const std::span<const TSwitchRow> rows = OptionSwitches();
    for (size_t row = 0; row < rows.size(); ++row) {
      if (rows[row].flag == flag) return static_cast<int>(row);
    }
    ADD_FAILURE() << "no such switch";
    return 0;
  }
  static int Rows() { return static_cast<int>(OptionSwitches().size()) + 1; }
  // The box's middle piece holds the title and every row, 20 pixels each, whatever the
  // table holds; the box is centred above the interface strip.
  static int MiddleHeight() { return 20 * (Rows() + 1); }
  static int TitleY() { return (416 - (MiddleHeight() + 64)) / 2 + 32; }
  static int RowY(int row) { return TitleY() + 20 * (row + 1); }
  // What a switch's row says of the settings in force.
  static std::string RowText(int row) {
    const TSwitchRow& s = OptionSwitches()[row];
    return std::string(s.label) + ((*settings).*s.flag ? "YES" : "NO");
  }
  // The keys that take the selection from the first row down to `row`, then `then`.
  static std::vector<int> To(int row, std::vector<int> then) {
    std::vector<int> keys(row, kDownArrow);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
  }
  std::string ConfigPath() const { return baseHomeDir + "/config.dat"; }
  // The written configuration, read field by field as the record lays out its file; -1 for
  // a field the file does not hold.
  struct TWritten {
    int fullScreen = -1, sound = -1, music = -1, kUp = -1;
  };
  TWritten Written() const {
    const std::string bytes = testsupport::ReadFileBytes(ConfigPath());
    TWritten written;
    size_t at = 0;
    for (const TConfigField& field : kConfigFields) {
      if (field.line) {
        const size_t end = bytes.find("\r\n", at);
        at = end == std::string::npos ? bytes.size() : end + 2;
        continue;
      }
      if (at >= bytes.size()) break;
      const int value = static_cast<unsigned char>(bytes[at++]);
      for (auto [member, into] : {std::pair{&TConfig::fullScreen, &written.fullScreen},
                                  {&TConfig::sound, &written.sound},
                                  {&TConfig::music, &written.music},
                                  {&TConfig::kUp, &written.kUp}}) {
        if (field.byte == member) *into = value;
      }
    }
    return written;
  }
};

TEST_F(Options, LayoutOverTheTitleAndOverTheGame) {
  settings->sound = 0;
  EXPECT_FALSE(Runs([] { return DisplaySettings(1); }));
  ExpectFrame(MiddleHeight());
  EXPECT_EQ(Pixel(0, 0), kBackground);
  EXPECT_EQ(FindColour(kTitle), TextCover("Options", 80, TitleY()));
  // Each switch shows its setting; the first row is selected.
  const int sound = RowOf(&TConfig::sound), last = Rows() - 1;
  EXPECT_EQ(FindColour(sound == 0 ? kAnswer : kWhite, 0, RowY(sound), 640, 20),
            TextCover("Sound = NO", 80, RowY(sound)));
  for (int row = 0; row < last; ++row) {
    EXPECT_EQ(FindColour(row == 0 ? kAnswer : kWhite, 0, RowY(row), 640, 20),
              TextCover(RowText(row), 80, RowY(row)))
        << RowText(row);
  }
  EXPECT_EQ(FindColour(kWhite, 0, RowY(last), 640, 20),
            TextCover("Keyboard Settings", 80, RowY(last)));
  EXPECT_EQ(FindColour(kBlack, 0, TitleY() - 8, 640, 26), TextCover("Options", 81, TitleY() + 1));  // the shadow

  SetClsColor(1, 2, 3);
  Cls();
  EXPECT_FALSE(Runs([] { return DisplaySettings(0); }));
  EXPECT_EQ(Pixel(0, 0), 0x010203u);
  EXPECT_EQ(Pixel(0, 420), kInterface);
  ExpectFrame(MiddleHeight());
}

TEST_F(Options, SwitchesActAtOnceAndAreWrittenOnLeaving) {
  const int soundRow = RowOf(&TConfig::sound), musicRow = RowOf(&TConfig::music);
  const struct {
    const char* name;
    std::vector<int> keys;
    uint8_t sound, music;
    bool paused;
  } cases[] = {
      {"leaving without a change", {kEscape}, 1, 1, false},
      {"the options key leaves too", {kTab}, 1, 1, false},
      {"sound off", To(soundRow, {kReturn, kEscape}), 0, 1, false},
      {"music off pauses", To(musicRow, {kReturn, kTab}), 1, 0, true},
      {"music off and on resumes, up from the first row to the last",
       [&] {
         std::vector<int> keys(Rows() - musicRow, kUpArrow);
         keys.insert(keys.end(), {kReturn, kReturn, kEscape});
         return keys;
       }(),
       1, 1, false},
      {"down wraps to the first row", To(Rows() + soundRow, {kReturn, kEscape}), 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings->sound = settings->music = 1;
    music->paused = false;
    logic->inits = 0;
    fs::remove(ConfigPath());
    Keys(c.keys);
    int result = -1;
    ASSERT_TRUE(Runs([] { return DisplaySettings(1); }, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(settings->sound, c.sound);
    EXPECT_EQ(settings->music, c.music);
    EXPECT_EQ(music->paused, c.paused);
    EXPECT_EQ(logic->inits, 1);
    const TWritten written = Written();
    EXPECT_EQ(written.sound, c.sound);
    EXPECT_EQ(written.music, c.music);
  }
}

TEST_F(Options, FullScreenSwitchReopensTheDisplay) {
  settings->fullScreen = 0;
  InitVideo(0);
  const TGraphicsPtr window = g;
  const int fullScreen = RowOf(&TConfig::fullScreen);
  Keys(To(fullScreen, {kReturn}));
  EXPECT_FALSE(Runs([] { return DisplaySettings(0); }));
  EXPECT_EQ(settings->fullScreen, 1);
  EXPECT_NE(g, window);
  EXPECT_EQ(CurrentGraphics(), g);
  EXPECT_FALSE(MouseVisible());
  ExpectFrame(MiddleHeight());  // drawn on the new display
  Keys(To(fullScreen, {kReturn, kEscape}));
  ASSERT_TRUE(Runs([] { return DisplaySettings(0); }));
  EXPECT_EQ(settings->fullScreen, 0);
  EXPECT_TRUE(MouseVisible());
  EXPECT_EQ(Written().fullScreen, 0);
}

// Where no full-screen display can be opened, the switch falls back to the window: the player
// keeps a picture, and the setting and the written configuration stay at window.
TEST_F(Options, FullScreenSwitchThatCannotOpenKeepsTheWindow) {
  settings->fullScreen = 0;
  InitVideo(0);
  SetHeadlessFullScreen(false);
  const int fullScreen = RowOf(&TConfig::fullScreen);
  Keys(To(fullScreen, {kReturn}));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Runs([] { return DisplaySettings(0); }));
  const std::string said = testing::internal::GetCapturedStderr();
  SetHeadlessFullScreen(true);
  EXPECT_EQ(said, "Could not open the full-screen display; the game goes on in its window\n");
  EXPECT_EQ(settings->fullScreen, 0);
  EXPECT_EQ(g, CanvasGraphics(MyCanvas));
  EXPECT_EQ(CurrentGraphics(), g);
  EXPECT_TRUE(MouseVisible());
  ExpectFrame(MiddleHeight());  // drawn on the window's canvas
  EXPECT_EQ(FindColour(kAnswer), TextCover("Full Screen = NO", 80, RowY(fullScreen)));
  Keys({kEscape});
  ASSERT_TRUE(Runs([] { return DisplaySettings(0); }));
  EXPECT_EQ(Written().fullScreen, 0);
}

// A configuration file that the user made read-only stays as it was, mode and bytes; the
// change holds for the session, and standard error says that it was not saved, and why.
TEST_F(Options, AReadOnlyConfigurationIsKeptAndTheChangeHoldsForTheSession) {
  Keys({kEscape});
  ASSERT_TRUE(Runs([] { return DisplaySettings(1); }));
  const std::string before = testsupport::ReadFileBytes(ConfigPath());
  ASSERT_EQ(Written().sound, 1);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const testsupport::TemporaryMode mode(ConfigPath(), readOnly);
  std::string said;
  {
    const testsupport::FileModesInForce modes;
    if (!modes.InForce()) GTEST_SKIP() << modes.Why();
    Keys(To(RowOf(&TConfig::sound), {kReturn, kEscape, kReturn}));  // sound off, leave, close the box
    testing::internal::CaptureStderr();
    const bool left = Runs([] { return DisplaySettings(1); });
    said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(left);
  }
  EXPECT_EQ(said, "Could not save the settings in " + ConfigPath() + ": Permission denied\n");
  EXPECT_EQ(fs::status(ConfigPath()).permissions(), readOnly);
  EXPECT_EQ(testsupport::ReadFileBytes(ConfigPath()), before);
  EXPECT_FALSE(fs::exists(ConfigPath() + ".new"));
  // The screen opened again shows the change.
  EXPECT_FALSE(Runs([] { return DisplaySettings(1); }));
  const int sound = RowOf(&TConfig::sound);
  EXPECT_EQ(FindColour(sound == 0 ? kAnswer : kWhite, 0, RowY(sound), 640, 20),
            TextCover("Sound = NO", 80, RowY(sound)));
}

// Settings that cannot be written (here a folder stands where they are written first) are not
// saved: the old file stays whole, and leaving says why on standard error and in a box over
// the screen's background, which the talk key closes. The change holds for the session.
TEST_F(Options, AFailedSaveOfTheSettingsIsSaidInABox) {
  Keys({kEscape});
  ASSERT_TRUE(Runs([] { return DisplaySettings(1); }));
  const std::string before = testsupport::ReadFileBytes(ConfigPath());
  std::string said;
  bool waited = false, closed = false;
  fs::create_directory(ConfigPath() + ".new");
  Keys(To(RowOf(&TConfig::sound), {kReturn, kEscape}));  // sound off, leave
  testing::internal::CaptureStderr();
  waited = !Runs([] { return DisplaySettings(1); });
  said = testing::internal::GetCapturedStderr();
  Keys({kEscape, kReturn});
  closed = Runs([] { return DisplaySettings(1); });
  EXPECT_TRUE(waited);  // the box
  EXPECT_TRUE(closed);
  EXPECT_EQ(said, "Could not save the settings in " + ConfigPath() + ": Is a directory\n");
  EXPECT_EQ(testsupport::ReadFileBytes(ConfigPath()), before);
  EXPECT_EQ(settings->sound, 0);
}

TEST_F(Options, OddFlagValuesAndAMissingMusicChannel) {
  settings->music = 2;
  musicChannel = nullptr;
  const int music = RowOf(&TConfig::music);
  Keys(To(music, {}));
  EXPECT_FALSE(Runs([] { return DisplaySettings(1); }));
  EXPECT_EQ(FindColour(kAnswer), TextCover("Music = YES", 80, RowY(music)));
  Keys(To(music, {kReturn, kEscape}));
  ASSERT_TRUE(Runs([] { return DisplaySettings(1); }));
  EXPECT_EQ(settings->music, 1);
}

TEST_F(Options, AKeyBoundTwiceActsAsTheFirst) {
  const int sound = RowOf(&TConfig::sound);
  settings->kEnter = kTab;  // also the options key
  Keys(To(sound, {kTab}));
  EXPECT_FALSE(Runs([] { return DisplaySettings(1); }));
  EXPECT_EQ(settings->sound, 0);
  EXPECT_FALSE(fs::exists(ConfigPath()));
  settings->kDown = kEscape;  // also the exit key
  Keys(std::vector<int>(sound, kEscape));
  EXPECT_FALSE(Runs([] { return DisplaySettings(1); }));
  EXPECT_EQ(FindColour(kAnswer), TextCover("Sound = NO", 80, RowY(sound)));
}

TEST_F(Options, OtherEventsAreDroppedAndReleasesReachTheGame) {
  HoldRight();
  PostEvent(EVENT_WINDOWCLOSE);
  PostEvent(EVENT_MENUACTION, 100);
  PostEvent(EVENT_KEYUP, settings->kRight);
  PostEvent(EVENT_KEYDOWN, kEscape);
  ASSERT_TRUE(Runs([] { return DisplaySettings(0); }));
  EXPECT_EQ(QueuedEventCount(), 0);
  EXPECT_EQ(keyHeld[3], 0);
  EXPECT_EQ(player->speedX, 0.0f);
}

TEST_F(Options, TheKeySetUpReturnsToTheOptionsScreenThatOpenedIt) {
  // Three trips to the key set-up and back, then leaving: each time back, the one options
  // screen waits again at the same depth, on its first row as when it opened.
  std::vector<const void*> depths;
  std::vector<PixelBox> selected;
  SetEventPump([&] {
    depths.push_back(__builtin_frame_address(0));
    selected.push_back(FindColour(kAnswer));
    if (depths.size() <= 3)
      Keys({kUpArrow, kReturn, kEscape});
    else
      Keys({kEscape});
  });
  int result = -1;
  ASSERT_TRUE(Runs([] { return DisplaySettings(1); }, &result));
  EXPECT_EQ(result, 0);
  ASSERT_EQ(depths.size(), 4u);
  for (size_t i = 1; i < depths.size(); ++i) {
    EXPECT_EQ(depths[i], depths[0]) << i;
    EXPECT_EQ(selected[i], TextCover(RowText(0), 80, RowY(0))) << i;
  }
  EXPECT_EQ(logic->inits, 1);
  EXPECT_TRUE(fs::exists(ConfigPath()));
}

TEST_F(Options, KeySetUpRowLeadsThereAndBack) {
  // Options -> key set-up (bind Up to W) -> Return to Options -> a new options screen -> leave.
  Keys({kUpArrow, kReturn, kReturn, 87, 87, kReturn, kEscape});
  int result = -1;
  ASSERT_TRUE(Runs([] { return DisplaySettings(1); }, &result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(settings->kUp, 87);
  EXPECT_EQ(Written().kUp, 87);
  EXPECT_EQ(logic->inits, 1);
}

}  // namespace
