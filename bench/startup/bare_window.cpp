// The floor of the start-up benchmark: a bare Qt window of the main window's size, with nothing
// loaded, started and shown the same way.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1152, 921);
    window.show();
    return app.exec();
}
