// qinglan-engine: the built-in opponent as a UCI engine on standard input and output, in
// this system's move codes. Usage: qinglan-engine [--assets DIR] (the folder with the
// model files; the build's asset folder by default).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "tools/qinglan-engine/uci_server.h"

#ifndef XQ_ENGINE_ASSETS
#define XQ_ENGINE_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    std::string assets = XQ_ENGINE_ASSETS;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--assets") assets = argv[++i];
    std::mutex out_lock;
    auto out = [&out_lock](const std::string& line) {
        std::lock_guard<std::mutex> g(out_lock);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    auto clock = [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    };
    xq::engine::UciServer server(out, clock, assets);
    std::string line;
    // Overlong lines are cut to 64 KiB: no real command is that long.
    while (std::getline(std::cin, line)) {
        if (line.size() > 65536) line.resize(65536);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!server.handle(line)) return 0;
    }
    // End of input: let a running search finish and answer, as a pipe peer expects.
    server.wait();
    return 0;
}
