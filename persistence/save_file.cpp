/*
 * Measures how deeply JSON is nested and turns save text into an object. parse_object scans the
 * raw text with text_nesting before the parser builds a tree, while value_nesting measures a tree
 * already in memory. Both counters give up one past the limit.
 */
#include "persistence/save_file.h"

#include <vector>

namespace xq::save_file {

int text_nesting(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return limit + 1;
            }
        } else if (c == ']' || c == '}') {
            // A stray closer is ignored, so "]][" still counts 1.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

int value_nesting(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) return 0;
    // Heap stack of nodes with their depths: {"a":[1]} visits the object at 1, then the array at
    // 2.
    std::vector<std::pair<const nlohmann::json*, int>> stack{{&value, 1}};
    int deepest = 0;
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > deepest) {
            deepest = depth;
            if (deepest > limit) return limit + 1;
        }
        for (const auto& child : *node) {
            if (child.is_structured()) stack.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parse_object(const std::string& text) {
    if (text_nesting(text) > MAX_NESTING) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return std::nullopt;  // also the discarded value of a parse error
    return parsed;
}

}  // namespace xq::save_file
