// The four commands of the main window: search, reset, exit and about.
#include "about_window/form2.h"
#include "main_window/answer_frame.h"
#include "main_window/form1.h"
#include "pictures/picture_file.h"
#include "platform/desktop.h"
#include "widgets/picture_box.h"

#include <QCoreApplication>
#include <QDir>

namespace suujimikke {

AnswerSet Form1::readAnswers() const
{
    AnswerSet answers {};
    for (std::size_t card = 0; card < answers.size(); ++card)
        answers[card] = m_answerFrames[card]->answer();
    return answers;
}

void Form1::showResultPicture(ResultCode code)
{
    // The picture is looked for in "data" under the working directory as it is at
    // the moment of the command.
    const QString path = QString::fromStdString(ResultPicturePath(code));
    QString reason;
    const QString found = m_workingFolder.resolve(path, reason);
    QPixmap picture;
    if (!found.isEmpty()) {
        const PictureFile file = readPictureFile(found);
        reason = file.reason;
        if (!file.image.isNull()) {
            picture = QPixmap::fromImage(file.image);
            if (picture.isNull())
                reason = QStringLiteral("メモリが足りないため、画像を表示できません。");
        }
    }
    if (picture.isNull()) {
        // The result box keeps what it showed; the user can mend the file and retry.
        m_desktop.reportFailure(this,
            QStringLiteral("画像ファイル「%1」を表示できません。\n%2")
                .arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    m_Picture100->setPixmap(picture);
    m_Picture100->setAccessibleName(resultDescription(code));
}

void Form1::Tansaku_Click()
{
    const ResultCode code = DeduceResult(readAnswers());
    if (code == kErrorCode)
        m_desktop.beep();
    showResultPicture(code);
    noteResult(code);
}

void Form1::Command1_Click()
{
    for (AnswerFrame* frame : m_answerFrames)
        frame->release();
    showResultPicture(kStartingCode);
    noteResult(kStartingCode);
}

void Form1::Command3_Click()
{
    // Ends the event loop at once: no window is asked to close and nothing is saved.
    QCoreApplication::exit(0);
}

void Form1::Info_Click(int /*index*/)
{
    setEnabled(false);
    m_aboutWindow = Form2::open(m_desktop, *this);
}

Form2* Form1::aboutWindow() const
{
    return m_aboutWindow;
}

} // namespace suujimikke
