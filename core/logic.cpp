// The fixed-rate logic clock: elapsed time turned into whole logic ticks and a remainder.
#include "core/logic.h"
#include <cmath>
#include "core/globals.h"
#include "world/update.h"

TLogicStep LogicStep = &MoveActors;

namespace {

// Real time that one pass may spend catching up: once its steps have taken this long, the
// ticks it has not run yet are dropped, so that a frame is drawn and an event taken at least
// this often (after the step that passed it) whatever a tick costs.
constexpr int32_t kMostCatchUpMs = 100;

// Milliseconds since the clock last measured or was reset. LastTime holds a reading of the
// wrapping counter, so the difference is taken in the counter's own arithmetic.
int32_t SpentSince(const TFixedRateLogic& clock) {
  const auto last = static_cast<uint32_t>(static_cast<int32_t>(clock.LastTime));
  return static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) - last);
}

}  // namespace

float ccCalcMSPerFrame(int rate) { return static_cast<float>(1000.0 / rate); }

int TFixedRateLogic::Init() {
  CalcMS();
  LastTime = static_cast<double>(MilliSecs());
  NumTicks = 0.0;
  LastNumTicks = 1.0;
  SetDelta(1.0f);
  return 0;
}

int TFixedRateLogic::CalcMS() {
  MS = ccCalcMSPerFrame(static_cast<int>(Framerate));
  return 0;
}

int TFixedRateLogic::Calc() {
  const double now = static_cast<double>(MilliSecs());
  // A clock that ran backwards (the counter wrapped) repeats the previous count.
  NumTicks = now >= LastTime ? (now - LastTime) / static_cast<double>(MS) : LastNumTicks;
  LastTime = now;
  // A long stall is not caught up at all; a shorter one at most 50 ticks.
  if (NumTicks > 100.0) NumTicks = LastNumTicks;
  if (NumTicks > 50.0) NumTicks = 50.0;
  LastNumTicks = NumTicks;
  return 0;
}

int TFixedRateLogic::SetDelta(float value) {
  Delta = value;
  return 0;
}

int MainLogicLoop() {
  TFixedRateLogic& clock = *FixedRateLogic;
  clock.Calc();
  // Fixed before the passes: a screen that resets the clock during one of them does not
  // shorten the count, it only drops the fractional pass.
  const int whole = static_cast<int>(std::floor(clock.NumTicks));
  for (int i = 0; i < whole; ++i) {
    clock.SetDelta(1.0f);
    LogicStep();
    // Slow ticks: time is measured from this pass's Calc, or from a reset that a screen
    // opened by the step made, so the time spent in that screen does not count.
    if (SpentSince(clock) >= kMostCatchUpMs) return 0;
  }
  const double fraction = std::fmod(clock.NumTicks, 1.0);
  if (fraction > 0.0) {
    clock.SetDelta(static_cast<float>(fraction));
    LogicStep();
  }
  return 0;
}
