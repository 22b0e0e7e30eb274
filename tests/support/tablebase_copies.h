#pragma once
// Copies of the test tables (tests/data/syzygy), whole or damaged, in scratch folders.
#include <string>
#include <vector>

extern const std::string TEST_TABLEBASE_FILES;

// A new empty folder for temporary files; "" when it could not be made.
std::string tablebase_scratch_folder();

// Byte edits of a copy: the byte at offset xor-ed with mask.
struct ByteEdit {
    int offset, mask;
};
using ByteEdits = std::vector<ByteEdit>;

// count bytes from offset flipped (xor 0x5A).
ByteEdits tablebase_flips(int offset, int count);

// Writes into folder/copy_name (name when empty) the bytes of the test table file name, edited,
// then cut to keep_bytes (-1: all). Returns the path written, "" on failure.
std::string tablebase_copy(const std::string &folder, const std::string &name, const ByteEdits &edits = {},
                           long keep_bytes = -1, const std::string &copy_name = "");

// The size of a test table file.
long tablebase_size(const std::string &name);

// Removes the folder and the files and folders in it.
void tablebase_scratch_remove(const std::string &folder);
