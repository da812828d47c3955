/*
 * Ties the last Chinese character of each paragraph to its neighbour with an invisible joiner, and
 * strips the joiners again.
 */
#include "ui/kit/line_breaks.h"

#include <QStringList>

namespace xq::ui {

namespace {

constexpr QChar WORD_JOINER(0x2060);

bool is_han_or_kana(QChar c) {
    return c.unicode() >= 0x2E80 && !c.isPunct() && !c.isSpace();
}

QString joined(QString paragraph) {
    // Trailing marks are skipped, so 你好。 gets its joiner between 你 and 好.
    int last = static_cast<int>(paragraph.size()) - 1;
    while (last >= 0 && (paragraph[last].isPunct() || paragraph[last].isSpace())) --last;
    if (last < 1 || !is_han_or_kana(paragraph[last])) return paragraph;
    const QChar before = paragraph[last - 1];
    // An existing joiner is left alone, so repeated calls add no second one.
    if (before.isSpace() || before == WORD_JOINER) return paragraph;
    paragraph.insert(last, WORD_JOINER);
    return paragraph;
}

}  // namespace

QString keep_last_pair(const QString& text) {
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString& p : paragraphs) p = joined(p);
    return paragraphs.join(QLatin1Char('\n'));
}

QString without_joiners(QString text) {
    return text.remove(WORD_JOINER);
}

}  // namespace xq::ui
