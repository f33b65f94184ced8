// The yardstick for start-up time and memory: an empty Qt main window of the main
// window's size (664 x 577 inner area under a one-item in-window menu bar, fixed
// size, Fusion style), with nothing else in it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.menuBar()->setNativeMenuBar(false);
    // The same caption as the program's menu item, so both need the same Japanese font.
    window.menuBar()->addAction(QStringLiteral("バージョン情報"));
    auto* surface = new QWidget(&window);
    surface->setFixedSize(664, 577);
    window.setCentralWidget(surface);
    window.setFixedSize(664, 577 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
