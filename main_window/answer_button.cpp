/*
 * Gives AnswerButton an accessibility interface that a screen reader sees as a radio button, with
 * checkable, checked and pressed states and a press action. The constructor installs a factory
 * once per process. Qt asks that factory for each widget's interface by class name. It builds the
 * custom interface for AnswerButton only and returns null for any other class.
 */
#include "main_window/answer_button.h"

#include "main_window/main_window_layout.h"
#include "widgets/fonts.h"

#include <QAccessibleWidget>

namespace suujimikke {

namespace {

// A radio button, checked or not, that a screen reader can press. Only the role
// and its state differ from a push button's: the look, the keys and the focus
// order stay the button's own.
class AnswerButtonAccessible final : public QAccessibleWidget
{
public:
    explicit AnswerButtonAccessible(AnswerButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    // Starts from the widget's usual state and adds the check and press read live from the button,
    // so each query gives the current answer.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    // The caption stands in only when no name was set; AnswerFrame sets one, so there its spoken
    // name wins.
    QString text(QAccessible::Text kind) const override
    {
        QString said = QAccessibleWidget::text(kind);
        if (said.isEmpty() && kind == QAccessible::Name)
            said = button()->text();
        return said;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    // The press action on a disabled button is taken and ignored rather than passed on to the base
    // class.
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    AnswerButton* button() const { return static_cast<AnswerButton*>(widget()); }
};

QAccessibleInterface* answerAccessibility(const QString& className, QObject* object)
{
    if (className == QLatin1String("suujimikke::AnswerButton"))
        return new AnswerButtonAccessible(static_cast<AnswerButton*>(object));
    return nullptr;
}

} // namespace

AnswerButton::AnswerButton(
    QWidget* frame, const QString& name, const QString& caption, const TwipsRect& place)
    : ClassicButton(frame, name, caption, place, toQColor(main_layout::kButtonBackground))
{
    // A function-local static runs its lambda on the first construction only, so every later
    // button reuses the installed factory.
    static const bool installed = [] {
        QAccessible::installFactory(answerAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    setCheckable(true);
    setFont(brushFont(main_layout::kButtonFontPoints, true));
}

} // namespace suujimikke
