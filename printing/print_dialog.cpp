#include "printing/print_dialog.h"

#include "files/quoted_name.h"
#include "files/whole_file.h"
#include "printing/card_pages.h"
#include "printing/card_pdf.h"
#include "printing/card_preview.h"
#include "printing/card_print_options.h"
#include "printing/dialog_look.h"
#include "printing/print_dialog_words.h"
#include "printing/print_progress.h"
#include "printing/print_settings.h"
#include "printing/printer_job.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <optional>
#include <utility>

namespace suujimikke {

namespace {

// The choices of the last print: read from the user's configuration at each
// opening, and kept here too, for when that file cannot be read or written.
PrintSettings& remembered()
{
    static PrintSettings last = [] {
        PrintSettings first;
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
        keepCopiesThroughPrinterChanges();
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
        // Qt sets its controls from the printer as it shows: no change of the
        // user's.
        m_showing = visible;
        QPrintDialog::setVisible(visible);
        m_showing = false;
        if (!visible)
            return;
        hideUnused();
        if (m_target)
            selectTarget(*std::exchange(m_target, std::nullopt));
        showCopies();
    }

    // Where the cards went last: selected when the dialog shows, after Qt has
    // filled its list of printers and chosen one of its own.
    void offerTarget(const PrintSettings& last)
    {
        if (!last.fileName.isEmpty() || !last.printerName.isEmpty())
            m_target = last;
    }

    // The copies and their collation of the last print, shown when the dialog
    // shows and kept through every change of printer.
    void offerCopies(int copies, bool collate)
    {
        m_copies = copies;
        m_collate = collate;
    }

    // The sheets of the job as our tab now has it. A range that ran to the last
    // sheet runs to the new last one, so that a longer job is not cut short.
    void setSheets(int sheets)
    {
        auto* to = findChild<QSpinBox*>(QStringLiteral("to"));
        const bool toTheEnd = !to || m_sheets == 0 || to->value() >= m_sheets;
        setMinMax(1, sheets);
        for (const char* name : { "from", "to" }) {
            if (auto* box = findChild<QSpinBox*>(QLatin1String(name)))
                box->setMaximum(sheets);
        }
        if (to && toTheEnd)
            to->setValue(sheets);
        m_sheets = sheets;
    }

    // The run of sheets, the copies and their order as the dialog shows them now,
    // before they reach the printer.
    void takeShownRun(CardPrintChoices& choices) const
    {
        const auto checked = [this](const char* name) {
            auto* button = findChild<QAbstractButton*>(QLatin1String(name));
            return button && button->isChecked();
        };
        const auto value = [this](const char* name) {
            auto* box = findChild<QSpinBox*>(QLatin1String(name));
            return box ? box->value() : 0;
        };
        choices.firstSheet = checked("printRange") ? value("from") : 0;
        choices.lastSheet = checked("printRange") ? value("to") : 0;
        choices.lastSheetFirst = checked("reverse");
        choices.copies = std::max(1, value("copies"));
        choices.collateCopies = checked("collate");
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

    // Qt sets the copies back to one, and the collation with them, whenever the
    // printer changes: a class set of 32 would silently become one. What the user
    // set is kept aside, and a change that comes while the printer changes is
    // Qt's, and undone after it.
    void keepCopiesThroughPrinterChanges()
    {
        m_printers = findChild<QComboBox*>(QStringLiteral("printers"));
        m_copiesBox = findChild<QSpinBox*>(QStringLiteral("copies"));
        m_collateBox = findChild<QCheckBox*>(QStringLiteral("collate"));
        if (!m_printers || !m_copiesBox || !m_collateBox)
            return;
        m_copies = m_copiesBox->value();
        m_collate = m_collateBox->isChecked();
        m_printer = m_printers->currentIndex();
        const auto usersOwn = [this] { return !m_showing && m_printers->currentIndex() == m_printer; };
        connect(m_copiesBox, &QSpinBox::valueChanged, this, [this, usersOwn](int value) {
            if (usersOwn())
                m_copies = value;
        });
        connect(m_collateBox, &QCheckBox::toggled, this, [this, usersOwn](bool on) {
            if (usersOwn())
                m_collate = on;
        });
        connect(m_printers, &QComboBox::currentIndexChanged, this, &CardPrintDialog::showCopies);
    }

    void showCopies()
    {
        if (!m_printers || !m_copiesBox || !m_collateBox)
            return;
        m_printer = m_printers->currentIndex();
        m_copiesBox->setValue(m_copies);
        m_collateBox->setChecked(m_collate);
    }

    void selectTarget(const PrintSettings& last)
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

    std::optional<PrintSettings> m_target;
    int m_sheets = 0;
    int m_copies = 1;
    bool m_collate = true;
    QComboBox* m_printers = nullptr;
    QSpinBox* m_copiesBox = nullptr;
    QCheckBox* m_collateBox = nullptr;
    int m_printer = -1;
    bool m_showing = false;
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

// The job drawn whole into a PDF file of a private folder of ours, then handed
// to the printer's queue: 中止 while it is drawn leaves the queue as it was, and
// while it is sent, the queue cancels the part it has.
QString printOnQueue(const QString& printerName, const QString& title, const CardPrintChoices& choices,
    PrintProgress& progress)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/suujimikke-XXXXXX"));
    if (!folder.isValid())
        return QStringLiteral("一時フォルダーを作れません（%1）。").arg(folder.errorString());
    const QByteArray pdf = QFile::encodeName(folder.filePath(QStringLiteral("cards.pdf")));
    const WriteFailure drawn = writeCardsPdf(
        pdf, choices, [&progress](int done, int total) { return progress.sheetsDrawn(done, total); });
    if (progress.stopped())
        return {};
    if (drawn.failed())
        return drawn.japanese;
    return sendToPrinter(printerName, pdf, title, choices, [&progress](qint64 sent, qint64 total) {
        return progress.bytesSent(sent, total);
    }).failure;
}

} // namespace

QString printCardsWithDialog(QWidget* parent)
{
    if (const WriteFailure missing = missingJapaneseFace(); missing.failed())
        return missing.japanese + QLatin1Char('\n') + missing.english;
    speakJapanese();
    PrintSettings& memory = remembered();
    const PrintSettings last = readPrintSettings(printSettingsPath(), memory);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("すうじみっけ カード"));
    if (!last.printerName.isEmpty())
        printer.setPrinterName(last.printerName);
    else if (!last.fileName.isEmpty())
        printer.setOutputFileName(last.fileName);
    printer.setCopyCount(last.choices.copies);
    printer.setCollateCopies(last.choices.collateCopies);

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
    // The job as the dialog shows it now, before a hundred sheets go out; printed
    // from there as the dialog's own print button prints.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* preview
            = buttons->addButton(QStringLiteral("プレビュー…"), QDialogButtonBox::ActionRole);
        preview->setObjectName(QStringLiteral("PreviewButton"));
        QObject::connect(preview, &QPushButton::clicked, &dialog, [&dialog, options, buttons] {
            CardPrintChoices shown = options->choices();
            dialog.takeShownRun(shown);
            if (previewCards(shown, &dialog, PreviewEnds::Printing) && buttons->button(QDialogButtonBox::Ok))
                buttons->button(QDialogButtonBox::Ok)->click();
        });
    }
    lookLikeOurs(dialog);
    dialog.offerTarget(last);
    dialog.offerCopies(last.choices.copies, last.choices.collateCopies);

    if (dialog.exec() != QDialog::Accepted)
        return {};
    CardPrintChoices choices = options->choices();
    takeRun(printer, choices);
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // Kept for the next print, in this run and the next: all but the run of sheets
    // and their order, which belong to this print alone.
    PrintSettings kept;
    kept.choices = choices;
    kept.choices.firstSheet = kept.choices.lastSheet = 0;
    kept.choices.lastSheetFirst = false;
    kept.printerName = toFile ? QString() : printer.printerName();
    kept.fileName = toFile ? printer.outputFileName() : last.fileName;
    memory = kept;
    if (const WriteFailure saved = writePrintSettings(printSettingsPath(), kept); saved.failed())
        qWarning(
            "suujimikke: the print choices are not kept for the next run: %s", qPrintable(saved.english));

    PrintProgress progress(choices, parent);
    // A PDF file is written as from the command line, whole and never over
    // anything but a regular file; stopped, it is left as it was.
    if (toFile) {
        const WriteFailure written = writeCardsPdf(QFile::encodeName(printer.outputFileName()), choices,
            [&progress](int done, int total) { return progress.sheetsDrawn(done, total); });
        return progress.stopped() ? QString() : written.japanese;
    }
    return printOnQueue(printer.printerName(), printer.docName(), choices, progress);
}

QString previewCardsWithDialog(QWidget* parent)
{
    speakJapanese();
    const PrintSettings last = readPrintSettings(printSettingsPath(), remembered());
    return previewCards(last.choices, parent, PreviewEnds::InThePrintDialog) ? printCardsWithDialog(parent)
                                                                             : QString();
}

} // namespace suujimikke
