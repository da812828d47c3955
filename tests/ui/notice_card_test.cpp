// The menu's notice card: its message, however long its folder path, shows whole.
#include "ui/panels/notice_card.h"

#include <QLabel>
#include <QTextLayout>
#include <QtTest>

using namespace xq::ui;

class NoticeCardTest : public QObject {
    Q_OBJECT

  private slots:
    // Every line the label lays out fits its width, and all of them its height, for a
    // plain message and for the damaged save's copy under a long data folder (its file
    // name used to stay one unbreakable piece, cut at both edges of the card).
    void message_lines_fit_the_card() {
        const QString messages[] = {
            QStringLiteral("上次棋局无法恢复，请开始新局"),
            QStringLiteral("旧存档无法读取，已另存为 /home/player/.local/share/qinglan-xiangqi/"
                           "save.json.damaged-20261230-221012"),
            QStringLiteral("旧存档无法读取，已另存为 /tmp/xq/save.json.damaged-20261230-221012"),
        };
        for (const QString& message : messages) {
            NoticeCard card;
            card.set_text(message);
            const QLabel* label = card.text_label();
            QString shown = label->text();
            shown.remove(QChar(0x200B));
            QCOMPARE(shown, message);  // only break chances were added
            const int width = label->contentsRect().width();
            QTextLayout layout(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            double height = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                QVERIFY2(line.naturalTextWidth() <= width + 0.5,
                         qPrintable(label->text().mid(line.textStart(), line.textLength())));
                height += line.height();
            }
            layout.endLayout();
            QVERIFY2(height <= label->contentsRect().height(), qPrintable(message));
        }
    }
};

QTEST_MAIN(NoticeCardTest)
#include "notice_card_test.moc"
