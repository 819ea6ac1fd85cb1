// The NPC status file of a map: its NPCs, one line each in the layout of "npc.dat".
#include <array>
#include <string>

#include "core/globals.h"
#include "core/tables.h"
#include "core/working_folder.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/system/text.h"
#include "transitions/transitions.h"

std::string NPCStatusName(const std::string& name) {
  std::string out = name;
  for (size_t at = 0; at < out.size(); ++at) {
    const char c = out[at];
    const bool comment = c == '/' && at > 0 && out[at - 1] == '/';
    if (c == ',' || c == '\r' || c == '\n' || c == '\0' || comment) out[at] = '_';
  }
  return out;
}

std::string NPCStatusLine(const TActor& npc) {
  std::array<std::string, NPC_FIELDS> fields;
  fields[NPC_TILE] = StringFromInt(npc.tileID);
  fields[NPC_FOOTPRINT] = StringFromInt(npc.footprintID);
  fields[NPC_X] = StringFromFloat(npc.X);
  fields[NPC_Y] = StringFromFloat(npc.Y);
  fields[NPC_SPEED_X] = StringFromFloat(npc.speedX);
  fields[NPC_SPEED_Y] = StringFromFloat(npc.speedY);
  fields[NPC_FACING] = StringFromInt(npc.facing);
  fields[NPC_NAME] = NPCStatusName(npc.name);
  fields[NPC_LIFE] = StringFromInt(npc.life);
  fields[NPC_MAX_LIFE] = StringFromInt(npc.maxLife);
  fields[NPC_ATTITUDE] = StringFromInt(npc.attitude);
  fields[NPC_MOVEMENT] = StringFromInt(npc.movement);
  fields[NPC_WALK_SPEED] = StringFromFloat(npc.walkSpeed);
  fields[NPC_DAMAGE] = StringFromInt(npc.damage);
  fields[NPC_DEATH_TRIGGER] = StringFromInt(npc.deathTrigger);
  fields[NPC_TALK_TRIGGER] = StringFromInt(npc.talkTrigger);
  fields[NPC_ITEM] = StringFromInt(npc.primary ? npc.primary->itemID : 0);
  std::string line = fields[0];
  for (size_t i = 1; i < fields.size(); ++i) line += "," + fields[i];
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
