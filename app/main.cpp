#include "app/mdiform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    suntab::MDIForm1 window;
    if (!window.load())
        return 0; // another instance runs: end quietly, with no window
    window.show();
    return app.exec();
}
