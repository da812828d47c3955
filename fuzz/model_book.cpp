// assets/teacher_move_book.json: whatever the file holds, the book maps texts to non-empty
// lists of texts; the opponent checks each code against the position before playing it.
#include "ai/model_files.h"
#include "fuzz/fuzz_input.h"

using xq::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto book = xq::parse_teacher_book_file(std::string(xq::fuzz::text_of(data, size)));
    require(book != nullptr, "a book even for a bad file");
    for (const auto& [fen, codes] : *book) require(!codes.empty(), "no empty entries");
    return 0;
}
