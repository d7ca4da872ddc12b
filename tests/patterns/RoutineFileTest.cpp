#include "patterns/RoutineFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "notation/SiteSwap.h"

using patternfile::RoutineFile;

namespace {

const RoutineFile::Check kCheck = [](const std::string& p) { return SiteSwap::check(p); };

}  // namespace

TEST(RoutineFile, ReadsPatternsWithTheirLoopsSkippingCommentsAndBlankLines) {
    const auto read = RoutineFile::parse(
        "# warm up\r\n3 2\n\n  (4,2x)*\t1   # the pattern keeps its own text\n24[54] 99\n", kCheck);
    ASSERT_TRUE(read) << read.why();
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ(read.value()[0].siteswap, "3");
    EXPECT_EQ(read.value()[0].loops, 2);
    EXPECT_EQ(read.value()[1].siteswap, "(4,2x)*");
    EXPECT_EQ(read.value()[2].loops, 99);
}

TEST(RoutineFile, RefusesBadLinesByNumber) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"3 1\n531\n", "line 2: '531' needs a pattern and then its loops"},
        {"3 1\n\n531 0\n", "line 3: the loops are a whole number from 1 to 99, not '0'"},
        {"531 100", "line 1: the loops are a whole number from 1 to 99, not '100'"},
        {"531 x", "line 1: the loops are a whole number from 1 to 99, not 'x'"},
        {"3 1\n532 1", "line 2: 532: "},
        {"# nothing\n\n", "the routine holds no pattern"},
    };
    for (const auto& [text, why] : table) {
        const auto read = RoutineFile::parse(text, kCheck);
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.why().rfind(why, 0), 0u) << text << ": " << read.why();
    }
}

TEST(RoutineFile, CommandLineWordsOrOneFile) {
    const auto words = RoutineFile::fromWords({"3:2", "(4,2x)*:1"}, kCheck);
    ASSERT_TRUE(words) << words.why();
    EXPECT_EQ(words.value()[1].siteswap, "(4,2x)*");
    EXPECT_FALSE(RoutineFile::fromWords({"3"}, kCheck));
    EXPECT_FALSE(RoutineFile::fromWords({"3:1", ":2"}, kCheck));

    const std::string path = ::testing::TempDir() + "routine-file-test.txt";
    std::ofstream(path) << "441 3\n";
    const auto file = RoutineFile::fromWords({path}, kCheck);
    ASSERT_TRUE(file) << file.why();
    EXPECT_EQ(file.value()[0].loops, 3);
    std::ofstream(path) << "441 3\n45 1\n";
    const auto bad = RoutineFile::load(path, kCheck);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.why().rfind(path + ": line 2: 45: ", 0), 0u) << bad.why();
    std::remove(path.c_str());
}
