#include "printing/card_print_options.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QRadioButton>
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

} // namespace suujimikke
