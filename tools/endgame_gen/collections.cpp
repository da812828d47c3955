/*
 * Merges puzzle entries, stored as one JSON object per line, and deals them out to two JSON array
 * files. Mates are sorted, refreshed and reduced to one per board, then each goes either to the
 * pattern list or to the length list, and practical endings join the pattern list last. One set of
 * seen boards covers mates and endings alike, so an ending whose board already appeared as a mate
 * is dropped. The category field is filled in at the moment an entry is dealt out, and the later
 * sorting and counting rely on it.
 */
#include "tools/endgame_gen/collections.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "tools/endgame_gen/mate_patterns.h"
#include "tools/endgame_gen/puzzle_text.h"

namespace xq::endgame {

namespace {

// At most this many puzzles of one pattern go to the pattern collection, and long mates
// go there only while their length keeps two thirds of its puzzles in the other file.
constexpr int PATTERN_CAP = 60;

// A position is its board: the same board with the other side to move counts as the
// same position too.
std::string board_of(const Entry& e) {
    const std::string fen = e["fen"].get<std::string>();
    // The board is the first FEN field; with no space in the string, find gives npos and the whole
    // string is the key.
    return fen.substr(0, fen.find(' '));
}

// Appends to `out`, so several parts can gather in one vector. On failure the entries parsed so
// far stay in it, and assemble() gives up at that point.
bool read_lines(const std::string& path, std::vector<Entry>& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        try {
            out.push_back(Entry::parse(line));
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

bool write(const std::string& path, const std::vector<Entry>& entries) {
    std::ofstream out(path);
    if (!out) return false;
    // Starting from an array rather than a null value makes an empty collection come out as [].
    Entry all = Entry::array();
    for (const auto& e : entries) all.push_back(e);
    out << all.dump(1) << "\n";
    return static_cast<bool>(out);
}

// A name that is not in MATE_PATTERNS ranks after all the known ones.
int pattern_rank(const std::string& name) {
    for (std::size_t i = 0; i < MATE_PATTERNS.size(); ++i)
        if (name == MATE_PATTERNS[i]) return static_cast<int>(i);
    return static_cast<int>(MATE_PATTERNS.size());
}

}  // namespace

std::string length_category(int moves) {
    return std::to_string(moves) + "·" + chinese_number(moves) + "步杀";
}

int assemble(const std::vector<std::string>& parts, const std::string& practical,
             const std::string& xqdao_path, const std::string& lanke_path) {
    std::vector<Entry> mates;
    for (const auto& p : parts)
        if (!read_lines(p, mates)) {
            std::fprintf(stderr, "cannot read %s\n", p.c_str());
            return 1;
        }
    std::vector<Entry> endings;
    // An empty path means there are no practical endings, which is not an error.
    if (!practical.empty() && !read_lines(practical, endings)) {
        std::fprintf(stderr, "cannot read %s\n", practical.c_str());
        return 1;
    }
    // One entry per position, in an order that does not depend on the order of the parts.
    std::set<std::string> seen;
    std::sort(mates.begin(), mates.end(), [](const Entry& a, const Entry& b) {
        return std::make_pair(a["mate_in"].get<int>(), a["id"].get<std::string>()) <
               std::make_pair(b["mate_in"].get<int>(), b["id"].get<std::string>());
    });
    std::vector<Entry> unique;
    for (auto& e : mates) {
        // Refreshed first: a part's Black mate is judged as the Red mate it becomes.
        if (!refresh_mate_entry(e)) {
            std::fprintf(stderr, "dropped a broken entry: %s\n", e.dump().c_str());
            continue;
        }
        // The first entry in sorted order keeps the board; later ones with the same board are
        // dropped.
        if (!seen.insert(board_of(e)).second) continue;
        unique.push_back(e);
    }
    // The totals must be complete before the dealing loop, because the share allowed for long
    // mates is measured against them.
    std::map<int, int> per_length;
    for (const auto& e : unique) ++per_length[e["mate_in"].get<int>()];

    std::vector<Entry> by_length, by_pattern;
    std::map<std::string, int> per_pattern;
    std::map<int, int> long_in_patterns;
    for (auto& e : unique) {
        const std::string pattern = e["pattern"].get<std::string>();
        const int n = e["mate_in"].get<int>();
        // With 10 mates in 5, the test passes at 3, 6 and 9 but fails at 12, so three may go to
        // the patterns and seven stay. With only two of a length, none may go.
        const bool spare = n <= 4 || 3 * (long_in_patterns[n] + 1) <= per_length[n];
        // Entries arrive in the order of the first sort, so that order decides who gets a
        // pattern's limited places. Whatever is refused here goes to the length list, so no mate
        // is lost.
        if (!pattern.empty() && per_pattern[pattern] < PATTERN_CAP && spare) {
            ++per_pattern[pattern];
            if (n > 4) ++long_in_patterns[n];
            e["category"] = pattern;
            by_pattern.push_back(e);
        } else {
            e["category"] = length_category(n);
            by_length.push_back(e);
        }
    }
    // Shorter mates first, then lower difficulty, then id: (3, 2, "b") comes before (3, 5, "a").
    auto by_grade = [](const Entry& a, const Entry& b) {
        return std::make_tuple(a["mate_in"].get<int>(), a["difficulty"].get<int>(),
                               a["id"].get<std::string>()) <
               std::make_tuple(b["mate_in"].get<int>(), b["difficulty"].get<int>(),
                               b["id"].get<std::string>());
    };
    std::stable_sort(by_length.begin(), by_length.end(), by_grade);
    // Patterns follow their order in MATE_PATTERNS, not the order of their names as text.
    std::stable_sort(by_pattern.begin(), by_pattern.end(), [&](const Entry& a, const Entry& b) {
        const int ra = pattern_rank(a["category"].get<std::string>());
        const int rb = pattern_rank(b["category"].get<std::string>());
        return ra != rb ? ra < rb : by_grade(a, b);
    });
    std::sort(endings.begin(), endings.end(), [](const Entry& a, const Entry& b) {
        return a["id"].get<std::string>() < b["id"].get<std::string>();
    });
    // Added after by_pattern is sorted, so the endings stay together at its end in id order, and
    // by_grade never has to read a mate length from them.
    for (auto& e : endings)
        if (seen.insert(board_of(e)).second) {
            e["category"] = PRACTICAL_CATEGORY;
            by_pattern.push_back(e);
        }
    // If the first write fails, the second file is not touched.
    if (!write(xqdao_path, by_length) || !write(lanke_path, by_pattern)) {
        std::fprintf(stderr, "cannot write the collections\n");
        return 1;
    }
    // The summary goes to stdout as tab-separated lines in byte order of the category names, while
    // error messages go to stderr.
    std::map<std::string, int> counts;
    for (const auto& e : by_length) ++counts[e["category"].get<std::string>()];
    for (const auto& e : by_pattern) ++counts[e["category"].get<std::string>()];
    for (const auto& [name, c] : counts) std::printf("%s\t%d\n", name.c_str(), c);
    std::printf("total\t%zu\n", by_length.size() + by_pattern.size());
    return 0;
}

}  // namespace xq::endgame
