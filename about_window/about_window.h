// The about window: emblem, name banner, version, copyright and the home-page link,
// kept above other windows while it is open. It owns its controls, deletes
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
class TitleBar;

class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    // Creates the window from its layout, keeps it above others and shows it
    // without waiting. No widget owns it; where the window manager needs it, it is
    // a transient of `mainWindow`, which is enabled again on close.
    static AboutWindow* open(Desktop& desktop, QWidget& mainWindow);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AboutWindow(Desktop& desktop, QWidget& mainWindow);

    void keepAboveOthers();
    void pointAtLink();
    void leaveLink();
    void openHomePage();
    void dismiss();

    void buildLink();
    void setFocusOrder();
    void centreOn(const QWidget& mainWindow);
    void setLinkColour(LayoutColour colour);
    void enableMainWindow();
    void keepMinimisedWithMainWindow(bool minimised);
    void bringToFront();
    void showAgain();

    Desktop& m_desktop;
    // Not owned; the main window outlives this one in the program, but a guard
    // costs nothing should it ever go first.
    QPointer<QWidget> m_mainWindow;

    // Only where the desktop leaves the title bar to the window.
    TitleBar* m_titleBar = nullptr;
    PictureBox* m_panel = nullptr;
    PictureBox* m_emblem = nullptr;
    PictureBox* m_nameBanner = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_copyrightLabel = nullptr;
    PlainFrame* m_linkFrame = nullptr;
    QLabel* m_link = nullptr;
    QPushButton* m_okButton = nullptr;
    bool m_linkPressed = false;
};

} // namespace suujimikke
