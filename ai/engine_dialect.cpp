/*
 * Translates moves between the game's ranks 0..9 and an engine's ranks 1..10, and decides which
 * numbering an engine uses. A setting gives the dialect, and when it gives AUTO the handshake text
 * can settle it. Position commands then go out through position_to_ranks_1_10, and engine text
 * comes back through output_from_ranks_1_10, which works line by line. Both split a line into
 * words, replace the moves among them and join the words with single spaces, so the original
 * spacing of a rewritten line is lost. No state is kept between calls.
 */
#include "ai/engine_dialect.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "ai/line_words.h"
#include "ai/move_codes.h"

namespace xq {

namespace {

std::string join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Reads "<file><rank 1..10>" at `pos`; returns the characters used (0 when invalid).
std::size_t read_square(std::string_view s, std::size_t pos, char& file, int& rank) {
    if (pos + 2 > s.size() || s[pos] < 'a' || s[pos] > 'i') return 0;
    file = s[pos];
    // Rank 10 has to be tried before the single digits, or "h10" would be read as h1 with a stray
    // 0. The reading is unambiguous, because this numbering has no rank 0 and the next square
    // starts with a letter.
    if (s[pos + 1] == '1' && pos + 2 < s.size() && s[pos + 2] == '0') {
        rank = 10;
        return 3;
    }
    if (s[pos + 1] < '1' || s[pos + 1] > '9') return 0;
    rank = s[pos + 1] - '0';
    return 2;
}

std::string translated_word(std::string_view word) {
    if (word == "(none)") return std::string(word);
    if (auto code = code_from_ranks_1_10(word)) return *code;
    return "?" + std::string(word);
}

std::string translate_line(std::string_view line) {
    std::vector<std::string_view> words = words_of(line);
    if (words.empty()) return std::string(line);
    // Works on owned copies of the words, so that replacing one leaves the views used for keyword
    // tests intact.
    std::vector<std::string> out(words.begin(), words.end());
    if (words[0] == "info") {
        bool in_pv = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            // Everything after "pv" is taken as a move up to the end of the line: "info depth 5 pv
            // h3e3 h10g8" becomes "info depth 5 pv h2e2 h9g7".
            if (in_pv) {
                out[i] = translated_word(words[i]);
            } else if (words[i] == "pv") {
                in_pv = true;
            } else if (words[i] == "currmove" && i + 1 < words.size()) {
                out[i + 1] = translated_word(words[i + 1]);
                // Steps over the word just translated, so it is not tested as a keyword itself.
                ++i;
            }
        }
    } else if (words[0] == "bestmove") {
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (i == 1) {
                out[i] = translated_word(words[i]);
            } else if (words[i] == "ponder" && i + 1 < words.size()) {
                out[i + 1] = translated_word(words[i + 1]);
                ++i;
            }
        }
    } else {
        // Other lines go back exactly as they came, spacing included.
        return std::string(line);
    }
    return join(out);
}

}  // namespace

EngineDialect dialect_from_setting(std::string_view setting) {
    const std::string s = lower(setting);
    if (s == "ranks_1_10" || s == "fairy") return EngineDialect::RANKS_1_10;
    if (s == "ranks_0_9" || s == "pikafish") return EngineDialect::RANKS_0_9;
    return EngineDialect::AUTO;
}

EngineDialect dialect_from_handshake(std::string_view output) {
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        const std::vector<std::string_view> words = words_of(output.substr(start, end - start));
        // Only an "id name" line counts, so the engine's name in an option or a banner decides
        // nothing. The search below ignores case.
        if (words.size() >= 3 && words[0] == "id" && words[1] == "name") {
            const std::string line = lower(output.substr(start, end - start));
            if (line.find("fairy-stockfish") != std::string::npos) {
                return EngineDialect::RANKS_1_10;
            }
        }
        start = end + 1;
    }
    return EngineDialect::RANKS_0_9;
}

std::optional<std::string> code_to_ranks_1_10(std::string_view code) {
    if (code.size() != 4 || !is_move_code(code)) return std::nullopt;
    std::string out;
    out += code[0];
    // The rank may grow to two digits, so the result has four to six characters: "h9g7" becomes
    // "h10g8".
    out += std::to_string(code[1] - '0' + 1);
    out += code[2];
    out += std::to_string(code[3] - '0' + 1);
    return out;
}

std::optional<std::string> code_from_ranks_1_10(std::string_view code) {
    char f1, f2;
    int r1, r2;
    const std::size_t a = read_square(code, 0, f1, r1);
    if (a == 0) return std::nullopt;
    const std::size_t b = read_square(code, a, f2, r2);
    // The two squares must use up the whole word. "h10g8" is read as 3 + 2 = 5 characters and
    // passes, while "h3e3x" has one left over and is refused.
    if (b == 0 || a + b != code.size()) return std::nullopt;
    std::string out;
    out += f1;
    out += static_cast<char>('0' + r1 - 1);
    out += f2;
    out += static_cast<char>('0' + r2 - 1);
    return out;
}

std::optional<std::string> position_to_ranks_1_10(std::string_view command) {
    const std::vector<std::string_view> words = words_of(command);
    if (words.empty() || words[0] != "position") return std::nullopt;
    std::vector<std::string> out(words.begin(), words.end());
    bool in_moves = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (in_moves) {
            auto code = code_to_ranks_1_10(words[i]);
            // One bad move rejects the whole command, since the moves after it would be played
            // from a wrong position.
            if (!code) return std::nullopt;
            out[i] = *code;
        } else if (words[i] == "moves") {
            in_moves = true;
        }
    }
    // "position fen <placement> <side> ...": this engine reads a side "r" as Black.
    if (words.size() >= 4 && words[1] == "fen" && words[3] == "r") out[3] = "w";
    return join(out);
}

std::string output_from_ranks_1_10(std::string_view output) {
    std::string out;
    out.reserve(output.size() + 64);
    std::size_t start = 0;
    // The bound includes the end of the text, so output ending in a newline gives one last empty
    // line that adds nothing, and the number of newlines stays the same. Lines ending in "\r\n"
    // come out with "\n" alone.
    while (start <= output.size()) {
        std::size_t end = output.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = output.size();
        std::string_view line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += translate_line(line);
        if (last) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace xq
