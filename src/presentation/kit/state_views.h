// The loading, failed and empty states every back-office screen shows, one small widget each:
// LoadingView (a centred spinner), SkeletonList (placeholder rows while a first page loads),
// ErrorRetryView (a red error sign, the message and "إعادة المحاولة"), EmptyView (a faint icon
// and the message).
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kelu {

class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QWidget *parent = nullptr);
};

class SkeletonList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    explicit SkeletonList(int rows = 6, QWidget *parent = nullptr);
    int rows() const { return _rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _rows;
};

class ErrorRetryView : public QWidget {
    Q_OBJECT
public:
    ErrorRetryView(const QString &message, std::function<void()> retry, QWidget *parent = nullptr);
    QLabel *messageLabel() const { return _message; }
    QPushButton *retryButton() const { return _retry; }

private:
    QLabel *_message;
    QPushButton *_retry;
};

class EmptyView : public QWidget {
    Q_OBJECT
public:
    EmptyView(const QString &message, const QIcon &icon, QWidget *parent = nullptr);
    QLabel *messageLabel() const { return _message; }

private:
    QLabel *_message;
};

}  // namespace kelu
