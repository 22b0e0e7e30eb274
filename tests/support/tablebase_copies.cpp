/*
 * Makes altered copies of the test tablebase files in a scratch folder and clears that folder away
 * afterwards. A copy is read whole into memory, has its edits applied, is cut to length if asked,
 * and is then written out. Failures come back as an empty string.
 */
#include "support/tablebase_copies.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files.h"

const std::string TEST_TABLEBASE_FILES = TOVEL_TEST_DATA "/syzygy";

std::string tablebase_scratch_folder() {
    char folder[4096];
    return files_temp_folder_make(folder, (int)sizeof folder) ? std::string(folder) : std::string();
}

// A file that cannot be opened reads as empty, so its size is 0 and no copy is made of it.
static std::vector<char> tablebase_bytes(const std::string &name) {
    std::ifstream in(TEST_TABLEBASE_FILES + "/" + name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long tablebase_size(const std::string &name) { return (long)tablebase_bytes(name).size(); }

ByteEdits tablebase_flips(int offset, int count) {
    ByteEdits edits;
    for (int i = 0; i < count; i++) edits.push_back({offset + i, 0x5A});
    return edits;
}

std::string tablebase_copy(const std::string &folder, const std::string &name, const ByteEdits &edits, long keep_bytes,
                           const std::string &copy_name) {
    std::vector<char> bytes = tablebase_bytes(name);
    if (bytes.empty()) return "";
    // Edits come before the cut, so offsets count in the whole file; those past its end are
    // skipped.
    for (const ByteEdit &edit : edits)
        if (edit.offset < (int)bytes.size()) bytes[(size_t)edit.offset] ^= (char)edit.mask;
    // A negative keep_bytes keeps everything, 0 leaves an empty file.
    if (keep_bytes >= 0 && keep_bytes < (long)bytes.size()) bytes.resize((size_t)keep_bytes);
    const std::string path = folder + "/" + (copy_name.empty() ? name : copy_name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    return out ? path : "";
}

void tablebase_scratch_remove(const std::string &folder) {
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // A subfolder cannot be unlinked, so a failed unlink leads to emptying it first; rmdir
            // needs an empty folder.
            if (unlink((folder + "/" + name).c_str()) != 0) tablebase_scratch_remove(folder + "/" + name);
        }
        closedir(dir);
    }
    rmdir(folder.c_str());
}
