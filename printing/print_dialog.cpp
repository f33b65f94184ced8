#include "printing/print_dialog.h"

#include "printing/card_pdf.h"
#include "printing/card_print_options.h"
#include "widgets/classic_look.h"
#include "widgets/fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTranslator>

namespace suujimikke {

namespace {

// Letter or A4, whichever the printer has by default; for any other paper, ours.
QPageSize paperOf(const QPrinter& printer)
{
    const QPageSize::PageSizeId id = printer.pageLayout().pageSize().id();
    if (id == QPageSize::A4 || id == QPageSize::Letter)
        return QPageSize(id);
    return defaultPaper();
}

// The program speaks Japanese whatever the desktop's language, and so does Qt's
// own dialog once its translation is loaded: on the first print, not at start.
void speakJapanese()
{
    static const bool loaded = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return QCoreApplication::installTranslator(translator);
        delete translator;
        return false;
    }();
    Q_UNUSED(loaded);
}

} // namespace

QString printCardsWithDialog(QWidget* parent)
{
    speakJapanese();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("すうじみっけ カード"));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CardPrintDialog"));
    dialog.setWindowTitle(QStringLiteral("カードを印刷"));
    // Every page is a whole card, printed as a set: no page ranges or selection.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintShowPageSize);
    auto* options = new CardPrintOptions(paperOf(printer));
    dialog.setOptionTabs({ options });
    // Our choices matter more than copies: the dialog opens with its options shown
    // and our tab in front.
    QMetaObject::invokeMethod(&dialog, "_q_collapseOrExpandDialog");
    if (auto* tabs = qobject_cast<QTabWidget*>(
            options->parentWidget() ? options->parentWidget()->parentWidget() : nullptr))
        tabs->setCurrentWidget(options);
    // Our palette and face, not the desktop's theme; the standard style, since
    // ours draws disabled controls as enabled.
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    style->setParent(&dialog);
    dialog.setStyle(style);
    for (QWidget* control : dialog.findChildren<QWidget*>())
        control->setStyle(style);
    dialog.setPalette(classicPalette());
    dialog.setFont(defaultFont());

    if (dialog.exec() != QDialog::Accepted)
        return {};
    const CardPrintChoices choices = options->choices();
    // A PDF file is written as from the command line, whole and never over
    // anything but a regular file.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writeCardsPdf(QFile::encodeName(printer.outputFileName()), choices).japanese;
    preparePages(printer, choices);
    return paintCardPages(printer, choices);
}

} // namespace suujimikke
