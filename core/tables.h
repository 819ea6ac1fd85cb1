#pragma once
// Loaders of the data tables and of NPC files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/audio.h"
#include "platform/files/files.h"
#include "world/actor.h"
#include "world/item.h"
#include "world/tile.h"

std::vector<TTilePtr> LoadImages(const std::string& path);
std::vector<TSoundPtr> LoadSounds(const std::string& path, int flags);
std::vector<std::string> LoadMusic(const std::string& path);
std::vector<std::string> LoadTriggers(const std::string& path);
std::vector<TItemPtr> LoadItems(const std::string& path);
// A table that cannot be opened reads as empty and says so on standard error; for the NPC
// loader only when `required` (a map not yet left has no NPC status file). Neither the
// quest's npc.dat nor a status file of the working folder is bounded: what a slot may bring
// into the working folder is checked once, when it is loaded.
std::vector<TActorPtr> LoadNPCs(const std::string& path, bool required = false);

// A line of a table that holds a record, with its place in the file counted from 1.
struct TNumberedLine {
  size_t number;
  std::string text;
};
// A table's bytes as lines, as the tables are read: each up to LF or NUL, every CR dropped,
// a last line without its end included.
std::vector<std::string> TextLines(const std::string& bytes);
// The record lines among them: "//" starts a comment, and a line with nothing before it is
// left out.
std::vector<TNumberedLine> RecordLines(std::vector<std::string> lines);
// The 17 fields of an NPC line, as its actor is made of them: padded with empty fields, those
// after the 17th left out. Another number of fields is said on standard error with the file
// and line.
std::vector<std::string> NPCFields(const std::string& path, const TNumberedLine& line);
TActorPtr NPCOfFields(const std::vector<std::string>& fields);
// Null (std::nullopt-like: an empty pointer) when the separator is not one character.
std::unique_ptr<std::vector<std::string>> SplitString(const std::string& text, const std::string& separator);
