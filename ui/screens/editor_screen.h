#pragma once
// CustomEndgameEditor: the full screen on which a player composes a new custom endgame
// or edits a saved one. Top to bottom: the header ("返回", "自定义残局"), the instruction
// line, the editor board, the tool row (棋子 · 移动 · 擦除 · 撤销 · 放大), the side row and
// the piece palette (shown on opening, hidden once a tool is chosen, toggled by "棋子"),
// and the actions "棋盘设置" and "保存残局". Board presets, saving, the unsaved-changes
// question and every message go through the one CustomEndgameDialog.
//
// For desktop players the presets dialog also takes a pasted position text (and Ctrl+V
// on the screen reads the clipboard): it becomes the board's position, undoably, when
// validate_fen accepts it, else its message is shown.
//
// The screen reads EndgameSession::custom_edit_id when it is built and leaves only once,
// to the library (`leave_requested`), after a save or a confirmed back action.
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace xq::ui {

class CustomEndgameDialog;
class EditorBoard;

class CustomEndgameEditor : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MAX_COLUMN = 1000;  // the upright layout's width
    // The editor board's art, in board units (its aspect).
    static constexpr int BOARD_ART_W = 656;
    static constexpr int BOARD_ART_H = 720;
    static constexpr const char* EMPTY_FEN = "9/9/9/9/9/9/9/9/9/9 w - - 0 1";

    explicit CustomEndgameEditor(const QString& assets_dir = QString(), QWidget* parent = nullptr);

    // The back action (header, Escape, system back).
    void handle_back();
    // "保存残局": the position check, then the name dialog.
    void save_pressed();
    // The name dialog's "保存" (or Enter in its name box).
    void confirm_save();
    // "棋盘设置": the presets and the position text box.
    void open_presets();
    // A position text from the clipboard or the box: loaded undoably when it is valid.
    bool load_text(const QString& text);
    // Palette side 1 (Red) or -1 (Black).
    void set_palette_side(int side);
    // A piece button for `type` (1..7) of the palette side.
    void choose_piece(int type);
    void choose_tool(int tool);
    void set_palette_visible(bool visible);

    EditorBoard* board() const { return _board; }
    CustomEndgameDialog* dialog() const { return _dialog; }
    QString instruction() const;
    QString identifier() const { return _identifier; }
    QString initial_position() const { return _initial; }
    int palette_side() const { return _side; }
    bool palette_visible() const;
    bool leaving() const { return _leaving; }
    QPushButton* piece_button(int type) const { return _pieces[type]; }
    QPushButton* tool_button(const QString& caption) const;
    QPushButton* save_button() const { return _save; }
    QPushButton* presets_button() const { return _presets; }
    QPushButton* undo_button() const { return _undo; }
    QPushButton* zoom_button() const { return _zoom; }
    QPushButton* back_button() const { return _back; }
    QLineEdit* name_box() const { return _name; }

  signals:
    // The screen is done; the library shows next.
    void leave_requested();

  protected:
    void paintEvent(QPaintEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

  private:
    void _refresh_palette();
    void _set_instruction(const QString& text);
    void _leave();
    void _relayout();
    // The board above its controls (upright window) or beside them (landscape).
    void _arrange(bool landscape);

    QImage _landscape;
    QString _identifier;
    QString _title;
    QString _initial;
    int _side = 1;
    bool _leaving = false;
    QScrollArea* _page = nullptr;
    QWidget* _column = nullptr;
    QPushButton* _back = nullptr;
    QLabel* _instruction = nullptr;
    EditorBoard* _board = nullptr;
    QBoxLayout* _body = nullptr;
    QWidget* _controls = nullptr;
    bool _landscape_layout = false;
    QWidget* _tools = nullptr;
    QWidget* _sides = nullptr;
    QWidget* _palette = nullptr;
    QPushButton* _red = nullptr;
    QPushButton* _black = nullptr;
    std::array<QPushButton*, 8> _pieces{};
    QPushButton* _undo = nullptr;
    QPushButton* _zoom = nullptr;
    QPushButton* _presets = nullptr;
    QPushButton* _save = nullptr;
    QPointer<QLineEdit> _name;  // only while the save dialog is open
    CustomEndgameDialog* _dialog = nullptr;
};

}  // namespace xq::ui
