// The script commands' argument rules, on the state each command was called with.
#include "scripting/args.h"

#include <lauxlib.h>
#include <lua.h>

#include <vector>

#include "platform/system/text.h"
#include "scripting/command_list.h"
#include "scripting/limits.h"
#include "world/said_once.h"

namespace {

// The running command's name and its arguments' names from the command table; a function of no
// command (one a test registers) goes by the name it was called by, with no argument names.
struct TCalled {
  std::string name = "?";
  std::vector<std::string> parameters;
};

TCalled Called(lua_State* L, int count) {
  TCalled called;
  lua_Debug ar;
  if (!lua_getstack(L, 0, &ar)) return called;
  lua_getinfo(L, "nf", &ar);
  const TScriptCommand* command = FindScriptCommand(lua_tocfunction(L, -1));
  lua_pop(L, 1);
  if (ar.name) called.name = ar.name;
  if (!command) return called;
  called.name = command->name;
  std::vector<std::string> names;
  std::string name;
  for (const char* c = command->parameters;; ++c) {
    if (*c == ',' || *c == '\0') {
      if (!Trim(name).empty()) names.push_back(Trim(name));
      name.clear();
      if (*c == '\0') break;
    } else {
      name += *c;
    }
  }
  if (static_cast<int>(names.size()) == count) called.parameters = std::move(names);
  return called;
}

// "takes 4 values (text, r, g, b)"
std::string Takes(const TCalled& called, int count) {
  std::string takes = "takes " + std::to_string(count) + (count == 1 ? " value" : " values");
  if (called.parameters.empty()) return takes;
  takes += " (";
  for (size_t i = 0; i < called.parameters.size(); ++i)
    takes += (i ? ", " : "") + called.parameters[i];
  return takes + ")";
}

// A call with fewer values than the command takes: "'DisplayText' takes 4 values (text, r, g,
// b); it was given 3", after Lua's place of the call.
int MissingArguments(lua_State* L, int count) {
  const TCalled called = Called(L, count);
  const std::string said = "'" + called.name + "' " + Takes(called, count) + "; it was given " +
                           std::to_string(lua_gettop(L));
  return luaL_error(L, "%s", said.c_str());
}

// Stack index of declared argument n (1-based) of count, counting back from the last one
// passed, as a position from the bottom of the command's frame: Lua's argument errors name
// that position, the place of the value in the call ("#1" for GiveGold("x")). A call with
// fewer values than declared fails here, before Lua would read below the command's frame.
int StackIndex(lua_State* L, int n, int count) {
  const int index = lua_gettop(L) + n - count;
  return index < 1 ? MissingArguments(L, count) : index;
}

// A value of the wrong kind, as Lua says it, with the argument's name: "bad argument #2 to
// 'DisplayText' (number expected for r, got table)".
int WrongKind(lua_State* L, int index, int n, int count, const char* expected) {
  const TCalled called = Called(L, count);
  std::string said = std::string(expected) + " expected";
  if (!called.parameters.empty()) said += " for " + called.parameters[static_cast<size_t>(n - 1)];
  said += std::string(", got ") + luaL_typename(L, index);
  return luaL_argerror(L, index, said.c_str());
}

}  // namespace

std::string TScriptArgs::String(int n) const {
  const int index = StackIndex(L, n, count);
  if (!lua_isstring(L, index)) WrongKind(L, index, n, count, "string");
  return std::string(lua_tostring(L, index));
}

double TScriptArgs::Number(int n) const {
  const int index = StackIndex(L, n, count);
  if (!lua_isnumber(L, index)) WrongKind(L, index, n, count, "number");
  return lua_tonumber(L, index);
}

int32_t TScriptArgs::Int(int n) const { return FloatToInt(Number(n)); }

uint8_t TScriptArgs::Byte(int n) const { return static_cast<uint8_t>(Int(n) & 0xFF); }

float TScriptArgs::Real(int n) const { return static_cast<float>(Number(n)); }

void SayNothingDone(lua_State* L, const std::string& why) { SayOfCall(L, "does nothing: " + why); }

void SayOfCall(lua_State* L, const std::string& what) {
  // Said once: a command in a movement trigger is called on every tick.
  const std::string place = ScriptPlace(L);
  SayOnce("'" + Called(L, -1).name + "'" + (place.empty() ? "" : " in " + place) + " " + what);
}

std::string TableNumbers(size_t size) {
  if (size <= 1) return size == 0 ? "and no lines" : "only 0";
  return "only 0 to " + std::to_string(size - 1);
}

int ReturnNumber(lua_State* L, double value) {
  lua_pushnumber(L, value);
  return 1;
}

int ReturnBoolean(lua_State* L, bool value) {
  lua_pushboolean(L, value ? 1 : 0);
  return 1;
}

int ReturnString(lua_State* L, const std::string& value) {
  lua_pushstring(L, value.c_str());
  return 1;
}
