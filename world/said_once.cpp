// Lines about the quest's own mistakes, said once.
#include "world/said_once.h"

#include <set>

#include "platform/system/app.h"

void SayOnce(const std::string& line) {
  static std::set<std::string> said;
  constexpr size_t kMostRemembered = 1024;
  if (said.count(line)) return;
  if (said.size() == kMostRemembered) said.clear();
  said.insert(line);
  WriteError(line);
}
