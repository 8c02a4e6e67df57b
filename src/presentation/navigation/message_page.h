// MessagePage: a plain page that says one thing in the middle of the window: a title, a text,
// an optional notice above them and an optional action button. The router's stand-in pages
// (a screen not built yet, a route that names no screen, a start-up that failed) are made of it.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kelu {

struct MessagePageContent {
    QString title;
    QString body;
    QString notice;      // empty: none
    QString actionText;  // empty: no button
    std::function<void()> action;
    bool error = false;  // the body is a failure
};

class MessagePage : public QWidget {
    Q_OBJECT
public:
    explicit MessagePage(MessagePageContent content, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return _title; }
    QLabel *bodyLabel() const { return _body; }
    QLabel *noticeLabel() const { return _notice; }  // null without a notice
    QPushButton *actionButton() const { return _action; }  // null without an action

private:
    QLabel *_title;
    QLabel *_body;
    QLabel *_notice = nullptr;
    QPushButton *_action = nullptr;
};

}  // namespace kelu
