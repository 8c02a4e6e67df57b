/*
 * Shows the state of the restaurant hub as a column of labelled figures. The constructor builds
 * the rows with empty values and keeps their value labels; the loader then fetches a status from
 * the given source, and show() writes it into those labels. Building, setting the loader and
 * refreshing must stay in this order, since show() uses the labels without checking them.
 */
#include "presentation/gates/restaurant_hub_page.h"

#include "core/l10n/restaurant_hub_texts.h"
#include "presentation/kit/detail_widgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

namespace {

PageDecl hubDecl() {
    PageDecl decl;
    decl.title = RestaurantHubTexts::title();
    decl.objectName = QStringLiteral("restaurantHubPage");
    return decl;
}

}  // namespace

RestaurantHubPage::RestaurantHubPage(StatusSource status, std::optional<AppSession> session, QWidget *parent)
    : Page(hubDecl(), std::move(session), parent), _status(std::move(status)) {
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *note = new QLabel(RestaurantHubTexts::floorComing());
    note->setObjectName(QStringLiteral("floorComing"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *rows = new QWidget;
    auto *rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // Returns only the value label, which is what show() later fills; the row itself belongs to
    // the layout's widget.
    const auto row = [rowLayout](const QString &label) {
        auto *detail = new DetailRow(label, QString());
        rowLayout->addWidget(detail);
        return detail->valueLabel();
    };
    _port = row(RestaurantHubTexts::lanPort());
    _port->setObjectName(QStringLiteral("lanPort"));
    _paired = row(RestaurantHubTexts::pairedDevices());
    _connected = row(RestaurantHubTexts::connectedDevices());
    _pending = row(RestaurantHubTexts::outboxPending());
    _pending->setObjectName(QStringLiteral("outboxPending"));
    _errors = row(RestaurantHubTexts::outboxErrors());
    layout->addWidget(new SectionCard(QString(), nullptr, rows));
    layout->addStretch(1);
    setContent(body);
    setLoader([this] {
        // Without a source nothing is fetched and the values stay blank.
        if (!_status) return;
        run<RestaurantHubStatus>(_status(), [this](RestaurantHubStatus status) {
            show(status);
            return true;
        });
    });
    refresh();
}

// Keeps the status in _shown and rewrites all five values. An absent port means the LAN service is
// not serving, so words replace the number.
void RestaurantHubPage::show(const RestaurantHubStatus &status) {
    _shown = status;
    _port->setText(status.lanPort ? QString::number(*status.lanPort) : RestaurantHubTexts::lanNotServing());
    _paired->setText(QString::number(status.pairedDevices));
    _connected->setText(QString::number(status.connectedDevices));
    _pending->setText(QString::number(status.outboxPending));
    _errors->setText(QString::number(status.outboxErrors));
}

}  // namespace kelu
