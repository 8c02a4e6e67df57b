// InlineMessage: an error shown inside a form: a full-width box tinted with the error red (fill
// 8 %, border 40 %) holding an error icon at the start edge and the message, wrapped over as
// many lines as it needs.
#pragma once

#include <QFrame>

#include <optional>

class QBoxLayout;
class QLabel;

namespace kelu {

class InlineMessage : public QFrame {
    Q_OBJECT
public:
    explicit InlineMessage(const QString &message, QWidget *parent = nullptr);
    QString text() const;
    // Keeps the box in `slot` in step with a screen's message: made when a message comes, replaced
    // when it changes, gone when there is none.
    static void follow(QBoxLayout *slot, InlineMessage *&box, const std::optional<QString> &message);
    QLabel *icon() const { return _icon; }
    QLabel *label() const { return _label; }

private:
    QLabel *_icon;
    QLabel *_label;
};

}  // namespace kelu
