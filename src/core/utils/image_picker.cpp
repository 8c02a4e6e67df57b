#include "core/utils/image_picker.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QStandardPaths>

#include <memory>

namespace kelu {

namespace {

struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

}  // namespace

QCoro::Task<std::optional<QString>> pickImageWithSource() {
    // The dialog belongs to this call alone: a parent window that closed meanwhile would delete
    // it and leave the wait for its answer without an end.
    std::unique_ptr<QFileDialog, LaterDeleter> dialog(new QFileDialog(
        nullptr, QString(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("*.png *.jpg *.jpeg *.webp *.gif *.bmp"));
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    if (result != QDialog::Accepted) co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty()) co_return std::nullopt;
    co_return files.first();
}

}  // namespace kelu
