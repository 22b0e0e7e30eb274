#include "platform/files.h"

#include <sys/stat.h>

extern const char PATH_LIST_SEPARATOR = ':';

int my_folder_exists(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
