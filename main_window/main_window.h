// The main window: the five cards on the tabs of the card control, an answer pair
// per card, the result box, the three command buttons and the about menu item. The
// window owns all its controls; the answers live only in the answer buttons, and
// the picture shown only in the result box.
#pragma once

#include "core/deduction.h"
#include "pictures/working_folder.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>

#include <array>
#include <memory>

class QAction;
class QMenu;
class QPushButton;

namespace suujimikke {

class AnswerFrame;
class Desktop;
class AboutWindow;
class HelpWindow;
class PictureBox;
class TabControl;

// What a screen reader says for a card (its reading and numbers) and for the result
// box showing a result code.
QString cardDescription(int card);
QString resultDescription(ResultCode code);

// What a screen reader says after a search: the number found, or that none was
// found and what to check, from the answers the search saw.
QString searchAnnouncement(ResultCode code, const AnswerSet& answers);

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Desktop& desktop);
    ~MainWindow() override;

    // Places the window where it always opens: its inner area at a fixed spot on
    // the screen, as our layout table in main_window_layout.h gives it. Where that
    // would leave the window or its `frame`, as far as it is known before the window
    // is shown, off the screen, it moves just enough.
    void moveToOpeningPlace(const QMargins& frame = QMargins());

    // What the desktop entry's actions ask for: the help window, the print dialog,
    // or both, opened as soon as the event loop runs, with this window shown.
    void openOnceShown(bool help, bool printDialog);

    // The open about window, if any.
    AboutWindow* aboutWindow() const;

    // The open help window, if any.
    HelpWindow* helpWindow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The four commands: 探索, 戻る, 終了 and the about menu item.
    void search();
    void reset();
    void quit();
    void showAbout();

    // Reached by F1, Ctrl+P and the context menu, with no control of their own on
    // the window; what they open is built when first used.
    void showHelp();
    void printCards();
    void previewCards();
    // F10 and Shift+F10 (or the Menu key): the keyboard's way to the menu bar and
    // to the context menu, as on GNOME and KDE.
    void enterMenuBar();
    void openContextMenuByKeys();

    void buildCardPage(int tab);
    void showCardPictures(int tab);
    void buildCommands(QWidget* surface);
    void setFocusOrder();
    AnswerSet readAnswers() const;
    bool showResultPicture(ResultCode code);
    void keepLookWhenDisabled();
    void buildExtras();
    void noteResult(ResultCode code);
    void placeHelpWindow();
    void buildSizeMenu();
    void chooseSize(int percent);

    Desktop& m_desktop;
    TabControl* m_cardTabs = nullptr;
    std::array<PictureBox*, kCardCount> m_cardPanels {};
    std::array<std::array<PictureBox*, kNumbersPerCard>, kCardCount> m_cells {};
    std::array<AnswerFrame*, kCardCount> m_answerFrames {};
    PictureBox* m_resultBox = nullptr;
    QPushButton* m_quitButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QAction* m_aboutItem = nullptr;
    QPointer<AboutWindow> m_aboutWindow;
    WorkingFolder m_workingFolder;
    bool m_iconRequested = false;
    // A window of its own, not a child of this one, yet gone with it.
    std::unique_ptr<HelpWindow> m_helpWindow;
    // The help window's frame, as last known or guessed.
    QMargins m_helpFrame;
    // Where the help window's frame was last put, to tell whether the user has
    // moved or resized it since.
    QRect m_helpPlace;
    QMenu* m_contextMenu = nullptr;
    // What the last search or reset showed, and the answers it saw, for the help
    // window.
    ResultCode m_lastResult = kStartingCode;
    AnswerSet m_lastAnswers {};
};

} // namespace suujimikke
