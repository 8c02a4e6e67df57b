// InlineMessage: an error shown inside a form: a full-width box tinted with the error red (fill
// 8 %, border 40 %) holding an error icon at the start edge and the message, wrapped over as
// many lines as it needs.
#pragma once

#include <QFrame>

class QLabel;

class InlineMessage : public QFrame {
    Q_OBJECT
public:
    explicit InlineMessage(const QString &message, QWidget *parent = nullptr);
    QString text() const;
    QLabel *icon() const { return _icon; }
    QLabel *label() const { return _label; }

private:
    QLabel *_icon;
    QLabel *_label;
};
