// The fixture of the tests that drive a main window: before each test function a
// fresh working folder with the result pictures, a fake desktop and the window,
// shown and active, with a driver for it; after it, all of them gone again.
#pragma once

#include "data_directory.h"
#include "fake_desktop.h"
#include "main_window_driver.h"

#include "main_window/main_window.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include <memory>

class MainWindowFixture : public QObject
{
    Q_OBJECT

protected:
    template<typename T = QWidget> T* control(const QString& name) const { return m_user->control<T>(name); }

    std::unique_ptr<DataDirectory> m_data;
    std::unique_ptr<FakeDesktop> m_desktop;
    std::unique_ptr<suujimikke::MainWindow> m_window;
    std::unique_ptr<MainWindowDriver> m_user;

    void openWindow()
    {
        m_data = std::make_unique<DataDirectory>();
        m_desktop = std::make_unique<FakeDesktop>();
        m_window = std::make_unique<suujimikke::MainWindow>(*m_desktop);
        m_user = std::make_unique<MainWindowDriver>(*m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void closeWindow()
    {
        m_user.reset();
        m_window.reset();
        m_desktop.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_data.reset();
    }

private slots:
    // The controls' own look does not depend on it, but Qt's pop-ups and the
    // focus frames of plain widgets do: the same style on every machine.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    // A test case with more to clear declares its own cleanup, which ends with
    // closeWindow().
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
};
