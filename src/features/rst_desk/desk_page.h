// DeskPage: the frame of a desk screen on the page kit, a bare Page with the screen's teal bar on
// top and the desk's look of the states: the thin running bar while loading, the centred muted
// text of an empty list, and the failure panel (its icon, an optional title, the failure's text
// and a retry that loads again). The screen declares its loader (setLoader, then refresh()) and
// loads through run() or, on a change notice, reload(); every load's end, whatever its outcome,
// is counted and signalled.
#pragma once

#include "presentation/kit/page.h"
#include "rst_kit/rst_icons.h"

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

class QAbstractButton;
class QLabel;

namespace kelu {

struct DeskPageDecl {
    QString objectName;
    // The empty list's text and its label's object name; no text: an answer always shows content.
    QString emptyText;
    QString emptyName;
    // The failure panel: its object name, icon, title (none when empty) and retry button.
    QString failureName;
    RstIcon failureIcon = RstIcon::cancel;
    QColor failureColour;
    QString failureTitle;
    QString retryText;
    QString retryName;
    // The panel's own button in place of one of retryText; its click runs refresh().
    QAbstractButton *retryButton = nullptr;
    // A failure's text, from the failure and the kit's text of it; none: the kit's text.
    std::function<QString(std::exception_ptr, const QString &)> failureText;
    // A load whose answer carries no text of its own shows this (the kit's when empty).
    QString loadFailedText;
};

// The declaration of a list of cards: the empty list's text, and the red failure panel with its
// title, the failure's words (deskFailureText) and "retry"; the names are the prefix's with
// "Empty", "Failure" and "Retry".
DeskPageDecl deskListDecl(const QString &objectName, const QString &prefix, const QString &emptyText,
                          const QString &failureTitle);

class DeskPage : public Page {
    Q_OBJECT
public:
    explicit DeskPage(DeskPageDecl decl, QWidget *parent = nullptr);

    bool loading() const { return state() == State::loading; }
    bool failed() const { return state() == State::error; }
    int loads() const { return _loads; }
    // The empty list's text (null without one), the failure panel and its text.
    QLabel *emptyLabel() const { return _emptyLabel; }
    QWidget *failureView() const { return _failure; }
    QLabel *failureLabel() const { return _failureLabel; }

signals:
    // A load ended (whatever its outcome) and its answer shows.
    void loaded();

protected:
    // The screen's bar, above the states.
    void setBar(QWidget *bar);

private:
    QLabel *_emptyLabel = nullptr;
    QWidget *_failure = nullptr;
    QLabel *_failureLabel = nullptr;
    int _loads = 0;
};

}  // namespace kelu
