/*
 * Builds the print dialog's tab from a CardPrintChoices and reads one back. Each choice is a row
 * of radio buttons in a QButtonGroup whose ids are the field values themselves: the card count, 0
 * or 1 for numbers or dots, the CardColours value and the cards per sheet. The paper is a combo
 * box whose item data is the QPageSize id, and the extra pages are three check boxes. choices()
 * turns the checked ids straight back into fields, so each id must equal its value, and every
 * control emits changed() when it changes.
 */
#include "printing/card_print_options.h"

#include "core/decks.h"
#include "printing/card_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace suujimikke {

namespace {

// One button of a row: its object name, its words and its id in the group.
struct Choice
{
    QString name;
    QString text;
    int id;
};

// The group is exclusive, so at most one button is checked. It is parented to `owner`, so it lives
// as long as the tab. If no id equals `shown`, no button starts checked and checkedId() later
// gives -1.
QButtonGroup* addChoices(
    QWidget* owner, QFormLayout* form, const QString& label, const QList<Choice>& choices, int shown)
{
    auto* group = new QButtonGroup(owner);
    auto* row = new QHBoxLayout;
    for (const auto& [name, text, id] : choices) {
        auto* button = new QRadioButton(text);
        button->setObjectName(name);
        group->addButton(button, id);
        row->addWidget(button);
        button->setChecked(id == shown);
    }
    row->addStretch();
    form->addRow(label, row);
    return group;
}

} // namespace

CardPrintOptions::CardPrintOptions(const CardPrintChoices& shown, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardPrintOptions"));
    setWindowTitle(QStringLiteral("カード"));

    auto* form = new QFormLayout(this);
    // "cards5", 「5 枚 (1〜31)」 and so on for each set that can be printed.
    QList<Choice> sets;
    // Each set's id is its card count, for example 6 for "cards6", so checkedId() is already the
    // cardCount.
    for (int cards = kSmallestDeck; cards <= kLargestDeck; ++cards) {
        sets << Choice { QStringLiteral("cards%1").arg(cards),
            QStringLiteral("%1 枚 (1〜%2)").arg(cards).arg(deckLargestNumber(cards)), cards };
    }
    m_set = addChoices(this, form, QStringLiteral("カードの組:"), sets, shown.cardCount);
    m_kind = addChoices(this, form, QStringLiteral("カードの面:"),
        { { QStringLiteral("numberCards"), QStringLiteral("数"), 0 },
            { QStringLiteral("dotCards"), QStringLiteral("点 (2 進数の授業に)"), 1 } },
        shown.dotCards ? 1 : 0);
    m_colours = addChoices(this, form, QStringLiteral("色:"),
        { { QStringLiteral("colour"), QStringLiteral("画面と同じ色"), int(CardColours::Screen) },
            { QStringLiteral("grey"), QStringLiteral("グレー"), int(CardColours::Grey) },
            { QStringLiteral("inkSaving"), QStringLiteral("インク節約 (白地に黒)"),
                int(CardColours::InkSaving) } },
        int(shown.colours));

    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    for (QPageSize::PageSizeId paper : cardPapers()) {
        const QSizeF size = QPageSize::size(paper, QPageSize::Millimeter);
        m_paper->addItem(QStringLiteral("%1 (%2×%3 mm)")
                             .arg(paperName(paper))
                             .arg(std::lround(size.width()))
                             .arg(std::lround(size.height())),
            int(paper));
    }
    // findData gives -1 when the shown paper is not among the listed ones. std::max then selects
    // the first paper instead of leaving the box empty.
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(int(shown.paper.id()))));
    form->addRow(QStringLiteral("用紙:"), m_paper);

    m_layout = addChoices(this, form, QStringLiteral("一枚の紙に:"),
        { { QStringLiteral("perSheet1"), QStringLiteral("1 枚"), 1 },
            { QStringLiteral("perSheet2"), QStringLiteral("2 枚"), 2 },
            { QStringLiteral("perSheet4"), QStringLiteral("4 枚 (切り取り線つき)"), 4 } },
        shown.cardsPerSheet);

    // The pages after the cards: the children's rules in every copy, the teacher's
    // pages once after them all.
    auto* pages = new QVBoxLayout;
    // Each box reports its own toggles as changed(); the button groups and the combo box are
    // connected further down.
    const auto addPage = [this, pages](const char* name, const QString& text, bool shown) {
        auto* box = new QCheckBox(text);
        box->setObjectName(QLatin1String(name));
        box->setChecked(shown);
        pages->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &CardPrintOptions::changed);
        return box;
    };
    m_rulesPage = addPage("rulesPage", QStringLiteral("あそびかた (子ども用、一部ごとに)"), shown.rulesPage);
    m_answerKey = addPage("answerKey", QStringLiteral("答えの表 (最後に一枚)"), shown.answerKey);
    m_performerPage
        = addPage("performerPage", QStringLiteral("やり方とたねあかし (最後に一枚)"), shown.performerPage);
    form->addRow(QStringLiteral("カードのあとに:"), pages);

    // These connections come after every button's initial setChecked and after the combo's
    // setCurrentIndex, so building the tab emits no changed().
    for (QButtonGroup* group : { m_set, m_kind, m_colours, m_layout })
        connect(group, &QButtonGroup::idToggled, this, &CardPrintOptions::changed);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &CardPrintOptions::changed);
}

// Starting from a default CardPrintChoices leaves the sheet run, copies and collation at their
// defaults, for the dialog to fill.
CardPrintChoices CardPrintOptions::choices() const
{
    CardPrintChoices choices;
    choices.cardCount = m_set->checkedId();
    choices.dotCards = m_kind->checkedId() == 1;
    choices.colours = CardColours(m_colours->checkedId());
    choices.paper = QPageSize(QPageSize::PageSizeId(m_paper->currentData().toInt()));
    choices.cardsPerSheet = m_layout->checkedId();
    choices.rulesPage = m_rulesPage->isChecked();
    choices.answerKey = m_answerKey->isChecked();
    choices.performerPage = m_performerPage->isChecked();
    return choices;
}

} // namespace suujimikke
