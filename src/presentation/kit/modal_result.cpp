#include "presentation/kit/modal_result.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QCoro/QCoroSignal>

#include <memory>

namespace kelu {

namespace {

// Reports the dialog's end once: its result, or rejected when it is destroyed while open.
class ModalWatch : public QObject {
    Q_OBJECT
public:
    explicit ModalWatch(QDialog *dialog) {
        connect(dialog, &QDialog::finished, this, [this](int result) { _end(result); });
        connect(dialog, &QObject::destroyed, this, [this] { _end(QDialog::Rejected); });
    }
signals:
    void ended(int result);

private:
    void _end(int result) {
        if (_done) return;
        _done = true;
        emit ended(result);
    }
    bool _done = false;
};

}  // namespace

QCoro::Task<int> runModal(QDialog *dialog) {
    QPointer<QDialog> guard = dialog;
    auto watch = std::make_unique<ModalWatch>(dialog);
    // No button is pressed by an Enter meant for a field: only one marked as the default is.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (!button->isDefault()) button->setAutoDefault(false);
    }
    dialog->open();
    const int result = co_await qCoro(watch.get(), &ModalWatch::ended);
    if (guard) guard->deleteLater();
    co_return result;
}

}  // namespace kelu

#include "modal_result.moc"
