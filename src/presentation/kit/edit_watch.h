// EditWatch: whether a person changed the fields of a form. What the fields hold (texts, chosen
// items, checks, numbers, and how many fields there are, so an added or removed line counts) is
// taken the moment a person first presses a key or a mouse button inside the form, after
// whatever the form loaded on its own, and compared with what they hold when asked. Typing a
// value back to what it was is no change. `kept` takes what the fields hold now as the kept
// state (after a save that leaves the form open).
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace kelu {

class EditWatch : public QObject {
    Q_OBJECT
public:
    explicit EditWatch(QWidget *form);
    ~EditWatch() override;

    bool changed() const;
    void kept();

    // What the fields under the widget hold, one entry per field.
    static QStringList valuesOf(const QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> _form;
    std::optional<QStringList> _before;
};

}  // namespace kelu
