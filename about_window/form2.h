// Form2, the about window: emblem, name banner, version, copyright and the home-page
// link, kept above other windows while it is open. It owns its controls, deletes
// itself when closed and gives the main window its input back first.
#pragma once

#include "widgets/units.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace suujimikke {

class Desktop;
class PictureBox;
class PlainFrame;

class Form2 : public QWidget
{
    Q_OBJECT
public:
    // Creates the window from its layout, keeps it above others and shows it
    // without waiting and without an owner. `mainWindow` is enabled again on close.
    static Form2* open(Desktop& desktop, QWidget& mainWindow);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form2(Desktop& desktop, QWidget& mainWindow);

    void Form_Load();
    void Label1_MouseMove();
    void Frame1_MouseMove();
    void Label1_Click();
    void Command1_Click();

    void buildLink();
    void setFocusOrder();
    void centreOn(const QWidget& mainWindow);
    void setLinkColour(LayoutColour colour);
    void enableMainWindow();
    void keepMinimisedWithMainWindow(bool minimised);

    Desktop& m_desktop;
    // Not owned; the main window outlives this one in the program, but a guard
    // costs nothing should it ever go first.
    QPointer<QWidget> m_mainWindow;

    PictureBox* m_Picture1 = nullptr;
    PictureBox* m_Picture3 = nullptr;
    PictureBox* m_Picture2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLabel* m_Label2 = nullptr;
    PlainFrame* m_Frame1 = nullptr;
    QLabel* m_Label1 = nullptr;
    QPushButton* m_Command1 = nullptr;
    bool m_linkPressed = false;
};

} // namespace suujimikke
