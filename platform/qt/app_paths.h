#pragma once
// AppPaths: where the game keeps the player's data and where it finds its packaged assets.
//
// Data folder: --data-dir (made absolute), else QStandardPaths::AppDataLocation (the
// application should set its name, APP_ID, before resolving). The folder is created.
// Assets folder: --assets, else the first packaged asset folder found next to the
// executable: <exe>/assets, <exe>/../assets or <exe>/../../assets (the build tree keeps
// it at <build>/assets) — recognised by the marker file ASSETS_MARKER that the build
// writes — else the installed <exe>/../share/qinglan-xiangqi/assets, else the same
// folder under the system's shared data folders. Paths are UTF-8.
#include <string>

#include "platform/command_line.h"

namespace xq {

struct AppPaths {
    static constexpr const char* APP_ID = "qinglan-xiangqi";
    static constexpr const char* ASSETS_MARKER = ".qinglan-xiangqi-assets";

    std::string data_dir;
    std::string assets_dir;  // empty when nothing was found (the game falls back per file)
    // One readable line per problem (a data folder that cannot be created, an --assets
    // folder that does not exist). Resolution still returns its best answer.
    std::string error;

    // Needs a QCoreApplication (for the executable path and standard locations).
    static AppPaths resolve(const CommandLine& cl);
    // Absolute path of a packaged file, whether or not it exists. Takes "audio/x.wav" or
    // the same with a leading "assets/"; "" when no asset folder is known.
    std::string asset(const std::string& relative) const;

    // The process-wide paths, set by the application once at start.
    static const AppPaths& current();
    static void set_current(const AppPaths& paths);
};

// The assets folder found from `exe_dir` without flags ("" when none); exposed for tests.
std::string find_assets_dir(const std::string& exe_dir);
// The per-user data folder of QStandardPaths (not created).
std::string default_data_dir();

}  // namespace xq
