/*
 * Creates windows and runs processes by registered name, and offers helpers for dialog buttons and
 * field keys. Ventana first looks for a living window and calls the factory only when there is
 * none.
 */
#include "app/U_Ventanas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

QWidget* TVentanas::Ventana(const QString& clase, QWidget* padre) {
    // Windows are held by QPointer, which turns null when the widget is deleted, so a destroyed
    // window is simply built again.
    if (QWidget* existente = Existente(clase))
        return existente;
    const auto fabrica = m_fabricas.constFind(clase);
    if (fabrica == m_fabricas.cend())
        return nullptr;
    QWidget* ventana = (*fabrica)(padre);
    if (ventana && ventana->objectName().isEmpty())
        ventana->setObjectName(clase);
    m_ventanas.insert(clase, ventana);
    return ventana;
}

QStringList TVentanas::Clases() const {
    QStringList clases = m_fabricas.keys();
    clases.sort();
    return clases;
}

bool TVentanas::Ejecutar(const QString& nombre) const {
    const auto proceso = m_procesos.constFind(nombre);
    if (proceso == m_procesos.cend())
        return false;
    (*proceso)();
    return true;
}

QPushButton* BotonDialogo(QWidget* padre, QHBoxLayout* fila, const char* nombre, const QString& texto) {
    auto* boton = new QPushButton(texto, padre);
    boton->setObjectName(QString::fromLatin1(nombre));
    boton->setAutoDefault(false);
    fila->addWidget(boton);
    return boton;
}

bool TeclaDeCadena(QObject* campo, QEvent* evento, const QList<QWidget*>& cadena, QPushButton* cancelar) {
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Escape) {
        // Clicking the button instead of rejecting the dialog runs whatever the dialog connected
        // to its cancel button.
        cancelar->click();
        return true;
    }
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    // In a chain of three, positions 0 and 1 move on; position 2, or a widget not found (-1),
    // returns false and leaves the key to the caller.
    const qsizetype i = cadena.indexOf(qobject_cast<QWidget*>(campo));
    if (i < 0 || i + 1 >= cadena.size())
        return false;
    cadena.at(i + 1)->setFocus();
    return true;
}
