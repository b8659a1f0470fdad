// Reference programs for the start-up benchmark: the least a Qt Widgets program can do to show a window,
// and with --text the same window showing one line of Japanese text, which brings in the font stack.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bench_bare_window"));
    // Same size as the game's main window, so both ask the server for the same surface.
    window.resize(346, 152);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto *label = new QLabel(QStringLiteral("QUADRIX 成績"), &window);
        QFont font;
        font.setFamilies({QStringLiteral("IPAPGothic")});
        font.setPointSize(36);
        label->setFont(font);
        label->move(10, 10);
    }
    window.show();
    return app.exec();
}
