#include "printing/print_progress.h"

#include "printing/card_pages.h"
#include "printing/dialog_look.h"

#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <map>

namespace suujimikke {

namespace {

const QString kDrawing = QStringLiteral("カードを印刷しています…");

} // namespace

PrintProgress::PrintProgress(const CardPrintChoices& choices, QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(kDrawing, QStringLiteral("中止"), 0, 1, parent))
{
    // A copy is done once each of its sheets has come as often: counted so, it
    // holds for copies whole one after the other, each sheet n times, and either
    // turned round.
    const std::vector<int> order = sheetOrder(choices);
    std::map<int, int> drawn;
    for (int sheet : order) {
        if (inEveryCopy(choices, sheet))
            drawn[sheet] = 0;
    }
    m_copies = std::max(1, choices.copies);
    for (int sheet : order) {
        if (drawn.count(sheet))
            ++drawn[sheet];
        int done = drawn.empty() ? 0 : m_copies;
        for (const auto& [_, times] : drawn)
            done = std::min(done, times);
        m_copiesDone.push_back(done);
    }
    if (drawn.empty())
        m_copies = 1;

    m_dialog->setObjectName(QStringLiteral("PrintProgress"));
    m_dialog->setWindowTitle(QStringLiteral("カードを印刷"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(1000);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("PrintProgressBar"));
    m_bar->setFormat(QStringLiteral("%v / %m まい"));
    m_dialog->setBar(m_bar);
    lookLikeOurs(*m_dialog);
    m_dialog->setValue(0);
}

PrintProgress::~PrintProgress() = default;

bool PrintProgress::sheetsDrawn(int done, int total)
{
    QString words = kDrawing;
    // Copies are counted when there are more than one.
    if (m_copies > 1 && done >= 1 && done <= int(m_copiesDone.size()))
        words += QStringLiteral("\n%1 / %2 ぶ").arg(m_copiesDone[std::size_t(done - 1)]).arg(m_copies);
    m_dialog->setLabelText(words);
    m_dialog->setMaximum(total);
    m_dialog->setValue(done);
    return !m_dialog->wasCanceled();
}

bool PrintProgress::bytesSent(qint64 sent, qint64 total)
{
    // Kilobytes, so that a large file's count fits the bar's int.
    m_bar->setFormat(QStringLiteral("%p%"));
    m_dialog->setLabelText(QStringLiteral("プリンターに送っています…"));
    m_dialog->setMaximum(int(std::max<qint64>(1, total / 1024)));
    m_dialog->setValue(int(std::min(sent, total) / 1024));
    return !m_dialog->wasCanceled();
}

bool PrintProgress::stopped() const
{
    return m_dialog->wasCanceled();
}

} // namespace suujimikke
