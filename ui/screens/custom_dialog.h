#pragma once
// CustomEndgameDialog: the one modal dialog of the custom-endgame editor and library.
// It covers its page with a translucent ink veil that takes every press, and shows a
// paper panel with a cinnabar border: title, a feedback line (red for errors, ink for
// success), a body that callers fill and that scrolls when long, and a row of actions.
// The panel is at most 640 wide and as tall as its body needs, within the page; it is
// laid out again whenever the page changes size.
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace xq::ui {

class CustomEndgameDialog : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MAX_WIDTH = 640;
    static constexpr int MARGIN = 16;

    // Covers `page`, hidden until opened.
    explicit CustomEndgameDialog(QWidget* page);

    // Empties body and actions, sets the title, hides the feedback line, shows.
    void open(const QString& title);
    // Appends an action button; `primary` draws it in the accent style.
    QPushButton* action(const QString& caption, std::function<void()> callback,
                        bool primary = false);
    // Shows `message` in the feedback line (ink when `success`, else red); "" hides it.
    void feedback(const QString& message, bool success = false);
    void error(const QString& message) { feedback(message, false); }
    // A message with one primary button that closes the dialog.
    void inform(const QString& title, const QString& message,
                const QString& caption = QStringLiteral("知道了"));
    void close_dialog();
    bool is_open() const { return !isHidden(); }

    // The body that callers fill (labels, inputs, buttons).
    QVBoxLayout* body() const { return _body; }
    QWidget* body_widget() const { return _body_widget; }
    QString title() const;
    QString feedback_text() const;
    bool feedback_shown() const;
    bool feedback_success() const { return _success; }
    QFrame* panel() const { return _panel; }
    QList<QPushButton*> actions() const;
    // The action with this caption, or null.
    QPushButton* action_button(const QString& caption) const;

    // Lays the panel out for the page's current size.
    void relayout();

  signals:
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;
    void paintEvent(QPaintEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;

  private:
    bool _inform = false;
    bool _success = false;
    QFrame* _panel;
    QLabel* _title;
    QLabel* _feedback;
    QScrollArea* _scroll;
    QWidget* _body_widget;
    QVBoxLayout* _body;
    QHBoxLayout* _actions;
};

}  // namespace xq::ui
