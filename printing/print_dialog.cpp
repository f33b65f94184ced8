#include "printing/print_dialog.h"

#include "files/quoted_name.h"
#include "files/whole_file.h"
#include "printing/card_pages.h"
#include "printing/card_pdf.h"
#include "printing/card_print_options.h"
#include "printing/print_dialog_words.h"
#include "widgets/classic_look.h"
#include "widgets/fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include <optional>
#include <utility>

namespace suujimikke {

namespace {

// What the last print chose, offered again at the next opening while the program
// runs: our tab's choices and where the cards went, a printer or a file. The
// file's name outlives a print on a printer, for when the file is chosen again.
struct LastPrint
{
    CardPrintChoices choices;
    QString printerName; // empty when the cards went to the file
    QString fileName;
};

LastPrint& lastPrint()
{
    static LastPrint last = [] {
        LastPrint first;
        first.choices.paper = defaultPaper();
        return first;
    }();
    return last;
}

// The program speaks Japanese whatever the desktop's language, and so does Qt's
// own dialog once its translation is loaded, with our words where Qt has none: on
// the first print, not at start. The change of language reaches the open windows
// at once, before the dialog is built, or it would set the dialog's buttons back
// to their plain words ("OK") after the dialog has named them.
void speakJapanese()
{
    static const bool loaded = [] {
        QCoreApplication* application = QCoreApplication::instance();
        auto* qt = new QTranslator(application);
        if (qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
        QCoreApplication::installTranslator(new PrintDialogWords(application));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        return true;
    }();
    Q_UNUSED(loaded);
}

// Qt's dialog without the controls that would say one thing and do another with
// our cards: its colours and the printer's properties (paper, pages a sheet) are
// our tab's; two-sided printing would put a card on the back of another; the odd
// and even pages and the free list of pages are left to the printer's server,
// which sees our copies as more pages. Qt shows some of them again when the
// printer changes, so they are hidden again each time. Their tab "オプション" would
// be left empty: it goes, kept out of sight since Qt still sets its controls.
class CardPrintDialog : public QPrintDialog
{
public:
    CardPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
    {
        auto* tabs = findChild<QTabWidget*>(QStringLiteral("tabs"));
        auto* optionsTab = findChild<QWidget*>(QStringLiteral("optionsTab"));
        if (tabs && optionsTab && tabs->indexOf(optionsTab) >= 0) {
            tabs->removeTab(tabs->indexOf(optionsTab));
            optionsTab->setParent(this);
            optionsTab->hide();
        }
        if (auto* printers = findChild<QComboBox*>(QStringLiteral("printers")))
            connect(printers, &QComboBox::currentIndexChanged, this, &CardPrintDialog::hideUnused);
        refuseWhatTheFileCannotBe();
        // Qt's own boxes of the dialog (a file that exists, one that cannot be
        // written) quote the name too, which may hold what reads as markup.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                box->setTextFormat(Qt::PlainText);
        }
        return QPrintDialog::eventFilter(watched, event);
    }

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        hideUnused();
        if (m_target)
            selectTarget(*std::exchange(m_target, std::nullopt));
    }

    // Where the cards went last: selected when the dialog shows, after Qt has
    // filled its list of printers and chosen one of its own.
    void offerTarget(const LastPrint& last)
    {
        if (!last.fileName.isEmpty() || !last.printerName.isEmpty())
            m_target = last;
    }

    void setSheets(int sheets)
    {
        setMinMax(1, sheets);
        for (const char* name : { "from", "to" }) {
            if (auto* box = findChild<QSpinBox*>(QLatin1String(name)))
                box->setMaximum(sheets);
        }
    }

private:
    // Qt checks a file target when its print button is pressed by opening the
    // file, before the dialog closes: a pipe nobody reads would hold the program
    // there, and a symbolic link that names no file would be replaced by a new
    // file, left empty where it pointed. The name is checked first, as the
    // command line checks it, opening nothing: what would be refused is refused
    // there and then, the dialog stays open, and Qt's own check never runs.
    // Its button box tells of the press (clicked) before it accepts the dialog
    // (accepted), which its signals, blocked until the press is over, cannot do.
    void refuseWhatTheFileCannotBe()
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons)
            return;
        connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
            auto* name = findChild<QLineEdit*>(QStringLiteral("filename"));
            if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole || !name || !name->isEnabled())
                return;
            const WriteFailure refused
                = checkWholeFileTarget(QFile::encodeName(name->text()), ThroughDescriptor::RegularFileOnly);
            if (!refused.failed())
                return;
            buttons->blockSignals(true);
            QTimer::singleShot(0, this, [this, buttons, shown = quotedName(name->text()), refused] {
                buttons->blockSignals(false);
                // The name is the user's, whatever it holds: plain text, never markup.
                QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("「%1」には書き込めません。\n%2").arg(shown, refused.japanese),
                    QMessageBox::Ok, this);
                box.setTextFormat(Qt::PlainText);
                box.exec();
            });
        });
    }

    void selectTarget(const LastPrint& last)
    {
        auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!printers || !fileName)
            return;
        const int index = last.printerName.isEmpty()
            ? printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"))
            : printers->findText(last.printerName, Qt::MatchExactly);
        if (index >= 0)
            printers->setCurrentIndex(index);
        if (!last.fileName.isEmpty())
            fileName->setText(last.fileName);
    }

    void hideUnused()
    {
        for (const char* name : { "colorMode", "duplex", "pagesRadioButton", "pagesLineEdit", "pageSetCombo",
                 "pageSetLabel", "properties" }) {
            if (auto* control = findChild<QWidget*>(QLatin1String(name)))
                control->setVisible(false);
        }
    }

    std::optional<LastPrint> m_target;
};

// The run of sheets, the copies and their order as the dialog left them on the
// printer; we print them ourselves, for a file and a printer alike.
void takeRun(const QPrinter& printer, CardPrintChoices& choices)
{
    if (printer.printRange() == QPrinter::PageRange) {
        choices.firstSheet = printer.fromPage();
        choices.lastSheet = printer.toPage();
    }
    choices.lastSheetFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    choices.copies = printer.copyCount();
    choices.collateCopies = printer.collateCopies();
}

// The printer is sent the sheets one after the other, as painted: nothing more to
// repeat, reverse, leave out or turn over, and the colours are already ours.
void printerTakesPagesAsPainted(QPrinter& printer, const CardPrintChoices& choices)
{
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setColorMode(choices.colours == CardColours::Screen ? QPrinter::Color : QPrinter::GrayScale);
}

// Our palette and face, not the desktop's theme; the standard style, since ours
// draws disabled controls as enabled.
void lookLikeOurs(QWidget& window)
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    style->setParent(&window);
    window.setStyle(style);
    for (QWidget* control : window.findChildren<QWidget*>())
        control->setStyle(style);
    window.setPalette(classicPalette());
    window.setFont(defaultFont());
}

} // namespace

QString printCardsOnPrinter(QPrinter& printer, CardPrintChoices choices, const SheetPainted& painted)
{
    takeRun(printer, choices);
    printerTakesPagesAsPainted(printer, choices);
    preparePages(printer, choices);
    return paintCardPages(printer, choices, painted);
}

QString printCardsWithDialog(QWidget* parent)
{
    if (const WriteFailure missing = missingJapaneseFace(); missing.failed())
        return missing.japanese + QLatin1Char('\n') + missing.english;
    speakJapanese();
    LastPrint& last = lastPrint();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("すうじみっけ カード"));
    if (!last.printerName.isEmpty())
        printer.setPrinterName(last.printerName);
    else if (!last.fileName.isEmpty())
        printer.setOutputFileName(last.fileName);

    CardPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CardPrintDialog"));
    dialog.setWindowTitle(QStringLiteral("カードを印刷"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintPageRange);
    auto* options = new CardPrintOptions(last.choices);
    dialog.setOptionTabs({ options });
    dialog.setSheets(sheetCount(last.choices));
    dialog.setFromTo(1, sheetCount(last.choices));
    QObject::connect(options, &CardPrintOptions::changed, &dialog,
        [&dialog, options] { dialog.setSheets(sheetCount(options->choices())); });
    // Our choices matter more than copies: the dialog opens with its options shown
    // and our tab in front. Qt's dialog has the slot that shows them by this name
    // on Qt 6.4.2 (Debian 12); should a later Qt name it otherwise, its button,
    // the one beside print and cancel, is pressed instead.
    if (!QMetaObject::invokeMethod(&dialog, "_q_collapseOrExpandDialog")) {
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
                    button->click();
            }
        }
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(
            options->parentWidget() ? options->parentWidget()->parentWidget() : nullptr))
        tabs->setCurrentWidget(options);
    lookLikeOurs(dialog);
    dialog.offerTarget(last);

    if (dialog.exec() != QDialog::Accepted)
        return {};
    CardPrintChoices choices = options->choices();
    last.choices = choices;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (toFile)
        last.fileName = printer.outputFileName();
    last.printerName = toFile ? QString() : printer.printerName();

    // A job that takes more than a moment shows how far it has come, and 中止 stops
    // it after the sheet being drawn: a file is then left as it was; a printer gets
    // the sheets drawn so far, as Qt's printing cannot take back a job it has begun.
    // Modal to the whole program, so that nothing starts another print meanwhile.
    QProgressDialog progress(QStringLiteral("カードを印刷しています…"), QStringLiteral("中止"), 0, 1, parent);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QStringLiteral("カードを印刷"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(1000);
    lookLikeOurs(progress);
    progress.setValue(0);
    const SheetPainted painted = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    // A PDF file is written as from the command line, whole and never over
    // anything but a regular file.
    QString failure;
    if (toFile) {
        takeRun(printer, choices);
        failure = writeCardsPdf(QFile::encodeName(printer.outputFileName()), choices, painted).japanese;
    } else {
        failure = printCardsOnPrinter(printer, choices, painted);
    }
    return progress.wasCanceled() ? QString() : failure;
}

} // namespace suujimikke
