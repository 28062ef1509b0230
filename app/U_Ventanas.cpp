#include "app/U_Ventanas.h"

QWidget* TVentanas::Ventana(const QString& clase, QWidget* padre) {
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

bool TVentanas::Ejecutar(const QString& nombre) const {
    const auto proceso = m_procesos.constFind(nombre);
    if (proceso == m_procesos.cend())
        return false;
    (*proceso)();
    return true;
}
