#pragma once
// Map names of scripts and save scripts lead into the working folder only.
#include <string>

// True for a map name that stays in the working folder, where every name is taken: "/b.map"
// is the working copy of b.map. False, after one line on standard error, for a name whose
// ".." steps climb out of it; the line names the script and line that asked, when one did.
bool MapNameInWorkingFolder(const std::string& map);
// The same as a reason: "" for a name that stays in the working folder, else why not.
std::string MapNameRefusal(const std::string& map);
