// One logic tick of the demo quest's village with the most NPCs a map brings from a slot
// (SLOT_NPCS), each following the player through the demo's follow.lua, which finds its NPC
// by name: all named "Dog", and all named apart with names of the most bytes a slot brings
// (SLOT_NAME_BYTES), alike but for their last bytes. The movement triggers run every other
// tick, so an iteration is two ticks; against a frame copy in the same run. All named "Dog",
// every trigger moves every NPC: that work grows with the square of their number whatever
// the names cost.
#include <benchmark/benchmark.h>

#include "bench/demo_game.h"
#include "bench/ratio.h"
#include "core/user_files.h"
#include "world/update.h"

namespace {

constexpr int kDog = 2;  // the demo's NPC kind that runs follow.lua

enum { kAllDog, kShortNames, kLongNames };

void StartWithNPCs(int names) {
  static bool started = false;
  if (!started) bench::StartDemoGame("named_npcs");
  started = true;
  ClearNPCList();
  for (size_t i = 0; i < SLOT_NPCS; ++i) {
    std::string name = "Dog";
    if (names == kShortNames) name += std::to_string(i);
    if (names == kLongNames) {
      name = std::string(SLOT_NAME_BYTES, 'n');
      name.replace(name.size() - 8, 8, std::to_string(10000000 + i));
    }
    AddNPC(kDog, 40.0f + static_cast<float>((i * 37) % 540),
           40.0f + static_cast<float>((i * 53) % 320), name);
  }
  Delta = 1.0f;
}

void BM_TwoTicksOfNamedNPCs(benchmark::State& state) {
  StartWithNPCs(static_cast<int>(state.range(0)));
  bench::AgainstFrameCopy(state, [] {
    MoveActors();
    MoveActors();
  });
  static const char* const kLabels[] = {"all named Dog", "named apart, short names",
                                        "named apart, names of 1024 bytes"};
  state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_TwoTicksOfNamedNPCs)
    ->Arg(kShortNames)
    ->Arg(kLongNames)
    ->Arg(kAllDog)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
