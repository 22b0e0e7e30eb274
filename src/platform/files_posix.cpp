#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern const char PATH_LIST_SEPARATOR = ':';
extern const char PATH_SEPARATOR = '/';

int my_folder_exists(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

int64_t my_file_open_read(const char *path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

int64_t my_file_size(int64_t handle) {
    struct stat info;
    if (fstat((int)handle, &info) != 0) return -1;
    return (int64_t)info.st_size;
}

int my_file_read_at(int64_t handle, int64_t offset, void *buffer, int64_t size) {
    char *out = (char *)buffer;
    while (size > 0) {
        const ssize_t got = pread((int)handle, out, (size_t)size, (off_t)offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return 0;
        out += got;
        offset += got;
        size -= got;
    }
    return 1;
}

void my_file_close(int64_t handle) {
    if (handle >= 0) close((int)handle);
}

int my_folder_each(const char *folder, void (*each)(const char *name, void *context), void *context) {
    DIR *dir = opendir(folder);
    if (dir == nullptr) return 0;
    while (const struct dirent *entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        each(entry->d_name, context);
    }
    closedir(dir);
    return 1;
}

int my_temp_folder_make(char *out, int size) {
    const char *base = getenv("TMPDIR");
    if (base == nullptr || base[0] == '\0') base = "/tmp";
    const int length = snprintf(out, (size_t)size, "%s/tovel-XXXXXX", base);
    if (length < 0 || length >= size) return 0;
    return mkdtemp(out) != nullptr;
}

int my_file_link(const char *target, const char *link) {
    if (target[0] == '/') return symlink(target, link) == 0;
    char absolute[4096];
    if (getcwd(absolute, sizeof absolute) == nullptr) return 0;
    const size_t used = strlen(absolute);
    if (used + 1 + strlen(target) + 1 > sizeof absolute) return 0;
    absolute[used] = '/';
    strcpy(absolute + used + 1, target);
    return symlink(absolute, link) == 0;
}

int my_file_remove(const char *path) { return unlink(path) == 0; }

int my_folder_remove(const char *path) { return rmdir(path) == 0; }

// The library's opens do not pass through here: the caller hands it a folder of links.
int my_library_files_only(const char *const *paths, int count) {
    (void)paths;
    (void)count;
    return 0;
}

void my_library_files_any() {}
