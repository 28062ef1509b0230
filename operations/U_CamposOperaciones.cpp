#include "operations/U_CamposOperaciones.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

QWidget* FilaCampos(QWidget* padre, std::initializer_list<QWidget*> widgets) {
    auto* fila = new QWidget(padre);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        capa->addWidget(w, qobject_cast<QLabel*>(w) ? 1 : 0);
    fila->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return fila;
}

bool EsRetorno(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}
