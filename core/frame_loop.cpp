// The frame loop: draw, show, one event, the logic step; and the exit confirmation.
#include "core/game.h"
#include "core/globals.h"
#include "core/menus.h"
#include "dialogs/dialogs.h"
#include "platform/files/files.h"

void MainGameLoopPass() {
  DrawScreen();
  Flip(0);
  PollEvent();
  switch (EventID()) {
    case EVENT_APPTERMINATE:
    case EVENT_WINDOWCLOSE: ExitGame(0); break;
    case EVENT_MENUACTION: MenuAction(EventData()); break;
    case EVENT_KEYDOWN: GetKeyDown(EventData()); break;
    // In play a released mouse button counts as a released key.
    case EVENT_MOUSEUP: GetKeyUp(EventData()); break;
    default: PassRelease(); break;
  }
  MainLogicLoop();
}

void MainGameLoop() {
  for (;;) MainGameLoopPass();
}

int ExitGame(int onMenu) {
  // The portrait is one of the quest's optional pictures: without it the question has none,
  // and nothing is said.
  const std::string portrait = "portrait-hat.png";
  const bool hasPortrait = settings && FileType(settings->imageDir + portrait) != FILETYPE_NONE;
  const int answer = DisplayOptions("Are you sure you want to exit?", "Yes", "No", "", onMenu,
                                    255, 255, 255, hasPortrait ? portrait : "", 0);
  if (answer == 0) QuitGame();
  // A SIGINT that asked has its answer: the next one asks again.
  AnswerTerminateRequest();
  return 0;
}

void QuitGame() {
  if (settings) DeleteDir(settings->tempDir, 1);
  CloseGraphics(g);
  ReleaseGlobals();
  End();
}
