// The save slots on disk, their listing, and the slot box the save and load dialogs share.
#include "screens/save_slots.h"

#include "core/globals.h"
#include "core/user_files.h"
#include "dialogs/dialogs.h"
#include "screens/screen_text.h"

const char* const EmptySlotName = "**EMPTY**";

std::string SaveRecordPath(int slot, const std::string& name) {
  return settings->saveDir + StringFromInt(slot) + "." + name + ".sav";
}

std::string SlotFolder(int slot) { return settings->saveDir + StringFromInt(slot); }

namespace {

// The slot's thumbnail, or none. A slot folder or a thumbnail that is there but cannot be read
// says so, with the reason; one that is missing is a slot without a picture, and one refused
// for what it is (a link, no ordinary file, too large) was said where it was refused.
TImagePtr SlotThumbnail(int slot) {
  const std::string folder = SlotFolder(slot), path = folder + "/save.png";
  TImagePtr image = LoadImage(path, -1, THUMBNAIL_BYTES, THUMBNAIL_PIXELS);
  if (image) return image;
  if (FileType(folder) == FILETYPE_DIR) {
    const std::string why = ListFailure(folder);
    if (!why.empty()) {
      WriteError("Could not read the slot folder " + folder + ": " + why);
      return nullptr;
    }
  }
  const std::string why = ReadDenied(path, THUMBNAIL_BYTES);
  if (!why.empty()) WriteError("Could not read the thumbnail " + path + ": " + why);
  return nullptr;
}

}  // namespace

TSaveSlots ListSaveSlots() {
  // A save cut short is finished or undone first, so that a slot lists whole or not at all.
  const std::array<std::string, SAVE_SLOTS> left = RecoverSaves();
  TSaveSlots slots;
  for (const std::string& entry : LoadDir(settings->saveDir, 1)) {
    int slot = -1;
    std::string name;
    if (!ParseSaveRecordName(entry, slot, name) ||
        FileType(settings->saveDir + entry) != FILETYPE_FILE)
      continue;
    slots.name[slot] = name;
  }
  // Once per slot in use, however many records name it.
  for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
    if (slots.name[slot].empty()) {
      const std::string held = left[slot].empty() ? "" : HeldIn(slot);
      slots.name[slot] = held.empty() ? EmptySlotName : "**HELD IN " + StripDir(held) + "**";
      if (!held.empty()) slots.held[slot] = left[slot];
      continue;
    }
    slots.thumbnail[slot] = SlotThumbnail(slot);
  }
  return slots;
}

TDialogFrame SlotFrame() { return DialogFrame(96); }

std::string SlotLabel(int slot) { return "Slot " + StringFromInt(slot + 1) + " - "; }

void DrawSlotBox(const TDialogFrame& frame, const TSaveSlots& slots, int selected,
                 const std::string& title, const TSlotColour& rowColour) {
  const int textLeft = SlotTextLeft(frame);
  SetColor(255, 255, 255);
  DrawDialogFrame(frame);
  if (slots.thumbnail[selected])
    DrawImage(slots.thumbnail[selected], frame.left + frame.width - 179, 160, 0);
  DrawScreenText(title, textLeft, 160, titleColor);
  for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
    const std::array<int, 3> rgb = rowColour(slot);
    DrawScreenText(SlotLabel(slot) + slots.name[slot], textLeft, SlotRowY(slot), rgb[0], rgb[1],
                   rgb[2]);
  }
}
