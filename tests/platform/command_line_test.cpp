// The shared command-line flags: accepted forms, values, and the message for each mistake.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xq {
namespace {

using Args = std::vector<std::string>;

// Two ways of giving a value are mixed in one call: --assets and --screen carry theirs after an
// equals sign, while the other flags with values take the next argument. The FEN has spaces but is
// a single list element, so the parser must not split it again.
TEST(CommandLine, EveryFlagInBothForms) {
    CommandLine cl = CommandLine::parse(
        Args{"--data-dir", "/tmp/d", "--assets=/opt/a", "--engine", "/usr/games/fairy-stockfish",
             "--screenshot", "out.png", "--screen=board", "--fen",
             "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1", "--size",
             "480x800", "--pikafish-diagnostics"});
    // The message is guarded because front() on an empty vector is undefined, which would matter
    // if ok() were false with no error recorded.
    EXPECT_TRUE(cl.ok()) << (cl.errors.empty() ? "" : cl.errors.front());
    EXPECT_EQ(cl.data_dir, "/tmp/d");
    EXPECT_EQ(cl.assets_dir, "/opt/a");
    EXPECT_EQ(cl.engine_path, "/usr/games/fairy-stockfish");
    EXPECT_EQ(cl.screenshot_path, "out.png");
    EXPECT_EQ(cl.screen, "board");
    EXPECT_EQ(cl.fen, "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1");
    // One value fills two fields: "480x800" is cut at the x into width 480 and height 800.
    EXPECT_EQ(cl.width, 480);
    EXPECT_EQ(cl.height, 800);
    EXPECT_TRUE(cl.pikafish_diagnostics);
    EXPECT_FALSE(cl.help);
}

TEST(CommandLine, NoArgumentsIsTheDefault) {
    CommandLine cl = CommandLine::parse(Args{});
    EXPECT_TRUE(cl.ok());
    EXPECT_TRUE(cl.data_dir.empty());
    EXPECT_FALSE(cl.has_size());
}

TEST(CommandLine, ArgvSkipsProgramNameAndToleratesNull) {
    const char* argv[] = {"qinglan-xiangqi", "--screen", "menu", nullptr};
    // The count is 3 although the array has four entries, as in main(), where a null follows the
    // last argument. Element 0 must be skipped, or the program name would be reported as an
    // unexpected argument.
    CommandLine cl = CommandLine::parse(3, argv);
    EXPECT_TRUE(cl.ok());
    EXPECT_EQ(cl.screen, "menu");
}

TEST(CommandLine, ValuesMayContainEqualsAndSpaces) {
    CommandLine cl = CommandLine::parse(Args{"--data-dir=/a=b", "--fen", "9/9 w - - 0 1"});
    EXPECT_TRUE(cl.ok());
    // The split is at the first equals sign, so "--data-dir=/a=b" gives the value "/a=b" and not
    // "/a".
    EXPECT_EQ(cl.data_dir, "/a=b");
    EXPECT_EQ(cl.fen, "9/9 w - - 0 1");
}

TEST(CommandLine, LaterFlagWins) {
    // A repeated flag is not a mistake: the second value replaces the first and ok() stays true.
    CommandLine cl = CommandLine::parse(Args{"--screen", "menu", "--screen", "rules"});
    EXPECT_TRUE(cl.ok());
    EXPECT_EQ(cl.screen, "rules");
}

// Each mistake gives exactly one line that names what went wrong.
TEST(CommandLine, MistakesGiveOneClearMessage) {
    struct Case {
        Args args;
        std::string message;
    };
    // In the row with "--data-dir", "--fen", "x", the next argument starts with two dashes, so it
    // is not taken as the folder. It must still be parsed as a flag with its own value, or "x"
    // would add a second error. "-4x10" has a single dash, so it does count as a value and fails
    // later, in the size check.
    const Case cases[] = {
        {{"--colour"}, "unknown option --colour (see --help)"},
        {{"--colour=red"}, "unknown option --colour (see --help)"},
        {{"-x"}, "unexpected argument \"-x\" (flags start with --)"},
        {{"save.json"}, "unexpected argument \"save.json\" (flags start with --)"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--data-dir", "--fen", "x"}, "--data-dir needs a value"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--pikafish-diagnostics=1"}, "--pikafish-diagnostics takes no value"},
        {{"--size", "480"}, "--size expects WxH with sides 1..16384, got \"480\""},
        {{"--size", "0x800"}, "--size expects WxH with sides 1..16384, got \"0x800\""},
        {{"--size", "16385x10"}, "--size expects WxH with sides 1..16384, got \"16385x10\""},
        {{"--size", "-4x10"}, "--size expects WxH with sides 1..16384, got \"-4x10\""},
        {{"--size", "4x10x2"}, "--size expects WxH with sides 1..16384, got \"4x10x2\""},
        {{"--size", "4 x10"}, "--size expects WxH with sides 1..16384, got \"4 x10\""},
        {{"--size"}, "--size needs a value"},
    };
    for (const auto& c : cases) {
        CommandLine cl = CommandLine::parse(c.args);
        // Asserting the count first ends the test before front() could be called on an empty list.
        // The exact count also catches a follow-on error caused by the first mistake.
        ASSERT_EQ(cl.errors.size(), 1u) << c.args.front();
        EXPECT_EQ(cl.errors.front(), c.message);
        EXPECT_FALSE(cl.ok());
    }
}

TEST(CommandLine, ParsingContinuesPastMistakes) {
    // The good flag stands between two bad ones, so this fails if parsing stops at "--bogus".
    CommandLine cl = CommandLine::parse(Args{"--bogus", "--screen", "menu", "--size", "ax1"});
    EXPECT_EQ(cl.errors.size(), 2u);
    EXPECT_EQ(cl.screen, "menu");
    EXPECT_FALSE(cl.has_size());  // a malformed size leaves no half-set value
}

TEST(CommandLine, SizeForms) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // Both limits are inclusive, a capital X separates as well as a small one, and a leading plus
    // is refused although many number parsers accept it. 99999999999 does not fit a 32-bit int, so
    // the overflow has to be noticed instead of wrapping into some valid side.
    const Case cases[] = {
        {"480x800", true, 480, 800}, {"3840X2160", true, 3840, 2160},
        {"1x1", true, 1, 1},         {"16384x16384", true, 16384, 16384},
        {"x800", false, 0, 0},       {"480x", false, 0, 0},
        {"", false, 0, 0},           {"99999999999x1", false, 0, 0},
        {"+4x4", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start at 0 and the failing rows expect 0 again, so "480x" must not leave
        // 480 in w after its height turns out to be missing.
        int w = 0, h = 0;
        EXPECT_EQ(parse_size(c.text, w, h), c.ok) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
}

TEST(CommandLine, HelpAndUsageListEveryFlag) {
    CommandLine cl = CommandLine::parse(Args{"--help"});
    // Asking for help is not an error: ok() stays true, and the caller has to look at the help
    // field separately.
    EXPECT_TRUE(cl.ok());
    EXPECT_TRUE(cl.help);
    const std::string usage = CommandLine::usage();
    // This list is kept by hand, so a new flag has to be added here for its usage text to be
    // checked.
    for (const char* flag : {"--data-dir", "--assets", "--engine", "--screenshot", "--screen",
                             "--fen", "--size", "--pikafish-diagnostics", "--help"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

}  // namespace
}  // namespace xq
