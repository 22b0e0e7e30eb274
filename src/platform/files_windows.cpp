#include "platform/files.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // the C++ headers may have set it already
#define NOMINMAX
#endif
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/library_open_windows.h"
#include "platform/memory.h"

extern const char PATH_LIST_SEPARATOR = ';';
extern const char PATH_SEPARATOR = '\\';

int files_folder_exists(const char *path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

PathKind files_path_kind(const char *path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::Device;
    return PathKind::Regular;
}

// A file system path names no pipe here: an open cannot wait for one, and only folders are
// refused.
static FILE *open_text(const char *path, const char *mode, char *why, int size) {
    const PathKind kind = files_path_kind(path);
    if (kind == PathKind::Folder) {
        snprintf(why, (size_t)size, "%s", files_kind_name(kind));
        return nullptr;
    }
    FILE *file = fopen(path, mode);
    if (file == nullptr) snprintf(why, (size_t)size, "%s", strerror(errno));
    return file;
}

FILE *files_open_append(const char *path, char *why, int size) { return open_text(path, "a", why, size); }

FILE *files_open_read_text(const char *path, char *why, int size) { return open_text(path, "r", why, size); }

int64_t files_open_read(const char *path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    return (int64_t)(intptr_t)file;
}

int64_t files_size(int64_t handle) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx((HANDLE)(intptr_t)handle, &size)) return -1;
    return (int64_t)size.QuadPart;
}

int files_read_at(int64_t handle, int64_t offset, void *buffer, int64_t size) {
    char *out = (char *)buffer;
    while (size > 0) {
        OVERLAPPED at = {};
        at.Offset = (DWORD)((uint64_t)offset & 0xFFFFFFFFu);
        at.OffsetHigh = (DWORD)((uint64_t)offset >> 32);
        const DWORD want = size > (1 << 30) ? (DWORD)(1 << 30) : (DWORD)size;
        DWORD got = 0;
        if (!ReadFile((HANDLE)(intptr_t)handle, out, want, &got, &at) || got == 0) return 0;
        out += got;
        offset += got;
        size -= got;
    }
    return 1;
}

void files_close(int64_t handle) {
    if (handle >= 0) CloseHandle((HANDLE)(intptr_t)handle);
}

int files_folder_each(const char *folder, void (*each)(const char *name, void *context), void *context) {
    char pattern[MAX_PATH + 4];
    if (snprintf(pattern, sizeof pattern, "%s\\*", folder) >= (int)sizeof pattern) return 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (strcmp(entry.cFileName, ".") == 0 || strcmp(entry.cFileName, "..") == 0) continue;
        each(entry.cFileName, context);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return 1;
}

int files_temp_folder_make(char *out, int size) {
    char base[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof base, base);
    if (length == 0 || length > MAX_PATH) return 0;
    for (unsigned attempt = 0; attempt < 100; attempt++) {
        const unsigned tag = (unsigned)GetCurrentProcessId() * 131u + (unsigned)GetTickCount() + attempt;
        if (snprintf(out, (size_t)size, "%stovel-%08x", base, tag) >= size) return 0;
        if (CreateDirectoryA(out, nullptr)) return 1;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    }
    return 0;
}

int files_owned_folder_make(const char *prefix, char *out, int size) {
    char base[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof base, base);
    if (length == 0 || length > MAX_PATH) return 0;
    for (unsigned attempt = 0; attempt < 100; attempt++) {
        const unsigned tag = (unsigned)GetTickCount() * 2654435761u + attempt;
        if (snprintf(out, (size_t)size, "%s%s-%lu-%08x", base, prefix, (unsigned long)GetCurrentProcessId(), tag) >=
            size)
            return 0;
        if (CreateDirectoryA(out, nullptr)) return 1;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    }
    return 0;
}

// Nothing to sweep: on Windows the engine and the tool make no folders of table links (the
// library is kept to the checked files through its own file opens, files_library_only),
// so no process can leave one behind. (Under wine, the test system, removing a symbolic link
// removes the file it points to: a sweep could not even be tried there without risk.)
void files_owned_folders_sweep(const char *) {}

static void (*exit_cleanup)() = nullptr;

static void run_exit_cleanup() {
    if (exit_cleanup != nullptr) exit_cleanup();
}

// At exit only: a console's Ctrl+C, Ctrl+Break and close events end the process without it.
// The Windows programs register no cleanup (they make no folders of links).
void files_cleanup_at_exit(void (*cleanup)()) {
    if (exit_cleanup == nullptr) atexit(run_exit_cleanup);
    exit_cleanup = cleanup;
}

int files_link(const char *target, const char *link) {
    char absolute[MAX_PATH + 1];
    const DWORD length = GetFullPathNameA(target, sizeof absolute, absolute, nullptr);
    if (length == 0 || length > MAX_PATH) return 0;
    // Unprivileged symbolic links need the developer mode; a hard link is the fallback.
    if (CreateSymbolicLinkA(link, absolute, 0x2 /* SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE */)) return 1;
    return CreateHardLinkA(link, absolute, nullptr) ? 1 : 0;
}

int files_remove(const char *path) { return DeleteFileA(path) ? 1 : 0; }

int files_folder_remove(const char *path) { return RemoveDirectoryA(path) ? 1 : 0; }

// The files the library may open (files_library_only), as full paths one after another,
// each with its terminating zero; null while it may open any. Set only between searches (the
// library loads and the engine's checks run then), read by the library's opens.
static char *library_files = nullptr;
static int library_file_count = 0;

// The full path of path (absolute, '\\' between its parts), 0 when it does not fit in out.
static int full_path(const char *path, char *out, DWORD size) {
    const DWORD length = GetFullPathNameA(path, size, out, nullptr);
    if (length == 0 || length >= size) return 0;
    for (char *c = out; *c != '\0'; c++)
        if (*c == '/') *c = '\\';
    return 1;
}

void files_library_any() {
    memory_free(library_files);
    library_files = nullptr;
    library_file_count = 0;
}

int files_library_only(const char *const *paths, int count) {
    files_library_any();
    // An empty set is one byte, so that it is not taken for no restriction.
    size_t size = 1;
    char full[4096];  // a longer path stays out (the library cannot open it either: MAX_PATH)
    for (int i = 0; i < count; i++)
        if (full_path(paths[i], full, sizeof full)) size += strlen(full) + 1;
    char *set = (char *)memory_alloc(size);
    size_t used = 0;
    int kept = 0;
    for (int i = 0; i < count; i++) {
        if (!full_path(paths[i], full, sizeof full)) continue;  // a path too long to open stays out
        const size_t length = strlen(full) + 1;
        memcpy(set + used, full, length);
        used += length;
        kept++;
    }
    set[used] = '\0';
    library_files = set;
    library_file_count = kept;
    return 1;
}

static int library_file_allowed(const char *path) {
    char full[4096];  // a longer path stays out (the library cannot open it either: MAX_PATH)
    if (!full_path(path, full, sizeof full)) return 0;
    const char *entry = library_files;
    for (int i = 0; i < library_file_count; i++) {
        if (_stricmp(entry, full) == 0) return 1;
        entry += strlen(entry) + 1;
    }
    return 0;
}

extern "C" HANDLE files_library_open(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD flags, HANDLE model) {
    if (library_files != nullptr && !library_file_allowed(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(path, access, share, security, disposition, flags, model);
}
