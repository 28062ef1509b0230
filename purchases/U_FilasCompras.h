#pragma once

#include "app/U_CajaCodigo.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// Shows or hides a row of a catalogue's record panel (the box and its caption) by its box.
inline void MostrarFila(QWidget* panel, QWidget* campo, bool visible) {
    if (auto* filas = qobject_cast<QFormLayout*>(panel->layout()))
        filas->setRowVisible(campo, visible);
}

// A code box's row of a record panel: the box as wide as a code, the name beside it given room.
inline QWidget* FilaCodigo(QWidget* panel, const TCajaCodigo& caja) {
    caja.Caja->setFixedWidth(140);
    if (caja.Etiqueta)
        caja.Etiqueta->setMinimumWidth(320);
    return caja.Fila(panel);
}
