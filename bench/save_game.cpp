// A save of a game whose working folder holds 100 or 1000 maps (the demo quest's three and
// the rest like them) into a slot that holds the last save, on the build's disk, against a
// frame copy in the same run; and the system calls that one save makes.
#include <benchmark/benchmark.h>

#include "bench/demo_game.h"
#include "bench/ratio.h"
#include "bench/syscalls.h"
#include "transitions/transitions.h"

namespace {

void Save() { SaveGame(settings->saveDir + "0.BENCH.sav", settings->saveDir + "0"); }

std::string ExtraMap(int i) { return settings->tempDir + "more" + std::to_string(i) + ".map"; }

// The demo game with `maps` maps in its working folder, and a save of them in the slot to
// replace.
void StartSaving(int maps) {
  static int made = 0;
  if (made == 0) {
    bench::StartDemoGame("save_game");
    made = 3;
  }
  for (; made < maps; ++made) CopyFile(settings->tempDir + "village.map", ExtraMap(made));
  for (; made > maps; --made) DeleteFile(ExtraMap(made - 1));
  Save();
}

void BM_SaveGame(benchmark::State& state) {
  StartSaving(static_cast<int>(state.range(0)));
  bench::AgainstFrameCopy(state, Save);
}
BENCHMARK(BM_SaveGame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaveSystemCalls(benchmark::State& state) {
  StartSaving(static_cast<int>(state.range(0)));
  bench::SyscallsOf(state, Save);
}
BENCHMARK(BM_SaveSystemCalls)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
