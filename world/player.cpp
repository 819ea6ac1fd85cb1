// The player: creation, gold, inventory, items in hand, touch triggers, per-tick bookkeeping.
#include "world/player.h"
#include <cmath>
#include "core/globals.h"
#include "scripting/commands.h"
#include "world/collision.h"
#include "world/wrapping.h"

namespace {

// A null slot reads as id 0, the id of an emptied slot, so both count as empty.
int SlotID(const TItemPtr& item) { return item ? item->itemID : 0; }

}  // namespace

TPlayerPtr TPlayer::CreatePlayer(int tileID, int footprintID, float X, float Y, float speedX,
                                 float speedY, int facing, const std::string& name, int life,
                                 int maxLife, int gold, float walkSpeed, int deathTrigger) {
  auto p = std::make_shared<TPlayer>();
  p->tileID = tileID;
  p->footprintID = footprintID;
  p->X = X;
  p->Y = Y;
  p->speedX = speedX;
  p->speedY = speedY;
  p->facing = facing;
  p->name = name;
  p->life = life;
  p->maxLife = maxLife;
  p->gold = gold;
  p->walkSpeed = walkSpeed;
  p->deathTrigger = deathTrigger;
  p->frame = 0;
  p->attitude = 1;
  for (auto& slot : p->item) slot = std::make_shared<TItem>();
  p->primary = std::make_shared<TItem>();
  p->secondary = std::make_shared<TItem>();
  const TTile* tile = TileAt(tileID);
  // Each facing has its own row of the tile's frames. For example, 12 frames give 3 per row. A
  // missing tile gives 0.
  p->frames = tile ? tile->frames / 4 : 0;
  p->framedir = 1;
  // Drawn in the row of its facing from the first frame on, not the row of facing up.
  p->currentFrame = SheetFrame(p->facing, p->frames, p->frame);
  return p;
}

int TPlayer::GiveGold(int amount) {
  gold = WrappingAdd(gold, amount);
  return 0;
}

int TPlayer::TakeGold(int amount) {
  // A larger amount is refused: the result is 0 and gold is unchanged. A negative amount passes
  // and raises gold.
  if (amount > gold) return 0;
  gold = WrappingSub(gold, amount);
  return 1;
}

int TPlayer::GiveItem(int itemID) {
  if (itemID == 0) return 0;
  int empty = -1;
  for (int i = 0; i < INVENTORY_SLOTS; ++i) {
    // An item already held gets no second slot. If it has ammo, its count grows by the ammoCount
    // of the last game item with that id, capped at ammoMax. For example, 8 of 10 plus 5 gives 10.
    if (SlotID(item[i]) == itemID) {
      TItem& owned = *item[i];
      if (owned.ammoMax > 0) {
        int amount = 0;
        for (int k = 0; k < INVENTORY_SLOTS; ++k) {
          TItemPtr t = GameItemAt(k);
          if (t && t->itemID == itemID) amount = t->ammoCount;
        }
        owned.ammoCount = WrappingAdd(owned.ammoCount, amount);
        if (owned.ammoCount > owned.ammoMax) owned.ammoCount = owned.ammoMax;
      }
      return 0;
    }
    // Only the first empty slot is kept. The loop still runs to the end, so a copy held in a later
    // slot wins.
    if (empty < 0 && SlotID(item[i]) == 0) empty = i;
  }
  if (empty < 0) return 0;
  for (int k = 0; k < INVENTORY_SLOTS; ++k) {
    TItemPtr t = GameItemAt(k);
    if (t && t->itemID == itemID) {
      // The get trigger runs once the slot holds the item. An id that no game item has gives
      // nothing.
      item[empty] = t->CopyItem();
      RunTrigger(item[empty]->getTrigger);
      return 0;
    }
  }
  return 0;
}

int TPlayer::TakeItem(int itemID, int oneUnit) {
  for (auto& slot : item) {
    if (SlotID(slot) != itemID || !slot) continue;
    TItem& it = *slot;
    // The slot is emptied when oneUnit is 0 or on the last unit; otherwise one unit is taken, so 3
    // becomes 2. Only the first matching slot changes.
    if (oneUnit == 0 || it.ammoCount == 1) {
      // Emptied in place, so a hand holding this object is emptied with it.
      it.itemID = 0;
      it.itemType = 0;
      it.ammoCount = 0;
      it.ammoMax = 0;
      it.icon = 0;
      it.useImage = 0;
      it.ammoImage = 0;
      it.useTrigger = 0;
      it.getTrigger = 0;
      it.name.clear();
      it.description.clear();
    } else {
      it.ammoCount = WrappingSub(it.ammoCount, 1);
    }
    return 1;
  }
  return 0;
}

int TPlayer::SetPrimary(int itemID) {
  for (auto& slot : item)
    if (slot && slot->itemID == itemID) primary = slot;
  return 0;
}

int TPlayer::SetSecondary(int itemID) {
  for (auto& slot : item)
    if (slot && slot->itemID == itemID) secondary = slot;
  return 0;
}

int TPlayer::TriggerEvent(float x, float y, TMap& map) {
  // The trigger is looked up before the scope opens, so only RunTrigger runs marked as a touch
  // trigger. The mark ends when the function returns.
  const int trigger = CheckTileTrigger(FloatToInt(x), FloatToInt(y), map, 1, footprintID);
  const TTouchTriggerScope touch(true);
  RunTrigger(trigger);
  return 0;
}

int TPlayer::UpdateActor() {
  tempLogic += Delta * walkSpeed;
  // The counters step down once tempLogic passes walkSpeed. With walkSpeed 2 and Delta 1,
  // tempLogic goes 2, then 4, so they step every second update.
  if (tempLogic > walkSpeed) {
    tempLogic = 0.0f;
    if (invincible > 0) --invincible;
    if (unmovable > 0) --unmovable;
  }
  // Floor rounds toward minus infinity: -0.5 becomes -1, but 0.5 becomes 0.
  speedX = std::floor(speedX);
  speedY = std::floor(speedY);
  return 0;
}
