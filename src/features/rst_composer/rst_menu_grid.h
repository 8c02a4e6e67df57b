// RstMenuGrid: the composer's product tiles in one scrolling grid view over RstMenuModel, so a
// menu of any size builds no widget per tile. Tiles are at most 200 px wide with 12 px between
// them and a width to height ratio of 0.92; a click on any tile (an unavailable one too) emits
// tapped with its row.
#pragma once

#include <QWidget>

class QListView;

namespace kelu {

class FadeRepaint;
class ImageCache;
class ImageLoader;
class RstMenuModel;
class RstProductTileDelegate;

class RstMenuGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTileWidth = 200;
    static constexpr int kSpacing = 12;
    static constexpr double kAspect = 0.92;

    RstMenuGrid(const QString &unavailableText, ImageCache *images, QWidget *parent = nullptr);

    RstMenuModel *model() const { return _model; }
    QListView *view() const { return _view; }
    QSize tileSize() const;
    // The tile size for a viewport of this width.
    static QSize tileFor(int width);

signals:
    void tapped(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _relayout();

    RstMenuModel *_model;
    RstProductTileDelegate *_delegate;
    ImageLoader *_images;
    QListView *_view;
    FadeRepaint *_fade;
};

}  // namespace kelu
