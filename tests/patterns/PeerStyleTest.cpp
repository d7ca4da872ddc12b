#include "patterns/PeerStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/HandStyle.h"
#include "notation/SiteSwap.h"
#include "patterns/PatternFile.h"

namespace {

using patternfile::Contents;
using patternfile::Format;
using patternfile::PeerStyle;

Contents readAs(const std::string& bytes, Format format) {
    const Result<Contents> contents = patternfile::read(bytes, format);
    EXPECT_TRUE(contents.ok()) << contents.why();
    return contents ? contents.value() : Contents{};
}

}  // namespace

// A style holds for the patterns after it until the next '%' line; a name alone recalls
// one the file defined or a built-in one; Normal is this program's own geometry.
TEST(PeerStyle, JuggleMasterStylesHoldUntilTheNextStyle) {
    const std::string file =
        "#DR=0.6\n"
        "3 Cascade\n"
        "%Mills Mess\n"
        "{-1,0}{-12,0}\n"
        "{ 0,0}{ 11,0}\n"
        "{ 1,0}{-12,0}\n"
        "#HR=0.3\n"
        "3 Standard Mills Mess\n"
        "423 Mills 423\n"
        "%Shower\n"
        "51 Shower\n"
        "%Low, wide\n"
        "{20,-2}{8,2}\n"
        "(4,4) Low sync\n"
        "%Normal\n"
        "{13,0}{4,0}\n"
        "3 Plain again\n"
        "%Mills Mess\n"
        "3 Mills recalled\n"
        "%Nobody knows this\n"
        "3 Unknown style\n";
    const Contents contents = readAs(file, Format::JuggleMaster);
    const std::string mills = "Mills Mess: {-2.5,0}{-30,0} {0,0}{27.5,0} {2.5,0}{-30,0}";
    const std::vector<std::vector<std::string>> expected = {
        {"3", "Cascade", ""},
        {"3", "Standard Mills Mess", mills},
        {"423", "Mills 423", mills},
        {"51", "Shower", "Shower"},
        {"(4,4)", "Low sync", "Low  wide: {50,-5}{20,5}"},
        {"3", "Plain again", ""},
        {"3", "Mills recalled", mills},
        {"3", "Unknown style", ""}};
    ASSERT_EQ(contents.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const patternfile::Entry& entry = contents.entries[i];
        EXPECT_EQ(entry.siteswap, expected[i][0]) << i;
        EXPECT_EQ(entry.title, expected[i][1]) << i;
        EXPECT_EQ(entry.style, expected[i][2]) << i;
        const Result<HandStyle> style = HandStyle::parse(entry.style);
        ASSERT_TRUE(style) << entry.style;
        EXPECT_TRUE(SiteSwap::read(entry.siteswap, style.value())) << i;
    }
    EXPECT_EQ(HandStyle::parse(mills)->name(), "Mills Mess");
}

// Juggling Lab gives each throw its release and the hand's next catch, in centimetres; a
// hand's catch before a throw is the one after its throw before.
TEST(PeerStyle, JugglingLabHandsBecomeLines) {
    EXPECT_EQ(PeerStyle::fromJugglingLab("(10)(32.5)."), "{32.5,0}{10,0}");
    EXPECT_EQ(PeerStyle::fromJugglingLab("(10,5)(20)(32.5,-2).(-20)(0,1)(-5).(30)(15)."),
              "{-5,0}{10,5} {15,0}{-20,0} {32.5,-2}{30,0}");
    for (const char* broken : {"", "(10", "(x)(1).", "(10)."}) {
        EXPECT_EQ(PeerStyle::fromJugglingLab(broken), "") << broken;
    }
    const std::string file = R"(<jml><patternlist>
<line display="Reverse 3" notation="siteswap">pattern=3;hands=(32.5)(10).</line>
<line display="Plain" notation="siteswap">pattern=531</line>
</patternlist></jml>)";
    const Contents contents = readAs(file, Format::JugglingLab);
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[0].title, "Reverse 3");
    EXPECT_EQ(contents.entries[0].style, "{10,0}{32.5,0}");
    EXPECT_EQ(contents.entries[1].style, "");
}
