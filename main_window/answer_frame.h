// The answer frame of one card: a borderless frame holding the card's "ある" and
// "ない" buttons as one exclusive pair. The pair is the only record of the answer.
#pragma once

#include "core/deduction.h"
#include "widgets/plain_frame.h"

#include <QButtonGroup>
#include <QPushButton>

namespace suujimikke {

class AnswerFrame : public PlainFrame
{
    Q_OBJECT
public:
    // `card` is 1 to kCardCount; the frame takes its place and the buttons' from our layout
    // table in main_window_layout.h.
    AnswerFrame(QWidget* page, int card);

    QPushButton* presentButton() const { return m_present; }
    QPushButton* absentButton() const { return m_absent; }

    // "ない" wins if both were ever pressed at once; neither pressed is no answer.
    AnswerState answer() const;

    // Releases both buttons, the one way back to no answer.
    void release();

private:
    QPushButton* m_present;
    QPushButton* m_absent;
    QButtonGroup m_pair;
};

} // namespace suujimikke
