// The checks of table files before the prober sees them, on edited copies of the test tables,
// and the folder lists handed to the prober.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "support/tablebase_copies.h"
#include "tablebase/file_checks.h"

namespace {

TEST(TablebaseFileNames, OnlyTheNamesTheProberOpens) {
    const struct {
        const char *name;
        int valid;
    } cases[] = {
        {"KRvK.rtbw", 1}, {"KQvKR.rtbz", 1}, {"KQRBNvKQ.rtbw", 1}, {"KPPvKP.rtbz", 1},
        {"KRvK.rtbm", 0}, {"KvK.rtbw", 0},   {"KRQvK.rtbw", 0},    {"KQRBNPvKQ.rtbw", 0},
        {"krvk.rtbw", 0}, {"KRvK", 0},       {"KRvKK.rtbw", 0},    {"KRvK.rtbw.bak", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(tbfiles_name_valid(c.name), c.valid) << c.name;
}

TEST(TablebaseFileNames, EmptyFoldersLeaveThePath) {
    const struct {
        const char *path, *clean;
        int folders;
    } cases[] = {
        {"a", "a", 1}, {"a:", "a", 1}, {":a", "a", 1}, {"a::b", "a:b", 2}, {":::", "", 0}, {"", "", 0},
    };
    for (const auto &c : cases) {
        std::string path = c.path, clean = c.clean;
        for (char &ch : path)
            if (ch == ':') ch = PATH_LIST_SEPARATOR;
        for (char &ch : clean)
            if (ch == ':') ch = PATH_LIST_SEPARATOR;
        char out[64];
        EXPECT_EQ(tbfiles_clean_path(path.c_str(), out, (int)sizeof out), c.folders) << c.path;
        EXPECT_EQ(std::string(out), clean) << c.path;
    }
    char small[4];
    EXPECT_EQ(tbfiles_clean_path("abcdef", small, (int)sizeof small), -1);
}

class TablebaseFileCheck : public ::testing::Test {
  protected:
    std::string folder;
    void SetUp() override {
        folder = tablebase_scratch_folder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { tablebase_scratch_remove(folder); }
};

TEST_F(TablebaseFileCheck, EveryTestTablePasses) {
    for (const char *name :
         {"KBNvK.rtbw", "KBNvK.rtbz", "KBvK.rtbw", "KBvK.rtbz", "KNvK.rtbw", "KNvK.rtbz", "KPvK.rtbw", "KPvK.rtbz",
          "KQvK.rtbw", "KQvK.rtbz", "KRvK.rtbw", "KRvK.rtbz", "KRvKR.rtbw", "KRvKR.rtbz"})
        EXPECT_EQ(tbfiles_check((TEST_TABLEBASE_FILES + "/" + name).c_str(), name), TABLEBASE_FILE_GOOD) << name;
}

TEST_F(TablebaseFileCheck, OnlyRegularFilesAreOpened) {
    // A FIFO would hold an open forever: it, a folder and a link to nothing are refused unopened.
    ASSERT_EQ(mkfifo((folder + "/KRvK.rtbw").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder + "/KQvK.rtbw").c_str(), 0700), 0);
    ASSERT_EQ(symlink((folder + "/gone").c_str(), (folder + "/KPvK.rtbw").c_str()), 0);
    ASSERT_EQ(symlink((TEST_TABLEBASE_FILES + "/KBvK.rtbw").c_str(), (folder + "/KBvK.rtbw").c_str()), 0);
    const struct {
        const char *name;
        int verdict;
        const char *text;
    } cases[] = {
        {"KRvK.rtbw", TABLEBASE_FILE_NOT_REGULAR, "a FIFO, not a table file"},
        {"KQvK.rtbw", TABLEBASE_FILE_NOT_REGULAR, "a folder, not a table file"},
        {"KPvK.rtbw", TABLEBASE_FILE_NOT_REGULAR, "a link to nothing"},
        {"KNvK.rtbw", TABLEBASE_FILE_UNREADABLE, "unreadable"},  // no such file
        {"KBvK.rtbw", TABLEBASE_FILE_GOOD, nullptr},             // a link to a good table
    };
    for (const auto &c : cases) {
        const std::string path = folder + "/" + c.name;
        const int verdict = tbfiles_check(path.c_str(), c.name);
        EXPECT_EQ(verdict, c.verdict) << c.name;
        if (c.text == nullptr) continue;
        char text[64];
        tbfiles_verdict_text(verdict, path.c_str(), text, (int)sizeof text);
        EXPECT_STREQ(text, c.text) << c.name;
    }
}

// KRvK.rtbw (208 bytes): magic 0-3, flags 4, the men 5-8, the side with the rook to move
// stored as one value (10-11), the other side's compression header from 12 (ten symbols,
// their pairs from 0x22), its index entry at 0x40, its block size at 0x46, padding to its
// data at 0x80-0xBF, then 16 bytes.
TEST_F(TablebaseFileCheck, DamageThatWouldMisleadTheProberIsFound) {
    const long size = tablebase_size("KRvK.rtbw");
    const struct {
        const char *what;
        ByteEdits edits;
        long keep;
        int verdict;
    } cases[] = {
        {"cut in half", {}, size / 2, TABLEBASE_FILE_DAMAGED},
        {"cut by 64 bytes", {}, size - 64, TABLEBASE_FILE_DAMAGED},
        {"magic", tablebase_flips(0, 2), -1, TABLEBASE_FILE_DAMAGED},
        {"pawn flag", {{4, 0x02}}, -1, TABLEBASE_FILE_DAMAGED},
        {"men", tablebase_flips(6, 1), -1, TABLEBASE_FILE_DAMAGED},
        {"stored value above a win", {{11, 0x01}}, -1, TABLEBASE_FILE_DAMAGED},
        {"index bits", tablebase_flips(14, 1), -1, TABLEBASE_FILE_DAMAGED},
        {"code lengths", {{18, 0x40}}, -1, TABLEBASE_FILE_DAMAGED},
        {"symbol count", {{0x20, 0x20}}, -1, TABLEBASE_FILE_DAMAGED},
        // Symbol 0 made the pair of itself twice: the prober would recurse forever.
        {"symbol in itself", {{0x22, 0x01}, {0x23, 0x10}}, -1, TABLEBASE_FILE_DAMAGED},
        {"symbol outside the table", tablebase_flips(0x22, 2), -1, TABLEBASE_FILE_DAMAGED},
        {"index entry past the blocks", {{0x40, 0x01}}, -1, TABLEBASE_FILE_DAMAGED},
        {"block size too small for the walk", {{0x47, 0x7A}}, -1, TABLEBASE_FILE_DAMAGED},
        // What only a checksum could tell: the values themselves, and bytes never read.
        {"compressed data", tablebase_flips(0x90, 4), -1, TABLEBASE_FILE_GOOD},
        {"padding", tablebase_flips(0x60, 8), -1, TABLEBASE_FILE_GOOD},
    };
    for (const auto &c : cases) {
        const std::string path = tablebase_copy(folder, "KRvK.rtbw", c.edits, c.keep);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(tbfiles_check(path.c_str(), "KRvK.rtbw"), c.verdict) << c.what;
    }
    // A good file under another table's name.
    const std::string renamed = tablebase_copy(folder, "KRvK.rtbw", {}, -1, "KQvK.rtbw");
    EXPECT_EQ(tbfiles_check(renamed.c_str(), "KQvK.rtbw"), TABLEBASE_FILE_DAMAGED);
    // Distance files: their own magic and pawn tables' four parts.
    const std::string dtz_as_wdl = tablebase_copy(folder, "KPvK.rtbz", {}, -1, "KPvK.rtbw");
    EXPECT_EQ(tbfiles_check(dtz_as_wdl.c_str(), "KPvK.rtbw"), TABLEBASE_FILE_DAMAGED);
    const std::string pawns_cut = tablebase_copy(folder, "KPvK.rtbz", {}, tablebase_size("KPvK.rtbz") - 64);
    EXPECT_EQ(tbfiles_check(pawns_cut.c_str(), "KPvK.rtbz"), TABLEBASE_FILE_DAMAGED);
}

}  // namespace
