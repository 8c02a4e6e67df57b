// The image picker over the offscreen file dialog.
#include "core/utils/image_picker.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Scans the application's top-level widgets and gives the first file dialog that is showing, or
// null when none is.
QFileDialog *openDialog() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST(ImagePicker, GivesTheChosenFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("item.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The dialog has to be up when this call returns, because the lookup follows with no event
    // loop run in between.
    auto task = pickImageWithSource();
    QFileDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(dir.path());
    dialog->selectFile(path);
    // QFileDialog makes accept() protected while QDialog has it public and virtual, so calling
    // through the base type still runs the file dialog's own override.
    static_cast<QDialog *>(dialog)->accept();
    EXPECT_EQ(QCoro::waitFor(task), path);
}

TEST(ImagePicker, CancelGivesNone) {
    auto task = pickImageWithSource();
    QFileDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    EXPECT_EQ(QCoro::waitFor(task), std::nullopt);
}

}  // namespace

}  // namespace kelu
