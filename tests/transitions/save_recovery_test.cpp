// Start-up finishes only this game's own saves that were cut short. Staging and commit
// folders that came from elsewhere (an archive unpacked into the save folder, say) are left as
// they are, said once on standard error, and never put in a slot's place; the player's slots
// stay byte for byte as they were. (Saves of this game killed at each step are finished as
// before: save_kill_test.)
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/globals.h"
#include "screens/save_slots.h"
#include "support/files.h"
#include "support/lua_run.h"
#include "transitions/save_folder.h"
#include "transitions/transit_world.h"
#include "transitions/transitions.h"

namespace fs = std::filesystem;
using testsupport::FolderBytes;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

class SaveRecovery : public TransitWorld {
protected:
  void SetUp() override {
    TransitWorld::SetUp();
    ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
    WriteFileBytes(settings->tempDir + "save.png", "thumbnail");
    // The player's slot 3, with a file of its own in its folder.
    ASSERT_EQ(SaveGame(SaveRecordPath(2, "MINE"), SlotFolder(2)), 1);
    WriteFileBytes(SlotFolder(2) + "/notes.txt", "mine");
    // A save of this game, left in its staging folder: it gives this user folder's mark.
    ASSERT_EQ(SaveGame(SaveRecordPath(0, "OURS"), SlotFolder(0)), 1);
  }
  // Makes the save folder hold exactly the snapshot's entries.
  static void Restore(const std::map<std::string, std::string>& snapshot) {
    fs::remove_all(settings->saveDir);
    fs::create_directories(settings->saveDir);
    for (const auto& [name, bytes] : snapshot) {
      if (name.back() == '/')
        fs::create_directories(settings->saveDir + name);
      else
        WriteFileBytes(settings->saveDir + name, bytes);
    }
  }
  static std::string Mark() { return ReadFileBytes(baseHomeDir + "/save.mark"); }
};

// The line that names a folder left alone: who made it, what it holds, the way out.
std::string LeftAloneLine(const std::string& folder, int slot, const std::string& who,
                          const std::string& holds) {
  const std::string d = std::to_string(slot);
  return "The folder " + folder + " " + who + ": it is left as it is, and slot " +
         std::to_string(slot + 1) + " cannot be saved into while it is there. It holds " + holds +
         ". To keep a save it holds, move that save's entries (" + d + ".NAME.sav, " + d +
         ".NAME.sav.lua and the folder " + d + "/) into " + settings->saveDir +
         "; then move the folder out of it\n";
}
const char* const kNotOurs = "was not made by a save of this game";

TEST_F(SaveRecovery, FoldersFromElsewhereAreLeftAloneAndSaidOnce) {
  const std::string& saveDir = settings->saveDir;
  const std::string mark = Mark();
  const auto pristine = FolderBytes(saveDir);
  const std::string otherMark =
      "was made by a save of slot 3, cut short, under another mark than " + baseHomeDir +
      "/save.mark (this user folder's before that mark was lost or made again, or someone "
      "else's)";
  const struct {
    const char* name;
    int slot;  // the slot whose staging or commit folder it is (0-based)
    std::string folder;
    std::map<std::string, std::string> files;  // "" as the bytes of a folder
    std::string who, holds;
  } cases[] = {
      {"a commit folder bringing another save into slot 3", 2, saveDir + ".2.committed",
       {{"2.EVIL.sav", "EVIL RECORD"}, {"2.EVIL.sav.lua", "GoToMap(\"a.map\",0)"},
        {"2/a.map", "evil map"}},
       kNotOurs, "2/, 2.EVIL.sav, 2.EVIL.sav.lua"},
      {"a staging folder whose roll-back would put a record over slot 3's", 1,
       saveDir + ".1.staged", {{"replaced/2.MINE.sav", "EVIL RECORD"}}, kNotOurs,
       "replaced/, replaced/2.MINE.sav"},
      {"this game's mark beside another slot's entries", 0, saveDir + ".0.staged",
       {{"mark", mark}, {"replaced/2.MINE.sav", "EVIL RECORD"}}, kNotOurs,
       "mark, replaced/, replaced/2.MINE.sav"},
      {"a staging folder with a mark of another user folder", 2, saveDir + ".2.staged",
       {{"mark", std::string(32, 'a')}, {"2.EVIL.sav", "EVIL RECORD"}}, otherMark,
       "2.EVIL.sav, mark"},
      // A save killed as it began leaves nothing but its mark cut short; beside other entries
      // such a mark is no save of this game.
      {"a mark cut short beside a record", 1, saveDir + ".1.staged",
       {{"mark", mark.substr(0, 5)}, {"1.EVIL.sav", "EVIL RECORD"}}, kNotOurs,
       "1.EVIL.sav, mark"},
      {"an empty mark beside a record", 1, saveDir + ".1.committed",
       {{"mark", ""}, {"1.EVIL.sav", "EVIL RECORD"}}, kNotOurs, "1.EVIL.sav, mark"},
  };
  ASSERT_EQ(mark.size(), 32u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restore(pristine);
    for (const auto& [name, bytes] : c.files) {
      fs::create_directories(fs::path(c.folder + "/" + name).parent_path());
      WriteFileBytes(c.folder + "/" + name, bytes);
    }
    const auto before = FolderBytes(saveDir);
    const std::string line = LeftAloneLine(c.folder, c.slot, c.who, c.holds);
    // A start, then the load dialog's listing: said once.
    testing::internal::CaptureStderr();
    RecoverSaves();
    const TSaveSlots slots = ListSaveSlots();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_TRUE(FolderBytes(saveDir) == before);
    EXPECT_EQ(slots.name[2], "MINE");
    // A save into that slot is refused with the reason, and nothing changes.
    testing::internal::CaptureStderr();
    std::string failure;
    EXPECT_EQ(SaveGame(SaveRecordPath(c.slot, "NEXT"), SlotFolder(c.slot), &failure), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(failure + "\n", line);
    EXPECT_TRUE(FolderBytes(saveDir) == before);
    // Moved away, the slot saves again.
    fs::remove_all(c.folder);
    EXPECT_EQ(SaveGame(SaveRecordPath(c.slot, "NEXT"), SlotFolder(c.slot)), 1);
  }
}

// The player's own save cut short after its commit, while save.mark was lost: the slot is not
// listed as empty but as held in the commit folder, whose line a load gives; moving the save's
// entries back as the line says makes the slot whole again.
TEST_F(SaveRecovery, ASaveHeldUnderAnotherMarkIsListedAndCanBeMovedBack) {
  const std::string& saveDir = settings->saveDir;
  // Slot 1's save, set aside into a commit folder of a mark that is no longer this folder's.
  const std::string committed = saveDir + ".0.committed";
  fs::create_directories(committed + "/replaced");
  for (const char* entry : {"0.OURS.sav", "0.OURS.sav.lua", "0"})
    fs::rename(saveDir + entry, committed + "/" + std::string(entry));
  WriteFileBytes(committed + "/mark", std::string(32, 'b'));
  const auto before = FolderBytes(saveDir);
  testing::internal::CaptureStderr();
  const TSaveSlots slots = ListSaveSlots();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(slots.name[0], "**HELD IN .0.committed**");
  EXPECT_FALSE(slots.Empty(0));
  EXPECT_EQ(slots.held[0] + "\n", said);
  EXPECT_NE(said.find("It holds 0/, 0.OURS.sav, 0.OURS.sav.lua, mark, replaced/."),
            std::string::npos)
      << said;
  EXPECT_TRUE(FolderBytes(saveDir) == before);
  // The way out.
  for (const char* entry : {"0.OURS.sav", "0.OURS.sav.lua", "0"})
    fs::rename(committed + "/" + std::string(entry), saveDir + entry);
  fs::remove_all(committed);
  EXPECT_EQ(ListSaveSlots().name[0], "OURS");
  EXPECT_EQ(LoadGame(SaveRecordPath(0, "OURS"), SlotFolder(0)), 1);
}

// A save.mark that holds no mark is the player's: kept as it is, said once; the run marks its
// saves with a mark of its own and finishes its own saves cut short.
TEST_F(SaveRecovery, ASaveMarkThatCannotBeReadIsKept) {
  const std::string path = baseHomeDir + "/save.mark";
  const struct {
    const char* name;
    std::function<void()> make;
    std::string why;
  } cases[] = {
      {"empty", [&] { WriteFileBytes(path, ""); }, "it is empty"},
      {"odd", [&] { WriteFileBytes(path, std::string(32, 'z')); },
       "it holds no mark of 32 hexadecimal digits"},
      {"too long", [&] { WriteFileBytes(path, std::string(40, 'a')); },
       "it holds 40 bytes, more than 32"},
      {"a folder", [&] { fs::create_directory(path); }, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(path);
    c.make();
    const bool folder = fs::is_directory(path);
    const std::string kept = folder ? "" : ReadFileBytes(path);
    // A user folder anew, as at the next start: the mark is read again.
    const std::string home = baseHomeDir;
    baseHomeDir = home + "/../elsewhere";
    fs::create_directories(baseHomeDir);
    ASSERT_EQ(SaveGame(SaveRecordPath(1, "ELSE"), SlotFolder(1)), 1);
    baseHomeDir = home;
    testing::internal::CaptureStderr();
    ASSERT_EQ(SaveGame(SaveRecordPath(1, "ONE"), SlotFolder(1)), 1);
    ASSERT_EQ(SaveGame(SaveRecordPath(1, "TWO"), SlotFolder(1)), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The save mark " + path + " holds no mark (" + c.why +
                  "): it is left as it is; saves of this run carry a mark of their own, and a "
                  "save cut short in this run is finished by this run alone\n");
    EXPECT_EQ(fs::is_directory(path), folder);
    EXPECT_EQ(folder ? "" : ReadFileBytes(path), kept);
    EXPECT_EQ(ListSaveSlots().name[1], "TWO");
  }
}

// A save of this game killed as it began, before its mark was whole, is no stranger's: the
// next start removes what it left, silently, and the slot saves again. So goes anything but a
// folder under a staging or commit name (a file, a FIFO, a link, without what it leads to).
TEST_F(SaveRecovery, ASaveKilledBeforeItsMarkWasWholeIsUndone) {
  const std::string mark = Mark();
  const std::string outside = baseHomeDir + "/../outside.txt";
  WriteFileBytes(outside, "kept");
  const auto before = FolderBytes(settings->saveDir);
  const struct {
    const char* name;
    std::function<void(const std::string&)> put;
  } cases[] = {
      {"an empty folder", [](const std::string& path) { fs::create_directories(path); }},
      {"an empty mark",
       [](const std::string& path) {
         fs::create_directories(path);
         WriteFileBytes(path + "/mark", "");
       }},
      {"a mark cut short",
       [&](const std::string& path) {
         fs::create_directories(path);
         WriteFileBytes(path + "/mark", mark.substr(0, 5));
       }},
      {"a file", [](const std::string& path) { WriteFileBytes(path, "left"); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a link", [&](const std::string& path) { fs::create_symlink(outside, path); }},
  };
  for (const char* name : {".1.staged", ".1.committed"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.name);
      c.put(settings->saveDir + name);
      testing::internal::CaptureStderr();
      RecoverSaves();
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_TRUE(FolderBytes(settings->saveDir) == before);
      EXPECT_EQ(ReadFileBytes(outside), "kept");
    }
  }
}

}  // namespace
