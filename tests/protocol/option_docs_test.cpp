// The option docs name every option the engine lists: the README's option table and the
// manual page's OPTIONS section.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/option_rows.h"

static std::string read_file(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in the first cells of the table rows of the README's "## Options" section, a cell
// naming several options parted by ", ".
static std::set<std::string> readme_names(const std::string &readme) {
    std::set<std::string> names;
    const size_t start = readme.find("\n## Options\n");
    const size_t end = readme.find("\n## ", start + 1);
    std::istringstream lines(readme.substr(start, end - start));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0) continue;
        std::string cell = line.substr(2, line.find(" |", 2) - 2);
        for (size_t comma; (comma = cell.find(", ")) != std::string::npos; cell.erase(0, comma + 2))
            names.insert(cell.substr(0, comma));
        names.insert(cell);
    }
    return names;
}

// The words of the tag lines (the line after each ".TP") of the manual page's OPTIONS section:
// ".B Clear Hash" names Clear Hash, ".BR NullMove \", \" \"NullMove Reduction\"" names NullMove and
// NullMove Reduction.
static std::set<std::string> man_names(const std::string &page) {
    std::set<std::string> names;
    const size_t start = page.find("\n.SH OPTIONS\n");
    const size_t end = page.find("\n.SH ", start + 1);
    std::istringstream lines(page.substr(start, end - start));
    bool tag = false;
    for (std::string line; std::getline(lines, line);) {
        const bool this_is_tag = tag;
        tag = line == ".TP";
        if (!this_is_tag || line.rfind(".B", 0) != 0) continue;
        std::string rest = line.substr(line.find(' ') + 1);
        if (line.rfind(".B ", 0) == 0 && rest[0] != '"') {
            names.insert(rest);  // ".B Clear Hash": the whole line is one text
            continue;
        }
        while (!rest.empty()) {
            std::string word;
            if (rest[0] == '"') {
                const size_t close = rest.find('"', 1);
                word = rest.substr(1, close - 1);
                rest.erase(0, close == std::string::npos ? rest.size() : close + 1);
            } else {
                const size_t blank = rest.find(' ');
                word = rest.substr(0, blank);
                rest.erase(0, blank == std::string::npos ? rest.size() : blank);
            }
            while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            if (word != ", " && !word.empty()) names.insert(word);
        }
    }
    return names;
}

// Every row a build lists (the endgame-table rows included: a build with a prober lists them).
TEST(OptionDocs, ReadmeAndManPageNameEveryListedOption) {
    const std::string root = std::string(TOVEL_TEST_DATA) + "/../../";
    const std::string readme = read_file(root + "README.md"), page = read_file(root + "man/tovel.6.in");
    ASSERT_NE(readme.find("\n## Options\n"), std::string::npos);
    ASSERT_NE(page.find("\n.SH OPTIONS\n"), std::string::npos);
    const std::set<std::string> in_readme = readme_names(readme), in_page = man_names(page);
    for (const OptionEntry *row = OPTION_ROWS; row->name != nullptr; row++) {
        if (row->announced == OPTION_HIDDEN) continue;
        EXPECT_EQ(in_readme.count(row->name), 1u) << row->name << " is not in the README's option table";
        EXPECT_EQ(in_page.count(row->name), 1u) << row->name << " is not in the manual page's OPTIONS";
    }
}
