#pragma once
// Lines about the quest's own mistakes, said on standard error once in a run.
#include <string>

// Writes the line unless it was said before. A map is read at every visit, a script command
// may run on every tick: each mistake is said the first time it is met. What was said is
// forgotten past a bound, so that a run meeting ever new mistakes does not fill the memory.
void SayOnce(const std::string& line);
