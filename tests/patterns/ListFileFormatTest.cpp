#include "patterns/ListFileFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patterns/PatternFile.h"

namespace {

using patternfile::Contents;
using patternfile::Format;

std::vector<std::string> stringsOf(const Contents& contents) {
    std::vector<std::string> strings;
    for (const patternfile::Entry& entry : contents.entries) {
        strings.push_back(entry.siteswap);
    }
    return strings;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<std::string> strings;
    int skipped = 0;
    const char* why = "";
};

TEST(ListFileFormat, ReadsTheStringsOfAnArray) {
    const ReadCase cases[] = {
        {"list", R"(["5", "531", "55rrq555"])", true, {"5", "531", "55rrq555"}},
        {"empty list", "[]", true, {}},
        {"unicode kept", R"(["\u00e9"])", true, {"\xC3\xA9"}},
        {"unreadable strings kept", R"(["54", "5", ""])", true, {"54", "5", ""}},
        {"other items left out", R"([1, "5", null, ["3"], {"a": "7"}, "9"])", true, {"5", "9"}, 4},
        // Written by hand in an old editor: one byte of Latin-1 makes the file Latin-1.
        {"latin-1",
         "[\"531\",\"441\",\"caf\xE9\",\"3\"]",
         true,
         {"531", "441", "caf\xC3\xA9", "3"}},
        {"byte-order mark", "\xEF\xBB\xBF[\"5\"]", true, {"5"}},
        {"no bytes", "", false, {}, 0, "it is empty"},
        {"only blanks", " \r\n", false, {}, 0, "it is empty"},
        {"truncated", R"(["5", "53)", false, {}},
        {"object", R"({"list": ["5"]})", false, {}, 0, "it is not a JSON list"},
        {"binary", std::string("\x00\xff\x01", 3), false, {}},
        {"trailing comma", R"(["5",])", false, {}},
        {"nested to the limit",
         "[" + std::string(64, '[') + std::string(64, ']') + "]",
         true,
         {},
         1},
        {"nested past it",
         "[\"5\",\n" + std::string(65, '[') + std::string(65, ']') + "]",
         false,
         {},
         0,
         "it nests more than 64 lists or objects in its items (line 2)"},
    };
    for (const ReadCase& c : cases) {
        const Result<Contents> read = patternfile::read(c.bytes, Format::ListFile);
        ASSERT_EQ(read.ok(), c.ok) << c.name << ": " << read.why();
        if (read) {
            EXPECT_EQ(stringsOf(read.value()), c.strings) << c.name;
            EXPECT_EQ(read->skippedItems, c.skipped) << c.name;
        } else {
            EXPECT_FALSE(read.why().empty()) << c.name;
        }
        if (*c.why != '\0') {
            EXPECT_EQ(read.why(), c.why) << c.name;
        }
    }
}

// An imported entry: its stored form, and the text it came as ("" when the same).
struct EntryCase {
    const char* name;
    std::string item;
    bool entry;
    std::string stored;
    std::string text;
};

TEST(ListFileFormat, ReadsObjectsThatNameASiteswap) {
    const EntryCase cases[] = {
        {"imported", R"({"siteswap": "e{27}a", "text": "era"})", true, "e{27}a", "era"},
        {"members in any order, others left alone",
         R"({"by": {"a": [1, "x"]}, "text": "era", "siteswap": "e{27}a"})", true, "e{27}a", "era"},
        {"no text", R"({"siteswap": "531"})", true, "531", ""},
        {"the same text", R"({"siteswap": "531", "text": "531"})", true, "531", ""},
        {"text not a string", R"({"siteswap": "531", "text": 7})", true, "531", ""},
        {"no siteswap", R"({"text": "era"})", false, "", ""},
        {"siteswap not a string", R"({"siteswap": 5, "text": "5"})", false, "", ""},
        {"empty object", "{}", false, "", ""},
    };
    for (const EntryCase& c : cases) {
        const Result<Contents> read =
            patternfile::read("[\"5\",\n" + c.item + ",\n\"7\"]", Format::ListFile);
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.why();
        EXPECT_EQ(read->skippedItems, c.entry ? 0 : 1) << c.name;
        ASSERT_EQ(read->entries.size(), c.entry ? 3U : 2U) << c.name;
        EXPECT_EQ(read->entries.back().line, 3) << c.name;
        if (c.entry) {
            const patternfile::Entry& entry = read->entries[1];
            EXPECT_EQ(entry.storedForm(), c.stored) << c.name;
            EXPECT_EQ(entry.siteswap, c.text.empty() ? c.stored : c.text) << c.name;
            EXPECT_EQ(entry.line, 2) << c.name;
        }
    }
    for (const char* broken : {R"([{"siteswap" "5"}])", R"([{"siteswap": "5",}])",
                               R"([{"siteswap": "5"])", R"([{5: "5"}])"}) {
        EXPECT_FALSE(patternfile::read(broken, Format::ListFile).ok()) << broken;
    }
}

TEST(ListFileFormat, EntriesKeepTheirTextTitleAndStyle) {
    std::vector<patternfile::Entry> list(7);
    list[0].siteswap = "531";
    list[1].siteswap = "era";
    list[1].stored = "e{27}a";
    list[2].siteswap = "a \"quoted\" \xC3\xA9";
    list[2].stored = "b{27}";
    list[3].siteswap = "5";
    list[3].stored = "5";
    list[4].siteswap = "3";
    list[4].title = "Mills Mess";
    list[4].style = "Mills Mess";
    list[5].siteswap = "3";
    list[5].style = "{1,0}{-3,0}\n{-3,0}{1,0}";
    list[6].siteswap = "ra";
    list[6].stored = "{27}a";
    list[6].title = "Ra";
    const std::string written = patternfile::ListFileFormat::write(list);
    EXPECT_EQ(
        written,
        "[\n    \"531\",\n    {\"siteswap\": \"e{27}a\", \"text\": \"era\"},\n    "
        "{\"siteswap\": \"b{27}\", \"text\": \"a \\\"quoted\\\" \xC3\xA9\"},\n    \"5\",\n    "
        "{\"siteswap\": \"3\", \"title\": \"Mills Mess\", \"style\": \"Mills Mess\"},\n    "
        "{\"siteswap\": \"3\", \"style\": \"{1,0}{-3,0}\\u000a{-3,0}{1,0}\"},\n    "
        "{\"siteswap\": \"{27}a\", \"text\": \"ra\", \"title\": \"Ra\"}\n]\n");
    const Result<Contents> read = patternfile::read(written, Format::ListFile);
    ASSERT_TRUE(read.ok()) << read.why();
    ASSERT_EQ(read->entries.size(), list.size());
    EXPECT_EQ(read->skippedItems, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(read->entries[i].storedForm(), list[i].storedForm()) << i;
        EXPECT_EQ(read->entries[i].siteswap, list[i].siteswap) << i;
        EXPECT_EQ(read->entries[i].title, list[i].title) << i;
        EXPECT_EQ(read->entries[i].style, list[i].style) << i;
    }
    // Members that are no strings are left alone, as other unknown members are.
    const Result<Contents> odd = patternfile::read(
        R"([{"siteswap": "3", "title": 7, "style": null, "tempo": "fast"}])", Format::ListFile);
    ASSERT_TRUE(odd.ok()) << odd.why();
    EXPECT_EQ(odd->entries[0].title, "");
    EXPECT_EQ(odd->entries[0].style, "");
}

TEST(ListFileFormat, WrittenListReadsBackInOrder) {
    // U+FEFF at the start of a string, quotes, backslashes and control characters: what a
    // JSON writer may get wrong or another reader may drop.
    const std::vector<std::string> list{"9r",
                                        "5",
                                        "",
                                        "a \"quoted\\\" one",
                                        "5",
                                        "\xEF\xBB\xBF"
                                        "5",
                                        "5\xEF\xBB\xBF\xEF\xBB\xBF",
                                        std::string("tab\there, nul \0 there", 22),
                                        "caf\xC3\xA9 \xF0\x9F\x98\x80"};
    const std::string written = patternfile::writeListFile(list);
    EXPECT_EQ(patternfile::formatFor("anything", written), Format::ListFile);
    const Result<Contents> read = patternfile::read(written, Format::ListFile);
    ASSERT_TRUE(read.ok()) << read.why();
    EXPECT_EQ(stringsOf(read.value()), list);
    EXPECT_EQ(read->skippedItems, 0);
}

TEST(ListFileFormat, WritesTheLayoutEarlierVersionsWrote) {
    EXPECT_EQ(patternfile::writeListFile({"5", "5r"}), "[\n    \"5\",\n    \"5r\"\n]\n");
    EXPECT_EQ(patternfile::writeListFile({}), "[\n]\n");
}

// Routines sit in the same array as the entries: every field, unreadable siteswaps and
// text that needs escaping come back as written, and the entries stay as they were.
TEST(ListFileFormat, RoutinesReadBackWithTheEntries) {
    using patternfile::RoutineItem;
    std::vector<patternfile::Entry> list(2);
    list[0].siteswap = "531";
    list[1].siteswap = "era";
    list[1].stored = "e{27}a";
    const std::vector<RoutineItem> routines{
        {"warm-up",
         {{"441", 4, "", ""},
          {"(4,2x)*", 99, "Box \"quoted\"", "Mills Mess"},
          {"not a siteswap", 1, "", ""}}},
        {"", {}},
    };
    const std::vector<std::vector<patternfile::Entry>> entryLists{list, {}};
    for (const auto& entries : entryLists) {
        const std::string written = patternfile::ListFileFormat::write(entries, routines);
        const Result<Contents> read = patternfile::read(written, Format::ListFile);
        ASSERT_TRUE(read.ok()) << read.why() << written;
        EXPECT_EQ(read->skippedItems, 0);
        ASSERT_EQ(read->entries.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(read->entries[i].storedForm(), entries[i].storedForm());
        }
        EXPECT_EQ(read->routines, routines) << written;
    }
}

// A list written by a later version may hold members this one does not know: they are
// written back as they came, in entries, routines and routine entries alike.
TEST(ListFileFormat, UnknownMembersAreWrittenBackAsTheyCame) {
    const std::string file = R"([
    {"siteswap": "3", "rating": 5},
    {"siteswap": "e{27}a", "text": "era", "title": "Era", "seen": {"by": ["a", "b"]}, "n": -1.5e3},
    "531",
    {"routine": "r", "entries": [
        {"siteswap": "5", "loops": 2, "tempo": [3, {"x": null}]}
    ], "colour": "red"}
]
)";
    const Result<Contents> read = patternfile::read(file, Format::ListFile);
    ASSERT_TRUE(read.ok()) << read.why();
    EXPECT_EQ(read->skippedItems, 0);
    ASSERT_EQ(read->entries.size(), 3u);
    EXPECT_EQ(read->entries[0].otherMembers, R"("rating": 5)");
    EXPECT_EQ(read->entries[2].otherMembers, "");
    EXPECT_EQ(patternfile::ListFileFormat::write(read->entries, read->routines), file);
}

TEST(ListFileFormat, ReadsRoutineItemsLeniently) {
    using Entry = patternfile::RoutineItem::Entry;
    struct Case {
        const char* item;
        std::vector<Entry> entries;
        int skipped = 0;
    };
    const Case cases[] = {
        {R"({"routine": "r", "entries": [{"siteswap": "531"}]})", {{"531", 1, "", ""}}},
        {R"({"entries": [{"loops": 3, "siteswap": "5", "x": [1]}], "routine": "r", "y": {}})",
         {{"5", 3, "", "", R"("x": [1])"}}},
        {R"({"routine": "r", "entries": [{"siteswap": "5", "loops": 0},)"
         R"( {"siteswap": "6", "loops": 250}, {"siteswap": "7", "loops": 2.6},)"
         R"( {"siteswap": "8", "loops": "3"}, {"siteswap": "9", "loops": -1e999}]})",
         {{"5", 1, "", ""},
          {"6", 99, "", ""},
          {"7", 3, "", ""},
          {"8", 1, "", ""},
          {"9", 1, "", ""}}},
        {R"({"routine": "r", "entries": [{"loops": 2}, "531", {"siteswap": 5}]})", {}, 3},
        {R"({"routine": "r"})", {}},
    };
    for (const Case& c : cases) {
        const Result<Contents> read =
            patternfile::read(std::string("[\"5\", ") + c.item + "]", Format::ListFile);
        ASSERT_TRUE(read.ok()) << c.item;
        EXPECT_EQ(stringsOf(read.value()), std::vector<std::string>{"5"}) << c.item;
        ASSERT_EQ(read->routines.size(), 1u) << c.item;
        EXPECT_EQ(read->routines[0].name, "r");
        EXPECT_EQ(read->routines[0].entries, c.entries) << c.item;
        EXPECT_EQ(read->skippedItems, c.skipped) << c.item;
    }
    // Not a routine without a name, and still refused when broken.
    const Result<Contents> unnamed =
        patternfile::read(R"([{"routine": 1, "entries": []}])", Format::ListFile);
    ASSERT_TRUE(unnamed.ok());
    EXPECT_TRUE(unnamed->routines.empty());
    EXPECT_EQ(unnamed->skippedItems, 1);
    EXPECT_FALSE(
        patternfile::read(R"([{"routine": "r", "entries": [{"siteswap": }]}])", Format::ListFile)
            .ok());
}

}  // namespace
