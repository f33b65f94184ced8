#include "printing/card_preview.h"

#include "printing/card_pages.h"
#include "printing/dialog_look.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace suujimikke {

bool previewCards(const CardPrintChoices& choices, QWidget* parent, PreviewEnds ends)
{
    // One copy shows all there is to see; a class set of them would be drawn and
    // held in memory page by page, a hundred sheets and more, before it showed.
    CardPrintChoices oneCopy = choices;
    oneCopy.copies = 1;

    // A PDF printer, so that the preview is the same whichever printers the
    // machine has, or none.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    preparePages(printer, oneCopy);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("CardPreview"));
    preview.setWindowTitle(choices.copies > 1
            ? QStringLiteral("印刷プレビュー（1 部。印刷するのは %1 部）").arg(choices.copies)
            : QStringLiteral("印刷プレビュー"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [oneCopy](QPrinter* shown) {
        preparePages(*shown, oneCopy);
        paintCardPages(*shown, oneCopy);
    });

    // Qt's own printing, paper and turning would print past our dialog, on
    // another paper or across: they go, and our button ends the preview instead.
    for (const char* theirs : { "Print", "Page setup", "Portrait", "Landscape" }) {
        const QString text = QCoreApplication::translate("QPrintPreviewDialog", theirs);
        for (QAction* action : preview.findChildren<QAction*>()) {
            if (action->text() == text)
                action->setVisible(false);
        }
    }
    if (auto* tools = preview.findChild<QToolBar*>()) {
        QAction* print = tools->addAction(
            ends == PreviewEnds::Printing ? QStringLiteral("印刷") : QStringLiteral("印刷…"), &preview,
            &QDialog::accept);
        print->setObjectName(QStringLiteral("PreviewPrint"));
    }
    lookLikeOurs(preview);
    return preview.exec() == QDialog::Accepted;
}

} // namespace suujimikke
