// GateView: the one view pattern of the gates in front of the till and the restaurant. While
// the gate prepares: a spinner in the brand colour and a text. On failure: an error sign, the
// error text, the technical detail as one selectable left-to-right line when there is one, a
// retry button and a way out (home or sign out). When ready, the page it hands over to.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace kelu {

// The one-line technical detail of a failure: its first line, trimmed, cut to 160 characters
// followed by "…".
QString gateDetail(const QString &errorText);

class GateView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDetailLength = 160;

    explicit GateView(const QString &preparingText, QWidget *parent = nullptr);

    void showPreparing();
    // `detail` empty: no detail line. The way out is drawn outlined, after the retry button.
    void showError(const QString &text, const QString &detail, const QString &exitText,
                   std::function<void()> exit);
    // Hands over to the ready page (the view takes it).
    void showReady(QWidget *page);

    bool preparing() const;
    bool failed() const;
    QWidget *readyPage() const { return _ready; }
    QLabel *preparingLabel() const { return _preparingText; }
    QLabel *errorLabel() const { return _errorText; }
    QLabel *detailLabel() const { return _detail; }
    QPushButton *retryButton() const { return _retry; }
    QPushButton *exitButton() const { return _exit; }

signals:
    void retryRequested();

private:
    QStackedWidget *_stack;
    QWidget *_preparingPage;
    QLabel *_preparingText;
    QWidget *_errorPage;
    QLabel *_errorText;
    QLabel *_detail;
    QPushButton *_retry;
    QPushButton *_exit;
    std::function<void()> _exitAction;
    QWidget *_ready = nullptr;
};

}  // namespace kelu
