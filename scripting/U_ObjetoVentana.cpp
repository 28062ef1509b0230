/*
 * Gives scripts access to live widgets. A script name is turned into a Qt property by Propiedad or
 * recognised as a method by EsMetodo, and the value is converted between QVariant and
 * script::Value on the way. Names are compared with upper-case text, so they must arrive
 * upper-cased. The widget is held by QPointer and checked before use, so a script object may
 * outlast its widget.
 */
#include "scripting/U_ObjetoVentana.h"

#include "platform/script/Script.h"

#include <QAbstractButton>
#include <QMetaProperty>

namespace {

// The Qt property the name stands for: the usual aliases first, then any property of that name.
QByteArray Propiedad(const QWidget& w, const QString& nombre) {
    // Multi-line editors keep their content in "plainText", while labels, buttons and line edits
    // use "text"; the presence of the first decides for Caption and Text.
    const bool texto = w.metaObject()->indexOfProperty("plainText") >= 0;
    if (nombre == QLatin1String("CAPTION"))
        return w.isWindow() ? QByteArray("windowTitle") : (texto ? QByteArray("plainText") : QByteArray("text"));
    if (nombre == QLatin1String("TEXT"))
        return texto ? QByteArray("plainText") : QByteArray("text");
    if (nombre == QLatin1String("HINT"))
        return QByteArray("toolTip");
    if (nombre == QLatin1String("NAME"))
        return QByteArray("objectName");
    const QMetaObject* meta = w.metaObject();
    // The count includes inherited properties, so ENABLED finds QWidget's "enabled". Qt's own
    // spelling is returned because property() and setProperty() are case-sensitive.
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (QString::fromLatin1(meta->property(i).name()).toUpper() == nombre)
            return QByteArray(meta->property(i).name());
    return {};
}

// hasMember and callMethod both rely on this list, so a new method needs an entry here as well as
// a branch in callMethod.
bool EsMetodo(const QString& nombre) {
    return nombre == QLatin1String("SETFOCUS") || nombre == QLatin1String("SHOW") || nombre == QLatin1String("HIDE") ||
           nombre == QLatin1String("CLICK");
}

} // namespace

QString TObjetoVentana::className() const {
    return m_widget ? QString::fromLatin1(m_widget->metaObject()->className()) : QStringLiteral("TObject");
}

bool TObjetoVentana::hasMember(const QString& name) const {
    return m_widget && (EsMetodo(name) || !Propiedad(*m_widget, name).isEmpty());
}

bool TObjetoVentana::getProperty(const QString& name, const script::Args& index, script::Value& out) {
    // Widget properties take no index; false tells the caller that the property was not handled
    // and out is unchanged.
    if (!m_widget || !index.empty())
        return false;
    const QByteArray p = Propiedad(*m_widget, name);
    if (p.isEmpty())
        return false;
    const QVariant v = m_widget->property(p.constData());
    // Int and LongLong share one 64-bit script integer. Types not listed are handed over as their
    // text, which is empty when QVariant has no text form for them.
    switch (v.typeId()) {
    case QMetaType::Bool:
        out = script::Value(v.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        out = script::Value(v.toLongLong());
        break;
    case QMetaType::Double:
        out = script::Value(v.toDouble());
        break;
    default:
        out = script::Value(v.toString());
    }
    return true;
}

bool TObjetoVentana::setProperty(const QString& name, const script::Args& index, const script::Value& value) {
    if (!m_widget || !index.empty())
        return false;
    const QByteArray p = Propiedad(*m_widget, name);
    if (p.isEmpty())
        return false;
    // The type of the present value picks the conversion: a script's value for Enabled becomes a
    // bool, one for an int property becomes an int, and the remaining types get text that Qt
    // converts.
    const QVariant actual = m_widget->property(p.constData());
    QVariant nuevo;
    switch (actual.typeId()) {
    case QMetaType::Bool:
        nuevo = value.toBool();
        break;
    case QMetaType::Int:
        nuevo = static_cast<int>(value.toInt());
        break;
    case QMetaType::Double:
        nuevo = value.toReal();
        break;
    default:
        nuevo = value.toString();
    }
    m_widget->setProperty(p.constData(), nuevo);
    return true;
}

// Arguments are ignored and the result is left as it came, as none of these methods gives a value.
// CLICK on a widget that is not a button returns false.
bool TObjetoVentana::callMethod(const QString& name, script::Args&, script::Value&) {
    if (!m_widget || !EsMetodo(name))
        return false;
    if (name == QLatin1String("SETFOCUS"))
        m_widget->setFocus();
    else if (name == QLatin1String("SHOW"))
        m_widget->show();
    else if (name == QLatin1String("HIDE"))
        m_widget->hide();
    else if (auto* boton = qobject_cast<QAbstractButton*>(m_widget.data()))
        boton->click();
    else
        return false;
    return true;
}

void RegistrarObjetosVentana(script::Unit& unidad, QWidget& ventana, const QList<QWidget*>& controles) {
    // The object name is read once, here, so it must be set before registering. The unit gets
    // shared ownership of the wrapper, while the widget stays with its Qt owner.
    unidad.registerObject(ventana.objectName(), std::make_shared<TObjetoVentana>(&ventana));
    for (QWidget* c : controles)
        unidad.registerObject(c->objectName(), std::make_shared<TObjetoVentana>(c));
}
