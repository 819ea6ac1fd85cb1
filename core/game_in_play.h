#pragma once
// Which game is in play. A new game, a load and a return to the title each begin another, and
// may do so inside a script that a step of the game before is running: KillPlayer and EndGame
// run whole games nested in themselves. That script's remaining statements run in the new
// game; the step that ran it (a trip, a load, a new game, a dialog) asks, once the script has
// returned, whether its game is still in play, and when it is not it does nothing more for it.

class TGameInPlay {
public:
  // The game in play now.
  TGameInPlay();
  // The game that the next new game, load or title begins: for the step that begins it, to tell
  // afterwards whether a game begun inside its scripts took that game's place.
  static TGameInPlay Next();
  // True once another game than this one has begun.
  bool Replaced() const;

private:
  explicit TGameInPlay(unsigned number) : number_(number) {}
  unsigned number_;
};

// Another game begins: a new one, a loaded one, or none yet (the title).
void BeginAnotherGame();
