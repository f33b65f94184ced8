/*
 * Makes the about window: the constructor names the window and marks it for deletion on close, and
 * open asks the desktop to keep it above others before showing it.
 */
#include "about_window/form2.h"

#include "platform/desktop.h"

namespace suujimikke {

Form2::Form2(Desktop& desktop, QWidget& mainWindow) : m_desktop(desktop), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
    // Qt deletes the window once it closes, so the pointer that open returns is no longer valid
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

Form2* Form2::open(Desktop& desktop, QWidget& mainWindow)
{
    auto* window = new Form2(desktop, mainWindow);
    desktop.keepAbove(*window);
    window->show();
    return window;
}

}  // namespace suujimikke
