#include "persistence/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace xq::save_file {

namespace {
std::string errno_text(int err) {
    return std::strerror(err);
}
}  // namespace

std::optional<std::string> read_text(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = errno_text(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        if (n > 0) {
            if (text.size() + n > MAX_FILE_BYTES) {
                if (error) *error = "file too large";
                ok = false;
                break;
            }
            text.append(buf, n);
        }
        if (n < sizeof buf) {
            if (std::ferror(f)) {
                if (error) *error = errno_text(errno);
                ok = false;
            }
            break;
        }
    }
    std::fclose(f);
    if (!ok) return std::nullopt;
    return text;
}

int text_nesting(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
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
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

int value_nesting(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) return 0;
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

std::optional<nlohmann::json> read_object(const std::string& path) {
    auto text = read_text(path);
    if (!text) return std::nullopt;
    return parse_object(*text);
}

bool write_text(const std::string& path, const std::string& text, bool* open_failed,
                std::string* error) {
    *open_failed = false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        *open_failed = true;
        *error = errno_text(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = !std::ferror(f) && ok;
    int err = ok ? 0 : errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) *error = errno_text(err ? err : errno);
    return ok;
}

bool replace_file(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    int err = errno;
    *error = std::to_string(err) + " (" + errno_text(err) + ")";
    return false;
}

}  // namespace xq::save_file
