// The frame of the restaurant's bottom sheets and its problem rows.
//
// RstSheetFrame: the drag handle, the title (18 px, extra bold), the subtitle when there is one
// (13 px, muted), the actions wrapped into lines when there are any, then the body, which takes
// the rest of the height.
// RstProblemTile: one problem on a card: the icon in the tile's colour, the title over the
// subtitle, a badge at the end; the error (when not empty) as selectable red text that always
// reads left to right; the actions in a row at the end.
// openRstSheet: shows a sheet over `parent` along the window's bottom edge, at most 85 % of its
// height, and completes when it closes.
#pragma once

#include "rst_kit/rst_icons.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <QFrame>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelu {

// Local "yyyy/MM/dd HH:mm".
QString rstSheetTime(const QDateTime &time);

class RstSheetFrame : public QWidget {
    Q_OBJECT
public:
    RstSheetFrame(const QString &title, QWidget *body, QWidget *parent = nullptr);

    void setSubtitle(const std::optional<QString> &subtitle);
    // Replaces the actions (the old ones are deleted).
    void setActions(std::vector<QWidget *> actions);

    QLabel *titleLabel() const { return _title; }
    QLabel *subtitleLabel() const { return _subtitle; } // hidden without a subtitle
    QWidget *actionsBox() const { return _actions; }    // hidden without actions
    QWidget *body() const { return _body; }

private:
    QLabel *_title = nullptr;
    QLabel *_subtitle = nullptr;
    QWidget *_actions = nullptr;
    QWidget *_body = nullptr;
};

class RstProblemTile : public QFrame {
    Q_OBJECT
public:
    RstProblemTile(RstIcon icon, const QString &title, const QString &subtitle, const QString &error,
                   const QString &badge, const QColor &colour, std::vector<QWidget *> actions, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    QLabel *titleLabel() const { return _title; }
    QLabel *subtitleLabel() const { return _subtitle; }
    QLabel *errorLabel() const { return _error; } // null without an error
    QLabel *badgeLabel() const { return _badge; }
    const QColor &colour() const { return _colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _colour;
    QLabel *_title = nullptr;
    QLabel *_subtitle = nullptr;
    QLabel *_error = nullptr;
    QLabel *_badge = nullptr;
};

// The body of a sheet that lists problems: a centred text while the list is empty, else the
// tiles in a column that scrolls up and down; or, in place of both, one of the views it was given
// for the states before a list is known (a loading text, a failed read's view).
class RstProblemList : public QWidget {
    Q_OBJECT
public:
    explicit RstProblemList(const QString &emptyText, const QString &objectName, QWidget *parent = nullptr);

    QLabel *emptyLabel() const { return _empty; }
    // The parent of the tiles.
    QWidget *column() const { return _column; }
    // Replaces the tiles (the old ones are deleted) and shows the list.
    void setTiles(const std::vector<RstProblemTile *> &tiles);
    // Takes a view of a state (hidden until shown).
    void addStateView(QWidget *view);
    // Shows that view alone, the tiles kept, until the next setTiles.
    void showStateView(QWidget *view);

private:
    void _show(QWidget *state);

    QVBoxLayout *_layout = nullptr;
    QLabel *_empty = nullptr;
    QWidget *_scroll = nullptr;
    QWidget *_column = nullptr;
    QVBoxLayout *_rows = nullptr;
    std::vector<RstProblemTile *> _tiles;
    std::vector<QWidget *> _states;
};

// A text button of a sheet: an optional icon in the colour (the accent without one) and the label
// in the palette's text colour of it (AppColors::textFor), the palette that of `colourSource`.
QWidget *rstSheetTextButton(const QString &label, std::optional<RstIcon> icon, std::optional<QColor> colour,
                            std::function<void()> onPress, QWidget *colourSource);

// An outlined action of a sheet: its icon and outline in the colour, its label in the palette's
// text colour of it.
QPushButton *rstSheetOutlinedButton(const QString &label, RstIcon icon, const QColor &colour, std::function<void()> onPress,
                                    QWidget *colourSource = nullptr);

// The sheet window around `content`: the surface colour, at most 85 % of the window's height.
QDialog *makeRstSheet(QWidget *parent, QWidget *content, const QString &objectName);
QCoro::Task<void> openRstSheet(QDialog *sheet);

}  // namespace kelu
