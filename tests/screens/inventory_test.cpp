// The inventory screen: cursor moves, layout of cells, hands and texts, hand mode, putting
// items in hand (shared objects, never one in both hands), closing and the keys it passes on.
#include "core/game.h"
#include "core/globals.h"
#include "screen_fixture.h"
#include "screens/screens.h"
#include "support/dialog_frame.h"
#include "support/files.h"
#include "support/sounds.h"
#include "support/tiles.h"

namespace {

// Colours are plain 0xRRGGBB values compared against Pixel and FindColour; kPicture fills the
// whole inventory picture, so any pixel still of that colour is one the screen did not draw over,
// and kCell is what an empty cell shows.
constexpr uint32_t kPicture = 0x102010, kCell = 0x9E9314, kSwordIcon = 0x2040C0,
                   kBowIcon = 0x40A040, kNameRed = 0xDE1B2C, kShadow = 0x464109;
// The key that closes the screen with result 1, as PuttingItemsInHand checks; tests append it when
// they need the screen to finish.
constexpr int kInventoryKey = 73;

// The grid has 12 columns 40 pixels apart from x 87 and rows 37 pixels apart from y 137; cell 47
// is column 11, row 3, so its corner is at (527, 248).
int CellX(int cell) { return 87 + 40 * (cell % 12); }
int CellY(int cell) { return 137 + 37 * (cell / 12); }

// Builds a fresh shared item whose description is "About <name>", the text the layout test looks
// for; icon indexes the tile table made in SetUp.
TItemPtr Item(int id, const char* name, int type, int icon) {
  auto item = std::make_shared<TItem>();
  item->itemID = id;
  item->name = name;
  item->description = std::string("About ") + name;
  item->itemType = type;
  item->icon = icon;
  return item;
}

// The box of an outline's colour in the grid, or at a hand box.
PixelBox GridOutline(uint32_t rgb) { return FindColour(rgb, 80, 130, 490, 160); }
// This box, 280 to 360 across and 390 to 430 down, covers both hand squares, at x 284 and x 323.
PixelBox HandOutline(uint32_t rgb) { return FindColour(rgb, 280, 390, 80, 40); }
// Corners are inclusive, so a 32-pixel square ends 31 pixels on.
PixelBox Square(int x, int y) { return {x, y, x + 31, y + 31}; }

class Inventory : public ScreenTest {
 protected:
  // Tile 0 is white, tile 1 has the sword's colour and tile 2 the bow's; slots 0, 5, 7, 8, 9 and
  // 10 are filled, and every other cell of the 48 is empty.
  void SetUp() override {
    ScreenTest::SetUp();
    // Held by pointer so TearDown can drop the tiles before the base fixture tears down.
    tiles = std::make_unique<testsupport::ScopedTiles>(std::vector<TTilePtr>{
        testsupport::MakeTile(testsupport::ColourImage(32, 32, 0xFFFFFFFF)),
        testsupport::MakeTile(testsupport::ColourImage(32, 32, 0xFF000000 | kSwordIcon)),
        testsupport::MakeTile(testsupport::ColourImage(32, 32, 0xFF000000 | kBowIcon))});
    // One flat colour, so a pixel left at kPicture proves nothing was drawn there.
    imgInventory = testsupport::ColourImage(640, 416, 0xFF000000 | kPicture);
    player->item[0] = sword = Item(1, "SWORD", 3, 1);
    player->item[5] = Item(2, "BREAD", 0, 2);
    player->item[7] = bow = Item(3, "BOW", 1, 2);
    player->item[8] = Item(4, "PLAIN", 1, 0);        // no picture, though tile 0 exists
    player->item[9] = Item(5, "STRAY", 1, 99);       // a tile the table does not have
    player->item[10] = bow2 = Item(3, "BOW", 1, 2);  // the same number as the other bow
    // The hands the fixture starts with are kept, so cases can restore them and check that a
    // refused item leaves them in place.
    primary = player->primary;
    secondary = player->secondary;
  }
  void TearDown() override {
    tiles.reset();
    ScreenTest::TearDown();
  }
  std::unique_ptr<testsupport::ScopedTiles> tiles;
  TItemPtr sword, bow, bow2, primary, secondary;
};

// Wrapping goes row by row: Left from 0 gives 47; five Rights then Up gives 5 + 36 = 41; eight
// Lefts reach 40 and Down gives 52, which wraps to 4; four Ups from 0 pass 36, 24 and 12 back to
// 0.
TEST_F(Inventory, CursorMovesRowByRowAndWraps) {
  const struct {
    std::vector<int> keys;
    int cell;
  } cases[] = {
      {{}, 0},
      {{kLeftArrow}, 47},
      {std::vector<int>(12, kRightArrow), 12},
      {{kRightArrow, kRightArrow, kRightArrow, kRightArrow, kRightArrow, kUpArrow}, 41},
      {{kLeftArrow, kLeftArrow, kLeftArrow, kLeftArrow, kLeftArrow, kLeftArrow, kLeftArrow,
        kLeftArrow, kDownArrow},
       4},
      {{kUpArrow, kUpArrow, kUpArrow, kUpArrow}, 0},
      {{kReturn, kRightArrow}, 1},  // the sword's hand mode: the cursor stays
  };
  // Each case is a fresh run of the screen, and FlushEvents drops whatever keys a case left
  // queued.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    Keys(c.keys);
    // False means the keys ran out with the screen still open, so the last frame it drew is the
    // one inspected.
    EXPECT_FALSE(Runs(DisplayInventory));
    // In hand mode the grid outline turns name-red on the item's cell instead of white and follows
    // no arrow.
    if (c.keys.size() == 2 && c.keys[0] == kReturn) {
      EXPECT_EQ(GridOutline(kNameRed), Square(CellX(0), CellY(0)));
    } else {
      EXPECT_EQ(GridOutline(kWhite), Square(CellX(c.cell), CellY(c.cell)));
    }
    FlushEvents();
  }
}

TEST_F(Inventory, LayoutOfCellsHandsAndTexts) {
  player->secondary = bow;
  EXPECT_FALSE(Runs(DisplayInventory));
  EXPECT_EQ(Pixel(0, 0), kPicture);
  EXPECT_EQ(Pixel(0, 420), kInterface);  // the game picture behind
  EXPECT_EQ(Pixel(CellX(0) + 5, CellY(0) + 5), kSwordIcon);
  EXPECT_EQ(Pixel(CellX(1) + 5, CellY(1) + 5), kCell);
  EXPECT_EQ(Pixel(CellX(47) + 31, CellY(47) + 31), kCell);
  EXPECT_EQ(Pixel(CellX(47) + 32, CellY(47) + 31), kPicture);
  EXPECT_EQ(Pixel(CellX(7) + 5, CellY(7) + 5), kBowIcon);
  EXPECT_EQ(Pixel(CellX(8) + 5, CellY(8) + 5), kCell);
  EXPECT_EQ(Pixel(CellX(9) + 5, CellY(9) + 5), kCell);
  // The primary box starts at x 284; (323, 395) and (354, 426) are opposite corners of the
  // secondary box, so the bow's icon fills it.
  EXPECT_EQ(Pixel(290, 400), kPicture);  // empty primary hand: nothing drawn
  EXPECT_EQ(Pixel(323, 395), kBowIcon);
  EXPECT_EQ(Pixel(354, 426), kBowIcon);
  EXPECT_EQ(FindColour(kNameRed), TextCover("SWORD", 120, 300));
  EXPECT_EQ(FindColour(kWhite, 0, 315, 640, 16), TextCover("About SWORD", 120, 315));
  // The shadow sits one pixel right and down of the red name.
  EXPECT_EQ(FindColour(kShadow, 0, 290, 640, 50).x0, TextCover("SWORD", 121, 301).x0);

  Keys({kRightArrow});  // an empty slot: no texts
  EXPECT_FALSE(Runs(DisplayInventory));
  EXPECT_EQ(FindColour(kNameRed), PixelBox{});
  EXPECT_EQ(FindColour(kWhite, 0, 300, 640, 40), PixelBox{});
}

// Texts from a saved game may be of any length: the name keeps to its one line and the
// description to its four lines above the hands, however long, and a word wider than the box
// is cut at its edge.
TEST_F(Inventory, LongTextsStayInsideTheirBoxes) {
  // Repeats short words until the text is at least the given number of bytes.
  const auto words = [](size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "lorem ipsum dolor ";
    return text;
  };
  constexpr int kLine = 16;  // a line of text with its shadow
  const struct {
    const char* label;
    std::string name, description;
    // The last case's 5 * 400 / 8 = 250 bytes of words would run past four lines; only four may be
    // drawn.
    int lines;  // of the description drawn
  } cases[] = {
      {"a megabyte of words", std::string(300, 'N'), words(1u << 20), 4},
      {"one word of a megabyte", std::string(300, 'N'), std::string(1u << 20, 'w'), 1},
      {"a name of words wider than the box", "NAME " + words(300), "About it", 1},
      {"a fifth line of words", "SWORD", words(5 * 400 / 8), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sword->name = c.name;
    sword->description = c.description;
    player->secondary = bow;
    EXPECT_FALSE(Runs(DisplayInventory));
    const PixelBox name = FindColour(kNameRed), text = FindColour(kWhite, 0, 301, 640, 179);
    // With four lines the description's lowest pixel must fall in [363, 379), that is at least 315
    // + 3 * 16 and below 315 + 4 * 16.
    EXPECT_EQ(name.y0, TextCover("N", 120, 300).y0);
    EXPECT_LT(name.y1, 300 + kLine) << "a second line of the name";
    EXPECT_LE(name.x1, 120 + 400);
    EXPECT_GE(text.y0, 315);
    EXPECT_GE(text.y1, 315 + (c.lines - 1) * kLine) << "a line too few";
    EXPECT_LT(text.y1, 315 + c.lines * kLine) << "a line too many";
    EXPECT_LE(text.x1, 120 + 400);
    EXPECT_EQ(Pixel(0, 420), kInterface);  // the game picture behind, below the inventory
    EXPECT_EQ(Pixel(323, 395), kBowIcon);
  }
}

TEST_F(Inventory, ItemsThatFitNoHandPlayTheRefusalSound) {
  const std::string wav = settings->soundDir + "refuse.wav";
  testsupport::WriteFileBytes(wav, testsupport::TinyWav());
  // The refusal sound is slot 7 of an eight-entry table; the assertion makes sure the file really
  // loaded, or the count below would prove nothing.
  sound.assign(8, LoadSound(wav));
  ASSERT_TRUE(sound[7]);
  const long before = SoundsPlayed();
  // Right reaches empty slot 1 and Return is refused; four more Rights reach the bread, type 0,
  // refused again, so two sounds, and refusing never moves the cursor off slot 5.
  Keys({kRightArrow, kReturn, kRightArrow, kRightArrow, kRightArrow, kRightArrow, kReturn});
  EXPECT_FALSE(Runs(DisplayInventory));
  EXPECT_EQ(SoundsPlayed() - before, 2);  // an empty slot and the bread
  EXPECT_EQ(GridOutline(kWhite), Square(CellX(5), CellY(5)));
  // With sound off a refusal is silent; with the table cleared, a refusal must still not end the
  // run.
  settings->sound = 0;
  Keys({kReturn, kRightArrow, kReturn});
  EXPECT_FALSE(Runs(DisplayInventory));
  EXPECT_EQ(SoundsPlayed() - before, 2);
  sound.clear();
  Keys({kRightArrow, kReturn});  // no sound table at all
  EXPECT_FALSE(Runs(DisplayInventory));
}

TEST_F(Inventory, EveryItemTypeTriedInBothHands) {
  const std::string wav = settings->soundDir + "refuse.wav";
  testsupport::WriteFileBytes(wav, testsupport::TinyWav());
  sound.assign(8, LoadSound(wav));
  const struct {
    int type;
    bool fits;
  } cases[] = {{-1, false}, {0, false}, {1, true},  {2, true},
               {3, true},   {4, true},  {5, false}, {100, false}};
  // Types 1 to 4 fit either hand; everything else, including -1 and 100, is refused at each
  // Return, which gives two sounds per refused run.
  for (const auto& c : cases) {
    for (int hand : {0, 1}) {
      SCOPED_TRACE("type " + std::to_string(c.type) + (hand ? " into the secondary hand"
                                                            : " into the primary hand"));
      player->primary = primary;
      player->secondary = secondary;
      const TItemPtr item = player->item[0] = Item(9, "THING", c.type, 1);
      Keys(hand ? std::vector<int>{kReturn, kRightArrow, kReturn, kInventoryKey}
                : std::vector<int>{kReturn, kReturn, kInventoryKey});
      const long before = SoundsPlayed();
      ASSERT_TRUE(Runs(DisplayInventory));
      // On the last frame the hand's box shows the item's icon; the other box stays empty.
      EXPECT_EQ(Pixel(284 + 39 * hand + 5, 400), c.fits ? kSwordIcon : kPicture);
      EXPECT_EQ(Pixel(284 + 39 * (1 - hand) + 5, 400), kPicture);
      EXPECT_EQ(SoundsPlayed() - before, c.fits ? 0 : 2);  // each refused key sounds
      const TItemPtr& chosen = hand ? player->secondary : player->primary;
      const TItemPtr& other = hand ? player->primary : player->secondary;
      EXPECT_EQ(chosen, c.fits ? item : hand ? secondary : primary);
      EXPECT_EQ(other, hand ? primary : secondary);
    }
  }
}

// Hand mode opens on the primary box; Down, Up and Left each switch to the other hand, so three
// presses land on the secondary.
TEST_F(Inventory, HandModeOutlinesTheChosenHand) {
  Keys({kReturn});
  EXPECT_FALSE(Runs(DisplayInventory));
  EXPECT_EQ(GridOutline(kNameRed), Square(CellX(0), CellY(0)));
  EXPECT_EQ(HandOutline(kWhite), Square(284, 395));
  Keys({kReturn, kDownArrow});
  EXPECT_FALSE(Runs(DisplayInventory));
  EXPECT_EQ(HandOutline(kWhite), Square(323, 395));
  Keys({kReturn, kUpArrow, kLeftArrow, kLeftArrow});  // each direction: the other hand
  EXPECT_FALSE(Runs(DisplayInventory));
  EXPECT_EQ(HandOutline(kWhite), Square(323, 395));
}

TEST_F(Inventory, PuttingItemsInHand) {
  const TItemPtr none;
  const struct {
    const char* name;
    TItemPtr primaryBefore, secondaryBefore;
    std::vector<int> keys;
    // A null pointer stands for the case where an item moves from one hand to the other: the hand
    // it left gets a new item with itemID 0, matching neither earlier hand.
    TItemPtr* primaryAfter;  // null: an empty item that neither hand held before
    TItemPtr* secondaryAfter;
  } cases[] = {
      {"into the primary hand", primary, secondary, {kReturn, kReturn}, &sword, &secondary},
      {"into the secondary hand",
       primary,
       secondary,
       {kReturn, kRightArrow, kReturn},
       &primary,
       &sword},
      {"primary moved to secondary",
       sword,
       secondary,
       {kReturn, kRightArrow, kReturn},
       nullptr,
       &sword},
      {"secondary moved to primary", primary, sword, {kReturn, kReturn}, &sword, nullptr},
      {"primary into primary again", sword, secondary, {kReturn, kReturn}, &sword, &secondary},
      {"the hand chosen last comes back",
       primary,
       secondary,
       {kReturn, kRightArrow, kEscape, kReturn, kReturn},
       &primary,
       &sword},
      {"the inventory key puts nothing in hand",
       primary,
       secondary,
       {kReturn, kInventoryKey},
       &primary,
       &secondary},
      {"exit goes back to the grid",
       primary,
       secondary,
       {kReturn, kEscape, kEscape},
       &primary,
       &secondary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->primary = c.primaryBefore;
    player->secondary = c.secondaryBefore;
    Keys(c.keys);
    // Appended to every case so the screen always closes and reports 1, even when the case's own
    // keys end in hand mode.
    Keys({kInventoryKey});
    int result = -1;
    ASSERT_TRUE(Runs(DisplayInventory, &result));
    EXPECT_EQ(result, 1);
    for (const auto& [hand, expected] : {std::pair{player->primary, c.primaryAfter},
                                         std::pair{player->secondary, c.secondaryAfter}}) {
      ASSERT_TRUE(hand);
      if (expected) {
        EXPECT_EQ(hand, *expected);
      } else {
        EXPECT_EQ(hand->itemID, 0);
        EXPECT_NE(hand, c.primaryBefore);
        EXPECT_NE(hand, c.secondaryBefore);
      }
    }
    // No case may leave one object in both hands.
    EXPECT_NE(player->primary, player->secondary);
  }
}

// Ten Rights reach slot 10, a second bow with the same itemID as the held one; hands are compared
// by object, so each bow ends in its own hand.
TEST_F(Inventory, TwoItemsOfOneNumberMayBeHeldOneInEachHand) {
  player->primary = bow;
  Keys(std::vector<int>(10, kRightArrow));
  Keys({kReturn, kRightArrow, kReturn, kEscape});
  ASSERT_TRUE(Runs(DisplayInventory));
  EXPECT_EQ(player->primary, bow);
  EXPECT_EQ(player->secondary, bow2);
}

// A right key held then released; closing with Escape must give result 1, a single logic init,
// zero speed and no key left held.
TEST_F(Inventory, ClosingResetsTheClockAndKeysStayOnTheScreen) {
  HoldRight();
  PostEvent(EVENT_KEYUP, settings->kRight);
  Keys({kLeftArrow, kUpArrow, kEscape});
  int result = -1;
  ASSERT_TRUE(Runs(DisplayInventory, &result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(logic->inits, 1);
  EXPECT_EQ(player->speedX, 0.0f);
  EXPECT_EQ(player->speedY, 0.0f);
  for (int held : keyHeld) EXPECT_EQ(held, 0);
  // The window-close and terminate events come before the inventory key; the screen still closes
  // on that key, and none of the three stays queued.
  PostEvent(EVENT_WINDOWCLOSE);
  PostEvent(EVENT_APPTERMINATE);
  Keys({kInventoryKey});
  ASSERT_TRUE(Runs(DisplayInventory));
  EXPECT_EQ(QueuedEventCount(), 0);
}

}  // namespace
