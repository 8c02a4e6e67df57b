// QueueDisplayPage: the customer-facing display of a "queue_display" device. It shows, in large
// type, the display numbers of the counter orders ready for pick-up, oldest first, as green tiles
// (each number scaled down to fit, always left to right). It reads the gateway's ready numbers
// when it opens and again on every change notice, the latest read's answer shown. The screen is a
// bare Page under its title, on its dark ground: blank until the first read answers, the text
// that numbers will appear when none is ready, and a read that fails shows what failed with a
// retry (the next change notice reads again too).
#pragma once

#include "core/l10n/lan_strings.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <vector>

class QAbstractButton;
class QLabel;
class QGridLayout;

namespace kelu {

class DisplayLoadFailure;
class RstGateway;
struct RstChange;

class QueueDisplayPage : public Page {
    Q_OBJECT
public:
    static constexpr int kTileMaxWidth = 320;
    static constexpr int kGap = 20;
    static constexpr int kMargin = 24;

    QueueDisplayPage(RstGateway &gateway, const LanStrings &strings, QWidget *parent = nullptr);

    const std::vector<std::int64_t> &numbers() const { return _numbers; }
    QLabel *emptyLabel() const { return _empty; }
    // The failed read's view, its text and its retry.
    QWidget *failureView() const;
    QLabel *failureLabel() const;
    QAbstractButton *retryButton() const;
    // The reads whose answer (the numbers or a failure) was shown.
    int loads() const { return _loads; }
    // Reads the numbers again; what shows stays until the answer.
    void load();

signals:
    void loaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _read(bool first);
    bool _show(std::vector<std::int64_t> numbers);
    void _layoutTiles();

    RstGateway &_gateway;
    const LanStrings &_strings;
    std::vector<std::int64_t> _numbers;
    QLabel *_title = nullptr;
    QLabel *_empty = nullptr;
    QWidget *_grid = nullptr;
    DisplayLoadFailure *_failure = nullptr;
    std::vector<QWidget *> _tiles;
    int _loads = 0;
};

}  // namespace kelu
