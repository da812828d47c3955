#pragma once
// LevelPicker: the panel in which the player picks a side and one of the six levels
// before a game against the computer. Designed at 600 x 624 and shown by MenuFx in a
// PanelHost above the menu.
//
// Pressing a side selects it at once and reports it (the panel stays open); pressing a
// level reports it and closes; "关闭" closes without a choice. Below a panel factor of
// 0.72 the level buttons drop their one-line descriptions to stay legible.
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <array>

#include "ui/kit/painted_text.h"

class QLabel;

namespace xq::ui {

class LevelButton;

class LevelPicker : public QWidget {
    Q_OBJECT
  public:
    static constexpr double DESIGN_WIDTH = 600.0;
    static constexpr double DESIGN_HEIGHT = 884.0;
    static constexpr double DESCRIPTION_MIN_SCALE = 0.38;
    static constexpr int LEVEL_COUNT = 6;
    static const QStringList& levels();
    static const QStringList& level_descriptions();

    explicit LevelPicker(QWidget* parent = nullptr);

    int selected_level() const { return _level; }
    int selected_side() const { return _side; }
    // -1 selects Black, anything else Red; no event.
    void set_player_side(int side);
    // Clamped to 0..5.
    void set_level(int index);
    // Each level's approximate strength ("约 1500 分"), shown after its name (with the
    // descriptions; small panels show names only); an empty text or missing entry shows none.
    void set_strength_texts(const QStringList& texts);
    // Shows or hides the descriptions for the panel's current factor.
    void set_scale(double factor);
    bool descriptions_shown() const { return _descriptions; }

    QPushButton* red_button() const { return _red; }
    QPushButton* black_button() const { return _black; }
    QPushButton* close_button() const { return _close; }
    LevelButton* level_button(int index) const;

  signals:
    void side_pressed(int side);
    void level_pressed(int index);
    void close_pressed();

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    void _refresh_sides();
    void _refresh_levels();

    int _level = 1;
    int _side = 1;
    bool _descriptions = true;
    QLabel* _title;
    QLabel* _side_label;
    QLabel* _level_label;
    QPushButton* _red;
    QPushButton* _black;
    QPushButton* _close;
    std::array<LevelButton*, LEVEL_COUNT> _levels{};
};

// A level: its name, and under it the description when there is room.
class LevelButton : public QPushButton, public PaintedTextSource {
    Q_OBJECT
  public:
    LevelButton(const QString& name, const QString& description, QWidget* parent);
    void set_description_shown(bool shown);
    void set_strength(const QString& strength);
    // The top line as painted: the name, then the strength when there is one.
    QString headline() const;
    bool description_shown() const { return _shown; }
    void set_selected(bool selected);
    // The second line and the strength, painted at the note size beside the name.
    std::vector<PaintedText> painted_texts() const override;
    // Where the top line is painted, and the current level's seal dot: on that line, left
    // of the text, so it never sits on the name.
    QRectF headline_rect() const;
    QRectF seal_rect() const;

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    void _refresh_text();
    int _name_size() const;
    int _note_size() const;

    QString _name;
    QString _description;
    QString _strength;
    bool _shown = true;
    bool _selected = false;
};

}  // namespace xq::ui
