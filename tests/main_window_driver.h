// Drives a main window as its user does: finds its controls by their names, pages
// through the tabs and presses buttons with real mouse clicks. Shared by the tests
// of the main window, the long runs, the help and printing, and the high-DPI grabs.
#pragma once

#include "about_window/about_window.h"
#include "main_window/main_window.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

class MainWindowDriver
{
public:
    explicit MainWindowDriver(suujimikke::MainWindow& window) : m_window(window) { }

    template<typename T = QWidget> T* control(const QString& name) const
    {
        T* found = m_window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    QTabBar* tabs() const { return control<QTabBar>(QStringLiteral("SSTab2_tabs")); }

    void showTab(int tab) const
    {
        QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(tab).center());
        QCOMPARE(tabs()->currentIndex(), tab);
    }

    void click(const QString& name) const
    {
        QPushButton* target = button(name);
        QVERIFY2(target->isVisible(), qPrintable(name));
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // 'P' presses "ある", 'A' presses "ない", 'U' leaves the card alone.
    void answer(int card, QChar answer) const
    {
        if (answer == QLatin1Char('U'))
            return;
        showTab(card - 1);
        click(QStringLiteral("Card%1_%2").arg(card).arg(answer == QLatin1Char('P') ? 1 : 2));
    }

    // One letter a card, card 1 first.
    void answer(const QString& answers) const
    {
        for (int card = 1; card <= answers.size(); ++card)
            answer(card, answers[card - 1]);
    }

    // The about command, as the menu gives it; the about window it opened.
    suujimikke::AboutWindow* openAbout() const
    {
        m_window.findChild<QAction*>(QStringLiteral("Info(0)"))->trigger();
        return m_window.aboutWindow();
    }

private:
    suujimikke::MainWindow& m_window;
};
