/*
 * Turns a path kind into the phrase that refusal messages show; Other has no case of its own and
 * takes the default text.
 */
#include "platform/files.h"

const char *files_kind_name(PathKind kind) {
    switch (kind) {
    case PathKind::Missing: return "missing";
    case PathKind::DanglingLink: return "a link to nothing";
    case PathKind::Regular: return "a regular file";
    case PathKind::Folder: return "a folder";
    case PathKind::Fifo: return "a FIFO";
    case PathKind::Device: return "a device";
    case PathKind::Socket: return "a socket";
    default: return "no regular file";
    }
}
