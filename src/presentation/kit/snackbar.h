// Snackbars: a coloured message along the bottom of the application window. One host per
// window shows one snackbar at a time; a new message replaces the one showing at once. It goes
// away by itself after the toolkit's usual display time, or after the time the caller gives.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace kelu {

enum class SnackKind { error, success, info };

class Snackbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDisplayMs = 4000;

    Snackbar(SnackKind kind, const QString &message, QWidget *host, int displayMs = kDisplayMs);

    SnackKind kind() const { return _kind; }
    QString message() const;
    QColor background() const { return _background; }
    // The snackbar showing on the window of `context`, or null.
    static Snackbar *showingOn(const QWidget *context);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _place();
    SnackKind _kind;
    QColor _background;
    QLabel *_text;
};

void showError(QWidget *context, const QString &message);
void showSuccess(QWidget *context, const QString &message);
void showInfo(QWidget *context, const QString &message);
// The same with a display time of its own (the till's messages last 2 s).
void showSnack(QWidget *context, SnackKind kind, const QString &message, int displayMs);

}  // namespace kelu
