#pragma once
// XdoDriver: runs the real game executable on the X display of the test and drives it
// with xdotool. Every xdotool call runs under `timeout`, because a search that never
// matches would otherwise block the test forever.
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace xq::e2e {

class XdoDriver {
  public:
    ~XdoDriver();

    // Starts the game with `args`; false when it does not start. With `keep_errors` the
    // game's error output is kept for `errors()` instead of going to the test's own.
    bool start(const QString& binary, const QStringList& args, bool keep_errors = false);
    // Everything the game wrote to its error output so far (with `keep_errors`).
    QString errors();
    // Finds the game's visible window by class name, retrying for up to `seconds`.
    bool find_window(int seconds = 20);
    QRect window_geometry();

    // Pointer actions relative to the window's top-left corner.
    bool click(QPoint at);
    // Moves the pointer there without pressing (so a hover look can settle first).
    bool move(QPoint at);
    bool key(const QString& name, int repeat = 1);
    // Presses at `from`, moves to `to` in a few steps and releases there.
    bool drag(QPoint from, QPoint to, int steps = 6);
    // Types ASCII text into the focused control (Chinese typing is unreliable here).
    bool type(const QString& ascii);
    // Waits for the game to end by itself; kills it (only it) after `seconds`.
    bool wait_for_exit(int seconds);
    QProcess& game() { return _game; }
    QString window_id() const { return _window; }

  private:
    // Runs `xdotool args` under `timeout`; the standard output, or a null string on failure.
    QString _xdo(const QStringList& args, int seconds = 5);
    QProcess _game;
    QString _window;
    QString _errors;
};

}  // namespace xq::e2e
