// ErpMenuBar: the back office's top menu bar. A section whose menu holds the current page is
// drawn active: its title in the brand teal and extra bold; the others in the text colour and
// semi-bold.
#pragma once

#include <QMenuBar>

namespace kelu {

class ErpMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit ErpMenuBar(QWidget *parent = nullptr);

    // Marks the menu's title active or not.
    static void setActive(QMenu *menu, bool active);
    static bool isActive(const QAction *menuAction);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace kelu
