// NPC lines: "npc.dat" and the per-map NPC status files share the loader. The actors take
// their frame counts and items from the demo quest's tile and item tables. The input is read
// twice: as the quest's table, which holds nothing back, and as the status file of a save
// slot, let in through the slot's door into the working folder and read from there. The NPCs
// of each reading then live a few ticks of the world around a player, on a map of the demo
// quest. The slot's NPCs first live two ticks with the demo's movement trigger that finds an
// NPC by its name (follow.lua) in the trigger table, each NPC whose movement names it running
// it, and those ticks are held to a bound of processor time: an input that a slot may hold
// and that makes them slower is a finding.
#include <cstdio>
#include <cstdlib>

#include "core/globals.h"
#include "core/tables.h"
#include "core/working_folder.h"
#include "fuzz/harness.h"
#include "platform/files/files.h"
#include "platform/system/clock.h"
#include "scripting/commands.h"
#include "scripting/engine.h"
#include "transitions/slot_door.h"
#include "world/missile.h"
#include "world/update.h"

namespace {

// The most processor time two ticks may take: a fixed part (the trigger's first run), and a
// part for each NPC, about ten times what a run of the trigger for an NPC of the door's
// longest name takes (30-60 us, sanitizers on or off): a lookup that went through every
// NPC's name, or anything else that grows with the NPCs for each of them, passes it soon.
constexpr int64_t kTicksMicros = 20000;
constexpr int64_t kMicrosPerNPC = 500;

// The demo's trigger table with follow.lua alone left in it, at its own place; and the
// functions of the demo's setup script that give a movement trigger its NPC.
const std::vector<std::string>& FollowOnly() {
  static const std::vector<std::string> table = [] {
    InitLUA();
    lua->RunScriptFile(settings->triggerDir + "setup.lua");
    std::vector<std::string> only = LoadTriggers(settings->triggerDir + "triggers.dat");
    for (std::string& script : only)
      if (script != "follow.lua") script.clear();
    return only;
  }();
  return table;
}

void Enter(const std::vector<TActorPtr>& npcs) {
  for (const TActorPtr& npc : npcs) npcList.AddLast(npc->CopyActor("", -1.0f, -1.0f));
  currentMap = fuzz::DemoMap();
  player = TPlayer::CreatePlayer(0, 0, 300.0f, 200.0f, 0.0f, 0.0f, 1, "Fuzz", 6, 6, 0, 6.0f, 1);
}

void Play(const std::vector<TActorPtr>& npcs) {
  Enter(npcs);
  fuzz::PlayWorld();
  player = nullptr;
}

// A movement trigger runs on the second tick of an NPC that walks at all.
void FollowTicks(const std::vector<TActorPtr>& npcs) {
  Trigger = FollowOnly();
  Enter(npcs);
  Delta = 1.0f;
  const int64_t began = ThreadCpuMicros();
  MoveActors();
  MoveActors();
  const int64_t took = ThreadCpuMicros() - began;
  const auto count = static_cast<int64_t>(npcs.size());
  if (took > kTicksMicros + kMicrosPerNPC * count) {
    std::fprintf(stderr, "corvel fuzz: two ticks of %lld NPCs took %lld us of processor time\n",
                 static_cast<long long>(count), static_cast<long long>(took));
    std::abort();
  }
  Trigger.clear();
  ClearMissileList();
  ClearNPCList();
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
  if (admitted.refusal.empty() && ReplaceWorkingFolder(admitted.files).empty()) {
    const std::vector<TActorPtr> npcs = LoadNPCs(settings->tempDir + name);
    FollowTicks(npcs);
    Play(npcs);
  }
  return 0;
}
