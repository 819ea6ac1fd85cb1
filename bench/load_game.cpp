// Loading a slot of the demo quest whose folder holds 100 maps, and one at the door's byte
// bound (as many maps as fit in SLOT_BYTES), each map with SLOT_NPCS NPCs, side by side with
// what a load did before the slot's door: the save script tried and run, the slot's files
// copied into the working folder around it and again after the shipped maps. Both on the
// build's disk, in alternation; the counters give their median processor and wall times and
// the median of the per-pair ratios (door_x_before).
//
// Then the bytes that one load reads and writes (what passes the read and write calls, from
// /proc/self/io) for a quest of 3, 100 and 1000 maps and the demo's slot: a release's figures
// to hold beside another's.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/demo_game.h"
#include "bench/ratio.h"
#include "core/user_files.h"
#include "core/working_folder.h"
#include "scripting/engine.h"
#include "scripting/sandbox.h"
#include "transitions/transitions.h"
#include "world/update.h"

namespace {

const std::string kRecord = "0.BENCH.sav";

std::string Slot() { return settings->saveDir + "0"; }

// A slot saved from the village with SLOT_NPCS NPCs, then given more maps like the village,
// each with an NPC file of SLOT_NPCS NPCs, up to `maps` maps or the door's byte bound.
void MakeSlot(int maps) {
  static bool started = false;
  if (!started) bench::StartDemoGame("load_game");
  started = true;
  ClearNPCList();
  for (size_t i = 0; i < SLOT_NPCS; ++i)
    AddNPC(2, 40.0f + static_cast<float>((i * 37) % 540),
           40.0f + static_cast<float>((i * 53) % 320), "Dog" + std::to_string(i));
  SaveGame(settings->saveDir + kRecord, Slot());
  const std::string map = Slot() + "/village.map", npcs = Slot() + "/village.map.npc";
  const int64_t pair = FileSize(map) + FileSize(npcs);
  int64_t bytes = FileSize(npcs);
  for (int i = 0; i < maps && bytes + pair <= SLOT_BYTES; ++i, bytes += pair) {
    const std::string name = Slot() + "/more" + std::to_string(i) + ".map";
    CopyFile(map, name);
    CopyFile(npcs, name + ".npc");
  }
}

void CopySlotIn() {
  for (const std::string& name : LoadDir(Slot(), 1))
    if (FileType(Slot() + "/" + name) == FILETYPE_FILE)
      CopyFile(Slot() + "/" + name, settings->tempDir + name);
}

void LoadAsBefore() {
  TSaveScript script(*lua);
  if (!script.Load(settings->saveDir + kRecord + ".lua")) return;
  DeleteDir(settings->tempDir, 1);
  CreateDir(settings->tempDir, 0);
  CopySlotIn();
  script.Run();
  RefillWorkingFolder(false);
  CopySlotIn();
}

void BM_LoadAgainstTheLoadBeforeTheDoor(benchmark::State& state) {
  MakeSlot(static_cast<int>(state.range(0)));
  std::vector<double> doorCpu, doorWall, beforeCpu, beforeWall, ratio;
  for (auto _ : state) {
    double cpu = bench::CpuSeconds(), wall = bench::WallSeconds();
    LoadGame(settings->saveDir + kRecord, Slot());
    doorCpu.push_back(bench::CpuSeconds() - cpu);
    doorWall.push_back(bench::WallSeconds() - wall);
    cpu = bench::CpuSeconds();
    wall = bench::WallSeconds();
    LoadAsBefore();
    beforeCpu.push_back(bench::CpuSeconds() - cpu);
    beforeWall.push_back(bench::WallSeconds() - wall);
    ratio.push_back(doorCpu.back() / std::max(beforeCpu.back(), 1e-9));
  }
  state.counters["door_cpu_ms"] = bench::Median(doorCpu) * 1e3;
  state.counters["door_wall_ms"] = bench::Median(doorWall) * 1e3;
  state.counters["before_cpu_ms"] = bench::Median(beforeCpu) * 1e3;
  state.counters["before_wall_ms"] = bench::Median(beforeWall) * 1e3;
  state.counters["door_x_before"] = bench::Median(ratio);
  state.counters["maps"] = static_cast<double>(LoadDir(Slot(), 1).size() / 2);
}
// 100 maps, and as many as the byte bound lets in.
BENCHMARK(BM_LoadAgainstTheLoadBeforeTheDoor)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The bytes this process has read and written so far.
struct TIoBytes {
  double read = 0, written = 0;
};
TIoBytes IoBytes() {
  std::ifstream io("/proc/self/io");
  TIoBytes bytes;
  std::string key;
  double value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") bytes.read = value;
    if (key == "wchar:") bytes.written = value;
  }
  return bytes;
}

// The demo quest's maps and more like the village, up to `maps`, in a map folder of their own;
// the slot saved from the village before, on the demo's own maps.
void MakeQuestOf(int maps) {
  static bool started = false;
  if (!started) {
    bench::StartDemoGame("load_game_bytes");
    ClearNPCList();
    SaveGame(settings->saveDir + kRecord, Slot());
  }
  started = true;
  const std::string shipped = baseAppDir + "/Maps/";
  const std::string folder = settings->saveDir + "../quest" + std::to_string(maps) + "/";
  CreateDir(folder, 0);
  int made = 0;
  for (const std::string& name : LoadDir(shipped, 1))
    if (CopyFile(shipped + name, folder + name)) ++made;
  for (int i = made; i < maps; ++i)
    CopyFile(shipped + "village.map", folder + "more" + std::to_string(i) + ".map");
  settings->mapDir = folder;
}

void BM_LoadGameBytes(benchmark::State& state) {
  MakeQuestOf(static_cast<int>(state.range(0)));
  TIoBytes used;
  for (auto _ : state) {
    const TIoBytes before = IoBytes();
    LoadGame(settings->saveDir + kRecord, Slot());
    const TIoBytes after = IoBytes();
    used = {after.read - before.read, after.written - before.written};
  }
  state.counters["read_kb"] = used.read / 1024;
  state.counters["written_kb"] = used.written / 1024;
  state.counters["quest_maps"] = static_cast<double>(LoadDir(settings->mapDir, 1).size());
}
BENCHMARK(BM_LoadGameBytes)->Arg(3)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
