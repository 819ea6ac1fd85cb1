// Which game is in play, by number.
#include "core/game_in_play.h"

namespace {

unsigned gamesBegun = 0;

}  // namespace

TGameInPlay::TGameInPlay() : number_(gamesBegun) {}

TGameInPlay TGameInPlay::Next() { return TGameInPlay(gamesBegun + 1); }

bool TGameInPlay::Replaced() const { return number_ != gamesBegun; }

void BeginAnotherGame() { ++gamesBegun; }
