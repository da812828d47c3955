#pragma once
// Chinese text wrapped in a narrow label can leave one character alone on its last line
// (or one character and its full stop), which reads as a slip. keep_last_pair ties the
// last character of each paragraph to the one before it with a word joiner (U+2060, drawn
// as nothing), so the line break falls one character earlier instead. Text that is not
// Chinese at its end, and characters after a space, are left as they are.
#include <QString>

namespace xq::ui {

QString keep_last_pair(const QString& text);
// The text as written, without the joiners keep_last_pair put in.
QString without_joiners(QString text);

}  // namespace xq::ui
