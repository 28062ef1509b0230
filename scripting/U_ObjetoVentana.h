#pragma once

#include "platform/script/Value.h"

#include <QPointer>
#include <QWidget>

namespace script {
class Unit;
}

// A window or one of its controls as a script object, reached by its object name: Caption (the
// window's title or the control's text), Text, Enabled, Visible, Hint, Name and any Qt property
// of the widget by name (in any case); the methods SetFocus, Show, Hide and, for buttons, Click.
// A widget gone answers nothing.
class TObjetoVentana : public script::Object {
public:
    explicit TObjetoVentana(QWidget* widget) : m_widget(widget) {}
    QString className() const override;
    bool hasMember(const QString& name) const override;
    bool getProperty(const QString& name, const script::Args& index, script::Value& out) override;
    bool setProperty(const QString& name, const script::Args& index, const script::Value& value) override;
    bool callMethod(const QString& name, script::Args& args, script::Value& result) override;

private:
    QPointer<QWidget> m_widget;
};

// Registers the window and each of the given controls in the unit under its object name.
void RegistrarObjetosVentana(script::Unit& unidad, QWidget& ventana, const QList<QWidget*>& controles);
