// NPC lines: "npc.dat" and the per-map NPC status files share the loader. The actors take
// their frame counts and items from the demo quest's tile and item tables. The input is read
// twice: as the quest's table, which holds nothing back, and as the status file of a save
// slot, let in through the slot's door into the working folder and read from there. The NPCs
// of each reading then live a few ticks of the world around a player, on a map of the demo
// quest.
#include "core/globals.h"
#include "core/tables.h"
#include "core/working_folder.h"
#include "fuzz/harness.h"
#include "platform/files/files.h"
#include "transitions/slot_door.h"

namespace {

void Play(const std::vector<TActorPtr>& npcs) {
  for (const TActorPtr& npc : npcs) npcList.AddLast(npc->CopyActor("", -1.0f, -1.0f));
  currentMap = fuzz::DemoMap();
  player = TPlayer::CreatePlayer(0, 0, 300.0f, 200.0f, 0.0f, 0.0f, 1, "Fuzz", 6, 6, 0, 6.0f, 1);
  fuzz::PlayWorld();
  player = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LoadDemoTables();
  const std::string name = "input.map.npc", input = fuzz::InputFile(data, size, name);
  Play(LoadNPCs(input));

  const std::string slot = settings->saveDir + "0";
  CreateDir(slot);
  CopyFile(input, slot + "/" + name);
  const TAdmittedSlot admitted = AdmitSlot(slot);
  if (admitted.refusal.empty() && WriteIntoWorkingFolder(admitted.files).empty())
    Play(LoadNPCs(settings->tempDir + name));
  return 0;
}
