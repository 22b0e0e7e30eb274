#pragma once
// The loading of the endgame tables when SyzygyPath is set, told in lines of text that the
// caller passes on (the protocol sends them as "info string" lines).

// Receives one line of the loader's report, without a line feed.
typedef void (*TablebaseLoadReport)(const char *line, void *context);

// Loads the tables of the folders in path (the SyzygyPath value: "<empty>" or an empty text
// for none) in place of those loaded before, and reports through report each folder that
// does not exist, each damaged table and the largest table found. A build without a prober
// does nothing. Only while idle.
void tablebase_load(const char *path, TablebaseLoadReport report, void *context);
