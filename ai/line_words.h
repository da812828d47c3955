#pragma once
// Splitting an engine's text line into its space-separated words: the dialect translator
// and the analysis reader both read engine lines word by word.
#include <cstddef>
#include <string_view>
#include <vector>

namespace xq {

// The words of `line` in order; runs of spaces separate them and yield no empty words.
inline std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace xq
