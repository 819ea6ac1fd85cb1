#pragma once
// The largest file of each kind that the game reads from the user folder, and the most that
// some of them may bring: far above what the game writes, far below what could exhaust
// memory, disk or time. A file over its bound is refused before it is read, as a damaged one
// is. The quest folder is its author's program
// and has no bounds; a map file is read for its 7556 bytes wherever it lies.
#include <cstddef>
#include <cstdint>

constexpr int64_t CONFIG_FILE_BYTES = 64 * 1024;      // 19 bytes and seven folder lines
constexpr int64_t SAVE_RECORD_BYTES = 1024 * 1024;    // 3248 bytes and 97 short lines
constexpr int64_t THUMBNAIL_BYTES = 1024 * 1024;      // a PNG of 147 x 96 pixels
// A save script, refused above this before it is compiled: Lua's compiler is never
// interrupted, and a script of string literals that share one chain of its string table
// compiles in time that grows with the square of their number. SaveGame writes 1127 bytes at
// the most: AddPlayer with two integers and two reals of 11 and 15 characters, GoToMap with a
// file name of 255 bytes each written as \ddd, PlayMusic with an integer, each line ended by
// CR LF. 4 KB leaves room for one edited by hand, and compiles in a fraction of a millisecond
// whatever its strings.
constexpr int64_t SCRIPT_FILE_BYTES = 4 * 1024;
// The thumbnail's picture, checked before it is decoded: at most the play field it shows
// (640 x 416, 19 times the game's own, 1 MB decoded).
constexpr int64_t THUMBNAIL_PIXELS = 640 * 416;
// What a slot folder may bring into the working folder when it is loaded, checked once at its
// door (transitions/slot_door.h) and nowhere after: the game's own writes are never cut.
// 4096 entries beyond the quest's maps, their NPC status files and the thumbnail: a slot
// holds no others unless a script named maps the quest does not ship. 64 MB beyond the sizes
// of the quest's own files of the same names: the NPC files of 2000 maps of 300 NPCs each.
// Sizes are counted as each file states them, before anything is read: a sparse file counts
// whole, as its copy would.
constexpr int64_t SLOT_ENTRIES = 4096;
constexpr int64_t SLOT_BYTES = 64 * 1024 * 1024;
// The NPCs of one NPC status file, and of a map in play (AddNPC adds none past them, so that
// the game's own saves come in unchanged): a map is 20 x 13 cells, and the world's tick with
// 1024 NPCs takes under 2 ms, a tenth of a frame.
constexpr size_t SLOT_NPCS = 1024;
// The name of an NPC in a slot's status file, and of one AddNPC adds: quests name their NPCs
// in a word or a few ("Deer", "Old Man"); 1024 bytes leave room for any name a quest gives,
// and keep a script that finds NPCs by name cheap.
constexpr size_t SLOT_NAME_BYTES = 1024;
