// The window's menus; their entries open the same screens as their keys.
#include "core/menus.h"

#include "core/game.h"
#include "core/globals.h"
#include "dialogs/dialogs.h"

// Each title carries a tag and its entries; an entry's tag is what MenuAction matches, and its
// hotKey names the key member of TConfig whose screen the action opens through KeyActions.
const std::vector<TMenu> kMenus = {
    {"&Game",
     1,
     {
         {"Save Game", 100, &TConfig::kSave, [] { KeyActions.save(); }},
         {"Load Game", 101, &TConfig::kLoad, [] { KeyActions.load(0); }},
         {"Inventory", 103, &TConfig::kInventory, [] { KeyActions.inventory(); }},
         {"Options", 102, &TConfig::kOption, [] { KeyActions.options(0); }},
     }},
    {"&Help",
     2,
     {
         {"About Corvel", 201, nullptr,
          [] { DisplayOptions(AppTitle, "OK", "", "", 0, 255, 255, 255, "", 0); }},
     }},
};

std::vector<TGadgetPtr> MakeMenus(const TGadgetPtr& window) {
  const TGadgetPtr root = WindowMenu(window);
  std::vector<TGadgetPtr> titles;
  for (const TMenu& menu : kMenus) {
    titles.push_back(CreateMenu(menu.title, menu.tag, root));
    for (const TMenuEntry& entry : menu.entries) {
      // The shortcut shown is the key's default from kConfigFields, not the bound value in
      // settings; "Save Game" shows 83 even when rebound, and "About Corvel" gets 0.
      const int hotKey = entry.hotKey ? ConfigDefault(entry.hotKey) : 0;
      CreateMenu(entry.text, entry.tag, titles.back(), hotKey, 0);
    }
  }
  UpdateWindowMenu(window);
  return titles;
}

void MenuAction(int tag) {
  for (const TMenu& menu : kMenus) {
    for (const TMenuEntry& entry : menu.entries) {
      // Every entry with this tag runs; the table's tags are distinct, so at most one, and an
      // unknown tag does nothing.
      if (entry.tag == tag) entry.action();
    }
  }
}
