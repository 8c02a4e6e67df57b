// KeluApp: the root window. It holds the root page stack that the router fills, carries the
// program's title in the current language, and follows the theme and language controllers: a
// change of either applies the theme of the language again and builds the page shown afresh;
// the bundle, the router and the session stay as they are. It asks no size of its own (the pages
// scroll inside it) and makes itself the active window when shown, so its keys and tooltips work
// where no window manager activates it.
#pragma once

#include <QWidget>

class QScreen;

namespace kelu {

class AppRouter;
class LocaleController;
class PageStack;
class ThemeController;

class KeluApp : public QWidget {
    Q_OBJECT
public:
    KeluApp(ThemeController &theme, LocaleController &locale, QWidget *parent = nullptr);

    // The size the program's window opens at: its usual 1100 x 720, never larger than the
    // screen's available area (a 1024 x 600 till).
    static QSize startSize(const QScreen *screen);

    PageStack &stack() const { return *_stack; }
    // Whether a first frame has been painted (firstFramePainted follows from the event loop).
    bool painted() const { return _painted; }
    // The router whose page is rebuilt on a change of theme or language.
    void setRouter(AppRouter *router) { _router = router; }
    // Applies the theme of the current mode and language, the title and the text direction.
    void restyle();

signals:
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The pages cover the whole window, which then may never paint itself: their paints count.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeController &_theme;
    LocaleController &_locale;
    PageStack *_stack;
    AppRouter *_router = nullptr;
    void notePainted();
    bool _painted = false;
};

}  // namespace kelu
