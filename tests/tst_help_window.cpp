// The help window shown to a class: its text zooms by the keys and the wheel, within
// its bounds and kept while the program runs, the window following where it was put
// and never over the result box and the commands; and its lines break between
// words only, at every width and size.
#include "main_window_fixture.h"

#include "help_window/help_window.h"
#include "main_window/main_window.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

using suujimikke::HelpWindow;

namespace {

constexpr QChar kJoiner(0x2060);

QTextBrowser* textOf(const HelpWindow* help)
{
    return help->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
}

// The pixel size of the first heading of the page, "あそびかた" or the secret's.
int headingPixels(const HelpWindow* help)
{
    const QTextBlock first = textOf(help)->document()->begin();
    return first.begin().fragment().charFormat().intProperty(QTextFormat::FontPixelSize);
}

void turnWheel(QWidget* under, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(under->width() / 2.0, under->height() / 2.0);
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
}

// Where a line may begin: after a space, after a mark that ends a clause, and
// between two names in brackets.
bool mayBreakBetween(QChar before, QChar after)
{
    return before.isSpace() || QStringView(u"、。！？：").contains(before)
        || (before == u'」' && after == u'「');
}

QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestHelpWindow : public MainWindowFixture
{
    Q_OBJECT

private slots:
    void zoomsByKeysAndWheel_data();
    void zoomsByKeysAndWheel();
    void zoomIsBoundedAndKeptWhenReopened();
    void zoomedWindowKeepsClearOfResultAndCommands();
    void zoomLeavesAMovedWindowWhereItWasPut();
    void desktopActionsOpenHelpAndPrintDialog();
    void linesBreakBetweenWordsOnly_data();
    void linesBreakBetweenWordsOnly();
    void headingsStayBoldAtEveryZoom_data();
    void headingsStayBoldAtEveryZoom();

private:
    HelpWindow* openHelp();
};

HelpWindow* TestHelpWindow::openHelp()
{
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return nullptr;
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    if (!help || !QTest::qWaitForWindowExposed(help))
        return nullptr;
    return help;
}

void TestHelpWindow::zoomsByKeysAndWheel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<int>>("wheel");
    QTest::addColumn<QString>("under");
    QTest::addColumn<int>("zoom");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ControlModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    const QList<int> none;
    QTest::addRow("Ctrl++") << 100 << int(Qt::Key_Plus) << ctrl << none << "" << 110;
    QTest::addRow("Ctrl+Shift+= (American keyboard)")
        << 100 << int(Qt::Key_Plus) << shift << none << "" << 110;
    QTest::addRow("Ctrl+=") << 100 << int(Qt::Key_Equal) << ctrl << none << "" << 110;
    QTest::addRow("Ctrl+Shift+; (Japanese keyboard)")
        << 100 << int(Qt::Key_Semicolon) << shift << none << "" << 110;
    QTest::addRow("keypad +") << 100 << int(Qt::Key_Plus) << keypad << none << "" << 110;
    QTest::addRow("Ctrl+-") << 100 << int(Qt::Key_Minus) << ctrl << none << "" << 90;
    QTest::addRow("keypad -") << 125 << int(Qt::Key_Minus) << keypad << none << "" << 110;
    QTest::addRow("Ctrl+0 after zooming in") << 250 << int(Qt::Key_0) << ctrl << none << "" << 100;
    QTest::addRow("keypad 0 after zooming out") << 67 << int(Qt::Key_0) << keypad << none << "" << 100;
    QTest::addRow("+ without Ctrl") << 100 << int(Qt::Key_Plus) << Qt::KeyboardModifiers() << none << ""
                                    << 100;
    QTest::addRow("wheel up over the text") << 100 << 0 << ctrl << QList<int> { 120 } << "text" << 110;
    QTest::addRow("wheel down over the text") << 100 << 0 << ctrl << QList<int> { -120 } << "text" << 90;
    QTest::addRow("two notches at once") << 100 << 0 << ctrl << QList<int> { 240 } << "text" << 125;
    QTest::addRow("touchpad, half a notch") << 100 << 0 << ctrl << QList<int> { 60 } << "text" << 100;
    QTest::addRow("touchpad, two halves") << 100 << 0 << ctrl << QList<int> { 60, 60 } << "text" << 110;
    QTest::addRow("wheel over the window's margin")
        << 100 << 0 << ctrl << QList<int> { 120 } << "window" << 110;
    QTest::addRow("wheel without Ctrl scrolls")
        << 100 << 0 << Qt::KeyboardModifiers() << QList<int> { 120 } << "text" << 100;
}

// Every key a keyboard gives for Ctrl++, Ctrl+- and Ctrl+0, and Ctrl+wheel; the
// text's fonts follow, its headings' as its running text's.
void TestHelpWindow::zoomsByKeysAndWheel()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<int>, wheel);
    QFETCH(QString, under);
    QFETCH(int, zoom);
    HelpWindow* help = openHelp();
    QVERIFY(help);
    help->setZoom(from);
    QCOMPARE(help->zoom(), from);
    QTextBrowser* text = textOf(help);
    if (key != 0)
        QTest::keyClick(text, Qt::Key(key), modifiers);
    for (int delta : wheel)
        turnWheel(under == QLatin1String("text") ? text->viewport() : static_cast<QWidget*>(help), delta,
            modifiers);
    QCOMPARE(help->zoom(), zoom);
    // 16 and 22 pixels at 100 %.
    QCOMPARE(text->font().pixelSize(), qRound(16 * zoom / 100.0));
    QCOMPARE(headingPixels(help), qRound(22 * zoom / 100.0));
}

// 50 % to 300 %, and the size chosen stays with the window when it is closed and
// opened again, as does the window's size.
void TestHelpWindow::zoomIsBoundedAndKeptWhenReopened()
{
    HelpWindow* help = openHelp();
    QVERIFY(help);
    const QSize normal = help->size();
    const QSizeF page = textOf(help)->document()->size();
    for (int press = 0; press < 20; ++press)
        QTest::keyClick(textOf(help), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(help->zoom(), 300);
    QCOMPARE(textOf(help)->font().pixelSize(), 48);
    const QSize zoomed = help->size();
    QVERIFY2(zoomed.width() > normal.width() || zoomed.height() > normal.height(),
        qPrintable(rect(help->geometry())));
    // The buttons follow, within their bound, and still fit the window.
    for (const char* name : { "HelpSecret", "HelpClose" }) {
        auto* button = help->findChild<QPushButton*>(QLatin1String(name));
        QCOMPARE(button->font().pixelSize(), 18);
        QTRY_VERIFY2(help->rect().contains(button->geometry()),
            qPrintable(QStringLiteral("%1: %2 in %3")
                    .arg(QLatin1String(name), rect(button->geometry()), rect(help->rect()))));
    }
    QVERIFY(help->minimumSize().width() <= help->minimumSizeHint().width());

    QTest::keyClick(textOf(help), Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QCOMPARE(openHelp(), help);
    QCOMPARE(help->zoom(), 300);
    QCOMPARE(textOf(help)->font().pixelSize(), 48);
    QCOMPARE(headingPixels(help), 66);
    QCOMPARE(help->size(), zoomed);

    for (int press = 0; press < 20; ++press)
        QTest::keyClick(textOf(help), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(help->zoom(), 50);
    QCOMPARE(textOf(help)->font().pixelSize(), 8);
    // Zoomed out, the window keeps its normal size and shows more.
    QCOMPARE(help->size(), normal);
    // Back at 100 %, through every step, the page is laid out as it was at first.
    QTest::keyClick(textOf(help), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(help->size(), normal);
    QCOMPARE(textOf(help)->document()->size(), page);
    help->setZoom(1000);
    QCOMPARE(help->zoom(), 300);
    help->setZoom(0);
    QCOMPARE(help->zoom(), 50);
}

// At every size the window lies on the screen and leaves the result box and the
// commands in view. (The offscreen screen is 800 x 600: no room beside.)
void TestHelpWindow::zoomedWindowKeepsClearOfResultAndCommands()
{
    m_window->moveToOpeningPlace();
    HelpWindow* help = openHelp();
    QVERIFY(help);
    const QRect screen = m_window->screen()->availableGeometry();
    for (int zoom : { 50, 100, 150, 200, 250, 300 }) {
        help->setZoom(zoom);
        const QRect frame = help->frameGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1 %: %2").arg(zoom).arg(rect(frame))));
        for (const char* name : { "Frame1", "Command3", "Command1", "Tansaku" }) {
            QWidget* control = m_user->control(QString::fromLatin1(name));
            const QRect onScreen(control->mapToGlobal(QPoint()), control->size());
            QVERIFY2(!onScreen.intersects(frame), qPrintable(QStringLiteral("%1 %: %2").arg(zoom).arg(name)));
        }
    }
    // As tall as the screen allows, once zoomed in.
    QCOMPARE(help->frameGeometry().height(), screen.height());
}

// A window the user has put elsewhere is theirs: the zoom reflows its text and
// leaves its place and size.
void TestHelpWindow::zoomLeavesAMovedWindowWhereItWasPut()
{
    HelpWindow* help = openHelp();
    QVERIFY(help);
    const QRect put(QPoint(20, 30), QSize(360, 400));
    help->setGeometry(put);
    QTRY_COMPARE(help->geometry(), put);
    help->setZoom(200);
    QCOMPARE(help->geometry(), put);
    QCOMPARE(textOf(help)->font().pixelSize(), 32);
}

// What the desktop entry's actions ask for, once the window is shown: the help
// window placed as F1 places it, and the print dialog over the main window.
void TestHelpWindow::desktopActionsOpenHelpAndPrintDialog()
{
    m_window->moveToOpeningPlace();
    m_window->openOnceShown(true, false);
    QTRY_VERIFY(m_window->helpWindow() && m_window->helpWindow()->isVisible());
    const QRect frame = m_window->helpWindow()->frameGeometry();
    QWidget* search = m_user->control(QStringLiteral("Tansaku"));
    QVERIFY2(
        !QRect(search->mapToGlobal(QPoint()), search->size()).intersects(frame), qPrintable(rect(frame)));
    m_window->helpWindow()->hide();

    // The dialog is modal: a timer sees it and closes it.
    QWidget* seenOver = nullptr;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            seenOver = dialog->parentWidget();
            dialog->reject();
        }
    });
    closer.start();
    m_window->openOnceShown(false, true);
    QTRY_VERIFY(seenOver);
    QCOMPARE(seenOver, m_window.get());
}

void TestHelpWindow::linesBreakBetweenWordsOnly_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("secret");
    QTest::addRow("rules") << "" << false;
    QTest::addRow("rules after every card ない") << "AAAAA" << false;
    QTest::addRow("rules after cards left unanswered") << "PAPUU" << false;
    QTest::addRow("secret after 21") << "PAPAP" << true;
    QTest::addRow("secret after every card ない") << "AAAAA" << true;
}

// Laid out at several widths and sizes, no line of the text begins inside a word,
// unless the word alone is wider than the line; and the joiners that keep a word
// together take no room.
void TestHelpWindow::linesBreakBetweenWordsOnly()
{
    QFETCH(QString, answers);
    QFETCH(bool, secret);
    if (!answers.isEmpty()) {
        m_user->answer(answers);
        m_user->click(QStringLiteral("Tansaku"));
    }
    HelpWindow* help = openHelp();
    QVERIFY(help);
    help->showSecret(secret);
    QTextBrowser* text = textOf(help);
    int lines = 0;
    for (int zoom : { 100, 200, 300 }) {
        help->setZoom(zoom);
        for (int width : { 340, 440, 600 }) {
            help->resize(width, help->height());
            QTextDocument* document = text->document();
            document->setTextWidth(text->viewport()->width());
            document->size();
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                const QString words = block.text();
                QTextLayout* layout = block.layout();
                for (int i = 1; i < layout->lineCount(); ++i) {
                    ++lines;
                    const int start = layout->lineAt(i).textStart();
                    if (mayBreakBetween(words[start - 1], words[start]))
                        continue;
                    // Inside a word: only where the line before holds nothing but it.
                    const int before = layout->lineAt(i - 1).textStart();
                    for (int at = before + 1; at < start; ++at) {
                        QVERIFY2(!mayBreakBetween(words[at - 1], words[at]),
                            qPrintable(QStringLiteral("%1 %, %2 px: 「%3」 breaks before 「%4」")
                                    .arg(zoom)
                                    .arg(width)
                                    .arg(words.mid(before, start - before).remove(kJoiner),
                                        words.mid(start).remove(kJoiner))));
                    }
                }
            }
        }
    }
    QVERIFY(lines > 100);

    // The joiner is drawn as nothing: a word is as wide with it as without.
    const QFontMetrics metrics(text->font());
    const QString word = QStringLiteral("こころの");
    QString joined;
    for (QChar c : word)
        joined += QString(c) + kJoiner;
    joined.chop(1);
    QCOMPARE(metrics.horizontalAdvance(joined), metrics.horizontalAdvance(word));

    // Copied, the text comes without them.
    text->selectAll();
    text->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.contains(
                 secret ? QStringLiteral("いちばん ちいさい かず") : QStringLiteral("こころの なかで")),
        qPrintable(copied));
    QVERIFY(!copied.contains(kJoiner));
}

QTEST_MAIN(TestHelpWindow)
void TestHelpWindow::headingsStayBoldAtEveryZoom_data()
{
    QTest::addColumn<int>("zoom");
    for (int zoom : { 50, 100, 200, 250, 300 })
        QTest::addRow("%d %%", zoom) << zoom;
}

// A heading is drawn heavier than the same words in a normal weight, however far
// a class zooms: the first heading, drawn as the window draws it and drawn again
// with every weight and outline taken away.
void TestHelpWindow::headingsStayBoldAtEveryZoom()
{
    QFETCH(int, zoom);
    HelpWindow* help = openHelp();
    QVERIFY(help);
    help->setZoom(zoom);
    const auto inkOfHeading = [](QTextDocument& document) {
        const QRectF heading = document.documentLayout()->blockBoundingRect(document.begin());
        QImage drawn(heading.toAlignedRect().size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.translate(-heading.topLeft());
        document.drawContents(&painter, heading);
        painter.end();
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                ink += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
        }
        return ink;
    };
    std::unique_ptr<QTextDocument> shown(textOf(help)->document()->clone());
    std::unique_ptr<QTextDocument> plain(textOf(help)->document()->clone());
    QTextCursor all(plain.get());
    all.select(QTextCursor::Document);
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    normal.setTextOutline(QPen(Qt::NoPen));
    all.mergeCharFormat(normal);
    const int bold = inkOfHeading(*shown);
    const int thin = inkOfHeading(*plain);
    QVERIFY2(bold > thin * 1.15, qPrintable(QStringLiteral("%1 against %2").arg(bold).arg(thin)));
}

#include "tst_help_window.moc"
