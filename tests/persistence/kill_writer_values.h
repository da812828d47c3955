#pragma once
// What kill_writer stores for its counter n: the counter, a text whose length and letters
// follow n (so the file's size changes from write to write), and a second number.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace xq::test {

inline std::map<std::string, nlohmann::json> kill_writer_values(long n) {
    const std::size_t length = 200 + static_cast<std::size_t>(n * 37 % 3000);
    return {
        {"n", n}, {"blob", std::string(length, static_cast<char>('a' + n % 26))}, {"tail", n * 7}};
}

}  // namespace xq::test
