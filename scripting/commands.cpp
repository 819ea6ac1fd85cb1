// The command table and the trigger runner.
#include "scripting/commands.h"

#include "core/globals.h"
#include "scripting/command_list.h"
#include "scripting/engine.h"
#include "scripting/limits.h"

#define CORVEL_COMMAND_ENTRY(name, parameters) {#name, LUA_##name, parameters},
const TScriptCommand kScriptCommands[] = {CORVEL_SCRIPT_COMMANDS(CORVEL_COMMAND_ENTRY)};
#undef CORVEL_COMMAND_ENTRY

const TScriptCommand* FindScriptCommand(lua_CFunction function) {
  for (const TScriptCommand& command : kScriptCommands)
    if (command.function == function) return &command;
  return nullptr;
}

int InitLUA() {
  if (!lua) lua = std::make_unique<TLuaScriptEngine>();
  lua->Reset();
  for (const TScriptCommand& command : kScriptCommands)
    lua->AddFunction(command.function, command.name);
  return 0;
}

int RunTrigger(int n) {
  if (!lua || !settings) return 0;
  if (n < 1 || static_cast<size_t>(n) >= Trigger.size()) return 0;
  // An empty line of the trigger table names no script: a trigger without one, by design.
  const std::string& script = Trigger[static_cast<size_t>(n)];
  if (!script.empty()) lua->RunScriptFile(settings->triggerDir + script);
  return 0;
}

namespace {

// Calls the script function `name` with the one argument that `add` passes to the engine.
template <typename TAdd>
int CallWithOne(const std::string& name, TAdd add) {
  if (!lua) return 0;
  lua->BeginLUAFunctionCall();
  add(*lua);
  return lua->CallFunction(name, 1);
}

}  // namespace

int CallScriptFunction(const std::string& name, const std::string& argument) {
  return CallWithOne(name, [&](TLuaScriptEngine& e) { e.AddStringParameter(argument); });
}

int CallScriptFunction(const std::string& name, double argument) {
  return CallWithOne(name, [&](TLuaScriptEngine& e) { e.AddNumberParameter(argument); });
}

std::string RunningScriptPlace() { return lua ? ScriptPlace(lua->m_lua_state) : ""; }
