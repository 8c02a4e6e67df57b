// The app bar of a restaurant screen opened over the floor, and the way back:
//   closeRstScreen: closes the screen that holds the widget in the page stack around it (never
//     the bottom page; a screen under the top one leaves without showing).
//   rstBackButton: the back arrow, which closes its screen.
//   rstScreenBar: RstAppBar with the back arrow before its title.
//   rstScreenPage: a screen of its own under such a bar, for content built without one.
#pragma once

#include <QWidget>

#include <vector>

namespace kelu {

class RstAppBar;

void closeRstScreen(QWidget *inside);
QWidget *rstBackButton(QWidget *screen);
RstAppBar *rstScreenBar(QWidget *screen, const QString &title, std::vector<QWidget *> actions = {},
                        QWidget *bottom = nullptr);
QWidget *rstScreenPage(const QString &title, QWidget *content, const QString &objectName);

}  // namespace kelu
