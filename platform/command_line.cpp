/*
 * Turns the program's arguments into one CommandLine value, and writes the usage text. The
 * argc/argv form only builds a string vector and hands it to the vector form, which walks it once,
 * splitting each flag from an inline value or taking the next argument. Text flags go through a
 * table to their fields, while --size, --help and --pikafish-diagnostics have branches of their
 * own. A problem becomes a line in errors and the walk goes on, so a result with errors still
 * holds the flags that parsed.
 */
#include "platform/command_line.h"

#include <charconv>

namespace xq {

namespace {

constexpr int MAX_SIDE = 16384;

// Reads one side, leaving `out` alone on failure. Five characters are enough for 16384 and keep
// the number far inside int. from_chars stops at the first non-digit, so the end check is what
// rejects "480x2" or "48 "; "-5" parses but fails the range check.
bool parse_side(const std::string& s, int& out) {
    if (s.empty() || s.size() > 5) return false;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    if (v < 1 || v > MAX_SIDE) return false;
    out = v;
    return true;
}

// Ties a flag to the member it fills, so a further text flag needs a field and a table row but no
// new branch in parse().
struct StringFlag {
    const char* name;
    std::string CommandLine::*field;
};

const StringFlag STRING_FLAGS[] = {
    {"--data-dir", &CommandLine::data_dir},  {"--assets", &CommandLine::assets_dir},
    {"--engine", &CommandLine::engine_path}, {"--screenshot", &CommandLine::screenshot_path},
    {"--screen", &CommandLine::screen},      {"--fen", &CommandLine::fen},
};

bool starts_with_dashes(const std::string& s) {
    return s.rfind("--", 0) == 0;
}

}  // namespace

bool parse_size(const std::string& text, int& width, int& height) {
    auto sep = text.find_first_of("xX");
    if (sep == std::string::npos) return false;
    int w = 0, h = 0;
    // Both sides land in locals first, so "800x0" leaves the caller's width and height as they
    // were.
    if (!parse_side(text.substr(0, sep), w) || !parse_side(text.substr(sep + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!starts_with_dashes(arg) || arg == "--") {
            cl.errors.push_back("unexpected argument \"" + arg + "\" (flags start with --)");
            continue;
        }
        std::string name = arg, inline_value;
        bool has_inline = false;
        // Only the first '=' splits, so a value may contain more of them: "--assets=a=b" gives the
        // name "--assets" and the value "a=b".
        if (auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
            has_inline = true;
        }
        // Takes the flag's value from "=VALUE" or the next argument.
        auto take_value = [&](std::string& out) {
            if (has_inline) {
                if (inline_value.empty()) {
                    cl.errors.push_back(name + " needs a value");
                    return false;
                }
                out = inline_value;
                return true;
            }
            // "--data-dir --fen ..." means the value was forgotten, not that it is "--fen".
            if (i + 1 >= args.size() || starts_with_dashes(args[i + 1]) || args[i + 1].empty()) {
                // `i` stays put here, so a flag found in the value's place is still parsed on the
                // next turn.
                cl.errors.push_back(name + " needs a value");
                return false;
            }
            // Moving `i` on consumes the value; otherwise the loop would report it as a stray
            // argument.
            out = args[++i];
            return true;
        };

        if (name == "--pikafish-diagnostics" || name == "--help") {
            if (has_inline) {
                cl.errors.push_back(name + " takes no value");
            } else if (name == "--help") {
                cl.help = true;
            } else {
                cl.pikafish_diagnostics = true;
            }
            continue;
        }
        if (name == "--size") {
            std::string v;
            if (take_value(v) && !parse_size(v, cl.width, cl.height)) {
                cl.errors.push_back("--size expects WxH with sides 1.." + std::to_string(MAX_SIDE) +
                                    ", got \"" + v + "\"");
            }
            continue;
        }
        bool matched = false;
        for (const auto& f : STRING_FLAGS) {
            if (name == f.name) {
                // The result can be ignored: on failure the error is already recorded and the
                // field keeps its earlier content. A repeated flag overwrites, so the last one
                // wins.
                take_value(cl.*(f.field));
                matched = true;
                break;
            }
        }
        if (!matched) cl.errors.push_back("unknown option " + name + " (see --help)");
    }
    return cl;
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // A null entry becomes "", since building a std::string from a null pointer is undefined.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

std::string CommandLine::usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --data-dir DIR          folder for the save file (default: the per-user data "
           "folder)\n"
           "  --assets DIR            packaged asset folder (default: found next to the "
           "program)\n"
           "  --engine PATH           external UCI engine executable (\"builtin\": none)\n"
           "  --screenshot OUT.png    render one screen offscreen to a PNG and exit\n"
           "  --screen NAME           the screen to render with --screenshot\n"
           "  --fen FEN               the board position for --screen board\n"
           "  --size WxH              window or screenshot size in pixels\n"
           "  --pikafish-diagnostics  print the engine diagnostics report at start\n"
           "  --help                  print this text\n";
}

}  // namespace xq
