// assets/ai_model.json: the file's checks, then the profile and weight tables applied to an
// opponent and one evaluation run with them.
#include "ai/book_ai.h"
#include "ai/model_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = xq::parse_evaluation_file(std::string(xq::fuzz::text_of(data, size)));
    if (!file) return 0;
    static xq::BookAI ai([] { return std::int64_t{0}; }, "/nonexistent");
    ai.set_evaluation_profile(file->profile);
    ai.set_outcome_weights(file->outcome_weights);
    ai.set_teacher_pst_weights(file->teacher_pst_weights);
    ai.set_teacher_strategy_weights(file->teacher_strategy_weights);
    xq::BoardState start;
    start.from_fen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1");
    (void)ai.evaluate(start, xq::BoardState::RED, 0.0);
    return 0;
}
