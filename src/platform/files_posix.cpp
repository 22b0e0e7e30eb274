/*
 * Implements the file layer on POSIX calls. Opens go through one non-blocking routine that checks
 * the kind of what it got, then wraps the descriptor in a stream or hands it out as a number.
 * Owned folders carry their process id in their name, which lets a later sweep find those whose
 * process is gone and empty them link by link. One static pointer holds the cleanup callback, run
 * from atexit or from a signal handler.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern const char PATH_LIST_SEPARATOR = ':';
extern const char PATH_SEPARATOR = '/';

int files_folder_exists(const char *path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static PathKind kind_of_mode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::Regular;
    if (S_ISDIR(mode)) return PathKind::Folder;
    if (S_ISFIFO(mode)) return PathKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return PathKind::Device;
    if (S_ISSOCK(mode)) return PathKind::Socket;
    return PathKind::Other;
}

PathKind files_path_kind(const char *path) {
    struct stat info;
    if (stat(path, &info) == 0) return kind_of_mode(info.st_mode);
    // stat follows links and fails when the target cannot be reached; lstat looks at the link
    // itself, which tells such a link from a name that does not exist.
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) return PathKind::DanglingLink;
    return PathKind::Missing;
}

// What an open keeps: any kind but a folder (text read), regular files and devices (the log:
// /dev/null or a terminal), regular files alone (tables).
enum class Kept { AllButFolders, FilesAndDevices, RegularFiles };

static int kept(PathKind kind, Kept rule) {
    if (kind == PathKind::Regular) return 1;
    if (rule == Kept::FilesAndDevices) return kind == PathKind::Device;
    return rule == Kept::AllButFolders && kind != PathKind::Folder;
}

// Opens path with O_NONBLOCK (an open of a FIFO then returns at once) and keeps it when its
// kind is allowed; why tells the refusal.
static int open_without_waiting(const char *path, int flags, Kept rule, char *why, int size) {
    // The mode counts only with O_CREAT, and the umask narrows it. A FIFO opened for writing with
    // no reader fails here instead of waiting.
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // For a special file or a folder the kind says more than the system's error text:
        // appending to a folder reports "a folder".
        const PathKind kind = files_path_kind(path);
        if (kind == PathKind::Regular || kind == PathKind::Missing)
            snprintf(why, (size_t)size, "%s", strerror(errno));
        else
            snprintf(why, (size_t)size, "%s", files_kind_name(kind));
        return -1;
    }
    // The kind comes from the open descriptor, not the path, so a path replaced after the open
    // cannot change the answer.
    struct stat info;
    const PathKind kind = fstat(fd, &info) == 0 ? kind_of_mode(info.st_mode) : PathKind::Other;
    if (!kept(kind, rule)) {
        snprintf(why, (size_t)size, "%s", files_kind_name(kind));
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // reads and writes block as usual
    return fd;
}

static FILE *open_stream(const char *path, int flags, Kept rule, const char *mode, char *why, int size) {
    const int fd = open_without_waiting(path, flags, rule, why, size);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and fclose closes it; when fdopen fails it must be
    // closed here.
    FILE *file = fdopen(fd, mode);
    if (file == nullptr) {
        snprintf(why, (size_t)size, "%s", strerror(errno));
        close(fd);
    }
    return file;
}

FILE *files_open_append(const char *path, char *why, int size) {
    return open_stream(path, O_WRONLY | O_APPEND | O_CREAT, Kept::FilesAndDevices, "a", why, size);
}

FILE *files_open_read_text(const char *path, char *why, int size) {
    return open_stream(path, O_RDONLY, Kept::AllButFolders, "r", why, size);
}

int64_t files_open_read(const char *path) {
    char why[64];
    const int fd = open_without_waiting(path, O_RDONLY, Kept::RegularFiles, why, (int)sizeof why);
    return fd < 0 ? -1 : fd;
}

int64_t files_size(int64_t handle) {
    struct stat info;
    if (fstat((int)handle, &info) != 0) return -1;
    return (int64_t)info.st_size;
}

int files_read_at(int64_t handle, int64_t offset, void *buffer, int64_t size) {
    char *out = (char *)buffer;
    // pread may deliver less than asked: of 100 bytes wanted, 60 may come first, then 40 are asked
    // for at offset + 60. A result of 0 is the end of the file and fails the read. The
    // descriptor's own position does not move.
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

void files_close(int64_t handle) {
    if (handle >= 0) close((int)handle);
}

int files_folder_each(const char *folder, void (*each)(const char *name, void *context), void *context) {
    DIR *dir = opendir(folder);
    if (dir == nullptr) return 0;
    while (const struct dirent *entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        // The name lives in readdir's buffer, so a callback that needs it later must copy it.
        each(entry->d_name, context);
    }
    closedir(dir);
    return 1;
}

static const char *temp_base() {
    const char *base = getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the paths built from it would start at the root.
    return base == nullptr || base[0] == '\0' ? "/tmp" : base;
}

int files_temp_folder_make(char *out, int size) {
    const int length = snprintf(out, (size_t)size, "%s/tovel-XXXXXX", temp_base());
    // A cut-off path would have lost part of the XXXXXX that mkdtemp needs and replaces in place.
    if (length < 0 || length >= size) return 0;
    return mkdtemp(out) != nullptr;
}

int files_owned_folder_make(const char *prefix, char *out, int size) {
    // The process id sits between two dashes because owner_of reads it back from there.
    const int length = snprintf(out, (size_t)size, "%s/%s-%ld-XXXXXX", temp_base(), prefix, (long)getpid());
    if (length < 0 || length >= size) return 0;
    return mkdtemp(out) != nullptr;
}

// The process id in a name "<prefix>-<id>-<letters>", or 0 when the name is not of that form.
static long owner_of(const char *name, const char *prefix) {
    const size_t length = strlen(prefix);
    if (strncmp(name, prefix, length) != 0 || name[length] != '-') return 0;
    char *end = nullptr;
    // With prefix "tb", the name "tb-4711-aB3xYz" is parsed from index 3 and strtol stops at the
    // second dash, giving 4711. "tb-4711", "tb-4711-" and "tb-x-a" all give 0.
    const long pid = strtol(name + length + 1, &end, 10);
    if (pid <= 0 || end == name + length + 1 || *end != '-' || end[1] == '\0') return 0;
    return pid;
}

struct Sweep {
    const char *folder;
    int others;  // entries that are not links: the folder stays
};

static void remove_link(const char *name, void *context) {
    Sweep *sweep = (Sweep *)context;
    char path[4096];
    struct stat info;
    // The tests run in order, so unlink is reached only for a link whose path fits. An entry that
    // fails any of them, a link that cannot be removed included, counts as other and keeps the
    // folder.
    if (snprintf(path, sizeof path, "%s/%s", sweep->folder, name) >= (int)sizeof path || lstat(path, &info) != 0 ||
        !S_ISLNK(info.st_mode) || unlink(path) != 0)
        sweep->others++;
}

struct SweepBase {
    const char *base, *prefix;
};

static void sweep_entry(const char *name, void *context) {
    const SweepBase *sweep = (const SweepBase *)context;
    const long pid = owner_of(name, sweep->prefix);
    // This process may still be using its own folders, so they are skipped like foreign names.
    if (pid == 0 || pid == (long)getpid()) return;
    // A process that runs (or that another user owns: kill cannot tell) keeps its folder.
    if (kill((pid_t)pid, 0) == 0 || errno != ESRCH) return;
    char folder[4096];
    struct stat info;
    if (snprintf(folder, sizeof folder, "%s/%s", sweep->base, name) >= (int)sizeof folder) return;
    // lstat keeps a link that merely bears such a name from being followed into some other folder.
    if (lstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return;
    Sweep links = {folder, 0};
    files_folder_each(folder, remove_link, &links);
    if (links.others == 0) rmdir(folder);
}

void files_owned_folders_sweep(const char *prefix) {
    // Only the present temporary folder is searched; folders made under a different TMPDIR are not
    // found.
    SweepBase sweep = {temp_base(), prefix};
    files_folder_each(sweep.base, sweep_entry, &sweep);
}

// The cleanup of files_cleanup_at_exit, and the signals it answers.
static void (*volatile exit_cleanup)() = nullptr;
static const int CLEANUP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

static void run_exit_cleanup() {
    // One read into a local makes the test and the call use the same pointer.
    void (*cleanup)() = exit_cleanup;
    if (cleanup != nullptr) cleanup();
}

static void cleanup_and_die(int signal_number) {
    run_exit_cleanup();
    // The signal's own action now: the process ends as if no handler had been there.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    // The signal is blocked while its handler runs, so this raise stays pending and takes effect,
    // with the default action, once the handler returns.
    raise(signal_number);
}

void files_cleanup_at_exit(void (*cleanup)()) {
    const int first = exit_cleanup == nullptr;
    // Stored before anything is registered, so a signal that arrives during the set-up already
    // finds the callback. Later calls change only this pointer, and atexit is not asked twice.
    exit_cleanup = cleanup;
    if (!first) return;
    atexit(run_exit_cleanup);
    for (const int signal_number : CLEANUP_SIGNALS) {
        // A signal the process was started to ignore (nohup, a parent's choice) stays ignored.
        struct sigaction old = {};
        if (sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        action.sa_handler = cleanup_and_die;
        sigemptyset(&action.sa_mask);
        // Blocking all four keeps a second signal, such as SIGTERM after SIGINT, from interrupting
        // a cleanup in the same thread.
        for (const int blocked : CLEANUP_SIGNALS) sigaddset(&action.sa_mask, blocked);
        action.sa_flags = SA_RESTART;
        sigaction(signal_number, &action, nullptr);
    }
}

int files_link(const char *target, const char *link) {
    // A relative target stored in a link is resolved from the link's folder, not the working
    // folder, so only absolute paths are stored as given.
    if (target[0] == '/') return symlink(target, link) == 0;
    char absolute[4096];
    if (getcwd(absolute, sizeof absolute) == nullptr) return 0;
    const size_t used = strlen(absolute);
    // Room for the slash and the final zero: "/home/a" and "x.bin" need 7 + 1 + 5 + 1 = 14 bytes.
    if (used + 1 + strlen(target) + 1 > sizeof absolute) return 0;
    absolute[used] = '/';
    strcpy(absolute + used + 1, target);
    return symlink(absolute, link) == 0;
}

int files_remove(const char *path) { return unlink(path) == 0; }

int files_folder_remove(const char *path) { return rmdir(path) == 0; }

// The library's opens do not pass through here: the caller hands it a folder of links.
int files_library_only(const char *const *paths, int count) {
    (void)paths;
    (void)count;
    return 0;
}

// No restriction is ever set on this system, so there is none to lift.
void files_library_any() {}
