#pragma once
// The two-player pages for `--screenshot`: "duel_choice", "duel_local", "duel_lan",
// "duel_join", "duel_create" and "duel_lobby". The join page lists two sample rooms and
// the lobby shows a host with a guest; nothing is sent beyond 127.0.0.1.
#include <QString>
#include <QStringList>

namespace xq {

class MainWindow;

QStringList duel_screenshot_screens();
// Opens the page `name` from the menu; "" or the reason it cannot.
QString show_duel_screen(MainWindow& window, const QString& name);

}  // namespace xq
