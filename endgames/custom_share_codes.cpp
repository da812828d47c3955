// CustomEndgames: share codes and importing them.
//   1. URL-safe Base64 without padding
//   2. encode and decode
//   3. import
#include <cstdio>
#include <set>
#include <utility>

#include "endgames/custom_endgames.h"
#include "endgames/digest.h"
#include "endgames/endgame_clock.h"
#include "endgames/endgame_data.h"
#include "endgames/utf8_names.h"
#include "persistence/save_file.h"
#include "persistence/storage.h"

namespace xq {

namespace {

using Json = nlohmann::json;

// ---- 1. URL-safe Base64 without padding -----------------------------------------------

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Turns each three bytes into four characters. A remainder of one byte gives two characters and of
// two bytes three, with no padding: "M" (77) becomes "TQ", from 77 >> 2 = 19 and (77 & 3) << 4 =
// 16, and "Ma" becomes "TWE".
std::string base64url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Where plain char is signed, the bytes of non-ASCII names are negative and would index
        // outside ALPHABET, hence the conversion.
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        const auto b2 = static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[b0 >> 2];
        out += ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
        out += ALPHABET[((b1 & 15) << 2) | (b2 >> 6)];
        out += ALPHABET[b2 & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = rest > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        out += ALPHABET[b0 >> 2];
        out += ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
        if (rest > 1) out += ALPHABET[(b1 & 15) << 2];
    }
    return out;
}

// The inverse of ALPHABET; the two must change together. Anything else, "=" included, gives -1.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Must pass before `unbase64url` runs, because that function casts the result of `sextet` without
// testing for -1.
bool url_safe_alphabet(std::string_view text) {
    for (const char c : text) {
        if (sextet(c) < 0) return false;
    }
    return true;
}

// Decodes text already known to be in the alphabet. Restoring the padding makes a length
// of 4n+1 impossible to decode, as in standard Base64; left-over bits of the last
// character are ignored.
bool unbase64url(std::string_view text, std::string* bytes) {
    if (text.size() % 4 == 1) return false;
    bytes->clear();
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char c : text) {
        // At most 12 pending bits matter at any time, so older bits may fall off the top of the
        // 32-bit accumulator without harm.
        acc = (acc << 6) | static_cast<std::uint32_t>(sextet(c));
        bits += 6;
        if (bits >= 8) {
            // For "TQ" the accumulator is 19 * 64 + 16 = 1232 with 12 bits; 1232 >> 4 is 77, the
            // byte "M", and the four bits left over are dropped.
            bits -= 8;
            *bytes += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return true;
}

// Keeps 16 hex digits, which is 64 bits of the digest. `encode` and `decode` must pass the same
// text: prefix, dot and payload, without the second dot.
std::string checksum(std::string_view head) {
    return endgame_digest::sha256_hex(head).substr(0, 16);
}

Json error(std::string message) {
    return {{"error", std::move(message)}};
}

// "…%d…" filled with a number.
std::string with_number(const char* pattern, std::size_t n) {
    // `snprintf` cuts and terminates a text that does not fit, so a pattern has to stay below 256
    // bytes, counting several bytes for each Chinese character.
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, static_cast<int>(n));
    return buf;
}

}  // namespace

// ---- 2. encode and decode -------------------------------------------------------------

std::string CustomEndgames::encode(const Json& record) {
    const std::string fen = endgame_text::text_member(record, "fen");
    if (!validate_fen(fen).empty()) return "";
    // nlohmann keeps members sorted by name, which is the required order fen, name, v.
    const Json share = {{"fen", fen},
                        {"name", normalize_name(endgame_text::text_member(record, "title"))},
                        {"v", 1}};
    // The checksum is taken over the prefix as well as the payload, so a change in either is
    // noticed.
    const std::string head = std::string(PREFIX) + "." + base64url(share.dump());
    return head + "." + checksum(head);
}

// The first failing test decides the message, so the order of the steps is part of the behaviour.
// The length test comes first and keeps oversized text away from hashing and parsing.
Json CustomEndgames::decode(std::string_view code) {
    // 1.-2. Length in characters of the trimmed paste.
    const std::string text = endgame_text::trim(std::string(code));
    if (utf8_names::length(text) > MAX_CODE) return error("分享码过长，请确认复制的是残局分享码。");
    // 3. Three fields with the right prefix.
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
    // Exactly two dots are required, and the text before the first must be the whole prefix. In
    // "QLYY1.abc.def" the dots stand at 5 and 9, so the head is "QLYY1.abc" and the payload has 9
    // - 5 - 1 = 3 characters.
    if (second == std::string::npos || text.find('.', second + 1) != std::string::npos ||
        text.compare(0, first, PREFIX) != 0 || first != std::string_view(PREFIX).size()) {
        return error("分享码格式不正确，请复制完整的 QLYY1 分享码。");
    }
    const std::string head = text.substr(0, second);
    const std::string payload = text.substr(first + 1, second - first - 1);
    // 4. The checksum before the alphabet: a damaged payload is reported as damage.
    if (text.substr(second + 1) != checksum(head))
        return error("分享码不完整或已损坏，请重新复制。");
    // 5.-6.
    if (!url_safe_alphabet(payload)) return error("分享码包含无效字符。");
    // The parser rejects invalid UTF-8 itself; nesting deeper than any share object could
    // use is refused before parsing.
    std::string bytes;
    // Starts as discarded, so bad Base64, excessive nesting and malformed JSON all end in the same
    // message below.
    Json share = Json(Json::value_t::discarded);
    if (unbase64url(payload, &bytes) && save_file::text_nesting(bytes, 64) <= 64) {
        share = Json::parse(bytes, nullptr, false);
    }
    if (share.is_discarded()) return error("分享码内容无法解码，请重新复制。");
    // 7.-9.
    const auto v = share.is_object() ? share.find("v") : share.end();
    // The tests run left to right: `v` is dereferenced only once it is known to exist. Additional
    // members are tolerated.
    if (!share.is_object() || v == share.end() || !v->is_number() || *v != 1 ||
        !share.contains("name") || !share["name"].is_string() || !share.contains("fen") ||
        !share["fen"].is_string()) {
        return error("暂不支持此分享码版本或内容。");
    }
    // The references point into `share`, which lives until the return. A long name is refused here
    // rather than shortened, unlike in `normalize_name`.
    const std::string& name = share["name"].get_ref<const std::string&>();
    if (utf8_names::length(name) > MAX_NAME) return error("残局名称过长。");
    const std::string& fen = share["fen"].get_ref<const std::string&>();
    if (std::string invalid = validate_fen(fen); !invalid.empty()) return error(invalid);
    // The title can still be empty, for example when the name was only spaces; `import_codes` then
    // substitutes the time.
    return {{"title", normalize_name(name)}, {"fen", fen}};
}

// ---- 3. import ------------------------------------------------------------------------

Json CustomEndgames::import_codes(std::string_view text) {
    // The whole paste is limited to 2048 * 100 = 204800 characters before it is split.
    if (utf8_names::length(text) > MAX_CODE * MAX_BATCH) {
        return error(with_number("内容过长，每次最多导入 %d 条分享码。", MAX_BATCH));
    }
    std::vector<std::string> lines;
    const std::string whole = endgame_text::trim(std::string(text));
    // `end` is clamped to the text size, so the last line needs no line break and the next `pos`
    // ends the loop. "a", a blank line and "b" give two lines; since blank ones vanish, the number
    // in an error message counts codes, not pasted lines.
    for (std::size_t pos = 0; pos <= whole.size();) {
        const std::size_t end = std::min(whole.find('\n', pos), whole.size());
        std::string line = endgame_text::trim(whole.substr(pos, end - pos));
        if (!line.empty()) lines.push_back(std::move(line));
        pos = end + 1;
    }
    if (lines.empty() || lines.size() > MAX_BATCH) {
        return error(with_number("请粘贴分享码，每行一条；每次最多 %d 条。", MAX_BATCH));
    }

    std::vector<Json> records = all();
    // Duplicates are judged by title and position together: the same position under another title
    // is imported.
    std::set<std::pair<std::string, std::string>> known;  // (title, fen)
    for (const Json& r : records) known.emplace(r["title"], r["fen"]);
    std::size_t imported = 0;
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Json decoded = decode(lines[i]);
        if (decoded.contains("error")) {
            // All work so far was done on the local copy `records`, so returning here leaves the
            // store untouched even if earlier codes were good.
            return error("第 " + std::to_string(i + 1) + " 条：" +
                         decoded["error"].get<std::string>());
        }
        std::string title = decoded["title"];
        if (title.empty()) title = timestamp_name();
        const std::string fen = decoded["fen"];
        // `emplace` tests and registers in one step, so a code pasted twice in the same batch is
        // imported once and skipped once.
        if (!known.emplace(title, fen).second) {
            ++skipped;
            continue;
        }
        records.push_back({{"id", endgame_digest::random_hex(12)},
                           {"title", title},
                           {"fen", fen},
                           {"side", 1},
                           {"created_at", EndgameClock::unix_seconds()}});
        ++imported;
    }
    // Tested after the loop so that skipped duplicates take no space: with 4990 stored records, 10
    // new ones fit and 11 are refused.
    if (records.size() > MAX_PUZZLES) return error("题库剩余空间不足，请先整理自定义残局。");
    if (imported > 0) {
        // The new records are the last `imported` ones. An empty id could not be used for editing,
        // because `save_position` takes it as a request to create.
        const bool ids_ok =
            std::none_of(records.end() - static_cast<std::ptrdiff_t>(imported), records.end(),
                         [](const Json& r) { return r["id"] == ""; });
        // One write carries the whole batch, and none happens when every code was a duplicate.
        if (!ids_ok || !Storage::set_values({{KEY, Json(std::move(records))}})) {
            return error("导入保存失败，请检查设备存储空间。");
        }
    }
    return {{"imported", imported}, {"skipped", skipped}};
}

}  // namespace xq
