// The data-table loaders on small fixture files: comments, CR LF, NUL bytes, missing final
// line ends, missing files and the limits of the item table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/tables.h"
#include "platform/graphics/graphics.h"
#include "support/files.h"
#include "support/settings.h"
#include "support/sounds.h"
#include "support/tiles.h"

using namespace testsupport;
using Lines = std::vector<std::string>;

namespace {

// A short 16-bit mono PCM WAV file of silence.
std::string SilentWav() { return Wav(PcmFormat(1, 22050, 16), std::string(200, '\0')); }

// Writes the frames side by side into one strip w * frames wide, with frame f at x offset f * w,
// then saves it. A failed save ends only this helper, because gtest's fatal assertions return from
// the current function.
void SavePng(const TImagePtr& image, int frames, const std::string& path) {
  const int w = ImageWidth(image), h = ImageHeight(image);
  TPixmapPtr strip = CreatePixmap(w * frames, h);
  for (int f = 0; f < frames; ++f) {
    TPixmapPtr frame = LockImage(image, f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) WritePixel(strip, f * w + x, y, ReadPixel(frame, x, y));
  }
  ASSERT_TRUE(SavePixmapPNG(strip, path));
}

// Gives each test a scratch quest folder with four subfolders and points the settings at it. It
// saves the globals gameItem and Tile so that tests which assign items or install tiles leave them
// as they were.
class Tables : public testing::Test {
protected:
  Tables() : quest_(ScratchDir("tables_quest")), savedItems_(gameItem), savedTiles_(Tile) {
    for (const char* sub : {"/Images", "/Sounds", "/Music", "/Triggers"})
      std::filesystem::create_directory(quest_ + sub);
    UseQuestSettings(quest_);
  }
  ~Tables() override {
    gameItem = savedItems_;
    Tile = savedTiles_;
  }
  // Returns the full path so a test can hand it to a loader and build the expected messages, which
  // begin with that path.
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFileBytes(quest_ + "/" + name, bytes);
    return quest_ + "/" + name;
  }

  std::string quest_;
  std::vector<TItemPtr> savedItems_;
  std::vector<TTilePtr> savedTiles_;
};

}  // namespace

// SplitString trims the whole text before splitting, but not the fields: "  a , b \r" becomes "a ,
// b", which splits into "a " and " b". Empty or blank text still gives one empty field.
TEST(SplitString, FieldsBetweenSeparators) {
  struct Case {
    std::string text, separator;
    Lines fields;
  };
  const Case cases[] = {
      {"", ",", {""}},
      {"   \t ", ",", {""}},
      {"a,b", ",", {"a", "b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a", ""}},
      {",", ",", {"", ""}},
      {"  a , b \r", ",", {"a ", " b"}},
      {"a;b,c", ";", {"a", "b,c"}},
  };
  for (const Case& c : cases) {
    auto fields = SplitString(c.text, c.separator);
    ASSERT_NE(fields, nullptr) << c.text;
    EXPECT_EQ(*fields, c.fields) << "[" << c.text << "]";
  }
  // A separator that is not exactly one character gives null rather than a list.
  EXPECT_EQ(SplitString("a,b", ",,"), nullptr);
  EXPECT_EQ(SplitString("a,b", ""), nullptr);
}

// Entry 0 is always an empty slot, so the script of trigger n sits at index n. Every line counts,
// even an empty or commented one. CR is dropped and a NUL byte ends a line. A final line end adds
// no entry, so "x.lua\r\n\r\n" gives just one empty entry after x.lua, and a missing file leaves
// only entry 0.
TEST_F(Tables, TriggerListCountsEveryLine) {
  struct Case {
    std::string bytes;
    Lines entries;
  };
  const Case cases[] = {
      {"a.lua\r\nb.lua\n\n// c.lua", {"", "a.lua", "b.lua", "", "// c.lua"}},
      {"x.lua\n", {"", "x.lua"}},
      {"x.lua\r\n\r\n", {"", "x.lua", ""}},
      {std::string("a\0b.lua\nc\r.lua", 14), {"", "a", "b.lua", "c.lua"}},
      {" sp .lua ", {"", " sp .lua "}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadTriggers(Write("triggers.dat", c.bytes)), c.entries);
  EXPECT_EQ(LoadTriggers(quest_ + "/none.dat"), Lines{""});
}

// Each line becomes the music folder plus its text, so an empty line names the folder itself.
// There is no leading slot here, and an empty or missing file gives no entries.
TEST_F(Tables, MusicListPrependsTheMusicFolder) {
  const std::string dir = settings->musicDir;
  EXPECT_EQ(LoadMusic(Write("music.dat", "a.ogg\r\n\r\nb.ogg")),
            (Lines{dir + "a.ogg", dir, dir + "b.ogg"}));
  EXPECT_EQ(LoadMusic(Write("music.dat", "")), Lines{});
  EXPECT_EQ(LoadMusic(quest_ + "/none.dat"), Lines{});
}

// Each line takes one slot, so later sounds keep their index, and the empty line and the missing
// none.wav both hold null. Flags 0 read from the sound folder without looping. Flags 1 read from
// the music folder and loop, so hit.wav, which is only in the sound folder, is null there.
TEST_F(Tables, SoundListKeepsPlacesOfMissingSounds) {
  WriteFileBytes(settings->soundDir + "hit.wav", SilentWav());
  WriteFileBytes(settings->musicDir + "tune.wav", SilentWav());
  const std::vector<TSoundPtr> sounds =
      LoadSounds(Write("sounds.dat", "hit.wav\r\n\r\nnone.wav\r\nhit.wav\r\n"), 0);
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_NE(sounds[0], nullptr);
  EXPECT_EQ(sounds[1], nullptr);
  EXPECT_EQ(sounds[2], nullptr);
  EXPECT_NE(sounds[3], nullptr);
  EXPECT_FALSE(sounds[0]->loop);

  // Flags 1: from the music folder, looping.
  const std::vector<TSoundPtr> music = LoadSounds(Write("loops.dat", "tune.wav\nhit.wav"), 1);
  ASSERT_EQ(music.size(), 2u);
  ASSERT_NE(music[0], nullptr);
  EXPECT_TRUE(music[0]->loop);
  EXPECT_EQ(music[1], nullptr);
  EXPECT_TRUE(LoadSounds(quest_ + "/none.dat", 0).empty());
}

// Comment and empty lines are dropped, leaving 8 tiles from 10 lines, and text after // on a line
// is cut. A count below 1 becomes 1. A count larger than the strip holds keeps its number but
// loads no image, as does a blank or missing file. A line with no commas loads with 1 frame at
// rate 0.
TEST_F(Tables, TileTableLinesCommentsAndStrips) {
  SavePng(SolidImage(32, 32), 1, settings->imageDir + "solid.png");
  SavePng(SolidImage(32, 32, 4), 4, settings->imageDir + "strip.png");
  const std::string dat =
      "// the tiles\r\n"
      "\r\n"
      "solid.png,1,0\r\n"              // 0
      "strip.png,4,2 // animated\r\n"  // 1
      "strip.png,4,3,9\r\n"            // 2: the rate ends at the third comma
      "solid.png,0,5\r\n"              // 3: frame count below 1 counts as 1
      "missing.png,1,0\r\n"            // 4: no image
      "strip.png,5,0\r\n"              // 5: more frames than the strip holds
      "   \r\n"                        // 6: spaces are not an empty line
      "solid.png";                     // 7: no commas, no line end
  const std::vector<TTilePtr> tiles = LoadImages(Write("Images/tiles.dat", dat));
  ASSERT_EQ(tiles.size(), 8u);
  struct Want {
    bool image;
    int frames, fps;
  };
  const Want want[] = {{true, 1, 0}, {true, 4, 2}, {true, 4, 3}, {true, 1, 5},
                       {false, 1, 0}, {false, 5, 0}, {false, 1, 0}, {true, 1, 0}};
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i]->image != nullptr, want[i].image) << "tile " << i;
    EXPECT_EQ(tiles[i]->frames, want[i].frames) << "tile " << i;
    EXPECT_EQ(tiles[i]->fps, want[i].fps) << "tile " << i;
    EXPECT_EQ(tiles[i]->currentFrame, 0);
  }
  // A strip of square frames as high as the image, in order.
  const TImagePtr strip = tiles[1]->image;
  EXPECT_EQ(ImageWidth(strip), 32);
  EXPECT_EQ(ImageHeight(strip), 32);
  ASSERT_EQ(ImageFrames(strip), 4);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(ReadPixel(LockImage(strip, f), 5, 5), FrameColor(f));
  EXPECT_EQ(ImageFrames(tiles[3]->image), 1);
  EXPECT_EQ(ImageWidth(tiles[3]->image), 32);

  EXPECT_TRUE(LoadImages(Write("Images/tiles.dat", "")).empty());
  EXPECT_TRUE(LoadImages(quest_ + "/none.dat").empty());
}

TEST_F(Tables, ItemTableSlotsFromLineOne) {
  const std::string dat =
      "1,Bow,A bow~ bent~ old,1,12,30,3,4,5,6,8,9,10,2.5,11,13,14\r\n"
      "2, Sword~, sharp,3, 0,0,1,1,1,1,1,1,1,1,1,1,1,extra,fields\r\n"
      "// a comment is an item line too\r\n"
      "\r\n"
      "5,Short,line";
  const std::vector<TItemPtr> items = LoadItems(Write("item.dat", dat));
  ASSERT_EQ(items.size(), 48u);
  for (const auto& item : items) ASSERT_NE(item, nullptr);
  EXPECT_EQ(items[0]->itemID, 0);

  // The 17 fields in order: ID, name, description, type, ammo count and maximum, icon, use image,
  // ammo image, use and get triggers, damage, range, missile speed (a real), rotation, sound and
  // melee image.
  const TItem& bow = *items[1];
  EXPECT_EQ(bow.itemID, 1);
  EXPECT_EQ(bow.name, "Bow");
  EXPECT_EQ(bow.description, "A bow, bent, old");
  EXPECT_EQ(bow.itemType, 1);
  EXPECT_EQ(bow.ammoCount, 12);
  EXPECT_EQ(bow.ammoMax, 30);
  EXPECT_EQ(bow.icon, 3);
  EXPECT_EQ(bow.useImage, 4);
  EXPECT_EQ(bow.ammoImage, 5);
  EXPECT_EQ(bow.useTrigger, 6);
  EXPECT_EQ(bow.getTrigger, 8);
  EXPECT_EQ(bow.damageRating, 9);
  EXPECT_EQ(bow.missileRange, 10);
  EXPECT_EQ(bow.missileSpeed, 2.5f);
  EXPECT_EQ(bow.missileRotationDiff, 11);
  EXPECT_EQ(bow.sound, 13);
  EXPECT_EQ(bow.meleeImage, 14);

  // Text fields keep their spaces, "~" stays in a name; numbers skip leading spaces.
  EXPECT_EQ(items[2]->name, " Sword~");
  EXPECT_EQ(items[2]->description, " sharp");
  EXPECT_EQ(items[2]->ammoCount, 0);
  EXPECT_EQ(items[2]->itemType, 3);
  EXPECT_EQ(items[2]->meleeImage, 1);

  EXPECT_EQ(items[3]->itemID, 0);
  EXPECT_EQ(items[3]->name, "");
  EXPECT_EQ(items[4]->itemID, 0);
  // Missing fields read as empty text.
  EXPECT_EQ(items[5]->itemID, 5);
  EXPECT_EQ(items[5]->description, "line");
  EXPECT_EQ(items[5]->itemType, 0);
  EXPECT_EQ(items[5]->meleeImage, 0);
  for (size_t k = 6; k < 48; ++k) EXPECT_EQ(items[k]->itemID, 0) << k;
}

TEST_F(Tables, ItemTableIgnoresLinesPastSlot47AndMissingFile) {
  std::string dat;
  for (int k = 1; k <= 60; ++k) dat += std::to_string(k) + ",Item,,2,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  testing::internal::CaptureStderr();
  const std::vector<TItemPtr> items = LoadItems(Write("item.dat", dat));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            quest_ + "/item.dat:48: item.dat holds items in slots 1 to 47: this line and those "
                     "after it are not read\n");
  ASSERT_EQ(items.size(), 48u);
  EXPECT_EQ(items[47]->itemID, 47);
  EXPECT_EQ(items[0]->itemID, 0);
  // ItemNumbers reads the global gameItem, so the loaded table is installed first; the fixture
  // restores the saved one afterwards.
  gameItem = items;
  EXPECT_EQ(ItemNumbers(), "only 1 to 47");

  // A missing file still gives 48 default items, each a separate object rather than one shared
  // pointer.
  const std::vector<TItemPtr> none = LoadItems(quest_ + "/none.dat");
  ASSERT_EQ(none.size(), 48u);
  for (const auto& item : none) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemID, 0);
  }
  EXPECT_NE(none[1], none[2]);
}

// A comma inside a text shifts the fields after it: the line is reported with its file and
// line number (comment lines counted), and read as its fields fall. A line written as a
// comment where the table takes none is said to be one.
TEST_F(Tables, LinesWithAnotherNumberOfFieldsAreReported) {
  // In "1,Rope,Long, strong,2,..." the description is Long, and " strong" lands in the type and
  // reads 0. Every later field moves one place, so the use trigger reads the ammo image's 0. In
  // the Lamp line, ~ keeps the description whole, and the use trigger reads 4.
  const std::string items = Write("item.dat",
                                  "1,Rope,Long, strong,2,0,0,3,3,0,4,0,0,0,0,0,-1,0\r\n"
                                  "2,Lamp,Bright~ warm,2,0,0,3,3,0,4,0,0,0,0,0,-1,0\r\n"
                                  "\r\n"
                                  "4,Stub,short\r\n"
                                  "// tools, from here on\r\n");
  const std::string npcs = Write("npc.dat",
                                 "// kinds\n"
                                 "\n"
                                 "0,0,10,10,0,0,1,Old, Tom,4,4,0,0,2.0,0,0,3,0 // the miller\n"
                                 "0,0,20,20,0,0,1,Ann,4,4,0,0,2.0,0,0,3,0\n"
                                 "# spare kinds\n");
  // Only lines with the wrong field count are reported. The empty item line and npc.dat's // and
  // empty lines are passed over silently, yet they still count toward the line numbers in the
  // messages.
  testing::internal::CaptureStderr();
  const std::vector<TItemPtr> loadedItems = LoadItems(items);
  ScopedTiles tiles({MakeTile(SolidImage(32, 32), 4)});
  const std::vector<TActorPtr> loadedNPCs = LoadNPCs(npcs);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            items + ":1: 18 fields where an item line has 17; a comma in the name or the "
            "description starts a new field (write \"~\" for a comma in a description), and "
            "fields after the 17th are ignored\n" +
            items + ":4: 3 fields where an item line has 17; the missing fields read 0 or empty\n" +
            items + ":5: 2 fields where an item line has 17; item.dat takes no comments: this "
            "line is read as an item, and every item after it has moved down a slot\n" +
            npcs + ":3: 18 fields where an NPC line has 17; a comma in the name starts a new "
            "field, and fields after the 17th are ignored\n" +
            npcs + ":5: 1 field where an NPC line has 17; the NPC tables take comments only "
            "after //: this line is read as an NPC, and every NPC after it has moved down one\n");
  // Read as the fields fall: the rest of the description is taken for the type.
  EXPECT_EQ(loadedItems[1]->description, "Long");
  EXPECT_EQ(loadedItems[1]->itemType, 0);
  EXPECT_EQ(loadedItems[1]->useTrigger, 0);
  EXPECT_EQ(loadedItems[2]->description, "Bright, warm");
  EXPECT_EQ(loadedItems[2]->useTrigger, 4);
  ASSERT_EQ(loadedNPCs.size(), 3u);
  // "Old, Tom" splits the same way: life takes " Tom" and reads 0, and maxLife takes the 4 meant
  // for life.
  EXPECT_EQ(loadedNPCs[0]->name, "Old");
  EXPECT_EQ(loadedNPCs[0]->life, 0);  // " Tom"
  EXPECT_EQ(loadedNPCs[0]->maxLife, 4);
  EXPECT_EQ(loadedNPCs[1]->life, 4);
}

// X and Y are read as reals and cut toward zero, so 12.7 becomes 12 and -3.9 becomes -3, while the
// speeds keep their fractions and names keep their spaces. The commented-out line is skipped, the
// field after the 17th is ignored, and a short line reads its missing fields as empty.
TEST_F(Tables, NpcTableRecordsCommentsAndConversions) {
  ScopedTiles tiles({MakeTile(SolidImage(32, 32)), MakeTile(SolidImage(32, 32, 8), 8)});
  // Fills all 48 slots with default items first, so no slot is null; slot 2 then holds the Sling.
  gameItem.assign(48, nullptr);
  for (auto& item : gameItem) item = std::make_shared<TItem>();
  gameItem[2] = TItem::Create(2, "Sling", "", 1, 5, 10, 0, 0, 0, 0, 0, 1, 4, 3.0f, 0, -1, 0);

  const std::string dat =
      "// tile,foot,x,y,...\r\n"
      "\r\n"
      "1,0,12.7,-3.9,1.5,-0.25,3, Guard ,4,6,2,-1,2.25,7,11,12,2 // the gate guard\r\n"
      "// 1,0,0,0,0,0,0,Hidden,1,1,0,0,6,0,0,0,0\r\n"
      "0,0,100,200,0,0,1,Ann,1,1,0,0,6,0,0,0,0,extra\n"
      "1,0,5,5";  // missing fields read as empty
  const std::vector<TActorPtr> npcs = LoadNPCs(Write("npc.dat", dat));
  ASSERT_EQ(npcs.size(), 3u);

  const TActor& guard = *npcs[0];
  EXPECT_EQ(guard.tileID, 1);
  EXPECT_EQ(guard.X, 12.0f);
  EXPECT_EQ(guard.Y, -3.0f);
  EXPECT_EQ(guard.speedX, 1.5f);
  EXPECT_EQ(guard.speedY, -0.25f);
  EXPECT_EQ(guard.facing, 3);
  EXPECT_EQ(guard.name, " Guard ");
  EXPECT_EQ(guard.life, 4);
  EXPECT_EQ(guard.maxLife, 6);
  EXPECT_EQ(guard.attitude, 2);
  EXPECT_EQ(guard.movement, -1);
  EXPECT_EQ(guard.walkSpeed, 2.25f);
  EXPECT_EQ(guard.damage, 7);
  EXPECT_EQ(guard.deathTrigger, 11);
  EXPECT_EQ(guard.talkTrigger, 12);
  EXPECT_EQ(guard.frames, 2);
  EXPECT_EQ(guard.currentFrame, 6);
  ASSERT_NE(guard.primary, nullptr);
  EXPECT_EQ(guard.primary->name, "Sling");
  // The guard's primary item is a distinct object from gameItem[2], though it carries the same
  // name.
  EXPECT_NE(guard.primary, gameItem[2]);

  EXPECT_EQ(npcs[1]->name, "Ann");
  EXPECT_EQ(npcs[1]->X, 100.0f);
  // An item field of 0, or a missing one, still gives a primary item with ID 0 rather than null.
  EXPECT_EQ(npcs[1]->primary->itemID, 0);

  EXPECT_EQ(npcs[2]->X, 5.0f);
  EXPECT_EQ(npcs[2]->name, "");
  EXPECT_EQ(npcs[2]->walkSpeed, 0.0f);
  EXPECT_EQ(npcs[2]->primary->itemID, 0);

  EXPECT_TRUE(LoadNPCs(quest_ + "/none.npc").empty());
  EXPECT_TRUE(LoadNPCs(Write("empty.npc", "")).empty());
}

// A line that begins as a comment does, in a table that reads it as an entry, is said once at
// start as the table's line and what it does to the numbers after it; the entry keeps its
// number and names nothing. A file of that name, or a comment tiles.dat cuts, says nothing.
TEST_F(Tables, CommentLinesOfLineTablesAreSaidAsTheTablesLines) {
  SavePng(SolidImage(32, 32), 1, settings->imageDir + "solid.png");
  WriteFileBytes(settings->soundDir + "hit.wav", SilentWav());
  WriteFileBytes(settings->soundDir + "#2.wav", SilentWav());
  // tiles.dat skips the // line but reads "# the tiles" as tile 0 with no image, which moves
  // solid.png to tile 1.
  const std::string tiles = Write("Images/tiles.dat", "// kept out\n# the tiles\nsolid.png,1,0\n");
  // "#2.wav" is a real sound file, so only "; effects" is reported.
  const std::string sounds = Write("sounds.dat", "hit.wav\n; effects\n#2.wav\n");
  const std::string music = Write("music.dat", "-- tracks\r\nmeadow.ogg\n");
  // Both lines after death.lua are reported, each with its own trigger number, and with the
  // leading empty slot the list has 4 entries.
  const std::string triggers = Write("triggers.dat", "death.lua\n// scripts\n/* more */\n");
  const struct {
    const char* table;
    std::function<size_t()> load;
    size_t entries;
    std::string said;
  } cases[] = {
      {"tiles", [&] { return LoadImages(tiles).size(); }, 2,
       tiles + ":2: tiles.dat takes comments only after //: this line is read as tile 0, and "
               "every tile after it has moved down one\n"},
      {"sounds", [&] { return LoadSounds(sounds, 0).size(); }, 3,
       sounds + ":2: sounds.dat takes no comments: this line is read as sound 1, and every "
                "sound after it has moved down one\n"},
      {"music", [&] { return LoadMusic(music).size(); }, 2,
       music + ":1: music.dat takes no comments: this line is read as track 0, and every track "
               "after it has moved down one\n"},
      {"triggers", [&] { return LoadTriggers(triggers).size(); }, 4,
       triggers + ":2: triggers.dat takes no comments: this line is read as the script of "
                  "trigger 2, and every trigger after it has moved down one\n" +
           triggers + ":3: triggers.dat takes no comments: this line is read as the script of "
                      "trigger 3, and every trigger after it has moved down one\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // Each load runs under its own capture, so every table's message is checked on its own.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.load(), c.entries);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
  }
  const std::vector<TTilePtr> loaded = LoadImages(tiles);
  EXPECT_EQ(loaded[0]->image, nullptr);
  EXPECT_NE(loaded[1]->image, nullptr);
  const std::vector<TSoundPtr> effects = LoadSounds(sounds, 0);
  EXPECT_EQ(effects[1], nullptr);
  EXPECT_NE(effects[2], nullptr);  // "#2.wav" is a file
}

// The item numbers a message gives: runs of following numbers, whatever the slots' order.
TEST_F(Tables, ItemNumbersSayTheRunsTheTableHolds) {
  const struct {
    std::vector<int> ids;
    std::string said;
  } cases[] = {
      {{}, "and no items"},
      {{4}, "only 4"},
      {{2, 1, 3}, "only 1 to 3"},
      {{1, 2, 3, 5, 9, 10, 7}, "only 1 to 3, 5, 7 and 9 to 10"},
      {{0, 6, 6}, "only 6"},
  };
  for (const auto& c : cases) {
    // Slot 0 and unset slots stay null. IDs of 0 and repeated IDs are left out, and the rest are
    // sorted before runs are formed, so {1, 2, 3, 5, 9, 10, 7} gives 1 to 3, 5, 7 and 9 to 10.
    gameItem.assign(48, nullptr);
    for (size_t k = 0; k < c.ids.size(); ++k)
      gameItem[k + 1] = TItem::Create(c.ids[k], "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ItemNumbers(), c.said);
  }
}

// npc.dat's speeds are reals: one that is not finite is said at start with its file, line and
// field, and its kind is left empty as the slot door leaves such an NPC out; the kinds after
// it keep their numbers. An NPC status file is read as it stands.
TEST_F(Tables, NpcKindsWithSpeedsThatAreNotFiniteAreLeftOut) {
  ScopedTiles tiles({MakeTile(SolidImage(32, 32))});
  const std::string dat = Write("npc.dat",
                                "// kinds\n"
                                "0,0,1,1,nan,0,1,A,1,1,0,0,2,0,0,0,0\n"
                                "0,0,1,1,0,-inf,1,B,1,1,0,0,2,0,0,0,0\n"
                                "0,0,1,1,0,0,1,C,1,1,0,0,1e39,0,0,0,0\n"
                                "0,0,1,1,1e38,0,1,D,1,1,0,0,2.5,0,0,0,0\n");
  testing::internal::CaptureStderr();
  const std::vector<TActorPtr> kinds = LoadNPCs(dat, true);
  const std::string left = " is not a finite number; kind ";
  const std::string none = " is left out, and AddNPC of it adds nothing\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            dat + ":2: the speed across" + left + "0" + none + dat + ":3: the speed down" + left +
                "1" + none + dat + ":4: the walking speed" + left + "2" + none);
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], nullptr);
  EXPECT_EQ(kinds[2], nullptr);
  ASSERT_NE(kinds[3], nullptr);
  EXPECT_EQ(kinds[3]->name, "D");

  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadNPCs(dat).size(), 4u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
