// Confinement of map names to the working folder.
#include "transitions/map_path.h"

#include "core/working_folder.h"
#include "platform/system/app.h"
#include "scripting/commands.h"

namespace {

// True when a ".." step of the name climbs above the folder the name starts in. Empty and
// "." steps stay where they are, so "/b.map" and "sub/../b.map" stay inside.
bool ClimbsOut(const std::string& name) {
  int depth = 0;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string step = name.substr(start, end - start);
    if (step == "..") {
      if (--depth < 0) return true;
    } else if (!step.empty() && step != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string MapNameRefusal(const std::string& map) {
  // A name that begins with the working folder's path is that path; any other name goes
  // after it.
  return ClimbsOut(MapName(map)) ? "its \"..\" would lead out of the working folder" : "";
}

bool MapNameInWorkingFolder(const std::string& map) {
  const std::string refusal = MapNameRefusal(map);
  if (refusal.empty()) return true;
  const std::string place = RunningScriptPlace();
  WriteError("Refused the map \"" + map + "\": " + refusal +
             (place.empty() ? "" : "; " + place + " asked for it") + ".");
  return false;
}
