#pragma once
// CustomEndgameLibrary: the full screen that lists the player's custom endgames and acts
// on them. It renders CustomLibraryModel (which owns the list, the filters, the batches,
// the selection and every store call) and shows its answers: messages and questions in
// the shared CustomEndgameDialog, the energy prompt when a challenge finds no energy.
//
// Top to bottom: the header, the energy panel ("精力   %d / %d", a bar, the countdown),
// "新建残局" and "导入分享码", the note on costs, the search box and the status filter,
// the count line with "管理"/"完成", the selection tools in management mode, and the
// scrolling cards (24 at a time, more as the list nears its end).
//
// For desktop players the share dialog also shows each position's text (FEN) with its
// own copy button. The screen leaves by one of three signals, once.
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "endgames/custom_library_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace xq {
class EnergySystem;
class RewardedAds;
class Scheduler;
}  // namespace xq

namespace xq::ui {

class CustomEndgameDialog;
class EnergyPrompt;

class CustomEndgameLibrary : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MAX_COLUMN = 1000;

    // `energy` and `ads` may be null (no energy panel; challenges cost nothing).
    CustomEndgameLibrary(Scheduler& scheduler, EnergySystem* energy, RewardedAds* ads,
                         const QString& assets_dir = QString(), QWidget* parent = nullptr);
    ~CustomEndgameLibrary() override;

    CustomLibraryModel& model() { return *_model; }

    // The screen's actions, as its buttons call them.
    void handle_back();
    void new_position();
    void edit(const QString& id);
    void challenge(const QString& id);
    void share(const QStringList& ids);
    void copy(const QString& id);
    void ask_delete(const QStringList& ids);
    void open_import();
    void toggle_management();

    CustomEndgameDialog* dialog() const { return _dialog; }
    EnergyPrompt* energy_prompt() const { return _prompt; }
    QLineEdit* search_box() const { return _search; }
    QString count_line() const;
    QString empty_notice() const;
    QString energy_text() const;
    // The text box of the share or import dialog while it is open, else null.
    QPlainTextEdit* dialog_text() const { return _dialog_text; }
    QPushButton* button(const QString& name) const;
    // The card widgets shown, in list order, and the record id of each.
    int card_count() const { return static_cast<int>(_cards.size()); }
    QWidget* card(int index) const;
    QString card_id(int index) const;
    QPushButton* card_button(int index, const QString& caption) const;
    QCheckBox* card_box(int index) const;
    QScrollArea* list() const { return _list; }

  signals:
    // "新建残局" or "编辑": EndgameSession::custom_edit_id is set.
    void editor_requested();
    // "挑战": the puzzle waits in EndgameSession with its energy spent.
    void challenge_started();
    // The back action outside any dialog or mode.
    void menu_requested();
    // Ctrl+V with a position or a game on the clipboard (not share codes): the game's
    // own paste, which starts a game with it.
    void game_paste_requested();

  protected:
    void paintEvent(QPaintEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

  private:
    void _show(const CustomLibraryModel::Outcome& outcome);
    void _open_dialog(const QString& title);
    void _sync();
    void _rebuild();
    QWidget* _make_card(const CustomLibraryModel::Card& card);
    void _maybe_load_more();
    void _refresh_energy();
    void _relayout();
    void _sync_filters();

    std::unique_ptr<CustomLibraryModel> _model;
    EnergySystem* _energy;
    QImage _landscape;
    std::size_t _built_generation = 0;
    bool _built_management = false;
    QScrollArea* _page = nullptr;
    QWidget* _column = nullptr;
    QWidget* _energy_panel = nullptr;
    QLabel* _energy_label = nullptr;
    QProgressBar* _energy_bar = nullptr;
    QLabel* _countdown = nullptr;
    QLineEdit* _search = nullptr;
    std::vector<QPushButton*> _filters;
    QLabel* _count = nullptr;
    QPushButton* _manage = nullptr;
    QWidget* _selection_tools = nullptr;
    QScrollArea* _list = nullptr;
    QWidget* _list_body = nullptr;
    QVBoxLayout* _list_layout = nullptr;
    QLabel* _empty = nullptr;
    std::vector<QWidget*> _cards;
    std::vector<QString> _card_ids;
    CustomEndgameDialog* _dialog = nullptr;
    EnergyPrompt* _prompt = nullptr;
    QPointer<QPlainTextEdit> _dialog_text;
    QTimer* _tick = nullptr;
    int _energy_conn = 0;
};

}  // namespace xq::ui
