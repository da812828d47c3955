// The offer card: where no video can be watched it still ends in one answer that closes it.
#include "ui/panels/offer_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace xq;
using namespace xq::ui;

class OfferDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void the_card_has_one_answer_with_or_without_videos() {
        OfferDialog card;
        card.show();
        QSignalSpy watch(&card, &OfferDialog::watch_pressed);
        QSignalSpy close(&card, &OfferDialog::close_pressed);

        OfferDialogView offer{"hint", "提示次数已用完", "观看广告可获得 3 次提示",
                              "观看广告 +3 次提示"};
        card.apply(offer);
        QVERIFY(card.watch_button()->isVisible());
        QVERIFY(!card.ok_button()->isVisible());

        // Desktop: the note and "知道了" in the watch button's place, which closes the card
        // as the corner cross does.
        OfferDialogView none{"hint", "提示次数已用完", "本版本不提供观看广告补充提示次数", ""};
        none.watch_visible = false;
        card.apply(none);
        QVERIFY(!card.watch_button()->isVisible());
        QVERIFY(card.ok_button()->isVisible());
        QCOMPARE(card.ok_button()->text(), QStringLiteral("知道了"));
        QVERIFY(!card.ok_button()->geometry().intersects(card.description_label()->geometry()));
        card.ok_button()->click();
        QCOMPARE(close.count(), 1);
        QCOMPARE(watch.count(), 0);

        card.apply(offer);
        QVERIFY(!card.ok_button()->isVisible());
        card.watch_button()->click();
        QCOMPARE(watch.count(), 1);
    }
};

QTEST_MAIN(OfferDialogTest)
#include "offer_dialog_test.moc"
