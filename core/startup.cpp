// The start-up sequence: modules, globals, user folders, configuration, display, game.
#include <cstdlib>
#include "core/game.h"
#include "core/globals.h"
#include "dialogs/dialogs.h"
#include "media/media.h"
#include "scripting/commands.h"
#include "screens/screens.h"
#include "transitions/save_folder.h"

void FailStart(const std::string& message, const std::vector<std::string>& reasons) {
  WriteError(message, reasons);
  // A signal that ends the game ends it as closing the box does.
  SetQuitHandler(EndFailed);
  if (!g) InitVideo(settings->fullScreen);
  if (!imgDialogMiddle) {
    SetMaskColor(255, 0, 255);  // as the game's set-up loads them
    LoadInterfaceImages();
  }
  std::string text = message;
  for (const std::string& reason : reasons) text += "\n" + reason;
  DisplayText(text, 255, 255, 255, "", 0, 1);
  ReleaseGlobals();
  EndFailed();
}

namespace {

// A missing folder is made (its parents are not); one that cannot be made is fatal, with
// the reason on a line of its own: `cause` when it is known beforehand, else the system's.
void RequireFolder(const std::string& path, const std::string& cause = "") {
  if (ReadDir(path)) return;
  if (CreateDir(path, 0)) return;
  const std::string message = "Could not create the " + path +
                              " folder.  Please ensure that you have the appropriate "
                              "permissions to create this folder.";
  FailStart(message, {cause.empty() ? FileFailureReason() : cause});
}

// One game at a time on a user folder: a second one would empty the first one's working
// folder under it. The lock goes with the process, however it ends.
void LockUserFolder() {
  const int held = LockFile(baseHomeDir + "/game.lock");
  if (held == 1) return;
  const std::string message =
      held == 0 ? "The user folder " + baseHomeDir + " is in use by another copy of Corvel."
                : FileFailure();
  FailStart(message);
}

}  // namespace

int PrepareUserFolders(const std::string& homeCause) {
  // Below the user folder no link is followed; the way to it may hold links.
  SetUserFolder(baseHomeDir);
  RequireFolder(baseHomeDir, homeCause);
  // Before anything in the folder is read or written.
  LockUserFolder();
  LoadConfig(baseHomeDir + "/config.dat");
  // The save folder is the player's to place: a link there is followed. The working folder
  // is the game's own.
  SetLinkedFolder(settings->saveDir);
  RequireFolder(settings->saveDir);
  RecoverSaves();
  RequireFolder(settings->tempDir);
  return 0;
}

void CorvelMain() {
  PlatformInit();
  SetQuitHandler(QuitGame);
  AudioStreamModuleInit();
  AppTitle = std::string("Corvel v1.0a") + " - " + "an action adventure of tiles, scripts and steel";
  const char* home = std::getenv("HOME");
  const bool homeSet = home && *home;
  InitGlobals(homeSet ? home : "", AppFile());
  // Without HOME the user folder lies at the root, which is seldom a user's to write in.
  PrepareUserFolders(homeSet ? "" : "HOME is not set");
  InitVideo(settings->fullScreen);
  InitLUA();
  InitGame();
  CreateTimers();
  DisplayMainMenu();
  FixedRateLogic->Init();
  MainGameLoop();
}
