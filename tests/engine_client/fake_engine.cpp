// A scripted stand-in for a UCI engine, started by the client like the real one (no
// arguments). It finds its script next to its own path: "<argv0>.script.<N>" for its N-th
// start when that file exists, else "<argv0>.script". Every line it receives is appended
// to "<argv0>.log", so tests can check exactly what was sent.
//
// Script: rules "on <prefix>" followed by actions, run for each received line that begins
// with the prefix ("on start" runs at launch). Actions:
//   say <text>       print a line          bytes <hex>     print raw bytes
//   sleep <ms>       pause                 hang            never answer again
//   exit <code>      end at once           flood <bytes>   print that many bytes of info lines
//   log_prev         log whether the previous start's process is still alive
//   spawn            start a helper process that only sleeps (as an engine's worker
//                    processes would), its pid written to "<argv0>.helper.<N>"
// A received "quit" without a rule ends the program; so does the end of its input.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rule {
    std::string prefix;
    std::vector<std::string> actions;
};

std::string g_base;

void append_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
}

void put(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(1, text.data() + done, text.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            std::_Exit(3);
        }
        done += static_cast<std::size_t>(n);
    }
}

int run_number() {
    const std::string path = g_base + ".runs";
    int n = 0;
    std::ifstream(path) >> n;
    ++n;
    std::ofstream(path, std::ios::trunc) << n;
    return n;
}

std::vector<Rule> load_rules(int run) {
    std::ifstream in(g_base + ".script." + std::to_string(run));
    if (!in) in.open(g_base + ".script");
    std::vector<Rule> rules;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("on ", 0) == 0) {
            rules.push_back({line.substr(3), {}});
        } else if (!rules.empty()) {
            rules.back().actions.push_back(line);
        }
    }
    return rules;
}

void act(const std::string& action, int run) {
    const std::size_t sp = action.find(' ');
    const std::string verb = action.substr(0, sp);
    const std::string arg = sp == std::string::npos ? "" : action.substr(sp + 1);
    if (verb == "say") {
        put(arg + "\n");
    } else if (verb == "bytes") {
        std::string raw;
        for (std::size_t i = 0; i + 1 < arg.size(); i += 2) {
            raw += static_cast<char>(std::stoi(arg.substr(i, 2), nullptr, 16));
        }
        put(raw);
    } else if (verb == "sleep") {
        ::usleep(static_cast<useconds_t>(std::stoi(arg)) * 1000u);
    } else if (verb == "hang") {
        while (true) ::pause();
    } else if (verb == "exit") {
        std::_Exit(std::stoi(arg));
    } else if (verb == "flood") {
        const long total = std::stol(arg);
        const std::string chunk =
            "info depth 1 seldepth 1 score cp 0 nodes 1 pv zz string filler filler filler\n";
        std::string block;
        while (block.size() < 65536) block += chunk;
        long written = 0;
        while (written < total) {
            put(block);
            written += static_cast<long>(block.size());
        }
    } else if (verb == "spawn") {
        const pid_t helper = ::fork();
        if (helper == 0) {
            while (true) ::pause();
        }
        std::ofstream(g_base + ".helper." + std::to_string(run)) << helper;
    } else if (verb == "log_prev") {
        int prev = 0;
        std::ifstream(g_base + ".pid." + std::to_string(run - 1)) >> prev;
        const bool alive = prev > 0 && ::kill(prev, 0) == 0;
        append_file(g_base + ".log", std::string("#prev ") + (alive ? "alive" : "gone") + "\n");
    }
}

void run_rules(const std::vector<Rule>& rules, const std::string& line, int run, bool& handled) {
    handled = false;
    for (const Rule& r : rules) {
        if (line.rfind(r.prefix, 0) == 0) {
            handled = true;
            for (const std::string& a : r.actions) act(a, run);
            return;
        }
    }
}

}  // namespace

int main(int, char** argv) {
    g_base = argv[0];
    const int run = run_number();
    std::ofstream(g_base + ".pid." + std::to_string(run)) << ::getpid();
    append_file(g_base + ".log", "#start " + std::to_string(run) + "\n");
    const std::vector<Rule> rules = load_rules(run);
    bool handled = false;
    run_rules(rules, "start", run, handled);

    std::string line;
    char c;
    while (true) {
        const ssize_t n = ::read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        if (c != '\n') {
            line += c;
            continue;
        }
        append_file(g_base + ".log", line + "\n");
        run_rules(rules, line, run, handled);
        if (!handled && line == "quit") return 0;
        line.clear();
    }
}
