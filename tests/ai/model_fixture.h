#pragma once
// Test helpers for the opponent: a fresh asset folder per test, writers of small model
// files with known weights, and positions built from text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace xq::test {

class AssetFolder {
  public:
    AssetFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "xq-ai-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        _dir = tmpl;
    }
    ~AssetFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    std::string dir() const { return _dir.string(); }
    std::string path(const std::string& name) const { return (_dir / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(_dir / name, std::ios::binary | std::ios::trunc) << text;
    }
    void put_json(const std::string& name, const nlohmann::json& j) const { put(name, j.dump()); }

  private:
    std::filesystem::path _dir;
};

// An array of n copies of v.
inline nlohmann::json filled(std::size_t n, double v) {
    return nlohmann::json(std::vector<double>(n, v));
}

// A well-formed small value network with H hidden units: every array filled with `fill`,
// scales 1, value head on.
inline nlohmann::json nnue_json(int h, double fill = 0.0) {
    nlohmann::json j;
    j["format"] = 1;
    j["hidden_count"] = h;
    j["embedding_q"] = filled(1260u * h, fill);
    j["hidden_bias"] = filled(h, fill);
    j["value_weights"] = filled(h, fill);
    j["from_q"] = filled(90u * h, fill);
    j["from_bias"] = filled(90, fill);
    j["to_q"] = filled(90u * h, fill);
    j["to_bias"] = filled(90, fill);
    j["embedding_scale"] = 1.0;
    j["value_bias"] = 0.0;
    j["value_enabled"] = true;
    j["from_scale"] = 1.0;
    j["to_scale"] = 1.0;
    return j;
}

// A well-formed small policy network with H hidden and L latent units.
inline nlohmann::json policy_json(int h, int l, double fill = 0.0) {
    nlohmann::json j;
    j["format"] = 1;
    j["hidden_count"] = h;
    j["latent_count"] = l;
    j["embedding_q"] = filled(1260u * h, fill);
    j["hidden_bias"] = filled(h, fill);
    j["projection_q"] = filled(static_cast<std::size_t>(h) * l, fill);
    j["move_embedding_q"] = filled(8100u * l, fill);
    j["move_bias"] = filled(8100, fill);
    j["embedding_scale"] = 1.0;
    j["projection_scale"] = 1.0;
    j["move_embedding_scale"] = 1.0;
    return j;
}

// Text nested `depth` arrays deep.
inline std::string deep_nesting(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace xq::test
