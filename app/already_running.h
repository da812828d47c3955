#pragma once
// What a second copy of the game on a held data folder shows before it ends: the line on
// stderr, and on a desktop with a screen also a small window, since a player who started
// the game from a menu or a file manager never sees stderr.
#include <QString>

namespace xq {

// Whether anyone can see a window: not on Android (one copy there anyway) and not on the
// off-screen or minimal platforms, where a window would wait for a press that never comes.
bool already_running_window_wanted();

// The message in a small window with one OK button; returns when it is closed.
void show_already_running(const QString& message);

}  // namespace xq
