// The script commands' argument rules, on the state each command was called with.
#include "scripting/args.h"

#include <lauxlib.h>
#include <lua.h>

#include "platform/system/text.h"

namespace {

// A call with fewer values than the command takes: the values passed are its last arguments,
// so its first ones are missing. Said like Lua's argument errors, with the place and the
// command's name: "missing arguments #1 to #3 of 'DisplayText' (it takes 4, got 1)".
int MissingArguments(lua_State* L, int count) {
  const int passed = lua_gettop(L), missing = count - passed;
  lua_Debug ar;
  const char* name = "?";
  if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar) && ar.name) name = ar.name;
  if (missing == 1)
    return luaL_error(L, "missing argument #1 of '%s' (it takes %d, got %d)", name, count, passed);
  return luaL_error(L, "missing arguments #1 to #%d of '%s' (it takes %d, got %d)", missing, name,
                    count, passed);
}

// Stack index of declared argument n (1-based) of count, counting back from the last one
// passed, as a position from the bottom of the command's frame: Lua's argument errors name
// that position, the place of the value in the call ("#1" for GiveGold("x")). A call with
// fewer values than declared fails here, before Lua would read below the command's frame.
int StackIndex(lua_State* L, int n, int count) {
  const int index = lua_gettop(L) + n - count;
  return index < 1 ? MissingArguments(L, count) : index;
}

}  // namespace

std::string TScriptArgs::String(int n) const {
  return std::string(luaL_checkstring(L, StackIndex(L, n, count)));
}

double TScriptArgs::Number(int n) const { return luaL_checknumber(L, StackIndex(L, n, count)); }

int32_t TScriptArgs::Int(int n) const { return FloatToInt(Number(n)); }

uint8_t TScriptArgs::Byte(int n) const { return static_cast<uint8_t>(Int(n) & 0xFF); }

float TScriptArgs::Real(int n) const { return static_cast<float>(Number(n)); }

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
