// qinglan-engine: the built-in opponent as a UCI engine on standard input and output, in
// this system's move codes. Usage: qinglan-engine [--assets DIR] (the folder with the
// model files; the build's asset folder by default).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bounded_lines.h"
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
    // Lines are cut to 64 KiB while they are read: no real command is that long, and a
    // peer that sends gigabytes without a newline must not cost their memory.
    xq::BoundedLines lines(65536);
    std::vector<char> buffer(65536);
    bool ended = false;
    while (!ended) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            lines.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        } else {
            lines.finish();
            ended = true;
        }
        while (auto line = lines.next()) {
            if (!server.handle(*line)) return 0;
        }
    }
    // End of input: nobody is left to send "stop", so any search stops now and answers.
    server.end_of_input();
    return 0;
}
