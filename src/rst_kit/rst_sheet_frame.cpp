/*
 * Builds the restaurant's sheets and what they hold: a titled frame around a body, problem cards
 * with the list that shows them, two kinds of button and the dialog around it all. Widgets handed
 * in become children of the piece that lays them out, and replaced ones are deleted later through
 * the event loop. The frame's actions are measured and placed by the same wrapping pass, so height
 * and positions agree. In the list, new tiles and state views both go through _show, which alone
 * decides what is visible. makeRstSheet only prepares the dialog; openRstSheet runs it.
 */
#include "rst_kit/rst_sheet_frame.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Lays its children out in lines, wrapping when a line is full.
class WrapBox : public QWidget {
public:
    explicit WrapBox(int gap) : _gap(gap) {}
    // Takes the new items as children and drops the old ones with deleteLater, so an action's own
    // click may replace the row it sits in. Each call needs fresh widgets: an item handed in again
    // would still be deleted. The explicit show is needed because a child added to a parent
    // already on screen stays hidden.
    void setItems(std::vector<QWidget *> items) {
        for (QWidget *old : _items) old->deleteLater();
        _items = std::move(items);
        for (QWidget *item : _items) {
            item->setParent(this);
            item->show();
        }
        // updateGeometry only asks the parent layout for a new pass. When the box keeps its size
        // no resize event follows, so the items are also placed here.
        updateGeometry();
        _place(width());
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return _place(w, false); }
    // The width that holds all items on one line, with a gap counted after the last one too:
    // widths 100 and 60 with gap 8 give 176. An empty box is measured at width 1.
    QSize sizeHint() const override {
        int w = 0;
        for (QWidget *item : _items) w += item->sizeHint().width() + _gap;
        return QSize(w, heightForWidth(std::max(w, 1)));
    }
    // The minimum width of 0 lets a narrow sheet squeeze the box until its items wrap. The height
    // is the one needed at the current width, or at 400 while the width is still 0.
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width() > 0 ? width() : 400)); }

protected:
    void resizeEvent(QResizeEvent *) override { _place(width()); }

private:
    // Walks the items once and returns the height they need; with move false nothing is touched,
    // which is how heightForWidth measures. With width 200, gap 8 and items 90, 90 and 60 wide,
    // each 30 high, the second starts at 98 and ends at 188. The third would end at 256, so it
    // wraps to y 38 and the result is 68.
    int _place(int width, bool move = true) const {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        int x = 0, y = 0, line = 0;
        for (QWidget *item : _items) {
            const QSize size = item->sizeHint();
            // The test for x > 0 keeps an item wider than the box on the line it starts, instead
            // of leaving an empty line before it.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + _gap;
                line = 0;
            }
            // Right to left mirrors x within the width: at width 200 a first item 90 wide goes to
            // 110.
            if (move) item->setGeometry(rtl ? width - x - size.width() : x, y, size.width(), size.height());
            x += size.width() + _gap;
            line = std::max(line, size.height());
        }
        return _items.empty() ? 0 : y + line;
    }
    int _gap;
    std::vector<QWidget *> _items;
};

// A pill 40 px wide, centred: in a width of 400 it starts at 180. The corner radius of 2 is half
// its height, which makes the ends round.
class Handle : public QWidget {
public:
    Handle() { setFixedHeight(4); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::paletteOf(this).border);
        p.drawRoundedRect(QRectF((width() - 40) / 2.0, 0, 40, 4), 2, 2);
    }
};

}  // namespace

// In the format MM is the month and mm the minutes, so the case matters. An invalid time gives an
// empty text.
QString rstSheetTime(const QDateTime &time) { return time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")); }

RstSheetFrame::RstSheetFrame(const QString &title, QWidget *body, QWidget *parent) : QWidget(parent), _body(body) {
    setObjectName(QStringLiteral("rstSheetFrame"));
    const AppPalette &palette = AppColors::paletteOf(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::l);
    column->setSpacing(0);
    column->addWidget(new Handle);
    column->addSpacing(AppSpace::m);
    _title = new QLabel(title);
    _title->setObjectName(QStringLiteral("rstSheetTitle"));
    setRstType(_title, TextSize::title, TextWeight::heavy);
    _title->setWordWrap(true);
    column->addWidget(_title);
    _subtitle = new QLabel;
    _subtitle->setObjectName(QStringLiteral("rstSheetSubtitle"));
    setRstType(_subtitle, TextSize::note, TextWeight::regular, palette.textSecondary);
    _subtitle->hide();
    column->addWidget(_subtitle);
    // WrapBox is known only in this file, so the member keeps it as a plain QWidget and setActions
    // casts it back.
    auto *actions = new WrapBox(8);
    actions->setObjectName(QStringLiteral("rstSheetActions"));
    actions->setContentsMargins(0, AppSpace::sm, 0, 0);
    _actions = actions;
    _actions->hide();
    // The gaps are items of the column, so this one and the one after the actions remain when the
    // actions are hidden.
    column->addSpacing(AppSpace::sm);
    column->addWidget(_actions);
    column->addSpacing(AppSpace::sm);
    column->addWidget(_body, 1);
}

// Presence decides, not the text: an empty string that is given still shows the label and takes
// its line.
void RstSheetFrame::setSubtitle(const std::optional<QString> &subtitle) {
    _subtitle->setText(subtitle.value_or(QString()));
    _subtitle->setVisible(subtitle.has_value());
}

void RstSheetFrame::setActions(std::vector<QWidget *> actions) {
    // Read before the move below, which hands the vector's contents to the box.
    const bool any = !actions.empty();
    static_cast<WrapBox *>(_actions)->setItems(std::move(actions));
    _actions->setVisible(any);
}

RstProblemTile::RstProblemTile(RstIcon icon, const QString &title, const QString &subtitle, const QString &error,
                               const QString &badge, const QColor &colour, std::vector<QWidget *> actions,
                               QWidget *parent)
    : QFrame(parent), _colour(colour) {
    setObjectName(QStringLiteral("rstProblemTile"));
    const AppPalette &palette = AppColors::paletteOf(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpace::m, AppSpace::m, AppSpace::m, AppSpace::m);
    column->setSpacing(0);
    auto *first = new QHBoxLayout;
    first->setSpacing(AppSpace::sm);
    auto *mark = new QLabel;
    mark->setPixmap(rstIconPixmap(icon, colour, 24));
    first->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    _title = new QLabel(title);
    _title->setObjectName(QStringLiteral("rstProblemTitle"));
    _title->setWordWrap(true);
    setRstType(_title, TextSize::lead, TextWeight::bold, palette.text);
    texts->addWidget(_title);
    _subtitle = new QLabel(subtitle);
    _subtitle->setObjectName(QStringLiteral("rstProblemSubtitle"));
    _subtitle->setWordWrap(true);
    setRstType(_subtitle, TextSize::caption, TextWeight::regular, palette.textSecondary);
    texts->addWidget(_subtitle);
    first->addLayout(texts, 1);
    _badge = new QLabel(badge);
    _badge->setObjectName(QStringLiteral("rstProblemBadge"));
    // The words in the palette's text colour of the meaning, on a faint tint of it (the tile is a
    // raised surface: a stronger tint would not leave the words readable).
    const QColor badgeInk = AppColors::textFor(colour, palette);
    if (const std::optional<TextTone> tone = AppStyle::toneIn(badgeInk, palette)) {
        AppStyle::setTone(_badge, *tone);
    } else {
        // A colour the palette has no role for (a table state's own): the badge says it itself.
        _badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }").arg(AppCss::color(badgeInk), AppCss::tint(badgeInk, 0.06)));
    }
    first->addWidget(_badge, 0, Qt::AlignTop);
    column->addLayout(first);
    if (!error.isEmpty()) {
        column->addSpacing(AppSpace::s);
        _error = new QLabel(error);
        _error->setObjectName(QStringLiteral("rstProblemError"));
        _error->setWordWrap(true);
        _error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Qt mirrors AlignLeft in a right-to-left widget, so the label needs its own direction for
        // the alignment below to mean the left side.
        _error->setLayoutDirection(Qt::LeftToRight);
        _error->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

        column->addWidget(_error);
    }
    if (!actions.empty()) {
        column->addSpacing(AppSpace::xs);
        auto *row = new QHBoxLayout;
        row->setSpacing(AppSpace::xxs);
        // The stretch takes the free width and pushes the actions to the row's end: the right
        // side, or the left in a right-to-left layout.
        row->addStretch(1);
        for (QWidget *action : actions) row->addWidget(action);
        column->addLayout(row);
    }
}

// Icon, badge, error and actions stay as they were built, so this suits a problem whose words
// change while its kind does not.
void RstProblemTile::setTexts(const QString &title, const QString &subtitle) {
    _title->setText(title);
    _subtitle->setText(subtitle);
}

void RstProblemTile::paintEvent(QPaintEvent *) {
    const AppPalette &palette = AppColors::paletteOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.surfaceAlt);
    // A 1 px pen is centred on its path, so the half pixel inset keeps the whole rim inside the
    // widget: a tile 300 wide is outlined from 0.5 to 299.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// The object name goes to the label of the empty text, not to the list itself.
RstProblemList::RstProblemList(const QString &emptyText, const QString &objectName, QWidget *parent) : QWidget(parent) {
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _empty = new QLabel(emptyText);
    _empty->setObjectName(objectName);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _empty->setContentsMargins(0, AppSpace::xxl, 0, AppSpace::xxl);
    _layout->addWidget(_empty);
    auto *scroll = new QScrollArea;
    _scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("rstProblemScroll"));
    scroll->viewport()->setAutoFillBackground(false);
    _column = new QWidget;
    _column->setObjectName(QStringLiteral("rstProblemColumn"));
    _rows = new QVBoxLayout(_column);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(AppSpace::s);
    // The stretch stays last in the column, so a few tiles keep to the top instead of spreading
    // over the height.
    _rows->addStretch(1);
    scroll->setWidget(_column);
    _layout->addWidget(scroll, 1);
    // Sets the first visibility: the empty text shown, the scroll area hidden.
    setTiles({});
}

// Inserting from index 0 puts the new tiles in their order before the stretch, and before old
// tiles that stay in the layout until the event loop deletes them. A tile of the present list must
// not be passed again, as it is already due for deletion.
void RstProblemList::setTiles(const std::vector<RstProblemTile *> &tiles) {
    for (RstProblemTile *old : _tiles) old->deleteLater();
    _tiles = tiles;
    int index = 0;
    for (RstProblemTile *tile : _tiles) _rows->insertWidget(index++, tile);
    _show(nullptr);
}

void RstProblemList::addStateView(QWidget *view) {
    view->hide();
    _layout->addWidget(view, 1);
    _states.push_back(view);
}

// The view must have been given to addStateView first: an unknown one matches no entry in _show,
// which then hides both the text and the tiles. Null brings the list back.
void RstProblemList::showStateView(QWidget *view) { _show(view); }

// Without a state exactly one of the two remaining parts shows: the empty text for no tiles, the
// scroll area for one or more. A state hides both.
void RstProblemList::_show(QWidget *state) {
    for (QWidget *view : _states) view->setVisible(view == state);
    _empty->setVisible(!state && _tiles.empty());
    _scroll->setVisible(!state && !_tiles.empty());
}

QWidget *rstSheetTextButton(const QString &label, std::optional<RstIcon> icon, std::optional<QColor> colour,
                            std::function<void()> onPress, QWidget *colourSource) {
    const AppPalette &palette = AppColors::paletteOf(colourSource);
    // The icon takes this colour as it is, but the words know only two tones: a green mark gives a
    // green icon beside accent words.
    const QColor mark = colour.value_or(palette.accent);
    auto *button = new QPushButton(label);
    button->setObjectName(QStringLiteral("rstSheetTextButton"));
    AppStyle::mark(button, "role", QStringLiteral("rstSheetText"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    if (icon) button->setIcon(rstIcon(*icon, mark, 18));
    // The words in the palette's text colour of the mark's meaning (the accent, or an error's red).
    AppStyle::setTone(button, AppStyle::toneOf(mark) == TextTone::error ? TextTone::error : TextTone::accent);
    // The callback is copied into the connection, which ends with the button. An empty callback
    // makes a click do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [onPress] { if (onPress) onPress(); });
    return button;
}

QPushButton *rstSheetOutlinedButton(const QString &label, RstIcon icon, const QColor &colour, std::function<void()> onPress,
                                    QWidget *colourSource) {
    const QColor ink = AppColors::textFor(colour, AppColors::paletteOf(colourSource));
    auto *button = new QPushButton(label);
    button->setObjectName(QStringLiteral("rstSheetOutlinedButton"));
    AppStyle::mark(button, "role", QStringLiteral("rstSheetOutlined"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(rstIcon(icon, colour, 18));
    button->setFixedHeight(44);
    if (const std::optional<QString> fill = AppStyle::fillName(colour); fill && (*fill == QLatin1String("primary") || *fill == QLatin1String("error"))) {
        // The rim in the fill, the words in the palette's text colour of its meaning.
        AppStyle::mark(button, "rim", *fill);
    } else {
        // A style sheet of its own has to cover the disabled look too. The faded colour is written
        // with its alpha, since name() alone gives only #rrggbb: 0.45 becomes the leading pair 73.
        QColor disabled = colour;
        disabled.setAlphaF(0.45);
        button->setStyleSheet(QStringLiteral("QPushButton { border: 1.5px solid %1; color: %3; } QPushButton:disabled { "
                                             "border-color: %2; color: %2; }")
                                  .arg(colour.name(), disabled.name(QColor::HexArgb), ink.name()));
    }
    QObject::connect(button, &QPushButton::clicked, button, [onPress] { if (onPress) onPress(); });
    return button;
}

// The dialog takes ownership of the content and is itself a child of the parent. It is returned
// without being shown.
QDialog *makeRstSheet(QWidget *parent, QWidget *content, const QString &objectName) {
    auto *sheet = new QDialog(parent);
    sheet->setObjectName(objectName);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(sheet);
    layout->addWidget(content);
    shapeSheet(sheet, false, SheetShape{.heightShare = 0.85});
    return sheet;
}

// The caller learns only that the sheet has closed; a choice made in it has to come through the
// content's own callbacks or state.
QCoro::Task<void> openRstSheet(QDialog *sheet) { co_await runModal(sheet); }

}  // namespace kelu
