// The app bar of a restaurant screen opened over the floor, and the way back:
//   closeRstScreen: closes the screen that holds the widget after its work (an order sent, a
//     table's session ended): on top, it closes with the result true for the screen under it,
//     asking nothing; a screen under the top one leaves without showing; never the bottom page.
//   rstBackButton: the back arrow, which goes back as a person does: the screen is asked first
//     whether it may go (its leave guards), and goes only when it may.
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
