#pragma once
// The window's menus: each title with its entries, and each entry with its text, tag, hot key
// and what choosing it does. The window is made from this table and its choices run from it.
#include <cstdint>
#include <vector>
#include "core/config.h"
#include "platform/display/display.h"

struct TMenuEntry {
  const char* text;
  int tag;
  // The key of the same action: its default code is shown beside the entry; null for none.
  uint8_t TConfig::*hotKey;
  void (*action)();
};

struct TMenu {
  const char* title;  // with & before its mnemonic
  int tag;
  std::vector<TMenuEntry> entries;
};

// The menus in the order of the strip: the game's, then help.
extern const std::vector<TMenu> kMenus;

// Makes the table's menus in the window's menu strip; their title gadgets, in the table's
// order.
std::vector<TGadgetPtr> MakeMenus(const TGadgetPtr& window);
// Runs the action of the entry with the tag; any other tag does nothing.
void MenuAction(int tag);
