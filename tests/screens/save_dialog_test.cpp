// The save dialog: the thumbnail taken on opening, name entry rules, saving into the chosen
// slot, cancelling and leaving, layout with the cursor, and a save that fails.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/globals.h"
#include "platform/system/clock.h"
#include "screen_fixture.h"
#include "screens/save_slots.h"
#include "screens/screens.h"
#include "support/dialog_frame.h"
#include "support/files.h"
#include "support/write_failures.h"
#include "transitions/transitions.h"

namespace fs = std::filesystem;

namespace {

constexpr int kL = 96;  // the text edge with the 512-pixel test middle piece
constexpr uint32_t kField = 0x5070B0, kCyan = 0x00FFFF;
constexpr int kSaveKey = 83;

class SaveDialog : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetClsColor(0x50, 0x70, 0xB0);
    Cls();
  }
  void TearDown() override {
    ScreenTest::TearDown();
    SetClockSource(nullptr);
  }
  // The save records in the save folder.
  std::vector<std::string> Records() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(settings->saveDir))
      if (e.path().extension() == ".sav") found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::vector<int> Typed(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(SaveDialog, NamingAndSaving) {
  const struct {
    const char* name;
    std::vector<int> keys;  // Return at the end saves
    std::string record;
    int kUp = 38;
  } cases[] = {
      {"letters digits and spaces", {kReturn, 'A', 'B', ' ', '1'}, "0.AB 1.sav"},
      {"the 26th character is refused",
       [] {
         std::vector<int> k{kReturn};
         k.insert(k.end(), 30, 'Q');
         return k;
       }(),
       "0." + std::string(25, 'Q') + ".sav"},
      {"backspace", {kReturn, 'A', 'B', kBackspace}, "0.A.sav"},
      {"backspace on an empty name", {kReturn, kBackspace, 'C'}, "0.C.sav"},
      {"backspace while choosing", {kBackspace, kReturn, 'D'}, "0.D.sav"},
      {"the save key types while naming", {kReturn, kSaveKey}, "0.S.sav"},
      {"codes outside the name set", {kReturn, 59, 186, 64, 'E'}, "0.E.sav"},
      {"an empty name is not saved", {kReturn, kReturn, 'F'}, "0.F.sav"},
      {"the up key is never typed", {kReturn, 'A', 'B'}, "0.B.sav", 'A'},
      {"down selects the next slot", {kDownArrow, kReturn, 'G'}, "1.G.sav"},
      {"up from the first", {kUpArrow, kReturn, 'H'}, "2.H.sav"},
      {"down from the last", {kUpArrow, kDownArrow, kReturn, 'I'}, "0.I.sav"},
      {"no moves while naming", {kReturn, kDownArrow, 'J'}, "0.J.sav"},
      {"cancel then another slot", {kReturn, 'X', kEscape, kDownArrow, kReturn, 'K'}, "1.K.sav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(settings->saveDir);
    fs::create_directories(settings->saveDir);
    logic->inits = 0;
    settings->kUp = static_cast<uint8_t>(c.kUp);
    Keys(c.keys);
    Keys({kReturn, kReturn});  // save, close the message
    int result = -1;
    ASSERT_TRUE(Runs(DisplaySaveDialog, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Records(), std::vector<std::string>{c.record});
    EXPECT_TRUE(fs::exists(settings->saveDir + c.record + ".lua"));
    EXPECT_TRUE(fs::exists(settings->saveDir + c.record.substr(0, 1) + "/save.png"));
    EXPECT_EQ(logic->inits, 2);  // the message box's and the dialog's
  }
}

TEST_F(SaveDialog, LeavingSavesNothingButLeavesAThumbnail) {
  const struct {
    const char* name;
    std::vector<int> keys;
    int kSave = kSaveKey;
  } cases[] = {
      {"escape", {kEscape}},
      {"the save key", {kSaveKey}},
      {"escape cancels, escape leaves", {kReturn, 'A', kEscape, kEscape}},
      {"a save key outside the name keys", {116}, 116},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(settings->tempDir + "save.png");
    logic->inits = 0;
    settings->kSave = static_cast<uint8_t>(c.kSave);
    PostEvent(EVENT_WINDOWCLOSE);
    PostEvent(EVENT_APPTERMINATE);
    Keys(c.keys);
    int result = -1;
    ASSERT_TRUE(Runs(DisplaySaveDialog, &result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(logic->inits, 1);
    EXPECT_EQ(QueuedEventCount(), 0);
    const TPixmapPtr thumbnail = LoadPixmap(settings->tempDir + "save.png");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 147);
    EXPECT_EQ(thumbnail->height, 96);
  }
}

TEST_F(SaveDialog, ThumbnailIsThePlayFieldWhenOpened) {
  // The strip below the field is left out: a different colour there stays out of the picture.
  SetColor(255, 0, 0);
  DrawRect(0, 416, 640, 64);
  Keys({kEscape});
  ASSERT_TRUE(Runs(DisplaySaveDialog));
  const TPixmapPtr thumbnail = LoadPixmap(settings->tempDir + "save.png");
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(ReadPixel(thumbnail, 0, 0) & 0xFFFFFF, kField);
  EXPECT_EQ(ReadPixel(thumbnail, 146, 95) & 0xFFFFFF, kField);
}

TEST_F(SaveDialog, ASlotInUseOffersItsName) {
  ASSERT_EQ(SaveGame(SaveRecordPath(0, "OLD"), SlotFolder(0)), 1);
  Keys({kReturn, kReturn, kReturn});
  ASSERT_TRUE(Runs(DisplaySaveDialog));
  EXPECT_EQ(Records(), std::vector<std::string>{"0.OLD.sav"});
  Keys({kReturn, kBackspace, kBackspace, 'N', 'E', 'W', kReturn, kReturn});
  ASSERT_TRUE(Runs(DisplaySaveDialog));
  EXPECT_EQ(Records(), std::vector<std::string>{"0.ONEW.sav"});
  // A name longer than the typed limit is offered whole, and only shortened by hand.
  const std::string longName(30, 'L');
  ASSERT_EQ(SaveGame(SaveRecordPath(1, longName), SlotFolder(1)), 1);
  Keys({kDownArrow, kReturn, 'X', kReturn, kReturn});
  ASSERT_TRUE(Runs(DisplaySaveDialog));
  EXPECT_EQ(Records(), (std::vector<std::string>{"0.ONEW.sav", "1." + longName + ".sav"}));
}

TEST_F(SaveDialog, LayoutWhileNaming) {
  Keys({kEscape});  // leaves this field's thumbnail in the working folder for the save
  ASSERT_TRUE(Runs(DisplaySaveDialog));
  ASSERT_EQ(SaveGame(SaveRecordPath(1, "OLD"), SlotFolder(1)), 1);
  SetClsColor(0, 0, 0);
  Cls();
  UseManualClock(400);
  Keys({kDownArrow});
  EXPECT_FALSE(Runs(DisplaySaveDialog));
  EXPECT_EQ(FindColour(kTitle), TextCover("Save Game", kL, 160));
  EXPECT_EQ(FindColour(kAnswer), TextCover("Slot 2 - OLD", kL, 212));
  EXPECT_EQ(FindColour(kWhite, 0, 192, 640, 16), TextCover("Slot 1 - **EMPTY**", kL, 192));
  EXPECT_EQ(Pixel(397 + 5, 165), kField);  // the slot's earlier thumbnail
  EXPECT_EQ(Pixel(397 - 2, 165), testsupport::kTestFrameMiddle & 0xFFFFFF);

  // Naming: the row in red with the name after its label; the cursor blinks.
  Keys({kDownArrow, kReturn, 'A'});
  EXPECT_FALSE(Runs(DisplaySaveDialog));
  EXPECT_EQ(FindColour(kRed, 0, 212, 640, 16), TextCover("Slot 2 - OLDA", kL, 212));
  EXPECT_EQ(FindColour(kWhite, 0, 212, 640, 16), PixelBox{});
  const int cursorX = kL + TextWidth("Slot 2 - OLD");
  for (int ms : {0, 399, 400, 799, 800}) {
    SCOPED_TRACE(ms);
    SetManualClock(ms);
    Keys({kDownArrow, kReturn});
    EXPECT_FALSE(Runs(DisplaySaveDialog));
    const PixelBox cursor = ms % 800 < 400 ? PixelBox{cursorX, 212, cursorX + 7, 227} : PixelBox{};
    EXPECT_EQ(FindColour(kWhite, 0, 212, 640, 16), cursor);
  }
}

// The working folder taken away in play is made again when the dialog opens, said in a box
// over the game, so the save holds its thumbnail; a thumbnail that cannot be written is said
// on standard error and in a box (closed by the talk or exit key), and the dialog goes on.
TEST_F(SaveDialog, TheThumbnailReachesTheSlotOrIsSaid) {
  const std::string temp = settings->tempDir;
  fs::remove_all(temp);
  PixelBox told;
  SetEventPump([&] {
    told = FindColour(kWhite, 0, 0, 640, 416);
    Keys({kReturn, kReturn, 'A', kReturn, kReturn});  // the box; then save as A
    SetEventPump([] { throw QueueDrained{}; });
  });
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Runs(DisplaySaveDialog));
  // Its line, and under it what the loss means: three lines at least.
  EXPECT_GT(told.y1 - told.y0, 2 * 16);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The working folder " + temp + " was gone (No such file or directory); it was made again.\n");
  const TPixmapPtr thumbnail = LoadPixmap(settings->saveDir + "0/save.png");
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(ReadPixel(thumbnail, 0, 0) & 0xFFFFFF, kField);

  // A folder stands where the thumbnail goes.
  fs::remove(temp + "save.png");
  fs::create_directory(temp + "save.png");
  Keys({kEscape});  // closes the box; the dialog then waits
  testing::internal::CaptureStderr();
  const bool waited = !Runs(DisplaySaveDialog);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not save the thumbnail " + temp + "save.png: Is a directory\n");
  EXPECT_TRUE(waited);
  Keys({kEscape, kEscape});
  EXPECT_TRUE(Runs(DisplaySaveDialog));
}

// A failed save says "The game could not be saved." and, under it, why: the line standard
// error gives.
TEST_F(SaveDialog, AFailedSaveIsReportedWithItsReason) {
  const struct {
    const char* name;
    std::function<void()> block;
    std::string said;  // standard error's line, from the start
  } cases[] = {
      {"a file where the save folder should be",
       [] {
         fs::remove_all(settings->saveDir);
         testsupport::WriteFileBytes(baseHomeDir + "/Save", "not a folder");
       },
       "Could not create " + baseHomeDir + "/Save/.0.staged: Not a directory"},
      {"the map in play cannot be written to its working copy",
       [] {
         currentMap = TMap::Create();
         currentMap->mapFile = settings->tempDir + "here.map";
         fs::create_directories(settings->tempDir + "here.map.tmp");
       },
       "Could not write " + settings->tempDir + "here.map.tmp: Is a directory"},
      {"a commit folder left alone",
       [] {
         fs::create_directories(settings->saveDir + ".0.committed");
         testsupport::WriteFileBytes(settings->saveDir + ".0.committed/0.EVIL.sav", "evil");
       },
       "The folder " + settings->saveDir + ".0.committed"},
  };
  const TMapPtr map = currentMap;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    currentMap = map;
    fs::remove_all(baseHomeDir + "/Save");
    fs::create_directories(settings->saveDir);
    c.block();
    PixelBox message, firstLine;
    SetEventPump([&] {
      message = FindColour(kWhite, 0, 0, 640, 416);
      firstLine = FindColour(kWhite, 0, message.y0, 640, 16);
      PostEvent(EVENT_KEYDOWN, kReturn);
      SetEventPump([] { throw QueueDrained{}; });
    });
    Keys({kReturn, 'A', kReturn});
    int result = -1;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Runs(DisplaySaveDialog, &result));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    // The save's own line comes last (a listing may have named a folder left alone before).
    const size_t last = said.size() < 2 ? 0 : said.rfind('\n', said.size() - 2) + 1;
    EXPECT_EQ(said.compare(last, c.said.size(), c.said), 0) << said;
    const PixelBox cover = TextCover("The game could not be saved.", 0, 0);
    EXPECT_EQ(firstLine.x1 - firstLine.x0, cover.x1 - cover.x0);
    EXPECT_GT(message.y1 - message.y0, 2 * (cover.y1 - cover.y0));  // the reason below it
    EXPECT_EQ(FindColour(kCyan), PixelBox{});
    EXPECT_FALSE(fs::exists(settings->saveDir + "0.A.sav"));
  }
}

// A thumbnail whose write fails half-way (a full disk, a file-size limit) says the write's own
// reason, and leaves no part of a picture.
TEST_F(SaveDialog, AThumbnailThatCannotBeWrittenSaysWhy) {
  const std::string temp = settings->tempDir;
  // A field of noise: its picture does not compress below the limits.
  uint32_t seed = 12345;
  for (int y = 0; y < 416; ++y)
    for (int x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      SetColor(seed >> 24, (seed >> 16) & 255, (seed >> 8) & 255);
      DrawRect(x, y, 1, 1);
    }
  for (const auto& c : testsupport::kWriteFailures) {
    SCOPED_TRACE(c.name);
    fs::remove_all(temp);
    std::optional<testsupport::SmallDisk> disk;
    std::optional<testsupport::FileSizeLimit> limit;
    if (c.smallDisk) {
      disk.emplace(temp.substr(0, temp.size() - 1), 64);
      if (!disk->Mounted()) continue;  // a small disk needs root
      // Room for a part of the picture only.
      testsupport::WriteFileBytes(temp + "room", std::string(20000, 'r'));
      fs::remove(disk->Fill());
      fs::remove(temp + "room");
      testsupport::WriteFileBytes(temp + "filler", std::string(56 << 10, 'f'));
    } else {
      fs::create_directories(temp);
      limit.emplace(6000);
    }
    Keys({kReturn, kEscape});  // closes the box, then leaves
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Runs(DisplaySaveDialog));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not save the thumbnail " + temp + "save.png: " + c.reason + "\n");
    EXPECT_FALSE(fs::exists(temp + "save.png"));
  }
}

TEST_F(SaveDialog, KeyReleasesReachTheGame) {
  HoldRight();
  PostEvent(EVENT_KEYUP, settings->kRight);
  EXPECT_FALSE(Runs(DisplaySaveDialog));
  EXPECT_EQ(keyHeld[3], 0);
  EXPECT_EQ(player->speedX, 0.0f);
}

}  // namespace
