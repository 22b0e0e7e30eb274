#pragma once
// Folders named in option values: how a list of folders is separated on this system, and
// whether a folder exists; what a path names; files read at offsets and text files opened
// without blocking on a FIFO; folder listings, temporary folders and links (the endgame-table
// loader's), with their removal when the process ends.
#include <cstdint>
#include <cstdio>

// The character between folders in a list of them: ':' on POSIX systems, ';' on Windows.
extern const char PATH_LIST_SEPARATOR;
// The character this system puts between a folder and a name in a path: '/' on POSIX
// systems, '\\' on Windows (which takes '/' as well).
extern const char PATH_SEPARATOR;

// 1 when path names an existing folder (a folder reached through a link included).
int files_folder_exists(const char *path);

// What a path names, a symbolic link followed. Only a regular file is opened by the engine:
// opening a FIFO waits for a writer or reader that may never come.
enum class PathKind { Missing, DanglingLink, Regular, Folder, Fifo, Device, Socket, Other };
PathKind files_path_kind(const char *path);
// "a folder", "a FIFO", "a link to nothing" and so on, for reports.
const char *files_kind_name(PathKind kind);

// Opens path to append text, making it when it is missing, without blocking: only a regular
// file or a device (/dev/null, a terminal) is opened, never a FIFO. nullptr on failure, with
// why (size bytes) saying what stood in the way.
FILE *files_open_append(const char *path, char *why, int size);
// Opens path to read text without waiting at the open (a FIFO with no writer reads as empty);
// a folder is refused. nullptr on failure, with why as above.
FILE *files_open_read_text(const char *path, char *why, int size);

// Files read at given offsets (endgame-table checks). A handle is -1 when the open failed.

// Opens path for reading; -1 when it cannot be opened or is no regular file. Never blocks.
int64_t files_open_read(const char *path);
// The size of the open file in bytes, -1 on error.
int64_t files_size(int64_t handle);
// Reads exactly size bytes at offset into buffer; 0 when fewer were there or the read failed.
int files_read_at(int64_t handle, int64_t offset, void *buffer, int64_t size);
void files_close(int64_t handle);

// Calls each(name, context) for every entry of folder but "." and ".."; 0 when the folder
// cannot be read.
int files_folder_each(const char *folder, void (*each)(const char *name, void *context), void *context);

// Creates a fresh, private, empty folder under the system's folder for temporary files and
// writes its path into out. 0 on failure.
int files_temp_folder_make(char *out, int size);

// Folders that no process of this user leaves behind for long. files_owned_folder_make makes
// a fresh, private, empty one under the folder for temporary files (the TMPDIR environment
// variable, else /tmp; on Windows the system's folder for temporary files), named
// "<prefix>-<process id>-<random letters>", and writes its path into out (0 on failure).
// files_owned_folders_sweep removes the folders of that name whose process no longer runs and
// which belong to this user, with the links in them; a folder holding anything but links is
// left alone. (Windows: nothing to sweep, see files_library_only; no folder is made there.)
int files_owned_folder_make(const char *prefix, char *out, int size);
void files_owned_folders_sweep(const char *prefix);

// Runs cleanup when the process ends: at exit() (a return from main included) and, where the
// system lets a handler run, at the signals that end it from outside (POSIX: SIGTERM, SIGINT,
// SIGHUP and SIGPIPE; after cleanup the signal ends the process as it would have). One cleanup
// for the process: a second call replaces it. cleanup may run in a signal handler, in any
// thread: it may only read memory and call files_remove and files_folder_remove.
void files_cleanup_at_exit(void (*cleanup)());
// Makes link a symbolic link to target (an absolute path, or one relative to the working
// folder, made absolute here). 0 on failure.
int files_link(const char *target, const char *link);
// Remove a file (or link) and an empty folder. 0 on failure.
int files_remove(const char *path);
int files_folder_remove(const char *path);

// Keeping the endgame-table library to chosen files. The library opens its files by name in
// the folders it is given (the first folder holding a name wins). Where the build passes the
// library's file opens through this layer (Windows: files_library_open, see
// library_open_windows.h), the library can be kept to a set of files without a folder of
// links: it finds every other file of those folders unopenable and looks in the next folder.
// Returns 1 when the library's opens are now kept to the count files of paths (each compared
// as a full path, the case and the kind of separator aside), 0 on a system that cannot do it
// (POSIX: hand the library a folder of links instead).
int files_library_only(const char *const *paths, int count);
// Lets the library open any file again.
void files_library_any();
