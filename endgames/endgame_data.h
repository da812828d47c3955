#pragma once
// EndgameData: the built-in endgame puzzles. Reads the two packaged collections afresh on
// every call (screens call it once when they open), falls back to five puzzles held in the
// program when neither file yields an entry, and derives the category list, the text the
// search matches and the stored solution as move codes.
//
// A puzzle record is a JSON object; only `fen` and `title` are required, and members the
// game does not know travel with the record untouched.
#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace xq {

class EndgameData {
  public:
    using Json = nlohmann::json;

    // The packaged collections, read in this order, relative to the assets folder's parent
    // (the folder itself is set with set_assets_dir).
    static constexpr std::array<const char*, 2> IMPORTED_FILES = {"assets/endgames_xqdao.json",
                                                                  "assets/endgames_lanke.json"};
    // The category the fallback list and the menu keep last.
    static constexpr const char* LAST_CATEGORY = "烂柯神机";
    // A collection file larger than this is not ours and is skipped whole.
    static constexpr std::size_t MAX_FILE_BYTES = 16u * 1024u * 1024u;
    // Entry limits: a longer text member or deeper nesting marks an entry as damaged.
    static constexpr std::size_t MAX_TEXT_BYTES = 4096;
    static constexpr std::size_t MAX_SOLUTION_MOVES = 512;
    static constexpr int MAX_NESTING = 32;

    // The folder that stands for "assets/" in IMPORTED_FILES ("assets" by default).
    static void set_assets_dir(const std::string& dir);
    static const std::string& assets_dir();

    // Every usable entry of both collections in file and array order, or a copy of the
    // five built-in puzzles when there is none.
    static std::vector<Json> all();
    // The entries of one collection text; empty when it is not a JSON array.
    static std::vector<Json> parse_collection(const std::string& text);
    // A copy of the five built-in puzzles.
    static std::vector<Json> builtin();

    // Distinct trimmed non-empty categories in code-point order, LAST_CATEGORY moved last.
    static std::vector<std::string> categories(const std::vector<Json>& puzzles);
    // The trimmed category of one puzzle ("" when absent or not a text).
    static std::string category_of(const Json& puzzle);
    // "<index+1> <title> <category> <description>", lower-cased.
    static std::string search_text(const Json& puzzle, std::size_t index);
    // The stored solution as 4-character move codes; empty when absent or when any code
    // is malformed.
    static std::vector<std::string> solution_moves(const Json& puzzle);
};

// Text helpers shared by the endgame screens' logic.
namespace endgame_text {
// `text` without surrounding ASCII white space (space, tab, line feed, carriage return,
// vertical tab, form feed).
std::string trim(const std::string& text);
// ASCII letters lower-cased; every other byte unchanged (Chinese text has no case).
std::string lower(std::string text);
// The string member `name` of `record`, or "" when absent or not a text.
std::string text_member(const nlohmann::json& record, const char* name);
// A list's display number, at least two digits: "07", "123".
std::string two_digit(std::size_t n);
}  // namespace endgame_text

}  // namespace xq
