/*
 * Writes and reads the trainer's record files. Each writer formats all records in memory and hands
 * the text to write_text_atomically; each reader clears the caller's vector, then splits line by
 * line. A file that cannot be opened leaves the vector untouched, while a line with too few fields
 * returns false and keeps the records read before it. Field order must stay the same in a writer
 * and its reader.
 */
#include "tools/train/data_files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace xq::train {

namespace {

// Empty fields in the middle are kept, but a final separator adds none: with a comma, "a,,b" gives
// three fields, "a," gives one and an empty line none.
std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(line);
    while (std::getline(in, cur, sep)) out.push_back(cur);
    return out;
}

}  // namespace

bool write_text_atomically(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. Binary mode keeps line ends the
        // same on every platform.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool write_positions(const std::string& path, const std::vector<PositionRecord>& records) {
    std::ostringstream out;
    for (const auto& r : records) out << r.fen << '\t' << r.result << '\t' << r.level << '\n';
    return write_text_atomically(path, out.str());
}

bool read_positions(const std::string& path, std::vector<PositionRecord>& records) {
    std::ifstream in(path);
    if (!in) return false;
    records.clear();
    std::string line;
    while (std::getline(in, line)) {
        const auto f = split(line, '\t');
        if (f.size() < 3) return false;
        records.push_back({f[0], std::stod(f[1]), std::stoi(f[2])});
    }
    return true;
}

bool write_labels(const std::string& path, const std::vector<LabelRecord>& records) {
    std::ostringstream out;
    for (const auto& r : records) {
        out << r.fen << '\t' << r.cp << '\t' << r.result << '\t' << r.level;
        for (const auto& m : r.moves) out << '\t' << m.code << ':' << m.cp;
        out << '\n';
    }
    return write_text_atomically(path, out.str());
}

bool read_labels(const std::string& path, std::vector<LabelRecord>& records) {
    std::ifstream in(path);
    if (!in) return false;
    records.clear();
    std::string line;
    while (std::getline(in, line)) {
        const auto f = split(line, '\t');
        // Only the first four fields are required; a record without moves is valid.
        if (f.size() < 4) return false;
        LabelRecord r{f[0], std::stoi(f[1]), std::stod(f[2]), std::stoi(f[3]), {}};
        for (std::size_t i = 4; i < f.size(); ++i) {
            // The first colon splits code from score, so a move code must not contain one.
            const auto colon = f[i].find(':');
            if (colon == std::string::npos) return false;
            r.moves.push_back({f[i].substr(0, colon), std::stoi(f[i].substr(colon + 1))});
        }
        records.push_back(std::move(r));
    }
    return true;
}

}  // namespace xq::train
