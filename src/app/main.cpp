#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kelu"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
