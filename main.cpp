// Creates the real desktop and the main window, and nothing else.
#include "main_window/form1.h"
#include "platform/qt_desktop.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // One look on every desktop, so the fixed layout looks as it was drawn.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    suujimikke::QtDesktop desktop;
    suujimikke::Form1 window(desktop);
    window.moveToOpeningPlace();
    window.show();
    return QApplication::exec();
}
