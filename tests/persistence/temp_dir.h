#pragma once
// A fresh data folder per test with small file helpers, and a Storage pointed at it whose
// warnings are collected instead of printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/storage.h"

namespace xq::test {

class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "xq-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        Storage::set_data_dir(dir.string());
        Storage::set_log_sink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Storage::set_log_sink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path at(const std::string& name) const { return dir / name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(at(name)); }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(at(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nlohmann::json read_json(const std::string& name) const { return read_json_of(read(name)); }
    static nlohmann::json read_json_of(const std::string& text) {
        return nlohmann::json::parse(text, nullptr, false);
    }
    // Forgets the cache, as a restart of the game would.
    void restart() const { Storage::set_data_dir(dir.string()); }

    std::filesystem::path dir;
    std::vector<std::string> log;
};

}  // namespace xq::test
