// assets/mobile_policy.json: an accepted network has every array in the shape its declared
// hidden and latent sizes give.
#include "ai/model_files.h"
#include "fuzz/fuzz_input.h"

using xq::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto m = xq::parse_policy_file(std::string(xq::fuzz::text_of(data, size)));
    if (!m) return 0;
    const std::size_t h = static_cast<std::size_t>(m->hidden_count);
    const std::size_t l = static_cast<std::size_t>(m->latent_count);
    require(h >= 1 && l >= 1, "sizes positive");
    require(m->embedding_q.size() == 1260 * h && m->embedding.size() == 1260 * h, "embedding");
    require(m->hidden_bias.size() == h && m->projection_q.size() == h * l, "projection");
    require(m->move_embedding_q.size() == 8100 * l && m->move_bias.size() == 8100, "move table");
    return 0;
}
