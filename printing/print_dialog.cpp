#include "printing/print_dialog.h"

#include "printing/card_pdf.h"
#include "widgets/classic_look.h"
#include "widgets/fonts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTranslator>
#include <QVBoxLayout>

namespace suujimikke {

namespace {

QRadioButton* addChoice(
    QButtonGroup* group, QVBoxLayout* column, const QString& name, const QString& text, int id)
{
    auto* button = new QRadioButton(text);
    button->setObjectName(name);
    group->addButton(button, id);
    column->addWidget(button);
    return button;
}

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

CardPrintOptions::CardPrintOptions(const QPageSize& paper, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardPrintOptions"));
    setWindowTitle(QStringLiteral("カード"));

    auto* sets = new QVBoxLayout;
    m_set = new QButtonGroup(this);
    addChoice(m_set, sets, QStringLiteral("cards5"), QStringLiteral("5 枚 (1～31)"), 5)->setChecked(true);
    addChoice(m_set, sets, QStringLiteral("cards6"), QStringLiteral("6 枚 (1～63)"), 6);
    addChoice(m_set, sets, QStringLiteral("cards7"), QStringLiteral("7 枚 (1～127)"), 7);

    auto* colours = new QVBoxLayout;
    m_colours = new QButtonGroup(this);
    addChoice(m_colours, colours, QStringLiteral("colour"), QStringLiteral("画面と同じ色"), 0)
        ->setChecked(true);
    addChoice(m_colours, colours, QStringLiteral("inkSaving"), QStringLiteral("インク節約 (白地に黒)"), 1);

    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    m_paper->addItem(QStringLiteral("A4"), int(QPageSize::A4));
    m_paper->addItem(QStringLiteral("Letter"), int(QPageSize::Letter));
    m_paper->setCurrentIndex(paper.id() == QPageSize::Letter ? 1 : 0);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("カードの組:"), sets);
    form->addRow(QStringLiteral("色:"), colours);
    form->addRow(QStringLiteral("用紙:"), m_paper);
}

CardPrintChoices CardPrintOptions::choices() const
{
    CardPrintChoices choices;
    choices.cardCount = m_set->checkedId();
    choices.inkSaving = m_colours->checkedId() == 1;
    choices.paper = QPageSize(QPageSize::PageSizeId(m_paper->currentData().toInt()));
    return choices;
}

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
        return writeCardsPdf(printer.outputFileName(), choices);
    preparePages(printer, choices);
    return paintCardPages(printer, choices);
}

} // namespace suujimikke
