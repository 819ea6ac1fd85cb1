#pragma once
// The script commands, in registration order, each with the names of its arguments in the
// order a script passes them (what the argument errors name). Each group lives in its own
// file: cmd_npc.cpp, cmd_player.cpp, cmd_map.cpp, cmd_travel.cpp, cmd_presentation.cpp.
struct lua_State;
typedef int (*lua_CFunction)(lua_State*);

#define CORVEL_SCRIPT_COMMANDS(X) \
  X(AddMissile, "name") \
  X(AddSpecialMissile, "name, targetX, targetY") \
  X(AddNPC, "type, name, x, y") \
  X(AddPlayer, "tile, footprint, x, y") \
  X(AvoidPlayer, "name") \
  X(CheckItem, "item") \
  X(DisplayOptions, "text, option1, option2, option3, r, g, b") \
  X(DisplayOptionsP, "text, option1, option2, option3, r, g, b, image, imageRight") \
  X(DisplaySplash, "image, seconds, noSkip") \
  X(DisplayText, "text, r, g, b") \
  X(DisplayTextP, "text, r, g, b, image, imageRight") \
  X(DisplayVideo, "file") \
  X(EndGame, "") \
  X(FacePlayer, "name") \
  X(FollowPlayer, "name") \
  X(GetActor, "") \
  X(GetActorX, "name") \
  X(GetActorY, "name") \
  X(GetFlag, "flag") \
  X(GetMoveCurrent, "name") \
  X(GetMoveGoal, "name") \
  X(GetRandom, "upper") \
  X(GetTriggerX, "") \
  X(GetTriggerY, "") \
  X(GiveGold, "amount") \
  X(GiveItem, "item") \
  X(GiveLife, "amount") \
  X(GiveMaxLife, "amount") \
  X(GoToMap, "map, transition") \
  X(KillPlayer, "") \
  X(LockControls, "") \
  X(MoveActor, "name, x, y, goal") \
  X(MovePlayer, "x, y, facing") \
  X(PlayMusic, "track") \
  X(PlaySound, "sound") \
  X(RemoveActor, "name") \
  X(SetAttitude, "name, attitude") \
  X(SetClearTrigger, "map, trigger") \
  X(SetEntryTrigger, "map, trigger") \
  X(SetExitTrigger, "map, trigger") \
  X(SetFeature, "map, x, y, tile, walkability") \
  X(SetFlag, "flag, value") \
  X(SetMoveCurrent, "name, value") \
  X(SetMoveGoal, "name, value") \
  X(SetMovement, "name, movement") \
  X(SetObject, "map, x, y, tile, walkability, trigger, interaction, mode") \
  X(SetOverlay, "map, x, y, tile, walkability, alpha") \
  X(SetPlayerTile, "tile") \
  X(SetPlayerItemAmmoTile, "item, tile") \
  X(SetPlayerItemMeleeTile, "item, tile") \
  X(SetPrimary, "item") \
  X(SetTile, "map, x, y, tile, walkability") \
  X(Sleep, "ms") \
  X(TakeGold, "amount") \
  X(TakeItem, "item, oneUnit") \
  X(TakeLife, "amount") \
  X(UnlockControls, "") \
  X(Wait, "name, ms")

#define CORVEL_DECLARE_COMMAND(name, parameters) int LUA_##name(lua_State* L);
CORVEL_SCRIPT_COMMANDS(CORVEL_DECLARE_COMMAND)
#undef CORVEL_DECLARE_COMMAND

// A command of the table: its name, its function and its arguments' names ("text, r, g, b").
struct TScriptCommand {
  const char* name;
  lua_CFunction function;
  const char* parameters;
};

// The table, in registration order.
extern const TScriptCommand kScriptCommands[];
// The command whose function is `function`; null for a function of no command.
const TScriptCommand* FindScriptCommand(lua_CFunction function);
