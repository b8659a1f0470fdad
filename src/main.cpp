// QUADRIX: runs the start-up procedure, then the windows' events until the last window is gone.
#include "forms/Form.h"
#include "records/mdlMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The program ends by its own rule (no window loaded after a handler), not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    mdlMain::Main();
    const int code = QApplication::exec();
    forms::DestroyAllForms();
    return code;
}
