// Reference program for the start-up benchmark: the least a Qt Widgets program can do to show a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bench_bare_window"));
    // Same size as the game's main window, so both ask the server for the same surface.
    window.resize(346, 152);
    window.show();
    return app.exec();
}
