/*
 * Gives a menu command that carries a spoken name its own accessible interface. setSpokenName
 * stores the name on the action as a property, and on its first call installs a factory. When an
 * accessible interface is queried for an action holding that property, the factory answers with a
 * SpokenMenuItem. That item finds the menu bar or menu showing the action among its associated
 * objects, and takes its parent, window, place, state and focus from it. Its name comes from the
 * property and its shortcut from the action itself.
 */
#include "widgets/spoken_name.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace suujimikke {

namespace {

constexpr char kSpokenName[] = "suujimikkeSpokenName";

// A menu item as Qt's own, but for its name: a command a screen reader can press.
class SpokenMenuItem final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit SpokenMenuItem(QAction* action) : m_action(action) { }

    // Turns invalid once the action is destroyed, since the QPointer then reads null, or while no
    // menu bar or menu shows it.
    bool isValid() const override { return m_action && owner(); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override
    {
        QWidget* shownIn = owner();
        return shownIn && shownIn->window() ? shownIn->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return QString();
        if (kind == QAccessible::Name)
            return m_action->property(kSpokenName).toString();
        if (kind == QAccessible::Accelerator)
            return m_action->shortcut().toString(QKeySequence::NativeText);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        QRect place;
        // actionGeometry is in the owner's own coordinates, so it is shifted by the owner's global
        // origin to give a screen rectangle; with neither owner kind the rectangle stays empty.
        if (auto* bar = qobject_cast<QMenuBar*>(owner()))
            place = bar->actionGeometry(m_action).translated(bar->mapToGlobal(QPoint()));
        else if (auto* menu = qobject_cast<QMenu*>(owner()))
            place = menu->actionGeometry(m_action).translated(menu->mapToGlobal(QPoint()));
        return place;
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QWidget* shownIn = owner();
        // Invisible when there is no owner, the owner is hidden, or the action itself is hidden.
        state.invisible = !shownIn || !shownIn->isVisible() || !m_action->isVisible();
        state.disabled = !m_action->isEnabled();
        state.focusable = true;
        if (auto* bar = qobject_cast<QMenuBar*>(shownIn))
            state.focused = bar->activeAction() == m_action;
        else if (auto* menu = qobject_cast<QMenu*>(shownIn))
            state.focused = menu->activeAction() == m_action;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && m_action && m_action->isEnabled())
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The menu bar or menu that shows the command.
    QWidget* owner() const
    {
        if (!m_action)
            return nullptr;
        // Where several menu bars or menus show the same action, the first one listed is the
        // owner.
        for (QObject* shownIn : m_action->associatedObjects()) {
            if (qobject_cast<QMenuBar*>(shownIn) || qobject_cast<QMenu*>(shownIn))
                return static_cast<QWidget*>(shownIn);
        }
        return nullptr;
    }

    QPointer<QAction> m_action;
};

QAccessibleInterface* spokenNameAccessibility(const QString& className, QObject* object)
{
    // Any other object, or an action without the property, gets nullptr, so Qt's own interface
    // serves it.
    if (className == QLatin1String("QAction") && object->property(kSpokenName).isValid())
        return new SpokenMenuItem(static_cast<QAction*>(object));
    return nullptr;
}

} // namespace

void setSpokenName(QAction& action, const QString& name)
{
    // The static initializer installs the factory only once, on the first call, however many
    // actions are named.
    static const bool installed = [] {
        QAccessible::installFactory(spokenNameAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    // The name is read from this property on each query, so setting it again changes what is said
    // next.
    action.setProperty(kSpokenName, name);
}

} // namespace suujimikke
