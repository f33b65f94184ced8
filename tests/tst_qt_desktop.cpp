// The real desktop's link opener: only web addresses go to the browser, unchanged
// and once; anything else is refused with a reason and starts nothing. Qt's own
// hook for a scheme's handler stands in for the browser.
#include "platform/qt_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>

class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& address) { opened << address; }
};

class TestQtDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyWebAddressesReachTheBrowser_data();
    void onlyWebAddressesReachTheBrowser();

private:
    BrowserStandIn m_browser;
};

void TestQtDesktop::initTestCase()
{
    for (const char* scheme : { "http", "https", "file", "ftp", "javascript", "mailto", "" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_browser, "open");
}

void TestQtDesktop::cleanupTestCase()
{
    for (const char* scheme : { "http", "https", "file", "ftp", "javascript", "mailto", "" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestQtDesktop::onlyWebAddressesReachTheBrowser_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<bool>("opened");

    QTest::addRow("https") << QUrl(QStringLiteral("https://suujimikke.example.jp/")) << true;
    QTest::addRow("http") << QUrl(QStringLiteral("http://suujimikke.example.jp/a?b=c")) << true;
    QTest::addRow("a local file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
    QTest::addRow("ftp") << QUrl(QStringLiteral("ftp://example.jp/")) << false;
    QTest::addRow("script") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
    QTest::addRow("mail") << QUrl(QStringLiteral("mailto:dev@suujimikke.example.jp")) << false;
    QTest::addRow("no scheme") << QUrl(QStringLiteral("suujimikke.example.jp")) << false;
    QTest::addRow("empty") << QUrl() << false;
}

void TestQtDesktop::onlyWebAddressesReachTheBrowser()
{
    QFETCH(QUrl, address);
    QFETCH(bool, opened);

    m_browser.opened.clear();
    suujimikke::QtDesktop desktop;
    QString error;
    QCOMPARE(desktop.openAddress(address, error), opened);
    QCOMPARE(m_browser.opened, opened ? QList<QUrl> { address } : QList<QUrl> {});
    QCOMPARE(error.isEmpty(), opened);
}

QTEST_MAIN(TestQtDesktop)
#include "tst_qt_desktop.moc"
