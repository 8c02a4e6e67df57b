// QueueDisplayScreen: the customer-facing display of a "queue_display" device. It shows, in large
// type, the display numbers of the counter orders ready for pick-up, oldest first, as green tiles
// (each number scaled down to fit, always left to right). It reads the gateway's ready numbers
// when it opens and again on every change notice; a failed read keeps what was shown.
#pragma once

#include "core/l10n/lan_strings.h"

#include <QWidget>

#include <vector>

class QLabel;
class QGridLayout;

namespace kelu {

class RstGateway;
struct RstChange;
class TaskLauncher;

class QueueDisplayScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileMaxWidth = 320;
    static constexpr int kGap = 20;
    static constexpr int kMargin = 24;

    QueueDisplayScreen(RstGateway &gateway, const LanStrings &strings, QWidget *parent = nullptr);

    const std::vector<std::int64_t> &numbers() const { return _numbers; }
    QLabel *emptyLabel() const { return _empty; }
    int loads() const { return _loads; }
    void load();

signals:
    void loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _show(std::vector<std::int64_t> numbers);
    void _layoutTiles();

    RstGateway &_gateway;
    const LanStrings &_strings;
    std::vector<std::int64_t> _numbers;
    QLabel *_title = nullptr;
    QLabel *_empty = nullptr;
    QWidget *_grid = nullptr;
    std::vector<QWidget *> _tiles;
    TaskLauncher *_tasks = nullptr;
    int _loads = 0;
};

}  // namespace kelu
