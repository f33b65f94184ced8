// Form1, the main window: the five cards on the tabs of SSTab2, an answer pair per
// card, the result box Picture100, the three command buttons and the menu item
// Info(0). The window owns all its controls; the answers live only in the answer
// buttons and the result only in Picture100.
#pragma once

#include "core/deduction.h"
#include "pictures/working_folder.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>

#include <array>

class QAction;
class QMenu;
class QPushButton;

namespace suujimikke {

class AnswerFrame;
class Desktop;
class Form2;
class HelpWindow;
class PictureBox;
class TabControl;

// What a screen reader says for a card (its caption and numbers) and for the result
// box showing a result code.
QString cardDescription(int card);
QString resultDescription(ResultCode code);

class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form1(Desktop& desktop);
    ~Form1() override;

    // Places the window where it always opens: its inner area at a fixed spot on
    // the screen, as our layout table in form1_layout.h gives it.
    void moveToOpeningPlace();

    // The open about window, if any.
    Form2* aboutWindow() const;

    // The open help window, if any.
    HelpWindow* helpWindow() const;

public slots:
    void Tansaku_Click();
    void Command1_Click();
    void Command3_Click();
    void Info_Click(int index);

    // Reached by F1, Ctrl+P and the context menu, with no control of their own on
    // the window; built when first used (form1_extras.cpp).
    void showHelp();
    void printCards();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCardPage(int tab);
    void showCardPictures(int tab);
    void buildCommands(QWidget* surface);
    void setFocusOrder();
    AnswerSet readAnswers() const;
    void showResultPicture(ResultCode code);
    void keepLookWhenDisabled();
    void buildExtras();
    void noteResult(ResultCode code);
    void placeHelpWindow();

    Desktop& m_desktop;
    TabControl* m_SSTab2 = nullptr;
    std::array<PictureBox*, 5> m_Picture13 {};
    std::array<std::array<PictureBox*, 16>, 5> m_cells {};
    std::array<AnswerFrame*, 5> m_answerFrames {};
    PictureBox* m_Picture100 = nullptr;
    QPushButton* m_Command3 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_Tansaku = nullptr;
    QAction* m_Info = nullptr;
    QPointer<Form2> m_aboutWindow;
    WorkingFolder m_workingFolder;
    bool m_iconRequested = false;
    QPointer<HelpWindow> m_helpWindow;
    // The help window's frame, as last known or guessed.
    QMargins m_helpFrame;
    QMenu* m_contextMenu = nullptr;
    // What the last search or reset showed, and the answers it saw, for the help
    // window.
    ResultCode m_lastResult = kStartingCode;
    AnswerSet m_lastAnswers {};
};

} // namespace suujimikke
