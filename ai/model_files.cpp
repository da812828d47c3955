// Readers of the opponent's model files and the run-wide cache of their parsed contents.
//
// Sections: JSON reading, evaluation file, network files, file cache, teacher move book.
#include "ai/model_files.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "persistence/json_values.h"
#include "persistence/save_file.h"
#include "persistence/storage.h"

namespace xq {

// ---- JSON reading -------------------------------------------------------------------

bool read_text_file(const std::string& path, std::string& out, std::uintmax_t max_bytes) {
    // The error_code overloads turn a failed lookup into a plain false instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > max_bytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file inserts no characters, which sets the fail bit on `buffer` but not on `in`, so
    // it is read successfully as an empty string.
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    // The file can grow between the size query and the read, so the limit is tested again on the
    // text actually read. When this test fails, `out` has already been overwritten.
    return out.size() <= max_bytes;
}

// Works in one pass over the raw characters and does not check JSON syntax; malformed text may
// pass and is left to parse_untrusted_json. For {"a1": [1, -2.5e3]} the key is skipped with its
// digit, then "1" and the six characters of "-2.5e3" are counted, giving 2.
std::string model_number_census(const std::string& text, const ModelFileCap& cap) {
    std::uint64_t count = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"') {  // a string: skip to its closing quote, over escapes
            // The extra step after a backslash keeps an escaped quote from ending the string. In
            // an unterminated string `i` may run past `n`, which the `i < n` tests allow for.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        // Only a minus sign or a digit starts a number, so the letter e in true or false is passed
        // over here.
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // Takes the longest run of number characters. Valid JSON separates its numbers with other
        // characters, so two valid numbers cannot merge into one count. The cast is needed because
        // isdigit is undefined for negative char values.
        while (i < n && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' ||
                         text[i] == '+' || text[i] == '.' || text[i] == 'e' || text[i] == 'E'))
            ++i;
        if (i - start > static_cast<std::size_t>(MODEL_NUMBER_CHARS))
            return "有长于 " + std::to_string(MODEL_NUMBER_CHARS) + " 个字符的数";
        // Exactly cap.numbers numbers pass; the next one ends the scan at once.
        if (++count > cap.numbers) return "数的个数超过上限 " + std::to_string(cap.numbers);
    }
    return {};
}

// A depth of exactly `max_depth` is accepted. Failure comes back as a null value, the same as the
// valid text "null", so callers test for the type they need, and one is_object check covers both
// cases.
nlohmann::json parse_untrusted_json(const std::string& text, int max_depth) {
    if (save_file::text_nesting(text, max_depth) > max_depth) return nullptr;
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return nullptr;
    return parsed;
}

namespace {

// ---- evaluation file ----------------------------------------------------------------

// Every parser below says in `why` what made it refuse the text (for the log line).
constexpr const char* NOT_AN_OBJECT = "不是可读的 JSON 对象";

// Checks only the outer shapes: array lengths and element types are copied as found, so code using
// the result cannot rely on them. `why` is empty on success and names the reason whenever null is
// returned.
std::shared_ptr<const EvaluationFile> parse_evaluation(const std::string& text, std::string& why) {
    why = model_number_census(text, EVALUATION_FILE_CAP);
    if (!why.empty()) return nullptr;
    nlohmann::json root = parse_untrusted_json(text);
    if (!root.is_object()) {
        why = NOT_AN_OBJECT;
        return nullptr;
    }
    auto file = std::make_shared<EvaluationFile>();
    auto weights = root.find("weights");
    // A file without "weights" is itself the profile, so its top-level arrays are then part of the
    // copied profile too. The reference avoids a copy until the shape is checked.
    const nlohmann::json& profile = weights != root.end() ? *weights : root;
    if (!profile.is_object()) {
        why = "\"weights\" 不是对象";
        return nullptr;
    }
    file->profile = profile;
    // Looks in the root even when the profile came from "weights". A key that is absent or not an
    // array leaves the empty default array and does not refuse the file.
    auto take_array = [&root](const char* key, nlohmann::json& into) {
        auto it = root.find(key);
        if (it != root.end() && it->is_array()) into = *it;
    };
    take_array("outcome_weights", file->outcome_weights);
    take_array("teacher_pst_weights", file->teacher_pst_weights);
    take_array("teacher_strategy_weights", file->teacher_strategy_weights);
    return file;
}

// ---- network files --------------------------------------------------------------------

bool usable_number(const nlohmann::json& v, const char* key, double& out, std::string& why) {
    // `out` is written only on success, and a magnitude of exactly MODEL_VALUE_LIMIT is accepted.
    // The message below spells the limit out as text, so it has to change together with the
    // constant.
    const auto d = json_value::real(v);
    if (!d) {
        why = std::string("\"") + key + "\" 含有不是数的值";
        return false;
    }
    if (std::fabs(*d) > MODEL_VALUE_LIMIT) {
        why = std::string("\"") + key + "\" 含有绝对值超过 1000000 的数";
        return false;
    }
    out = *d;
    return true;
}

// An array of exactly `count` usable numbers.
bool read_array(const nlohmann::json& root, const char* key, std::size_t count,
                std::vector<double>& out, std::string& why) {
    // The exact length is tested before anything is allocated, so later code can index by the
    // declared sizes. After a bad element `out` is left partly filled, and the parsers then drop
    // the whole model.
    auto it = root.find(key);
    if (it == root.end() || !it->is_array() || it->size() != count) {
        why = std::string("\"") + key + "\" 应是 " + std::to_string(count) + " 个数的数组";
        return false;
    }
    out.resize(count);
    std::size_t i = 0;
    for (const auto& element : *it) {
        if (!usable_number(element, key, out[i++], why)) return false;
    }
    return true;
}

// An optional real: absent keeps the default; present but unusable spoils the file.
bool read_real(const nlohmann::json& root, const char* key, double& out, std::string& why) {
    auto it = root.find(key);
    if (it == root.end()) return true;
    return usable_number(*it, key, out, why);
}

// An integer (an integral real is accepted); `missing` when absent.
bool read_integer(const nlohmann::json& root, const char* key, long long missing, long long& out) {
    auto it = root.find(key);
    if (it == root.end()) {
        out = missing;
        return true;
    }
    // Gives no reason on failure; the callers below word their own message.
    const auto n = json_value::integer(*it);
    if (!n) return false;
    out = *n;
    return true;
}

// A layer's unit count: present, whole, 1..MODEL_UNIT_LIMIT.
bool read_unit_count(const nlohmann::json& root, const char* key, long long& out,
                     std::string& why) {
    // An absent count reads as 0 and so fails the same range test as an explicit 0 or a negative
    // number.
    if (read_integer(root, key, 0, out) && out > 0 && out <= MODEL_UNIT_LIMIT) return true;
    why = std::string("\"") + key + "\" 应是 1 到 " + std::to_string(MODEL_UNIT_LIMIT) + " 的整数";
    return false;
}

// The format tag: absent or anything but 1 refuses the file.
bool read_format(const nlohmann::json& root, std::string& why) {
    long long format = 0;
    if (read_integer(root, "format", 0, format) && format == 1) return true;
    why = "\"format\" 不是 1";
    return false;
}

// Pulls an out-of-range scale to the nearest bound instead of refusing the file: 620 becomes 500
// and -3 becomes 0.
double clamp_scale(double v) {
    return v < 0.0 ? 0.0 : (v > 500.0 ? 500.0 : v);
}

// Returns a new vector and leaves `q` as it was, because make_hidden_grid still needs the unscaled
// numbers.
std::vector<double> scaled(const std::vector<double>& q, double scale) {
    std::vector<double> out(q.size());
    for (std::size_t i = 0; i < q.size(); ++i) out[i] = q[i] * scale;
    return out;
}

// The steps go from cheap to costly: the census runs before the tree is built, and the unit count
// is read before the arrays because their expected lengths follow from it. With 128 hidden units,
// embedding_q must hold 1260 x 128 = 161280 numbers and from_q 128 x 90 = 11520.
std::shared_ptr<const NnueModel> parse_nnue(const std::string& text, std::string& why) {
    why = model_number_census(text, NNUE_FILE_CAP);
    if (!why.empty()) return nullptr;
    nlohmann::json root = parse_untrusted_json(text);
    if (!root.is_object()) {
        why = NOT_AN_OBJECT;
        return nullptr;
    }
    long long hidden = 0;
    if (!read_format(root, why) || !read_unit_count(root, "hidden_count", hidden, why)) {
        return nullptr;
    }
    auto m = std::make_shared<NnueModel>();
    // read_unit_count has limited the value to 1..4096, so this conversion and the length products
    // below cannot overflow.
    const std::size_t h = static_cast<std::size_t>(hidden);
    m->hidden_count = static_cast<int>(hidden);
    if (!read_array(root, "embedding_q", PIECE_FEATURE_COUNT * h, m->embedding_q, why) ||
        !read_array(root, "hidden_bias", h, m->hidden_bias, why) ||
        !read_array(root, "value_weights", h, m->value_weights, why) ||
        !read_array(root, "from_q", h * 90, m->from_q, why) ||
        !read_array(root, "from_bias", 90, m->from_bias, why) ||
        !read_array(root, "to_q", h * 90, m->to_q, why) ||
        !read_array(root, "to_bias", 90, m->to_bias, why)) {
        return nullptr;
    }
    // A missing scale is not an error. The three layer scales then stay 0, so the model loads but
    // enabled() is false, while policy_score_scale keeps its default of 80.
    if (!read_real(root, "embedding_scale", m->embedding_scale, why) ||
        !read_real(root, "value_bias", m->value_bias, why) ||
        !read_real(root, "from_scale", m->from_scale, why) ||
        !read_real(root, "to_scale", m->to_scale, why) ||
        !read_real(root, "policy_score_scale", m->policy_score_scale, why)) {
        return nullptr;
    }
    auto ve = root.find("value_enabled");
    // When absent the flag stays false; a value that is not a boolean refuses the whole file
    // rather than counting as false.
    if (ve != root.end()) {
        const auto enabled = json_value::boolean(*ve);
        if (!enabled) {
            why = "\"value_enabled\" 应是 true 或 false";
            return nullptr;
        }
        m->value_enabled = *enabled;
    }
    // The derived values come last because they need the arrays and scales already read.
    m->policy_score_scale = clamp_scale(m->policy_score_scale);
    m->embedding = scaled(m->embedding_q, m->embedding_scale);
    m->from_w = scaled(m->from_q, m->from_scale);
    m->to_w = scaled(m->to_q, m->to_scale);
    // Takes the unscaled embedding, since the grid needs whole numbers. With a scale of 1/64, a
    // bias of 0.25 becomes 16 and the tanh table spans k = -1280 to 1280. A scale of 0.01 is no
    // power of two, so the grid has exact = false and the model still loads.
    m->grid = make_hidden_grid(m->embedding_q, m->hidden_bias, m->embedding_scale, m->hidden_count);
    return m;
}

// Follows the same order of checks as parse_nnue, with a second size to read before the array
// lengths are known. With 32 latent units, move_embedding_q must hold 8100 x 32 = 259200 numbers.
std::shared_ptr<const PolicyModel> parse_policy(const std::string& text, std::string& why) {
    why = model_number_census(text, POLICY_FILE_CAP);
    if (!why.empty()) return nullptr;
    nlohmann::json root = parse_untrusted_json(text);
    if (!root.is_object()) {
        why = NOT_AN_OBJECT;
        return nullptr;
    }
    long long hidden = 0;
    long long latent = 0;
    if (!read_format(root, why) || !read_unit_count(root, "hidden_count", hidden, why) ||
        !read_unit_count(root, "latent_count", latent, why)) {
        return nullptr;
    }
    auto m = std::make_shared<PolicyModel>();
    const std::size_t h = static_cast<std::size_t>(hidden);
    const std::size_t l = static_cast<std::size_t>(latent);
    m->hidden_count = static_cast<int>(hidden);
    m->latent_count = static_cast<int>(latent);
    if (!read_array(root, "embedding_q", PIECE_FEATURE_COUNT * h, m->embedding_q, why) ||
        !read_array(root, "hidden_bias", h, m->hidden_bias, why) ||
        !read_array(root, "projection_q", h * l, m->projection_q, why) ||
        !read_array(root, "move_embedding_q", MOVE_INDEX_COUNT * l, m->move_embedding_q, why) ||
        !read_array(root, "move_bias", MOVE_INDEX_COUNT, m->move_bias, why)) {
        return nullptr;
    }
    if (!read_real(root, "embedding_scale", m->embedding_scale, why) ||
        !read_real(root, "projection_scale", m->projection_scale, why) ||
        !read_real(root, "move_embedding_scale", m->move_embedding_scale, why) ||
        !read_real(root, "policy_score_scale", m->policy_score_scale, why)) {
        return nullptr;
    }
    m->policy_score_scale = clamp_scale(m->policy_score_scale);
    m->embedding = scaled(m->embedding_q, m->embedding_scale);
    m->grid = make_hidden_grid(m->embedding_q, m->hidden_bias, m->embedding_scale, m->hidden_count);
    return m;
}

// ---- file cache -----------------------------------------------------------------------

// What identifies one version of a file: its size and modification time. A file that
// cannot be stat'ed has no stamp and is never cached.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type mtime{};
    // Both fields must match for a cached result to be reused, so a rewrite of equal length is
    // still noticed by its new modification time.
    bool operator==(const FileStamp&) const = default;
};

bool stamp_of(const std::string& path, FileStamp& out) {
    std::error_code ec;
    out.size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    out.mtime = std::filesystem::last_write_time(path, ec);
    return !ec;
}

// One cache per file kind: path -> (stamp, parsed contents or null). Parsing happens
// outside the lock; two threads reading a new file together may both parse it, and the
// later result simply replaces the equal earlier one.
template <typename T>
class ParsedCache {
  public:
    using Parser = std::shared_ptr<const T> (*)(const std::string&, std::string&);
    ParsedCache(Parser parse, std::uint64_t max_bytes) : _parse(parse), _max_bytes(max_bytes) {}
    // Takes the stamp, looks for a matching entry, and otherwise reads, parses and stores.
    // Refusals are stored as null values, so an unusable file is not parsed or logged again on
    // later calls until its stamp changes.
    std::shared_ptr<const T> get(const std::string& path) {
        FileStamp stamp;
        if (!stamp_of(path, stamp)) {
            // Something that is there but has no size (a folder, a FIFO) is refused, once
            // per run said; a missing file is not news.
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) return nullptr;
            std::lock_guard<std::mutex> lock(_mutex);
            // insert reports true only the first time a path is added, which limits the message to
            // one. The log call runs with the mutex held, so a log sink must not call back into
            // this cache.
            if (_unsized.insert(path).second)
                Storage::log("[AI] 模型文件 " + path + " 未载入：不是普通文件");
            return nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            auto it = _entries.find(path);
            if (it != _entries.end() && it->second.stamp == stamp) return it->second.value;
        }
        // A refusal is logged once per version of the file, so a file the opponent plays
        // without is never left unexplained.
        std::string text;
        std::string why;
        std::shared_ptr<const T> value;
        // An oversized file is refused from its stamp alone, without being opened. The reader gets
        // the same limit for a file that grows afterwards.
        if (stamp.size > _max_bytes) {
            why = "文件有 " + std::to_string(stamp.size) + " 字节，超过上限 " +
                  std::to_string(_max_bytes) + " 字节";
        } else if (!read_text_file(path, text, _max_bytes)) {
            why = "读不出，或不是普通文件";
        } else {
            value = _parse(text, why);
        }
        if (!value) Storage::log("[AI] 模型文件 " + path + " 未载入：" + why);
        std::lock_guard<std::mutex> lock(_mutex);
        // The stamp dates from before the read, so if the file changed meanwhile, the next call
        // sees a different stamp and parses again. Replacing an entry does not disturb callers
        // still holding the old shared pointer.
        _entries[path] = Entry{stamp, value};
        return value;
    }

  private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const T> value;
    };
    Parser _parse;
    std::uint64_t _max_bytes;
    // Guards the two containers below; the parser and byte limit are set once in the constructor
    // and read without it.
    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
    std::unordered_set<std::string> _unsized;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together. The byte limit comes from the same cap as the number limit in the
// parser.
ParsedCache<EvaluationFile>& evaluation_cache() {
    static ParsedCache<EvaluationFile> cache(&parse_evaluation, EVALUATION_FILE_CAP.bytes);
    return cache;
}
ParsedCache<NnueModel>& nnue_cache() {
    static ParsedCache<NnueModel> cache(&parse_nnue, NNUE_FILE_CAP.bytes);
    return cache;
}
ParsedCache<PolicyModel>& policy_cache() {
    static ParsedCache<PolicyModel> cache(&parse_policy, POLICY_FILE_CAP.bytes);
    return cache;
}

// ---- teacher move book ----------------------------------------------------------------

std::shared_ptr<const TeacherBook> parse_teacher_book_text(const std::string& text) {
    // Unlike the model parsers, this one skips bad entries and keeps the rest. From positions
    // {"p": "a", "q": ["b", 3, "c"], "r": 5} it keeps p with a, and q with b and c; r is dropped.
    auto book = std::make_shared<TeacherBook>();
    nlohmann::json root = parse_untrusted_json(text);
    if (!root.is_object()) return book;
    auto positions = root.find("positions");
    if (positions == root.end() || !positions->is_object()) return book;
    for (auto it = positions->begin(); it != positions->end(); ++it) {
        std::vector<std::string> codes;
        if (it->is_string()) {
            codes.push_back(it->get<std::string>());
        } else if (it->is_array()) {
            for (const auto& code : *it) {
                if (code.is_string()) codes.push_back(code.get<std::string>());
            }
        }
        // Positions without a usable code get no entry, so a key found in the book has at least
        // one code.
        if (!codes.empty()) (*book)[it.key()] = std::move(codes);
    }
    return book;
}

std::shared_ptr<const TeacherBook> parse_teacher_book(const std::string& path) {
    std::string text;
    if (!read_text_file(path, text, TEACHER_BOOK_MAX_BYTES)) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            Storage::log("[AI] 走法书 " + path + " 未载入：读不出、不是普通文件或超过 " +
                         std::to_string(TEACHER_BOOK_MAX_BYTES) + " 字节");
        return std::make_shared<TeacherBook>();
    }
    return parse_teacher_book_text(text);
}

struct BookRegistry {
    // Guards `books`, whose entries are added once and not replaced or removed afterwards.
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const TeacherBook>> books;
};

BookRegistry& book_registry() {
    static BookRegistry registry;
    return registry;
}

}  // namespace

std::shared_ptr<const EvaluationFile> read_evaluation_file(const std::string& path) {
    return evaluation_cache().get(path);
}

std::shared_ptr<const NnueModel> read_nnue_file(const std::string& path) {
    return nnue_cache().get(path);
}

std::shared_ptr<const PolicyModel> read_policy_file(const std::string& path) {
    return policy_cache().get(path);
}

std::shared_ptr<const TeacherBook> teacher_book(const std::string& path) {
    BookRegistry& registry = book_registry();
    // The lock is held while the first caller reads the file, so a second caller waits
    // for the finished book instead of seeing it half filled or loading it again.
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Empty books from failed loads are found here too, which is what stops a second attempt.
    // There is no stamp to compare, so later edits to the file go unnoticed.
    auto it = registry.books.find(path);
    if (it != registry.books.end()) return it->second;
    auto book = parse_teacher_book(path);
    registry.books.emplace(path, book);
    return book;
}

std::shared_ptr<const TeacherBook> teacher_book_if_loaded(const std::string& path) {
    BookRegistry& registry = book_registry();
    // Uses the same mutex as teacher_book, so this call can wait while a book is being loaded,
    // even one for another path.
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.books.find(path);
    return it == registry.books.end() ? nullptr : it->second;
}

std::shared_ptr<const EvaluationFile> parse_evaluation_file(const std::string& text) {
    // The parser requires a place for its reason; here it is discarded, and nothing is logged.
    std::string why;
    return parse_evaluation(text, why);
}

std::shared_ptr<const NnueModel> parse_nnue_file(const std::string& text) {
    std::string why;
    return parse_nnue(text, why);
}

std::shared_ptr<const PolicyModel> parse_policy_file(const std::string& text) {
    std::string why;
    return parse_policy(text, why);
}

std::shared_ptr<const TeacherBook> parse_teacher_book_file(const std::string& text) {
    return parse_teacher_book_text(text);
}

}  // namespace xq
