/*
 * Supplies the formatting helpers and small widgets that the stock screens are put together from.
 * The label makers share one recipe: plain text, alignment to the reading side and an optional
 * object name. MeaningLabel and StockCard take their colours from the palette while running, so a
 * theme change reaches them without being rebuilt.
 */
#include "features/stock/stock_view_parts.h"

#include "base/money/money_format.h"
#include "base/text/number_text.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_style.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/task_launcher.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace kelu::features::stock {

namespace {

// Redraws its label's colour from the palette whenever the theme changes.
class MeaningLabel : public QLabel {
public:
    MeaningLabel(const QString &text, const QColor &meaning) : QLabel(text), _meaning(meaning) { _apply(); }

protected:
    void changeEvent(QEvent *event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) _apply();
    }
    // The label is constructed without a parent, so the palette it sees may be another one by the
    // time it is shown; the colour is worked out again before that.
    void showEvent(QShowEvent *event) override {
        _apply();
        QLabel::showEvent(event);
    }

private:
    void _apply() {
        const QColor colour = AppColors::textFor(_meaning, AppColors::paletteOf(this));
        // Stops repeated work and loops: if setting the colour raises a palette or style event,
        // changeEvent comes back here and finds the colour equal. For that, _applied has to be
        // stored before setTextColour is called.
        if (colour == _applied) return;
        _applied = colour;
        AppStyle::setTextColour(this, colour, AppColors::paletteOf(this));
    }
    QColor _meaning;
    QColor _applied;
};

}  // namespace

void alignToReading(QLabel *label, Qt::Alignment vertical) {
    // Absolute sides: a label's own text would otherwise pick the side by its script.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute keeps Qt from mirroring left and right for right-to-left text. The direction
    // is read once per call, so a later change of layout direction needs another call.
    label->setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | vertical);
}

QString qtyText(std::optional<double> value) { return QString::fromStdString(MoneyFormat::qty(value)); }
QString amountText(std::optional<double> value) { return QString::fromStdString(MoneyFormat::amount(value)); }
QString moneyText(std::optional<double> value) { return QString::fromStdString(MoneyFormat::format(value)); }
QString plainNumberText(double value) { return QString::fromStdString(inputNumber(value)); }

QString titleOr(const std::string &number, const QString &prefix, std::int64_t id) {
    return number.empty() ? prefix + QString::number(id) : QString::fromStdString(number);
}

QLabel *meaningLabel(const QString &text, const QColor &meaning, const char *objectName) {
    auto *label = new MeaningLabel(text, meaning);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    alignToReading(label);
    if (objectName) label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QLabel *boldLabel(const QString &text, double scale, const char *objectName) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    if (scale != 1.0) scaleFont(font, scale);
    label->setFont(font);
    alignToReading(label);
    if (objectName) label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QLabel *plainLabel(const QString &text, const char *objectName) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignToReading(label);
    if (objectName) label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// The card paints its own ground and border in paintEvent, which doesn't call the QFrame version,
// so no frame style is drawn either.
StockCard::StockCard(QWidget *parent) : QFrame(parent) { setAttribute(Qt::WA_StyledBackground, false); }

void StockCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppPalette &palette = AppColors::paletteOf(this);
    QPainterPath path;
    // The half-pixel inset puts the one-pixel border on whole pixels: at a width of 100 the path
    // runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, palette.surface);
    painter.setPen(palette.border);
    painter.drawPath(path);
}

QScrollArea *scrolled(QWidget *inner) {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of inner; the area itself has no parent until the caller
    // places it.
    scroll->setWidget(inner);
    return scroll;
}

QString failureText(std::exception_ptr error, const QString &fallback) { return TaskLauncher::messageOf(error, fallback); }

}  // namespace kelu::features::stock
