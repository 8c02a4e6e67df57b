/*
 * Turns the whole numbers of the gateway's answer into tiles on a painted ground. A change notice
 * comes in through load, the first read and a retry through the page's loader; both meet in _read,
 * which hands the decoded numbers to _show. _show swaps the number list and the tiles together, so
 * both keep the same order, and _layoutTiles places the tiles, then and again whenever the grid is
 * resized.
 */
#include "features/rst_devices/queue_display_page.h"

#include "features/rst_devices/display_load_failure.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "restaurant/rst_gateway.h"
#include "rst_kit/rst_label_ink.h"

#include <QEvent>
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
        // The number is only painted, so the accessible name is what carries it as text. It is
        // taken from the member because the parameter has already been moved from.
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
        // A pixel size must be above zero, and a very flat tile can leave no inner height, hence
        // the floor of 10.
        int pixels = std::max(10, inner.height());
        font.setPixelSize(pixels);
        // Scaled down until the number fits the tile.
        while (pixels > 10 && QFontMetrics(font).horizontalAdvance(_text) > inner.width()) {
            // Whole-number steps of about a tenth: 100 goes to 90, 81, 72, 64. Each step lowers a
            // size above 10, so the loop ends even when the text never fits; 11 goes to 9, the
            // smallest size it can reach.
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

// The ready numbers of the gateway's answer, in its order (what is no whole number is left out).
QCoro::Task<std::vector<std::int64_t>> readNumbers(RstGateway *gateway) {
    QCoro::Task<nlohmann::ordered_json> reading = gateway->readyQueueNumbers();
    const nlohmann::ordered_json answer = co_await std::move(reading);
    // An answer of [12, "13", 14.0, 15] gives 12 and 15. An answer that is no array gives an empty
    // list, so it counts as none ready and not as a failed read.
    std::vector<std::int64_t> numbers;
    if (answer.is_array())
        for (const auto &entry : answer)
            if (entry.is_number_integer()) numbers.push_back(entry.get<std::int64_t>());
    co_return numbers;
}

}  // namespace

QueueDisplayPage::QueueDisplayPage(RstGateway &gateway, const LanStrings &strings, QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("queueDisplay")), std::nullopt, parent), _gateway(gateway), _strings(strings) {
    // The title over the states, as one column on the display's ground.
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kGap);
    _title = new QLabel(strings[QStringLiteral("queue_title")]);
    _title->setObjectName(QStringLiteral("queueTitle"));
    _title->setAlignment(Qt::AlignCenter);
    setRstType(_title, TextSize::glyph, TextWeight::bold, QColor(Qt::white));
    layout->addWidget(_title);
    PageStateViews views;
    views.loading = new QWidget;
    _empty = new QLabel(strings[QStringLiteral("queue_empty")]);
    _empty->setObjectName(QStringLiteral("queueEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    setRstType(_empty, TextSize::headlineLarge, TextWeight::regular, RstColor::tealMist);
    views.empty = _empty;
    _failure = new DisplayLoadFailure(strings[QStringLiteral("queue_load_failed")], strings, QStringLiteral("queue"), [this] { refresh(); });
    views.error = _failure;
    views.showError = [this](std::exception_ptr error, const QString &) { _failure->setFailure(error); };
    setStateViews(std::move(views));
    _grid = new QWidget;
    // The tiles are placed by hand inside the grid, so the grid's own resize is what has to
    // trigger a new placement.
    _grid->installEventFilter(this);
    setContent(_grid);
    layout->addWidget(takeStates(), 1);
    top()->addWidget(frame, 1);
    connect(this, &Page::loadEnded, this, [this] {
        // Counted before the signal goes out, so a listener of loaded already sees the new total.
        ++_loads;
        emit loaded();
    });
    connect(&_gateway, &RstGateway::changes, this, [this](const RstChange &) { load(); });
    // The first read, and the retry of a failed one, show the blank ground.
    setLoader([this] { _read(true); });
    refresh();
}

QWidget *QueueDisplayPage::failureView() const { return _failure; }
QLabel *QueueDisplayPage::failureLabel() const { return _failure->textLabel(); }
QAbstractButton *QueueDisplayPage::retryButton() const { return _failure->retryButton(); }

void QueueDisplayPage::load() { _read(false); }

void QueueDisplayPage::_read(bool first) {
    QCoro::Task<std::vector<std::int64_t>> reading = readNumbers(&_gateway);
    auto show = [this](std::vector<std::int64_t> numbers) { return _show(std::move(numbers)); };
    if (first) run(std::move(reading), show);
    else reload(std::move(reading), show);
}

bool QueueDisplayPage::_show(std::vector<std::int64_t> numbers) {
    _numbers = std::move(numbers);
    // The old tiles are deleted later, from the event loop; clearing the list at once keeps
    // _layoutTiles from placing them among the new ones.
    for (QWidget *tile : _tiles) tile->deleteLater();
    _tiles.clear();
    for (std::int64_t number : _numbers) {
        auto *tile = new QueueTile(QString::number(number), _grid);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        tile->show();
        _tiles.push_back(tile);
    }
    _layoutTiles();
    // False for an empty list tells the page that there is no content to show.
    return !_numbers.empty();
}

bool QueueDisplayPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _grid && event->type() == QEvent::Resize) _layoutTiles();
    return Page::eventFilter(watched, event);
}

void QueueDisplayPage::_layoutTiles() {
    if (_tiles.empty()) return;
    const int width = std::max(1, _grid->width());
    // Rounds the column count up, so a tile gets narrower rather than wider than its maximum. A
    // grid 1872 wide gives 1892 / 340 = 5 with a remainder, so 6 columns; the tiles are (1872 -
    // 100) / 6 = 295 wide and 184 high.
    const int columns = std::max(1, (width + kGap) / (kTileMaxWidth + kGap) + ((width + kGap) % (kTileMaxWidth + kGap) ? 1 : 0));
    const int tileWidth = std::min(kTileMaxWidth, (width - kGap * (columns - 1)) / columns);
    const int tileHeight = int(std::lround(tileWidth / 1.6));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        int x = column * (tileWidth + kGap);
        // Mirrors the column, so the first number stands at the right edge: with width 1872 and
        // tiles of 295, column 0 moves from x 0 to 1577.
        if (rtl) x = width - x - tileWidth;
        _tiles[i]->setGeometry(x, row * (tileHeight + kGap), tileWidth, tileHeight);
    }
}

void QueueDisplayPage::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), RstColor::ink);
}

}  // namespace kelu
