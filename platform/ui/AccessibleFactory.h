#pragma once

#include <QAccessible>
#include <QLatin1String>

// Gives every Widget (the class itself, not its subclasses) the accessible interface Interface,
// constructed from the widget. Call it from Widget's constructor: the factory is installed once,
// before any interface of such a widget is asked for. Main thread only.
template <typename Widget, typename Interface>
QAccessibleInterface* accessibleInterfaceFor(const QString& className, QObject* object) {
    if (className != QLatin1String(Widget::staticMetaObject.className())) return nullptr;
    auto* widget = qobject_cast<Widget*>(object);
    return widget ? new Interface(widget) : nullptr;
}

template <typename Widget, typename Interface>
void installAccessibleInterface() {
    static const bool installed = (QAccessible::installFactory(&accessibleInterfaceFor<Widget, Interface>), true);
    Q_UNUSED(installed);
}
