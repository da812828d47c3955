#pragma once
// AppServices: the process-wide services main() builds before the first window, handed
// to the window by reference. They live for the whole run.
#include <QString>
#include <string>

namespace xq {

class QtScheduler;
class Sound;

struct AppServices {
    QtScheduler* scheduler = nullptr;
    Sound* sound = nullptr;
    QString assets_dir;  // empty when none was found
    std::string data_dir;
    bool engine_diagnostics = false;
};

}  // namespace xq
