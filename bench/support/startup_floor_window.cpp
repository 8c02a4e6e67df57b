// The start-up floor: the plainest Qt Widgets program that does what the program's start must
// do before its first frame. It loads the font files the program carries (the build's merged
// woff2 files, from the folder given as its one argument), makes the interface's Arabic family
// the application's font, and shows one window of the program's size with a line of text.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace kelu {}  // namespace kelu
using namespace kelu;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QDir fonts(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    const QStringList files = fonts.entryList({QStringLiteral("*.woff2")}, QDir::Files);
    if (files.isEmpty()) return 2;
    for (const QString &name : files) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0) return 3;
    }
    QApplication::setFont(QFont(QStringLiteral("Tajawal"), 11));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("مرحباً — Welcome — ברוכים הבאים"), &window));
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
