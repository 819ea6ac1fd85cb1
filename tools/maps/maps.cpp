// Map descriptions (docs/maps.md describes the format for authors), line by line:
//   // a comment            (also empty lines)
//   id N                    entry NAME|N   exit NAME|N   clear NAME|N   (map triggers)
//   cell C TOKEN...         what the grid character C stands for
//   grid                    followed by 13 lines of 20 characters
// Cell tokens: ground=TILE, feature=TILE, object=TILE (or object=none), each with a
// final "!" for walkability 0; overlay=TILE@ALPHA; touch=TRIGGER or talk=TRIGGER for the
// object cell. Tiles are named by their file name without ".png"; triggers by script file.
#include "tools/maps/maps.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/tables.h"
#include "world/map.h"

namespace {

// What one legend character puts into every grid square it fills. Ground and feature start as tile
// -1 with walkability 1, and BuildMap gives object and overlay the same start before reading
// tokens, so a layer without a token stays empty and walkable.
struct TCellSpec {
  TMapTile ground{-1, 1}, feature{-1, 1};
  TObject object;
  TOverlay overlay;
};

// Strips spaces, tabs and carriage returns from both ends. A string made only of them gives "",
// because `a` is npos and `b` is never used.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Appends without clearing, so a caller that reuses the vector clears it first, as ReadQuestNames
// does. A trailing '\r' is dropped so CRLF files read like LF ones. Returns false only when the
// file cannot be opened.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// Accepts only a whole int that fills the string. "12" gives 12; "12x" stops with used 2 and
// fails, though `value` has already been set to 12. Text that is not numeric, or is out of range,
// throws from stoi and fails.
bool Number(const std::string& s, int& value) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    value = std::stoi(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size();
}

// A real number written whole, such as "0.7".
bool Real(const std::string& s, float& value) {
  // The empty check is needed because strtof on "" leaves `end` at the start, which equals start +
  // size, so "" would otherwise pass. "0.7x" fails because `end` stops before the 'x'.
  if (s.empty()) return false;
  char* end = nullptr;
  value = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// A character of a message: control characters written as escapes, so a tab shows.
std::string Shown(char c) {
  if (c == '\t') return "\\t";
  // The cast to unsigned keeps bytes above 127 printed as they stand instead of escaping them.
  if (static_cast<unsigned char>(c) >= 32) return std::string(1, c);
  char escaped[8];
  // A carriage return (13) becomes "\x0d". Eight bytes hold its four characters and the
  // terminator.
  std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
  return escaped;
}

const char* const kTriggerNames =
    "a trigger is a script's name as it stands in triggers.dat, or a trigger number";

// A number is taken as it stands when it lies from 0 to triggerLines: with a 5-line triggers.dat,
// "0" to "5" pass and "6" gets UnknownTriggerNote's message. A name is looked up in
// names.triggers, whose numbers ReadQuestNames counts from 1.
bool Trigger(const TQuestNames& names, const std::string& s, int& value, std::string& error) {
  if (Number(s, value)) {
    if (value >= 0 && value <= names.triggerLines) return true;
    error = UnknownTriggerNote(value, static_cast<size_t>(names.triggerLines));
    return false;
  }
  const auto it = names.triggers.find(s);
  if (it == names.triggers.end()) {
    error = s.empty() ? std::string("no trigger given: ") + kTriggerNames
                      : "unknown trigger '" + s + "': " + kTriggerNames;
    return false;
  }
  value = it->second;
  return true;
}

// Walkability is reset on every call, so a later token for the same layer replaces both fields. A
// trailing "!" is removed before lookup: "rock!" looks up "rock" with walkability 0. "none!" gives
// tile -1 and walkability 0.
bool Tile(const TQuestNames& names, std::string s, TMapTile& cell, std::string& error) {
  cell.walkability = 1;
  if (!s.empty() && s.back() == '!') {
    cell.walkability = 0;
    s.pop_back();
  }
  if (s == "none") {
    cell.tileID = -1;
    return true;
  }
  const auto it = names.tiles.find(s);
  if (it == names.tiles.end()) {
    const char* const from = "a tile is a picture's file name as it stands in tiles.dat, "
                             "without \".png\"";
    error = s.empty() ? std::string("no tile given: ") + from
                      : "unknown tile '" + s + "': " + from;
    return false;
  }
  cell.tileID = it->second;
  return true;
}

bool Overlay(const TQuestNames& names, const std::string& value, TOverlay& overlay,
             std::string& error) {
  const size_t at = value.find('@');
  if (at == std::string::npos) {
    error = "an overlay needs its alpha after '@', such as overlay=" +
            (value.empty() ? std::string("treetop") : value) + "@0.7";
    return false;
  }
  if (!Tile(names, value.substr(0, at), overlay, error)) return false;
  const std::string alpha = value.substr(at + 1);
  if (!Real(alpha, overlay.alpha)) {
    error = "the overlay's alpha '" + alpha + "' is not a number: it is written as 0.7, " +
            "from 0.0 (invisible) to 1.0 (solid)";
    return false;
  }
  return true;
}

// Reads the rest of a cell line as KEY=VALUE tokens. A token without '=' passes an empty value to
// its key's reader. A later token with the same key overwrites the earlier one, and any text left
// on the line, a "//" included, is read as more tokens.
bool CellSpec(const TQuestNames& names, std::istringstream& tokens, TCellSpec& spec,
              std::string& error) {
  std::string token;
  while (tokens >> token) {
    const size_t eq = token.find('=');
    const std::string key = token.substr(0, eq),
                      value = eq == std::string::npos ? "" : token.substr(eq + 1);
    bool ok = true;
    if (key == "ground") ok = Tile(names, value, spec.ground, error);
    else if (key == "feature") ok = Tile(names, value, spec.feature, error);
    else if (key == "object") ok = Tile(names, value, spec.object, error);
    else if (key == "overlay") ok = Overlay(names, value, spec.overlay, error);
    else if (key == "touch" || key == "talk") {
      // touch and talk share the object's trigger and set its interaction to 1 or 2. Whichever
      // comes last decides both.
      int trigger = 0;
      ok = Trigger(names, value, trigger, error);
      spec.object.trigger = trigger;
      spec.object.interaction = key == "touch" ? 1 : 2;
    } else {
      error = "unknown token '" + token + "': a cell takes ground=, feature=, object=, " +
              "overlay=, touch= and talk=";
      return false;
    }
    if (!ok) {
      // A reader's message gets the token in front, for example "in 'ground=lava', unknown tile
      // 'lava': ...".
      error = "in '" + token + "', " + error;
      return false;
    }
  }
  return true;
}

// The characters that have a cell line, for a message: "(cells: # . P)".
std::string LegendCharacters(const std::map<char, TCellSpec>& legend) {
  // std::map keeps the characters in byte order, so the legend '.', '#', 'P' is listed as "(cells:
  // # . P)".
  if (legend.empty()) return "(no cells)";
  std::string known = "(cells:";
  for (const auto& entry : legend) known += " " + Shown(entry.first);
  return known + ")";
}

}  // namespace

bool ReadQuestNames(const std::string& tilesDat, const std::string& triggersDat, TQuestNames& names,
                    std::string& error) {
  std::vector<std::string> lines;
  // The comma expression sets the message and returns false in one statement; the same pattern is
  // used throughout this file.
  if (!ReadLines(tilesDat, lines)) return error = "cannot read " + tilesDat, false;
  int number = 0;
  // Tiles are numbered from 0 over the lines left non-empty once text from "//" on is cut. The
  // name is the text before the first ',' with a trailing ".png" removed, so "grass.png,1" becomes
  // "grass". A duplicate name keeps the later number.
  for (std::string line : lines) {
    const size_t comment = line.find("//");
    if (comment != std::string::npos) line = line.substr(0, comment);
    if (line.empty()) continue;
    std::string file = line.substr(0, line.find(','));
    // The size must be above 4, so a name that is only ".png" is kept as it stands.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) file.resize(file.size() - 4);
    names.tiles[file] = number++;
  }
  lines.clear();
  if (!ReadLines(triggersDat, lines)) return error = "cannot read " + triggersDat, false;
  const std::string folder = std::filesystem::path(triggersDat).parent_path().string();
  // An empty parent gives "", so no lone "/" is passed to CommentLineNote as the scripts folder.
  const std::string scripts = folder.empty() ? "" : folder + "/";
  // Every line of triggers.dat takes the number i + 1. A line with a note takes its number but
  // gets no name, so the numbers of later lines stay in step with the game's count.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string note =
        CommentLineNote(TLineTable::triggers, triggersDat, i + 1, i + 1, lines[i], scripts);
    if (note.empty())
      names.triggers[lines[i]] = static_cast<int>(i + 1);
    else
      names.notes.push_back(note);
  }
  // The count of all lines, which Trigger accepts as the highest number.
  names.triggerLines = static_cast<int>(lines.size());
  return true;
}

// Lines before "grid" are commands in any order, each "cell" line adding to the legend. The
// MAP_HEIGHT lines after "grid" are rows read through that legend, so every character must be
// declared before the grid. mapID stays 0 without an "id" line.
bool BuildMap(const std::string& source, const std::string& target, const TQuestNames& names,
              std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(source, lines)) return error = "cannot read " + source, false;
  TMapPtr map = TMap::Create();
  map->mapID = 0;
  std::map<char, TCellSpec> legend;
  size_t row = 0;
  bool inGrid = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    // Messages start with the file and the line counted from 1, as "NAME.txt:7: ".
    const std::string where = source + ":" + std::to_string(n + 1) + ": ";
    const std::string& line = lines[n];
    if (inGrid) {
      // Past the last row only blank lines may follow; a comment line there fails too.
      if (row >= MAP_HEIGHT) {
        if (!Trim(line).empty())
          return error = where + "a 14th grid row: the grid has 13 rows, and after them only "
                                 "empty lines may follow", false;
        continue;
      }
      // The row length is checked with no trimming. A 22-character row ending in two spaces has
      // its last other character at index 19, and 22 - 19 - 1 gives "(2 of them spaces or tabs at
      // its end)".
      if (line.size() != MAP_WIDTH) {
        error = where + "a grid row needs 20 characters, this one has " +
                std::to_string(line.size());
        const size_t end = line.find_last_not_of(" \t");
        if (line.size() > MAP_WIDTH && end != std::string::npos && end + 1 < line.size())
          error += " (" + std::to_string(line.size() - end - 1) + " of them spaces or tabs at "
                   "its end)";
        return false;
      }
      for (int x = 0; x < MAP_WIDTH; ++x) {
        const auto it = legend.find(line[x]);
        if (it == legend.end()) {
          error = where + "'" + Shown(line[x]) + "' in column " + std::to_string(x) +
                  " has no cell line " + LegendCharacters(legend);
          return false;
        }
        // Squares are indexed [column][row], and each gets a copy of its character's whole spec.
        const int y = static_cast<int>(row);
        map->mapTile[x][y] = it->second.ground;
        map->mapFeature[x][y] = it->second.feature;
        map->mapObject[x][y] = it->second.object;
        map->mapOverlay[x][y] = it->second.overlay;
      }
      ++row;
      continue;
    }
    // Only a line whose trimmed text starts with "//" is a comment.
    if (Trim(line).empty() || Trim(line).rfind("//", 0) == 0) continue;
    std::istringstream tokens(line);
    std::string word;
    tokens >> word;
    // Words after "grid" are ignored; every later line is read as a grid line.
    if (word == "grid") {
      inGrid = true;
    } else if (word == "cell") {
      std::string c;
      tokens >> c;
      if (c.size() != 1) {
        error = where + "a cell line names one character" +
                (c.empty() ? std::string(", and this one names none")
                           : ", and this one names '" + c + "'");
        return false;
      }
      TCellSpec spec;
      spec.object.tileID = -1;
      spec.object.walkability = 1;
      spec.overlay.tileID = -1;
      spec.overlay.walkability = 1;
      if (!CellSpec(names, tokens, spec, error))
        return error = where + "cell '" + c + "': " + error, false;
      // "ground=none" passes Tile with tile -1 and is rejected here as well.
      if (spec.ground.tileID < 0)
        return error = where + "cell '" + c + "' has no ground: every cell needs ground=TILE",
               false;
      legend[c[0]] = spec;
    } else if (word == "id" || word == "entry" || word == "exit" || word == "clear") {
      std::string value;
      tokens >> value;
      int number = 0;
      if (word == "id" && !Number(value, number))
        return error = where + "the map number '" + value + "' is not a whole number", false;
      if (word != "id" && !Trigger(names, value, number, error))
        return error = where + "in the " + word + " trigger, " + error, false;
      if (word == "id") map->mapID = number;
      if (word == "entry") map->mapEntryTrigger = number;
      if (word == "exit") map->mapExitTrigger = number;
      if (word == "clear") map->mapClearTrigger = number;
    } else {
      return error = where + "unknown line '" + Trim(line) + "': a line before the grid is " +
                     "id, entry, exit, clear, cell, grid, or a // comment", false;
    }
  }
  if (!inGrid) return error = source + ": no grid line: the grid follows a line 'grid'", false;
  // Only too few rows can reach here, because a 14th non-blank row fails inside the loop.
  if (row != MAP_HEIGHT)
    return error = source + ": the grid needs 13 rows, it has " + std::to_string(row), false;
  // Reached only when the whole description has been read, so a failing description writes no file
  // in this call.
  map->SaveMap(target, 0);
  return true;
}

bool BuildMaps(const std::vector<std::string>& descriptions, const std::string& mapsDir,
               const TQuestNames& names, std::string& error) {
  for (const std::string& description : descriptions) {
    namespace fs = std::filesystem;
    // The target keeps only the file name with its extension replaced: "desc/town.txt" gives
    // mapsDir/town.map. Two descriptions with the same name in different folders write the same
    // file.
    const fs::path target =
        fs::path(mapsDir) / fs::path(description).filename().replace_extension(".map");
    // Maps built before a failure stay written.
    if (!BuildMap(description, target.string(), names, error)) return false;
  }
  return true;
}
