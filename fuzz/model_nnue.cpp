// assets/mobile_nnue.json: an accepted network has every array in the shape its declared
// hidden size gives, which is all the evaluator's indexing relies on.
#include "ai/model_files.h"
#include "fuzz/fuzz_input.h"

using xq::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto m = xq::parse_nnue_file(std::string(xq::fuzz::text_of(data, size)));
    if (!m) return 0;
    const std::size_t h = static_cast<std::size_t>(m->hidden_count);
    require(h >= 1 && h <= static_cast<std::size_t>(xq::MODEL_UNIT_LIMIT), "hidden size in range");
    require(m->embedding_q.size() == 1260 * h && m->embedding.size() == 1260 * h, "embedding");
    require(m->hidden_bias.size() == h && m->value_weights.size() == h, "hidden vectors");
    require(m->from_q.size() == 90 * h && m->to_q.size() == 90 * h, "move heads");
    require(m->from_w.size() == 90 * h && m->to_w.size() == 90 * h, "scaled move heads");
    require(m->from_bias.size() == 90 && m->to_bias.size() == 90, "move biases");
    return 0;
}
