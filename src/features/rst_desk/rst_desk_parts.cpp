/*
 * Builds the small widgets of the desk screens and runs their gateway commands. The builders keep
 * no state: they return widgets without a parent, which belong to the caller until a layout or a
 * parent takes them. Where a builder has a pointer-to-pointer argument, it writes the inner label
 * or column there for the caller to fill later, so that argument must not be null. A command goes
 * from runDeskCommand through runRst to the gateway, and comes back as a plain yes or no.
 */
#include "features/rst_desk/rst_desk_parts.h"

#include "base/json/json_utils.h"
#include "core//i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/l10n/rst_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/rst_error_text.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_run.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

DeskCard::DeskCard(QWidget *parent) : RstCard(parent) { setObjectName(QStringLiteral("deskCard")); }

QLabel *deskChip(const QString &text, const QColor &fill) {
    auto *chip = new QLabel(text);
    chip->setObjectName(QStringLiteral("deskChip"));
    chip->setProperty("role", QStringLiteral("deskChip"));
    // The colours are compared by rgb(), which leaves the alpha out; the plain success green is
    // swapped for its strong shade and other fills pass unchanged.
    const QColor ground = fill.rgb() == QColor(AppColor::success).rgb() ? QColor(AppColor::successStrong) : fill;
    chip->setAttribute(Qt::WA_StyledBackground);
    // Its shape and colours are the sheet's, keyed on its fill (green the strong one).
    chip->setProperty("fill", AppStyle::fillName(ground).value_or(QString()));
    // Maximum keeps the chip from growing past its text when a row has width to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

namespace {

// A tool button as large as the icon and text laid out in it.
class DeskBarButton : public QToolButton {
public:
    // QToolButton measures its own icon and text, which stay empty here, so the size has to come
    // from the layout that holds the labels.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QToolButton::sizeHint(); }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

QToolButton *deskBarButton(const QString &name, QLabel **text) {
    auto *button = new DeskBarButton;
    button->setObjectName(name);
    button->setProperty("role", QStringLiteral("deskBar"));
    button->setAutoRaise(true);
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    // Fixed left to right, so the icon stays left of the text in a right-to-left language too.
    button->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(AppSpace::s, AppSpace::xxs, AppSpace::s, AppSpace::xxs);
    row->setSpacing(AppSpace::xs);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::eventAvailable, AppColor::white, 20));
    // The icon and the text let the mouse through; otherwise they would take the click meant for
    // the button beneath them.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    *text = new QLabel;
    (*text)->setObjectName(name + QStringLiteral("Text"));
    setRstType(*text, TextSize::lead, TextWeight::bold, AppColor::white);
    (*text)->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(*text);
    return button;
}

namespace {

// The kit's button with room for its label as the screen's font shapes it.
class DeskBigButton : public RstBigButton {
public:
    using RstBigButton::RstBigButton;
    // Adds 15 percent to the kit's width in whole pixels: a hint of 200 becomes 230. The minimum
    // below uses the same width, so a tight row cannot squeeze the label.
    QSize sizeHint() const override {
        const QSize hint = RstBigButton::sizeHint();
        return QSize(hint.width() * 115 / 100, hint.height());
    }
    QSize minimumSizeHint() const override { return QSize(sizeHint().width(), RstBigButton::minimumSizeHint().height()); }
};

}  // namespace

RstBigButton *deskButton(const QString &label, std::function<void()> onPress, std::optional<RstIcon> icon,
                         std::optional<QColor> colour, bool outlined) {
    return new DeskBigButton(label, std::move(onPress), icon, colour, outlined);
}

QLabel *deskCentred(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("deskCentred"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppStyle::setSize(label, TextSize::subtitle);
    setRstInk(label, AppColors::paletteOf(nullptr).textSecondary);
    return label;
}

QProgressBar *deskProgress() {
    auto *progress = new QProgressBar;
    // A range from 0 to 0 makes Qt show a bar that runs without a known end.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    return progress;
}

// The column ends in a stretch that keeps the cards at the top. A card must be inserted before it,
// at count() - 1; one appended after it would land below the empty space.
QScrollArea *deskScrollColumn(QVBoxLayout **column) {
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    *column = new QVBoxLayout(list);
    (*column)->setContentsMargins(AppSpace::l, AppSpace::l, AppSpace::l, AppSpace::l);
    (*column)->setSpacing(AppSpace::m);
    (*column)->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

// Hides the cards at once but leaves their deletion to the event loop, so a card whose own button
// started the drop is still alive when its handler returns. The list is cleared so that no pointer
// to a dying card stays in it.
void deskDropCards(std::vector<QWidget *> &cards) {
    for (QWidget *card : cards) {
        card->hide();
        card->deleteLater();
    }
    cards.clear();
}

QWidget *deskFailurePanel(const QString &name, RstIcon icon, const QColor &iconColour, const QString &title,
                          QLabel **text, QWidget *button) {
    auto *panel = new QWidget;
    panel->setObjectName(name);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(AppSpace::sm);
    // With a stretch of 1 above and 2 below, the content sits above the middle: 300 spare pixels
    // are split into 100 and 200.
    column->addStretch(1);
    auto *mark = new QLabel;
    mark->setPixmap(rstIconPixmap(icon, iconColour, 52));
    mark->setAlignment(Qt::AlignCenter);
    column->addWidget(mark);
    if (!title.isEmpty()) {
        QLabel *heading = rstTextLabel(title, TextSize::heading, true);
        heading->setAlignment(Qt::AlignCenter);
        column->addWidget(heading);
    }
    *text = rstTextLabel(QString(), TextSize::lead, false, AppColors::paletteOf(nullptr).textSecondary);
    (*text)->setObjectName(name + QStringLiteral("Text"));
    (*text)->setAlignment(Qt::AlignCenter);
    column->addWidget(*text);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return panel;
}

// Throws the stored exception again to find out its type, as an exception_ptr cannot be asked
// directly. The pointer must hold an exception; null is not allowed here.
QString deskFailureText(std::exception_ptr failure, const QString &kit) {
    try {
        std::rethrow_exception(failure);
    } catch (const RstException &e) {
        return rstErrorText(e);
    } catch (...) {
    }
    return kit;
}

QString deskText(const nlohmann::ordered_json &map, const char *key) {
    return QString::fromStdString(J::string(jsonField(map, key)));
}

QCoro::Task<bool> runDeskCommand(QWidget *screen, ApprovingGateway *gateway, QString command,
                                 nlohmann::ordered_json payload, std::optional<std::int64_t> expectedVersion,
                                 QString idempotencyKey) {
    const QString code = currentLanguageCode();
    const LanStrings *lan = &LanStrings::of(code);
    // The command, payload and version are captured by value, so a repeated call sends the same
    // content, with the key that runRst passes in. The gateway is captured as a bare pointer and
    // must outlive the command.
    RstAction action = [gateway, command, payload, expectedVersion](QString key) -> QCoro::Task<RstJson> {
        QCoro::Task<RstJson> sending = gateway->send(command, payload, expectedVersion, key);
        RstJson result = co_await std::move(sending);
        co_return result;
    };
    RstRefusalText words = [lan](const QString &refused) { return lan->error(refused); };
    QCoro::Task<std::optional<RstJson>> running =
        runRst(screen, RstStrings::of(code), std::move(action), std::move(idempotencyKey), std::move(words));
    const std::optional<RstJson> done = co_await std::move(running);
    // The hub's result itself is dropped; an empty optional from runRst becomes false.
    co_return done.has_value();
}

}  // namespace kelu
