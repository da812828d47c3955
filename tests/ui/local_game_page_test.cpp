// The local two-player page: filling and reading the rules editor, the check on start
// and the status line.
#include "ui/screens/local_game_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "duel/duel_setup.h"

using namespace xq;
using namespace xq::ui;
using Json = nlohmann::json;

namespace {
// A small table in the shape the duel setup hands in (order matters, not size).
std::vector<LocalGamePage::Choice> choices() {
    // Each pair is an id, used in records and by box(), and the caption. The tests rely on
    // rook_left standing before horse_left and soldier_5.
    return {{"rook_left", "左车"},
            {"rook_right", "右车"},
            {"horse_left", "左马"},
            {"soldier_3", "中兵"},
            {"soldier_5", "第5兵"}};
}
}  // namespace

// The tests drive the page as a player would: fill() loads a record, clicks on boxes and buttons
// alter it, configuration() reads it back, and the start button passes it through the check given
// to the constructor before the start callback sees it. Side 1 is red and -1 is black throughout.
class LocalGamePageTest : public QObject {
    Q_OBJECT
  private slots:
    void fill_then_read_back_in_table_order() {
        LocalGamePage page(choices(), {});
        // The red ids are given against table order on purpose, so that the comparison below shows
        // the page sorting them.
        page.fill(Json{{"first_side", -1},
                       {"host_side", -1},
                       {"red_removed", {"soldier_5", "rook_left"}},
                       {"black_removed", {"horse_left"}}});
        QVERIFY(page.box(1, "rook_left")->isChecked());
        QVERIFY(page.box(1, "soldier_5")->isChecked());
        QVERIFY(!page.box(1, "horse_left")->isChecked());
        QVERIFY(page.box(-1, "horse_left")->isChecked());
        // An id outside the table yields a null pointer, so callers must test the result before
        // using it.
        QCOMPARE(page.box(1, "king"), nullptr);
        page.box(-1, "rook_left")->click();
        const Json c = page.configuration();
        QCOMPARE(c["first_side"].get<int>(), -1);
        QCOMPARE(c["host_side"].get<int>(), -1);  // kept as filled
        // The inner parentheses are needed: without them the preprocessor would take the commas
        // inside the braces as separators of macro arguments.
        QCOMPARE(c["red_removed"], (Json{"rook_left", "soldier_5"}));
        // rook_left was ticked after horse_left was filled in, yet comes first: the order is the
        // table's, not that of the clicks.
        QCOMPARE(c["black_removed"], (Json{"rook_left", "horse_left"}));
        // Refilling with an empty record clears everything back to the defaults.
        page.fill(Json::object());
        // The record is compared whole, so the two lists must be present as empty arrays and not
        // left out.
        QCOMPARE(page.configuration(), (Json{{"first_side", 1},
                                             {"host_side", 1},
                                             {"red_removed", Json::array()},
                                             {"black_removed", Json::array()}}));
    }

    void first_mover_buttons_switch_and_fill_the_selected_one() {
        LocalGamePage page(choices(), {});
        page.black_first_button()->click();
        QCOMPARE(page.configuration()["first_side"].get<int>(), -1);
        // The selection is visible only through the fill colour, so the test looks for it in the
        // button's style sheet.
        QVERIFY(page.black_first_button()->styleSheet().contains(QStringLiteral("#b53a2a")));
        page.red_first_button()->click();
        QCOMPARE(page.configuration()["first_side"].get<int>(), 1);
    }

    void a_refused_configuration_shows_its_message_and_does_not_start() {
        std::vector<Json> started;
        // The check answers with a message to refuse and with an empty string to accept. This one
        // refuses only when both sides have removed soldier_3.
        LocalGamePage page(choices(), [](const Json& c) -> std::string {
            const auto has = [&](const char* key) {
                for (const auto& v : c[key]) {
                    if (v == "soldier_3") return true;
                }
                return false;
            };
            return has("red_removed") && has("black_removed") ? "双方中兵不能同时移除" : "";
        });
        page.set_on_start([&](const Json& c) { started.push_back(c); });
        page.box(1, "soldier_3")->click();
        page.box(-1, "soldier_3")->click();
        page.start_button()->click();
        QVERIFY(started.empty());
        QCOMPARE(page.status(), QStringLiteral("双方中兵不能同时移除"));
        // The page is never shown in this test, so isVisible() would be false in any case;
        // isVisibleTo() tells whether the label would appear along with the page.
        QVERIFY(page.status_label()->isVisibleTo(&page));
        // A second click unticks black's box, leaving soldier_3 removed on the red side only,
        // which the check accepts.
        page.box(-1, "soldier_3")->click();
        page.start_button()->click();
        QCOMPARE(started.size(), std::size_t(1));
        // Braces around a single string make a one-element JSON array, not a plain string.
        QCOMPARE(started[0]["red_removed"], (Json{"soldier_3"}));
        // The earlier refusal must not linger once a start has been accepted.
        QVERIFY(!page.status_label()->isVisibleTo(&page));
    }

    // On a phone and on a landscape desktop the boxes need scrolling; the start button
    // and the reason for a refusal stay in view all the same.
    void start_and_its_answer_stay_in_view() {
        for (QSize size : {QSize(360, 640), QSize(1280, 800)}) {
            // The check refuses everything, so each click on start brings up the message whose
            // place is measured.
            LocalGamePage page(LocalGamePage::duel_choices(),
                               [](const Json&) { return std::string("先选好让子"); });
            page.resize(size);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            const QRect view = page.rect();
            // Being visible is not enough, as a widget can be visible and still lie outside the
            // page. The whole rectangle is mapped into page coordinates, since the widget may sit
            // in a nested container.
            auto shown = [&](const QWidget* w) {
                return w->isVisibleTo(&page) &&
                       view.contains(QRect(w->mapTo(&page, QPoint(0, 0)), w->size()));
            };
            // Makes sure the boxes really overflow; if they all fitted, the checks below would
            // prove nothing about scrolling.
            QVERIFY(page.scroll_area()->verticalScrollBar()->maximum() > 0);
            QVERIFY(shown(page.start_button()));
            page.start_button()->click();
            // The message label has just appeared, and the layout makes room for it only when
            // events are processed.
            QApplication::processEvents();
            QVERIFY(shown(page.status_label()));
            QVERIFY(shown(page.start_button()));
            // The label's height added to its top gives the first row below it, so "not greater"
            // lets it touch the button but not overlap it.
            QVERIFY(
                page.status_label()->mapTo(&page, QPoint(0, page.status_label()->height())).y() <=
                page.start_button()->mapTo(&page, QPoint(0, 0)).y());
            // Nothing of the scrolling column hides under the footer.
            QVERIFY(page.scroll_area()->geometry().bottom() <
                    page.status_label()->mapTo(&page, QPoint(0, 0)).y());
        }
    }

    // The page as the game builds it: the duel setup's boxes, and its check on start.
    void the_game_page_starts_only_what_the_duel_setup_accepts() {
        LocalGamePage page;
        // Each choice must have a box for both sides, with the setup's own name as its caption.
        for (const auto& c : DuelSetup::HANDICAP_CHOICES) {
            for (const int side : {1, -1}) {
                QCheckBox* b = page.box(side, std::string(c.id));
                QVERIFY(b);
                QCOMPARE(b->text(), QString::fromUtf8(c.name.data(), int(c.name.size())));
            }
        }
        std::vector<Json> started;
        page.set_on_start([&](const Json& c) { started.push_back(c); });
        // No button used here sets host_side, so it is filled in to follow it through to the
        // started record.
        page.fill(DuelSetup::normalize(Json{{"host_side", -1}}));
        page.black_first_button()->click();
        // Clicked out of table order, while the started record below must list them in order.
        for (const char* id : {"soldier_5", "rook_left", "soldier_3"}) page.box(1, id)->click();
        page.box(-1, "soldier_3")->click();
        page.start_button()->click();
        QVERIFY(started.empty());
        // The first comparison ties the page to the setup's own check for the same record; the
        // second pins the wording the player reads.
        QCOMPARE(page.status().toStdString(), DuelSetup::validation_error(page.configuration()));
        QCOMPARE(page.status(),
                 QStringLiteral("双方中兵不能同时移除，否则将帅照面；请至少保留一方中兵"));
        page.box(-1, "soldier_3")->click();
        page.box(-1, "advisor_right")->click();
        page.start_button()->click();
        QCOMPARE(started.size(), std::size_t(1));
        // Already canonical, and it starts the position the boxes describe.
        QCOMPARE(started[0], DuelSetup::normalize(started[0]));
        QCOMPARE(started[0], (Json{{"first_side", -1},
                                   {"host_side", -1},
                                   {"red_removed", {"rook_left", "soldier_3", "soldier_5"}},
                                   {"black_removed", {"advisor_right"}}}));
        // From red's left, the red back rank lacks its first rook, and "P1P3P2" lacks the third
        // and fifth soldiers. Black's right is on red's left, so the missing advisor is the gap in
        // "rnb1kabnr". The "b" gives black the first move, from first_side -1.
        QCOMPARE(DuelSetup::starting_fen(started[0]),
                 std::string("rnb1kabnr/9/1c5c1/p1p1p1p1p/9/9/P1P3P2/1C5C1/9/1NBAKABNR b - - 0 1"));
    }

    void status_keeps_at_most_three_lines_and_back_is_handled() {
        LocalGamePage page(choices(), {});
        int backs = 0;
        page.set_on_back([&] { ++backs; });
        // The fourth line is dropped whole and leaves no trailing line break behind.
        page.set_status(QStringLiteral("一\n二\n三\n四"));
        QCOMPARE(page.status(), QStringLiteral("一\n二\n三"));
        // The true result says the request was dealt with. It reaches the same callback as the
        // back button, hence two calls, and the status is empty afterwards.
        QVERIFY(page.handle_back());
        page.back_button()->click();
        QCOMPARE(backs, 2);
        QVERIFY(page.status().isEmpty());
    }
};

// The generated main() creates the application object, which must exist before the first widget is
// built.
QTEST_MAIN(LocalGamePageTest)
#include "local_game_page_test.moc"
