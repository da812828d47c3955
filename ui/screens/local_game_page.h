#pragma once
// LocalGamePage: the two-player game on one device — who moves first and which pieces
// each side gives up — before the game starts. Reading the page yields a duel
// configuration {first_side, host_side, red_removed, black_removed}; a checked box
// removes that piece. The page itself knows no rules: the handicap table and the check
// of a configuration are handed in, and the one-argument constructor hands in the game's
// own (DuelSetup's table and acceptance check), so what the page starts is a record the
// hot-seat start accepts.
//
// Layout: a scrolling column at most 720 units wide inside the safe area; the title
// "本机对弈", a back button "返回", a status line (at most three lines, shown only with
// text), the note, the rules editor (first mover, then the cards "红方让子" and "黑方让子"
// with their check boxes in two columns) and the primary action "开始本机对弈".
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/kit/paper_page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace xq::ui {

class LocalGamePage : public PaperPage {
    Q_OBJECT
  public:
    using Json = nlohmann::json;
    struct Choice {
        std::string id;
        std::string name;
    };
    // "" when the configuration is acceptable, else the message to show.
    using Validator = std::function<std::string(const Json&)>;

    static constexpr double MAX_CONTENT_WIDTH = 720.0;
    static constexpr int STATUS_MAX_LINES = 3;

    LocalGamePage(std::vector<Choice> choices, Validator validator, QWidget* parent = nullptr);
    // With the duel setup's fifteen handicap choices and its acceptance check.
    explicit LocalGamePage(QWidget* parent = nullptr);
    static std::vector<Choice> duel_choices();

    // Fills the editor from a configuration (already normalised by the caller); the
    // configuration's host_side is kept and handed back unchanged.
    void fill(const Json& config);
    // What the editor shows now, in table order.
    Json configuration() const;

    // The action: the validator's message on the status line, or the start callback.
    void start_pressed();
    void set_on_start(std::function<void(const Json&)> fn) { _on_start = std::move(fn); }
    void set_on_back(std::function<void()> fn) { _on_back = std::move(fn); }
    // "local" goes back to where it came from; always handled.
    bool handle_back();

    void set_status(const QString& text);
    QString status() const;

    QPushButton* red_first_button() const { return _red_first; }
    QPushButton* black_first_button() const { return _black_first; }
    QPushButton* start_button() const { return _start; }
    QPushButton* back_button() const { return _back; }
    QLabel* status_label() const { return _status; }
    // The box of `id` for side 1 (Red) or -1 (Black); null when unknown.
    QCheckBox* box(int side, const std::string& id) const;
    QScrollArea* scroll_area() const { return _scroll; }

  protected:
    void resizeEvent(QResizeEvent* ev) override;

  private:
    QWidget* _make_side_card(int side, const QString& title, std::vector<QCheckBox*>& boxes);
    void _set_first(int side);
    void _relayout();

    std::vector<Choice> _choices;
    Validator _validator;
    std::function<void(const Json&)> _on_start;
    std::function<void()> _on_back;
    int _first_side = 1;
    int _host_side = 1;
    QScrollArea* _scroll = nullptr;
    QWidget* _column = nullptr;
    QLabel* _title = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _back = nullptr;
    QPushButton* _red_first = nullptr;
    QPushButton* _black_first = nullptr;
    QWidget* _footer = nullptr;  // status line and start button, never scrolled away
    QPushButton* _start = nullptr;
    std::vector<QCheckBox*> _red_boxes;
    std::vector<QCheckBox*> _black_boxes;
};

}  // namespace xq::ui
