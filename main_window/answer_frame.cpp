#include "main_window/answer_frame.h"

#include "main_window/form1_layout.h"
#include "widgets/classic_button.h"
#include "widgets/fonts.h"

namespace suujimikke {

namespace {

QPushButton* makeAnswerButton(
    QWidget* frame, const QString& name, QPoint place, const char* caption, const char* toolTip)
{
    auto* button = new ClassicButton(frame, name, QString::fromUtf8(caption),
        { place.x(), place.y(), form1::kButtonWidth, form1::kButtonHeight },
        toQColor(form1::kButtonBackground));
    button->setCheckable(true);
    button->setFont(brushFont(form1::kButtonFontPoints, true));
    button->setToolTip(QString::fromUtf8(toolTip));
    return button;
}

} // namespace

AnswerFrame::AnswerFrame(QWidget* page, int card)
    : PlainFrame(page, QString::fromUtf8(form1::kAnswerPairs[card - 1].frameName),
          form1::kAnswerPairs[card - 1].frame, toQColor(form1::kAnswerFrameBackground)),
      m_present(makeAnswerButton(this, QStringLiteral("Card%1_1").arg(card),
          form1::kAnswerPairs[card - 1].presentPlace, form1::kPresentCaption, form1::kPresentToolTip)),
      m_absent(makeAnswerButton(this, QStringLiteral("Card%1_2").arg(card),
          form1::kAnswerPairs[card - 1].absentPlace, form1::kAbsentCaption, form1::kAbsentToolTip)),
      m_pair(this)
{
    const QString cardName = QString::fromUtf8(form1::kTabCaptions[card - 1]) + QStringLiteral("のカード");
    m_present->setAccessibleName(cardName + QStringLiteral("に有る"));
    m_absent->setAccessibleName(cardName + QStringLiteral("に無い"));
    m_pair.setExclusive(true);
    m_pair.addButton(m_present);
    m_pair.addButton(m_absent);
}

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
    m_present->setChecked(false);
    m_absent->setChecked(false);
    m_pair.setExclusive(true);
}

} // namespace suujimikke
