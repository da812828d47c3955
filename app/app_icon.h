#pragma once
// The window's icon: the menu's cinnabar seal with 弈, drawn at the usual icon sizes, so
// a task bar or window switcher shows the game's own mark instead of a blank one.
#include <QIcon>

namespace xq {

QIcon app_icon();

}  // namespace xq
