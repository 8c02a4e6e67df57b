/*
 * Builds the back-office side panel in one pass and turns clicks on its rows into signals. The
 * constructor fills a single list from the rows, the session and the location; each clickable row
 * carries its route as item data, which the click handler, the highlight and entryFor() all read.
 * The session is not stored and the list is not refilled, so a change of session, language or
 * location needs a new drawer. The owner carries out the closing, the navigation and the logout.
 */
#include "presentation/erp/app_drawer.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/app_strings.h"
#include "core/l10n/kit_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "presentation/erp/erp_menu.h"
#include "presentation/navigation/menu_access.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kelu {

namespace {
constexpr int kRouteRole = Qt::UserRole + 1;
// Row heights: an entry is a dense row with room to tap; a section label sits closer.
constexpr int kEntryHeight = 40;
constexpr int kLabelHeight = 34;
// Stands in the route slot of the logout row, so the click handler can tell it from a path, and
// entryFor() finds that row by it too.
const QString kLogout = QStringLiteral("#logout");
}  // namespace

AppDrawer::AppDrawer(const BackOfficeRows &rows, const AppSession *session, const std::string &accountHost,
                     const std::string &location, QWidget *parent)
    : QWidget(parent), _list(new QListWidget), _location(location) {
    setObjectName(QStringLiteral("appDrawer"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("drawerHeader"));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(AppSpace::l, AppSpace::xl, AppSpace::l, AppSpace::l);
    auto *name = new QLabel(session ? QString::fromStdString(session->user.name) : QString());
    name->setObjectName(QStringLiteral("drawerUser"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto *host = new QLabel(QString::fromStdString(accountHost));
    host->setObjectName(QStringLiteral("drawerHost"));
    AppStyle::setTone(host, TextTone::onFill);
    // A host name reads left to right even when the interface runs right to left.
    host->setLayoutDirection(Qt::LeftToRight);
    headerLayout->addWidget(name);
    headerLayout->addWidget(host);
    layout->addWidget(header);

    _list->setObjectName(QStringLiteral("drawerList"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSpacing(AppSpace::seam);
    // Adds a clickable row. The highlight needs an exact match: at "/erp/customers/5" the
    // "/erp/customers" row stays plain, and a click on it still navigates.
    const auto entry = [this](const QString &text, const QString &route) {
        auto *item = new QListWidgetItem(text, _list);
        item->setData(kRouteRole, route);
        item->setSizeHint(QSize(0, kEntryHeight));
        if (route.toStdString() == _location) {
            QFont font = _list->font();
            font.setBold(true);
            item->setFont(font);
            const QColor accent = AppColors::paletteOf(this).accent;
            item->setForeground(accent);
            QColor tint = accent;
            // The background is the accent at 8 % opacity, so the accent-coloured text stays
            // readable on it.
            tint.setAlphaF(0.08);
            item->setBackground(tint);
        }
        return item;
    };
    // Adds a section heading. It has no item flags, so it cannot be selected, and no route data,
    // which the click handler takes as nothing to do.
    const auto label = [this](const QString &text) {
        auto *item = new QListWidgetItem(text, _list);
        item->setFlags(Qt::NoItemFlags);
        item->setSizeHint(QSize(0, kLabelHeight));
        QFont font = _list->font();
        font.setBold(true);
        scaleFont(font, 0.85);
        item->setFont(font);
    };
    entry(AppStrings::servicesTitle(), QStringLiteral("/hub"));
    for (const ErpMenuSection &section : erpMenuSections(rows, session)) {
        label(QString::fromStdString(section.title));
        for (const ErpMenuItem &item : section.items) {
            entry(QString::fromStdString(item.label), QString::fromStdString(item.route));
        }
    }
    if (sessionReaches(rows, session, kAppSettingsPath)) {
        label(KitTexts::settingsSection());
        // The length is passed along with the pointer, so the path need not end in a null
        // character.
        entry(KitTexts::appSettings(), QString::fromUtf8(kAppSettingsPath.data(), kAppSettingsPath.size()));
    }
    QListWidgetItem *logout = entry(AppStrings::logout(), kLogout);
    // Set after entry() has returned, so the error colour replaces whatever text colour the row
    // got there.
    logout->setForeground(AppColors::paletteOf(this).error);
    // The route is copied out of the item before a signal goes out. closeRequested comes first,
    // and _location is still read after it, so a directly connected slot must not delete the
    // drawer on the spot; deleteLater() is fine.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString route = item->data(kRouteRole).toString();
        if (route.isEmpty()) return;
        emit closeRequested();
        if (route == kLogout) {
            emit logoutRequested();
        } else if (route.toStdString() != _location) {
            emit goRequested(route);
        }
    });
    layout->addWidget(_list, 1);
}

// Returns the first row with that route. Headings read as an empty route, so an empty argument
// would find a heading.
QListWidgetItem *AppDrawer::entryFor(const std::string &route) const {
    for (int row = 0; row < _list->count(); ++row) {
        if (_list->item(row)->data(kRouteRole).toString().toStdString() == route) return _list->item(row);
    }
    return nullptr;
}

// Needs a parent widget, and a scrim that shares it, since both are placed in the parent's
// coordinates. The scrim is raised first and the drawer after it; the other order would cover the
// drawer. Sizes are taken once, at opening.
void AppDrawer::openOver(QWidget *scrim) {
    const QWidget *host = parentWidget();
    scrim->setGeometry(host->rect());
    scrim->show();
    scrim->raise();
    // In a right-to-left parent 1000 wide the drawer starts at 1000 - 300 = 700; otherwise it
    // starts at 0.
    const int x = host->layoutDirection() == Qt::RightToLeft ? host->width() - kWidth : 0;
    setGeometry(x, 0, kWidth, host->height());
    show();
    raise();
}

}  // namespace kelu
