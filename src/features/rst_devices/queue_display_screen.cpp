/*
 * Reads whole numbers from the gateway once at construction and again on each change notice, and
 * shows them as tiles placed by hand. Each read runs through the task launcher, which calls back
 * with the answer or the failure. An answer goes to _show, which swaps the list and the tiles and
 * chooses between the grid and the empty text; a failure only counts and signals. _layoutTiles
 * works from the tiles that _show left behind, so a resize needs no new read.
 */
#include "features/rst_devices/queue_display_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/rst_gateway.h"
#include "rst_kit/rst_label_ink.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

// One ready number: a green tile with the number as large as fits.
class QueueTile : public QWidget {
public:
    QueueTile(QString text, QWidget *parent) : QWidget(parent), _text(std::move(text)) {
        setObjectName(QStringLiteral("queueTile"));
        // Nothing but the painting shows the number, so it is also given as the accessible name.
        // The parameter is empty-handed by now, which is why the member is read.
        setAccessibleName(_text);
    }
    const QString &text() const { return _text; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColor::success);
        p.drawRoundedRect(rect(), 20, 20);
        QFont font = this->font();
        font.setWeight(QFont::Black);
        const QRect inner = rect().adjusted(12, 8, -12, -8);
        // Starts from the full inner height, but not below 10, since a font's pixel size has to be
        // positive even when the tile is too flat for its margins.
        int pixels = std::max(10, inner.height());
        font.setPixelSize(pixels);
        // Scaled down until the number fits the tile.
        while (pixels > 10 && QFontMetrics(font).horizontalAdvance(_text) > inner.width()) {
            // The division drops the fraction, so 50 goes to 45, 40, 36. The size falls at every
            // step, and the loop stops at 10 or less even if the text is still too wide.
            pixels = pixels * 9 / 10;
            font.setPixelSize(pixels);
        }
        p.setFont(font);
        p.setPen(QColor(Qt::white));
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(inner, Qt::AlignCenter, _text);
    }

private:
    QString _text;
};

}  // namespace

QueueDisplayScreen::QueueDisplayScreen(RstGateway &gateway, const LanStrings &strings, QWidget *parent)
    : QWidget(parent), _gateway(gateway), _strings(strings), _tasks(new TaskLauncher(this, QStringLiteral("queue display"))) {
    setObjectName(QStringLiteral("queueDisplay"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kGap);
    _title = new QLabel(strings[QStringLiteral("queue_title")]);
    _title->setObjectName(QStringLiteral("queueTitle"));
    _title->setAlignment(Qt::AlignCenter);
    setRstType(_title, 34, QFont::Bold, QColor(Qt::white));
    layout->addWidget(_title);
    _empty = new QLabel(strings[QStringLiteral("queue_empty")]);
    _empty->setObjectName(QStringLiteral("queueEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    setRstType(_empty, 22, QFont::Normal, RstColor::tealMist);
    layout->addWidget(_empty, 1);
    _grid = new QWidget;
    layout->addWidget(_grid, 1);
    // Hidden explicitly, so that showing the screen does not bring the grid up. The empty text
    // holds the space until an answer with numbers comes, also while the first read is pending or
    // after it fails.
    _grid->hide();
    connect(&_gateway, &RstGateway::changes, this, [this](const RstChange &) { load(); });
    load();
}

void QueueDisplayScreen::load() {
    // The callbacks run when the read ends, which may be after the screen is gone; the QPointer is
    // null by then and they return without touching it.
    QPointer<QueueDisplayScreen> self = this;
    _tasks->start(
        _gateway.readyQueueNumbers(),
        [self](const nlohmann::ordered_json &answer) {
            if (!self) return;
            // An answer that is no array leaves this list empty and so replaces the shown numbers
            // with the empty text, unlike a failed read.
            std::vector<std::int64_t> numbers;
            if (answer.is_array())
                for (const auto &entry : answer)
                    if (entry.is_number_integer()) numbers.push_back(entry.get<std::int64_t>());
            ++self->_loads;
            self->_show(std::move(numbers));
            emit self->loaded();
        },
        [self](std::exception_ptr) {
            // A failed read keeps what was shown.
            if (!self) return;
            // A failure counts as an ended read too, so loads and loaded cover both outcomes.
            ++self->_loads;
            emit self->loaded();
        });
}

void QueueDisplayScreen::_show(std::vector<std::int64_t> numbers) {
    _numbers = std::move(numbers);
    // Deletion waits for the event loop, so the list is cleared now to keep the outgoing tiles out
    // of the next placement.
    for (QWidget *tile : _tiles) tile->deleteLater();
    _tiles.clear();
    for (std::int64_t number : _numbers) {
        auto *tile = new QueueTile(QString::number(number), _grid);
        tile->show();
        _tiles.push_back(tile);
    }
    _empty->setVisible(_numbers.empty());
    _grid->setVisible(!_numbers.empty());
    _layoutTiles();
}

void QueueDisplayScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _layoutTiles();
}

void QueueDisplayScreen::_layoutTiles() {
    if (_tiles.empty()) return;
    const int width = std::max(1, _grid->width());
    // Adds a column for any remainder, which keeps tiles within their maximum width. At width
    // 1232, 1252 / 340 is 3 with a remainder, so 4 columns of (1232 - 60) / 4 = 293, each 183
    // high.
    const int columns = std::max(1, (width + kGap) / (kTileMaxWidth + kGap) + ((width + kGap) % (kTileMaxWidth + kGap) ? 1 : 0));
    const int tileWidth = std::min(kTileMaxWidth, (width - kGap * (columns - 1)) / columns);
    const int tileHeight = int(std::lround(tileWidth / 1.6));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        int x = column * (tileWidth + kGap);
        // Counts the columns from the right. With width 1232 and tiles of 293, the sixth tile is
        // in column 1 of row 1, and its x of 313 becomes 626.
        if (rtl) x = width - x - tileWidth;
        _tiles[i]->setGeometry(x, row * (tileHeight + kGap), tileWidth, tileHeight);
    }
}

void QueueDisplayScreen::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), RstColor::ink);
}

}  // namespace kelu
