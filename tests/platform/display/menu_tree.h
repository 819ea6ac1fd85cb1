#pragma once
// The game window's menus, built by the game's own table, for the display tests.
#include "core/menus.h"
#include "platform/display/display.h"

struct TGameMenus {
  TGadgetPtr window, game, help;
};

inline TGameMenus MakeGameMenus(const TGadgetPtr& window) {
  const std::vector<TGadgetPtr> titles = MakeMenus(window);
  return {window, titles.at(0), titles.at(1)};
}
