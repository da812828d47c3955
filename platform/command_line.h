#pragma once
// CommandLine: the flags every entry point of the game shares. Parsing only; the
// application decides what each flag does. Accepts "--flag VALUE" and "--flag=VALUE".
//
//   --data-dir DIR            per-user data folder (save.json lives there)
//   --assets DIR              packaged asset folder
//   --engine PATH             external UCI engine executable ("builtin": none at all)
//   --screenshot OUT.png      render one screen offscreen to a PNG and exit
//   --screen NAME             which screen to render (menu, levels, settings, rules, board...)
//   --fen FEN                 position for the board screen
//   --size WxH                window / screenshot size in pixels
//   --pikafish-diagnostics    print the engine diagnostics report at start
//   --help                    print the usage text
#include <string>
#include <vector>

namespace xq {

struct CommandLine {
    std::string data_dir;
    std::string assets_dir;
    std::string engine_path;
    std::string screenshot_path;
    std::string screen;
    std::string fen;
    int width = 0;  // 0 when --size was not given
    int height = 0;
    bool pikafish_diagnostics = false;
    bool help = false;

    // Problems found while parsing (an unknown flag, a flag without its value, a malformed
    // size, a stray argument); each is one readable English line. Parsing continues past
    // them so that every problem is reported at once.
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
    bool has_size() const { return width > 0 && height > 0; }

    // `args` excludes the program name.
    static CommandLine parse(const std::vector<std::string>& args);
    static CommandLine parse(int argc, const char* const* argv);  // skips argv[0]

    // The usage text printed for --help and after parse errors.
    static std::string usage(const std::string& program = "qinglan-xiangqi");
};

// Parses "WxH" (also "WXH") with both sides in 1..16384; false otherwise.
bool parse_size(const std::string& text, int& width, int& height);

}  // namespace xq
