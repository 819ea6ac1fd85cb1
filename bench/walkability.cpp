// The walkability test alone, as the demo quest's dog makes it (its sprite and footprint) on
// the village map: one iteration tests the dog's footprint at every third pixel of the field,
// against a frame copy in the same run. The counter "us_per_1000" gives the processor time of
// a thousand tests.
#include <benchmark/benchmark.h>

#include "bench/demo_game.h"
#include "bench/ratio.h"
#include "world/collision.h"
#include "world/tile.h"

namespace {

constexpr int kDog = 2;  // the demo's NPC kind that follows the player

void BM_WalkabilityTest(benchmark::State& state) {
  bench::StartDemoGame("walkability");
  const TActor& dog = *npcType[kDog];
  const TImagePtr sprite = TileImage(dog.tileID);
  const int w = ImageWidth(sprite), h = ImageHeight(sprite);
  TMap& map = *currentMap;
  int tests = 0, walkable = 0;
  bench::TAgainstFrameCopy pair;
  for (auto _ : state) {
    tests = walkable = 0;
    pair.Run([&] {
      for (float y = -2.0f; y < 390.0f; y += 3.0f) {
        for (float x = -2.0f; x < 614.0f; x += 3.0f) {
          walkable += CheckWalkability(x, y, w, h, map, dog.footprintID);
          ++tests;
        }
      }
    });
    benchmark::DoNotOptimize(walkable);
  }
  pair.Report(state);
  state.counters["us_per_1000"] = state.counters["cpu_us"] * 1000.0 / tests;
  state.counters["walkable"] = walkable;
  state.counters["tests"] = tests;
}
BENCHMARK(BM_WalkabilityTest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
