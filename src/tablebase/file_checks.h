#pragma once
// Syzygy table files before the prober sees them: the names it opens, the folders of a path
// list, and a check of each file's structure. The prober trusts every count and offset a
// file holds (a flipped byte can send it outside the file, or round a cycle forever); these
// checks refuse such a file at load, so that a search never reaches it.
#include <cstdint>

constexpr int TABLEBASE_NAME_SIZE = 32;    // "KQRBNvKQR.rtbw" and the like, with room to spare
constexpr int TABLEBASE_PATH_SIZE = 4096;  // a folder list, a folder or a file's path

// What tbfiles_check finds.
constexpr int TABLEBASE_FILE_GOOD = 0;
constexpr int TABLEBASE_FILE_DAMAGED = 1;
constexpr int TABLEBASE_FILE_UNREADABLE = 2;  // cannot be opened or read: the prober cannot use it either
constexpr int TABLEBASE_FILE_NOT_REGULAR =
    3;  // a folder, FIFO, device or socket named like a table, or a link to nothing

// 1 when name is one the prober opens: "K...vK..." with each side's other men in the order
// Q R B N P, at most seven men in all, and the suffix ".rtbw" (win/draw/loss) or ".rtbz"
// (distance to zeroing).
int tbfiles_name_valid(const char *name);

// Checks the file at path, named name (the table it must hold): magic bytes, the men its
// header lists against its name, the code and symbol tables of each part, every region
// inside the file and the file's size against the layout, every block the index table
// names and every walk over the block sizes that a probe can take. Only a regular file is
// opened, without blocking.
int tbfiles_check(const char *path, const char *name);

// What a verdict other than TABLEBASE_FILE_GOOD says of the file at path, for the engine's and the
// tool's reports alike: "damaged", "unreadable", "a FIFO, not a table file", "a link to
// nothing" and the like.
void tbfiles_verdict_text(int verdict, const char *path, char *out, int size);

// Writes path into out without its empty folders (a leading, trailing or doubled separator).
// Returns the number of folders; -1 when out is too small.
int tbfiles_clean_path(const char *path, char *out, int size);

// Calls each(folder, name, context) for every table file of the folders of path, the folders
// in list order (empty ones skipped); a folder that cannot be read is skipped.
void tbfiles_each(const char *path, void (*each)(const char *folder, const char *name, void *context), void *context);
