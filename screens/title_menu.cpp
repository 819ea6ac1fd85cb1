// The title menu: new game, load game, options, credits and exit over the title picture.
#include "core/game.h"
#include "core/game_in_play.h"
#include "core/globals.h"
#include "core/quest_files.h"
#include "core/working_folder.h"
#include "screens/screens.h"

namespace {

enum { kNewGame, kLoadGame, kOptions, kCredits, kExit, kEntries };

// The title music plays whatever the music switch says; the options screen pauses it.
void PlayTitleMusic() {
  StopChannel(musicChannel);
  musicChannel = CreateMusicStream(settings->musicDir + "menu.ogg", 1, 0);
}

// A new game, begun on a working folder that holds the shipped maps whole; false when the
// working folder could not be made so (said in a text box over the title): the title stays.
bool NewGame() {
  // Made whole before the startup script's trip, whatever happened to it since (a copy that
  // failed, a file or a read-only folder in its place): its failure says the real reason,
  // and no play is drawn over the title.
  if (!ResetWorkingFolder()) return false;
  StopChannel(musicChannel);
  const TGameInPlay started = TGameInPlay::Next();
  StartGame();
  // A game that the startup script's triggers put in its place (a load, the title's) has a
  // working folder of its own.
  if (started.Replaced()) return true;
  // The startup script's own trips wrote into the working folder: start afresh.
  if (ResetWorkingFolder()) return true;
  PlayTitleMusic();
  return false;
}

}  // namespace

int DisplayMainMenu() {
  // The game in play, if any, ends here: the steps it was in the middle of do no more for it.
  BeginAnotherGame();
  PlayTitleMusic();
  Cls();
  int selected = kNewGame;
  for (;;) {
    SetColor(255, 255, 255);
    DrawImage(imgMenu, 0, 0, 0);
    DrawImage(imgMenuOption[selected], 250, 295, 0);
    Flip(0);
    PollEvent();
    PassRelease();
    const int id = EventID(), code = EventData();
    if (id == EVENT_WINDOWCLOSE) {
      ExitGame(1);
    } else if (id == EVENT_KEYDOWN) {
      const TConfig& k = *settings;
      if (code == k.kExit || code == 27) {
        ExitGame(1);
      } else if (code == k.kDown || code == 40) {
        selected = (selected + 1) % kEntries;
      } else if (code == k.kUp || code == 38) {
        if (--selected < 0) selected = kEntries - 1;
      } else if (code == k.kEnter || code == 13) {
        switch (selected) {
          case kNewGame:
            if (NewGame()) return 0;
            break;
          case kLoadGame:
            if (DisplayLoadDialog(1) == 1) return 0;
            break;
          case kOptions: DisplaySettings(1); break;
          case kCredits: DisplayCredits(); break;
          default: ExitGame(1); break;
        }
      }
    }
  }
}
