#pragma once
// Folders named in option values: how a list of folders is separated on this system, and
// whether a folder exists.

// The character between folders in a list of them: ':' on POSIX systems, ';' on Windows.
extern const char PATH_LIST_SEPARATOR;

// 1 when path names an existing folder (a folder reached through a link included).
int my_folder_exists(const char *path);
