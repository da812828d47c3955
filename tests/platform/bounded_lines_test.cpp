// Lines split while they arrive: pieces of any size, "\r\n", an unfinished last line, and
// a line far beyond the cap that is cut as it comes instead of being held whole.
#include "platform/bounded_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xq {
namespace {

std::vector<std::string> take(BoundedLines& lines) {
    std::vector<std::string> out;
    while (auto l = lines.next()) out.push_back(*l);
    return out;
}

TEST(BoundedLines, SplitsPiecesAtNewlines) {
    const std::string text = "uci\r\nposition startpos\n\nbestmove h2e2 ponder h9g7\nend";
    // Every piece size, from a byte at a time to the whole text at once.
    for (std::size_t piece = 1; piece <= text.size(); ++piece) {
        BoundedLines lines(64);
        for (std::size_t i = 0; i < text.size(); i += piece) lines.feed(text.substr(i, piece));
        EXPECT_EQ(take(lines), (std::vector<std::string>{"uci", "position startpos", "",
                                                         "bestmove h2e2 ponder h9g7"}))
            << piece;
        EXPECT_EQ(lines.pending_bytes(), 3u);
        lines.finish();
        EXPECT_EQ(take(lines), (std::vector<std::string>{"end"}));
        lines.finish();
        EXPECT_TRUE(take(lines).empty());
    }
}

TEST(BoundedLines, AnOverlongLineKeepsItsHeadAndNeverHoldsMoreThanTheCap) {
    BoundedLines lines(16);
    const std::string block(1000, 'x');
    lines.feed("go ");
    for (int i = 0; i < 3000; ++i) {  // three megabytes without a newline
        lines.feed(block);
        ASSERT_LE(lines.pending_bytes(), 16u);
        ASSERT_FALSE(lines.has_line());
    }
    lines.feed("\r\nisready\n");
    EXPECT_EQ(take(lines), (std::vector<std::string>{"go " + std::string(13, 'x'), "isready"}));
    // Exactly the cap is not cut; a cut line at the end of input still counts as a line.
    lines.feed(std::string(16, 'y') + "\n" + std::string(40, 'z'));
    lines.finish();
    EXPECT_EQ(take(lines), (std::vector<std::string>{std::string(16, 'y'), std::string(16, 'z')}));
}

}  // namespace
}  // namespace xq
