// DeskContextMenu: the right-click menu of a list row. A right-button press anywhere over the
// child (its own children and transparent parts included) opens a menu at the pointer with the
// entries itemsBuilder gives at that moment; choosing an entry that carries a value calls
// onSelected with it while the row is still shown. A plain click still reaches the child;
// dismissing the menu does nothing.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

namespace kelu {

struct DeskMenuEntry {
    QString text;
    QVariant value;  // invalid: an entry without a value (chosen, it does nothing)
};

class DeskContextMenu : public QWidget {
    Q_OBJECT
public:
    using ItemsBuilder = std::function<std::vector<DeskMenuEntry>()>;
    using OnSelected = std::function<void(const QVariant &value)>;

    DeskContextMenu(ItemsBuilder itemsBuilder, OnSelected onSelected, QWidget *child,
                    QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    // The menu shown now, or null (for tests).
    QMenu *openMenu() const { return _menu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _watch(QObject *object);
    void _open(const QPoint &globalPos);

    ItemsBuilder _itemsBuilder;
    OnSelected _onSelected;
    QWidget *_child;
    // Clears itself when the menu closes and deletes itself.
    QPointer<QMenu> _menu;
};

}  // namespace kelu
