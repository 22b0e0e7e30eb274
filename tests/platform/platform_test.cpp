#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/text.h"

TEST(Text, EqualNocaseComparesWholeTexts) {
    struct Case {
        const char *a, *b;
        int equal;
    } cases[] = {
        {"Hash", "hash", 1}, {"Hash", "HASH", 1}, {"Hash", "Hash ", 0},        {"Hash", "Has", 0},
        {"", "", 1},         {"", "x", 0},        {"Log File", "log file", 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(text_equal_nocase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(text_equal_nocase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(Text, EscapeWritesUnprintableBytesAsHex) {
    const struct {
        const char *in;
        int size;
        const char *out;
    } cases[] = {
        {"plain /path:ok~", 64, "plain /path:ok~"},
        {"tab\there", 64, "tab\\x09here"},
        {"\x01\x1f\x7f\x80\xff", 64, "\\x01\\x1f\\x7f\\x80\\xff"},
        {"caf\xc3\xa9", 64, "caf\\xc3\\xa9"},
        {"", 64, ""},
        // Cut to the room there is, never inside an escape.
        {"abcdef", 4, "abc"},
        {"ab\x01", 6, "ab"},
        {"ab\x01", 7, "ab\\x01"},
    };
    for (const auto &c : cases) {
        char out[64];
        memset(out, '#', sizeof out);
        const int length = text_escape_unprintable(c.in, out, c.size);
        EXPECT_EQ(std::string(out), c.out) << c.in;
        EXPECT_EQ(length, (int)strlen(c.out)) << c.in;
    }
}

TEST(Text, ToInt64ReadsLeadingDecimal) {
    struct Case {
        const char *text;
        int64_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  -17", -17},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
    };
    for (const Case &c : cases) EXPECT_EQ(text_to_int64(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, AssignReplacesAndSurvivesSelfAssignment) {
    char *target = nullptr;
    text_assign(&target, "first");
    EXPECT_STREQ(target, "first");
    text_assign(&target, target);  // the source is the string being replaced
    EXPECT_STREQ(target, "first");
    text_assign(&target, "");
    EXPECT_STREQ(target, "");
    free(target);
}

// A stream holding the given bytes, read back through text_read_line with a small buffer.
static std::vector<std::string> read_pieces(const std::string &bytes, int size) {
    FILE *stream = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), stream);
    rewind(stream);
    std::vector<std::string> pieces;
    char buffer[64];
    LineEnds ends{};
    for (int read; (read = text_read_line(stream, buffer, size, &ends)) != 0;)
        if (read != LINE_END_ONLY) pieces.push_back(buffer);
    fclose(stream);
    return pieces;
}

TEST(Text, ReadLineSplitsLongLinesIntoPieces) {
    using Lines = std::vector<std::string>;
    // size 8: at most 7 characters per piece.
    EXPECT_EQ(read_pieces("abc\ndef\n", 8), (Lines{"abc", "def"}));
    EXPECT_EQ(read_pieces("1234567", 8), (Lines{"1234567"}));  // exactly size - 1, no line feed
    EXPECT_EQ(read_pieces("1234567890\nxy\n", 8), (Lines{"1234567", "890", "xy"}));
    EXPECT_EQ(read_pieces("\n\nz", 8), (Lines{"", "", "z"}));
    // A carriage return, a line feed or the two together end a line; two line ends in a row
    // give an empty line between them.
    EXPECT_EQ(read_pieces("cr\r\nlf\nalone\rend", 8), (Lines{"cr", "lf", "alone", "end"}));
    EXPECT_EQ(read_pieces("a\r\rb\n\rc\n\r\n", 8), (Lines{"a", "", "b", "", "c", ""}));
    EXPECT_EQ(read_pieces("1234567\r\nx", 8), (Lines{"1234567", "", "x"}));  // a piece, then its end
    EXPECT_EQ(read_pieces("", 8), (Lines{}));
}

TEST(Clock, TimerLoadStaysWithinBounds) {
    Timer timer;
    timer_clear(&timer);
    EXPECT_EQ(timer_load(&timer), 0.0);  // nothing measured yet
    EXPECT_EQ(timer_wall_seconds(&timer), 0.0);
    timer_begin(&timer);
    double start = now_real();
    volatile double sink = 0;
    while (now_real() - start < 0.05) sink = sink + 1;  // busy: CPU time accrues
    double load = timer_load(&timer);
    EXPECT_GE(load, 0.0);
    EXPECT_LE(load, 1.0);
    timer_end(&timer);
    EXPECT_EQ(timer.running, 0);
    EXPECT_GT(timer.wall_total, 0.04);
    double stopped = timer_wall_seconds(&timer);
    usleep(10000);
    EXPECT_EQ(timer_wall_seconds(&timer), stopped);  // a stopped timer does not advance
    EXPECT_LE(timer_load(&timer), 1.0);
}

TEST(Console, InputAvailableNeverBlocks) {
    int saved_stdin = dup(0);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    dup2(channel[0], 0);
    close(channel[0]);

    double start = now_real();
    EXPECT_EQ(input_available(), 0);  // empty pipe, writer open: no input, no wait
    EXPECT_LT(now_real() - start, 0.5);
    ASSERT_EQ(write(channel[1], "x", 1), 1);
    EXPECT_EQ(input_available(), 1);
    char byte;
    ASSERT_EQ(read(0, &byte, 1), 1);
    EXPECT_EQ(input_available(), 0);
    close(channel[1]);
    EXPECT_EQ(input_available(), 1);  // end of input is readable: the next read sees it

    dup2(saved_stdin, 0);
    close(saved_stdin);
}

TEST(TextDeathTest, ReadErrorEndsTheProcessWithItsMessage) {
    // Reading a directory stream fails (EISDIR): a read error, not an end of file.
    EXPECT_EXIT(
        {
            FILE *stream = fopen(".", "r");
            if (stream == nullptr) exit(1);
            char buffer[16];
            LineEnds ends{};
            text_read_line(stream, buffer, (int)sizeof buffer, &ends);
            exit(0);
        },
        ::testing::ExitedWithCode(1), "^my_file_read_line\\(\\): fgets\\(\\): .+\n$");
}
