// The NPC status file of a map: its NPCs, one line each in the layout of "npc.dat".
#include <iterator>
#include <string>

#include "core/globals.h"
#include "core/working_folder.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/system/text.h"
#include "transitions/transitions.h"


std::string NPCStatusName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (size_t at = 0; at < name.size();) {
    const char c = name[at];
    const bool comment = c == '/' && !out.empty() && out.back() == '/';
    if (c == ',' || c == '\r' || c == '\n' || c == '\0' || comment) {
      out += '_';
      ++at;
    } else if (const size_t length = TerminalSafeLength(name, at)) {
      out.append(name, at, length);
      at += length;
    } else {
      out += '?';
      ++at;
    }
  }
  return out;
}

std::string NPCStatusLine(const TActor& npc) {
  const std::string fields[] = {
      StringFromInt(npc.tileID),    StringFromInt(npc.footprintID), StringFromFloat(npc.X),
      StringFromFloat(npc.Y),       StringFromFloat(npc.speedX),    StringFromFloat(npc.speedY),
      StringFromInt(npc.facing),    NPCStatusName(npc.name),        StringFromInt(npc.life),
      StringFromInt(npc.maxLife),   StringFromInt(npc.attitude),    StringFromInt(npc.movement),
      StringFromFloat(npc.walkSpeed), StringFromInt(npc.damage),    StringFromInt(npc.deathTrigger),
      StringFromInt(npc.talkTrigger), StringFromInt(npc.primary ? npc.primary->itemID : 0)};
  std::string line = fields[0];
  for (size_t i = 1; i < std::size(fields); ++i) line += "," + fields[i];
  return line;
}

std::string WriteMapStatus() {
  if (!currentMap || currentMap->mapFile.empty()) return "";
  const std::string& mapFile = currentMap->mapFile;
  // A working folder taken away in play is made again, so that the map in play lands.
  KeepWorkingFolder();
  const std::string mapFailure = currentMap->WriteMapFile(mapFile);
  if (!mapFailure.empty()) return mapFailure;
  // Beside the file and renamed over it, as the map is: a write that fails (a full disk)
  // leaves the NPCs of the last one whole. Scratch, like every file of the working folder.
  const std::string path = mapFile + ".npc", temp = path + ".tmp";
  TStreamPtr stream = WriteStream(temp);
  if (stream) {
    for (const TActorPtr& npc : npcList.ToVector()) {
      if (npc) WriteLine(stream, NPCStatusLine(*npc));
    }
    if (ReplaceFile(stream, temp, path, TKeep::Scratch)) return "";
  }
  return "Could not write the NPC status file " + path + ": " + FileFailureReason();
}

int SaveMapStatus() {
  const std::string failure = WriteMapStatus();
  if (!failure.empty()) WriteError(failure);
  return 0;
}
