#pragma once
// What every real-window test does around its own steps: start the game on a data folder
// of its own and wait for its menu, read the save file the game writes, wait for a
// condition with a deadline, take pictures of the window, read the X clipboard. The
// build's paths (the game binary, the asset and picture folders) come from the CMake
// function that registers the test (tests/e2e/CMakeLists.txt).
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "xdo_driver.h"

namespace xq::e2e {

// The save of a returning player: the consent panel of a first run stays closed.
inline constexpr const char* RETURNING_PLAYER = R"({"privacy_accepted":true})";

QString game_binary();
// The build's asset folder (fonts, puzzles) for the screens the tests build off screen.
QString assets_dir();
// `file` in the build's picture folder for e2e runs (created on first use).
QString shot_path(const QString& file);

// Writes `json` as the save file of `dir`; false when it cannot be written.
bool write_save(const QString& dir, const QByteArray& json = RETURNING_PLAYER);
// The save file of `dir` as a JSON object (empty when missing or damaged), in the two
// libraries the tests read it with.
nlohmann::json read_save(const QString& dir);
QJsonObject read_save_object(const QString& dir);
// The saved game ("active_game_v1"), null when there is none.
nlohmann::json saved_game(const QString& dir);

// Polls `ok` every `poll_ms` (handling the test's own events meanwhile) until it holds or
// `ms` have passed; whether it held. A busy machine decides how long a step takes, so
// tests wait on what the step does rather than for a fixed time.
bool wait_until(const std::function<bool()>& ok, int ms, int poll_ms = 100);

// How the game is started by `launch`.
struct Launch {
    Launch(QString data_dir, QSize size = {}, QStringList extra = {}, bool keep_errors = false)
        : data_dir(std::move(data_dir)),
          size(size),
          extra(std::move(extra)),
          keep_errors(keep_errors) {}
    QString data_dir;
    QSize size;         // `--size WxH`; invalid: the window's own first size
    QStringList extra;  // further arguments
    bool keep_errors;   // keep the game's error output for XdoDriver::errors()
};
// Starts the game, finds its window and waits out the menu's entrance fade. Empty on
// success, otherwise what went wrong (for QVERIFY2).
QString launch(XdoDriver& xdo, const Launch& how);
// The menu's entrance fade, waited for after the window appears.
inline constexpr int ENTRANCE_MS = 800;

// A picture of what the screen shows inside the game's window, as RGB32.
QImage grab(XdoDriver& xdo);
// Mean absolute channel difference of two pictures inside `r` (0..255).
double difference(const QImage& a, const QImage& b, const QRect& r);
// A picture of the window once it has stopped changing (two grabs a quarter second apart
// agree), so fades and slides on a loaded machine do not decide the checks. With `from`,
// the picture must first have changed from it (the press has been handled); with
// `region`, only a change inside it counts, so a text cursor's blink or a hover look
// elsewhere is not taken for the press's answer.
QImage settled(XdoDriver& xdo, const QImage& from = QImage(), int ms = 8000,
               const QRect& region = QRect());
// Presses `at` once the pointer's hover look there has settled, and returns the window
// once the press's answer inside `region` (all of it when null) has settled; null when
// nothing there changed within `ms`. The way to wait for a page before pressing on it.
QImage press(XdoDriver& xdo, QPoint at, const QRect& region = QRect(), int ms = 20000);

// The X clipboard's text (xclip), empty when it holds none.
QString x_clipboard();

// Owns the X clipboard with a text until another program takes it over or the owner
// ends (xclip keeps serving it in the background).
class ClipboardOwner {
  public:
    bool offer(const QString& text);
    void stop();
    ~ClipboardOwner() { stop(); }

  private:
    QProcess _xclip;
};

}  // namespace xq::e2e
