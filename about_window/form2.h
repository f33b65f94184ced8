// Form2, the about window: emblem, name banner, version, copyright and the home-page
// link, kept above other windows while it is open. It owns its controls, deletes
// itself when closed and gives the main window its input back first.
#pragma once

#include <QWidget>

namespace suujimikke {

class Desktop;

class Form2 : public QWidget
{
    Q_OBJECT
public:
    // Creates the window from its definition, keeps it above others and shows it
    // without waiting and without an owner. `mainWindow` is enabled again on close.
    static Form2* open(Desktop& desktop, QWidget& mainWindow);

private:
    Form2(Desktop& desktop, QWidget& mainWindow);

    Desktop& m_desktop;
    QWidget& m_mainWindow;
};

}  // namespace suujimikke
