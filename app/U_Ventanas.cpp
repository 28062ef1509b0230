#include "app/U_Ventanas.h"

#include <QHBoxLayout>
#include <QPushButton>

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

QPushButton* BotonDialogo(QWidget* padre, QHBoxLayout* fila, const char* nombre, const QString& texto) {
    auto* boton = new QPushButton(texto, padre);
    boton->setObjectName(QString::fromLatin1(nombre));
    boton->setAutoDefault(false);
    fila->addWidget(boton);
    return boton;
}
