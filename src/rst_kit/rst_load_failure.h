// RstLoadFailure: what a restaurant screen on the page kit shows when its read failed: the icon of
// a lost link, a title saying what could not be read, the failure's own words under it and a
// retry. The screen gives it to its Page as the error view, tells it each failure (setFailure) and
// wires the retry to the page's refresh(). Its parts are named after the screen's prefix
// ("<prefix>Failure", "<prefix>FailureTitle", "<prefix>FailureText", "<prefix>Retry").
#pragma once

#include "presentation/kit/page.h"

#include <QWidget>

#include <exception>
#include <functional>

class QAbstractButton;
class QLabel;

namespace kelu {

// A failed read's words: a restaurant failure's text, else `fallback` (the kit's words).
QString rstFailureText(std::exception_ptr failure, const QString &fallback);

class RstLoadFailure : public QWidget {
    Q_OBJECT
public:
    RstLoadFailure(const QString &title, const QString &retry, const QString &prefix, std::function<void()> onRetry,
                   QWidget *parent = nullptr);

    // Shows the words of this failure (rstFailureText over the kit's words).
    void setFailure(std::exception_ptr failure, const QString &fallback);
    // Shows these words (a failure told as text, such as a watched read's).
    void setText(const QString &words);
    // Becomes the error view of these states, told each failure.
    void takeErrorOf(PageStateViews &views);
    QLabel *textLabel() const { return _text; }
    QAbstractButton *retryButton() const { return _retry; }

private:
    QLabel *_text = nullptr;
    QAbstractButton *_retry = nullptr;
};

}  // namespace kelu
