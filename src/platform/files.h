#pragma once
// Folders named in option values: how a list of folders is separated on this system, and
// whether a folder exists; files read at offsets, folder listings, temporary folders and links
// (the endgame-table loader's).
#include <cstdint>

// The character between folders in a list of them: ':' on POSIX systems, ';' on Windows.
extern const char PATH_LIST_SEPARATOR;
// The character this system puts between a folder and a name in a path: '/' on POSIX
// systems, '\\' on Windows (which takes '/' as well).
extern const char PATH_SEPARATOR;

// 1 when path names an existing folder (a folder reached through a link included).
int my_folder_exists(const char *path);

// Files read at given offsets (endgame-table checks). A handle is -1 when the open failed.

// Opens path for reading; -1 when it cannot be opened (or names a folder).
int64_t my_file_open_read(const char *path);
// The size of the open file in bytes, -1 on error.
int64_t my_file_size(int64_t handle);
// Reads exactly size bytes at offset into buffer; 0 when fewer were there or the read failed.
int my_file_read_at(int64_t handle, int64_t offset, void *buffer, int64_t size);
void my_file_close(int64_t handle);

// Calls each(name, context) for every entry of folder but "." and ".."; 0 when the folder
// cannot be read.
int my_folder_each(const char *folder, void (*each)(const char *name, void *context), void *context);

// Creates a fresh, private, empty folder under the system's folder for temporary files and
// writes its path into out. 0 on failure.
int my_temp_folder_make(char *out, int size);
// Makes link a symbolic link to target (an absolute path, or one relative to the working
// folder, made absolute here). 0 on failure.
int my_file_link(const char *target, const char *link);
// Remove a file (or link) and an empty folder. 0 on failure.
int my_file_remove(const char *path);
int my_folder_remove(const char *path);

// Keeping the endgame-table library to chosen files. The library opens its files by name in
// the folders it is given (the first folder holding a name wins). Where the build passes the
// library's file opens through this layer (Windows: my_library_file_open, see
// library_open_windows.h), the library can be kept to a set of files without a folder of
// links: it finds every other file of those folders unopenable and looks in the next folder.
// Returns 1 when the library's opens are now kept to the count files of paths (each compared
// as a full path, the case and the kind of separator aside), 0 on a system that cannot do it
// (POSIX: hand the library a folder of links instead).
int my_library_files_only(const char *const *paths, int count);
// Lets the library open any file again.
void my_library_files_any();
