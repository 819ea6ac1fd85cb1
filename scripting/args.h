#pragma once
// The one implementation of the script commands' argument rules.
//
// A command declares how many arguments it takes and reads them counting back from the
// last one passed: declared argument n of count is the value count - n places before the
// last, so extra leading arguments are ignored. A value that does not check raises Lua's
// argument error, naming the place of the value in the call and the argument's name; a call
// with too few values raises an error giving the count the command takes, its arguments'
// names (from the command table) and the count given. Either ends the running script.
// Every read works on the state the command was called with.
#include <cstdint>
#include <string>

struct lua_State;

class TScriptArgs {
public:
  TScriptArgs(lua_State* state, int count) : L(state), count(count) {}
  std::string String(int n) const;  // a string, or a number in Lua's text form
  double Number(int n) const;       // a number, or a string that reads as one
  int32_t Int(int n) const;         // truncated toward zero; NaN 0, saturating
  uint8_t Byte(int n) const;        // the low 8 bits of the int
  float Real(int n) const;          // as a 32-bit float

  lua_State* L;
  int count;
};

// A number that names nothing in the quest's table (a track, a sound, a kind of NPC, an item)
// makes the command do nothing, as it always has; the author is told once on standard error,
// with the script and line: "'PlayMusic' in Triggers/x.lua at line 3 does nothing: music.dat
// has no track 9, only 0 to 2". `why` is the part after "does nothing: ".
void SayNothingDone(lua_State* L, const std::string& why);
// The same for a command that does its work all the same: "'SetObject' in Triggers/x.lua at
// line 3 " + `what`, said once.
void SayOfCall(lua_State* L, const std::string& what);
// "only 0 to 2" ("only 0", or "and no lines" for an empty table): the numbers a 0-based
// table of `size` entries has.
std::string TableNumbers(size_t size);

// Results: each pushes one value on the command's state and returns 1, the count to return.
int ReturnNumber(lua_State* L, double value);
int ReturnBoolean(lua_State* L, bool value);
int ReturnString(lua_State* L, const std::string& value);
// No result: the script gets no value.
constexpr int NoResult = 0;
