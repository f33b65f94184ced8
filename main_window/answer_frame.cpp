/*
 * Builds one card's answer frame with its two AnswerButtons, placed from entry card - 1 of the
 * layout table and named for a screen reader. An exclusive QButtonGroup holds the pair, so
 * checking one button unchecks the other. answer() reads the two checks and release() clears both.
 */
#include "main_window/answer_frame.h"

#include "core/decks.h"
#include "main_window/answer_button.h"
#include "main_window/main_window_layout.h"

namespace suujimikke {

namespace {

AnswerButton* makeAnswerButton(
    QWidget* frame, const QString& name, QPoint place, const char* caption, const char* toolTip)
{
    auto* button = new AnswerButton(frame, name, QString::fromUtf8(caption),
        { place.x(), place.y(), main_layout::kButtonWidth, main_layout::kButtonHeight });
    button->setToolTip(QString::fromUtf8(toolTip));
    return button;
}

} // namespace

// card is 1-based: card 1 reads kAnswerPairs[0] and names its buttons Card1_1 and Card1_2; members
// are built in declaration order, buttons before the group.
AnswerFrame::AnswerFrame(QWidget* page, int card)
    : PlainFrame(page, QString::fromUtf8(main_layout::kAnswerPairs[card - 1].frameName),
          main_layout::kAnswerPairs[card - 1].frame, toQColor(main_layout::kAnswerFrameBackground)),
      m_present(makeAnswerButton(this, QStringLiteral("Card%1_1").arg(card),
          main_layout::kAnswerPairs[card - 1].presentPlace, main_layout::kPresentCaption,
          main_layout::kPresentToolTip)),
      m_absent(makeAnswerButton(this, QStringLiteral("Card%1_2").arg(card),
          main_layout::kAnswerPairs[card - 1].absentPlace, main_layout::kAbsentCaption,
          main_layout::kAbsentToolTip)),
      m_pair(this)
{
    // Named by the card's reading, as a child says it; the tool tips' words, which
    // a screen reader would read in their place, in kana too.
    const QString onCard = QString::fromUtf8(cardReading(card)) + QStringLiteral("の カードに ");
    m_present->setAccessibleName(onCard + QString::fromUtf8(main_layout::kPresentCaption));
    m_absent->setAccessibleName(onCard + QString::fromUtf8(main_layout::kAbsentCaption));
    m_present->setAccessibleDescription(QString::fromUtf8(main_layout::kPresentSpoken));
    m_absent->setAccessibleDescription(QString::fromUtf8(main_layout::kAbsentSpoken));
    m_pair.setExclusive(true);
    m_pair.addButton(m_present);
    m_pair.addButton(m_absent);
}

// Absent is tested first, so it wins if both are ever checked.
AnswerState AnswerFrame::answer() const
{
    if (m_absent->isChecked())
        return AnswerState::Absent;
    if (m_present->isChecked())
        return AnswerState::Present;
    return AnswerState::Unanswered;
}

void AnswerFrame::release()
{
    // An exclusive group keeps its checked button checked, so lift the rule meanwhile.
    m_pair.setExclusive(false);
    // With exclusivity on, the group would refuse to uncheck its checked button.
    m_present->setChecked(false);
    m_absent->setChecked(false);
    // Restored, so the next press again clears the other button.
    m_pair.setExclusive(true);
}

} // namespace suujimikke
