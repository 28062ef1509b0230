#include "app/U_CajaCodigo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A code box's row keeps its size whatever name its label shows, so that the fields of the form
// stay where they are when a name appears beside a code, and the name shows in the room it had.
TEST(CajaCodigo, TheRowKeepsItsSizeWhenANameAppearsBesideTheCode) {
    QWidget ventana;
    auto* columna = new QVBoxLayout(&ventana);
    TCajaCodigo caja(&ventana, "EdCodigo", "btnCodigo", "lblNombre", 6, {});
    QWidget* fila = caja.Fila(&ventana);
    auto* debajo = new QLineEdit(&ventana);
    columna->addWidget(fila);
    columna->addWidget(debajo);
    ventana.show();
    const QSize antes = fila->sizeHint();
    const QPoint boton = caja.Boton->pos();
    for (const char* nombre : {"BODEGA", "MUEBLES, ENSERES Y EQUIPO DE OFICINA DE LA SECRETARIA"}) {
        SCOPED_TRACE(nombre);
        caja.Etiqueta->setText(QString::fromUtf8(nombre));
        ventana.adjustSize();
        EXPECT_EQ(fila->sizeHint(), antes);
        EXPECT_EQ(caja.Boton->pos(), boton);
    }
    caja.Etiqueta->setText(QStringLiteral("MUEBLES Y OFICINAS S.A.S."));
    EXPECT_GE(caja.Etiqueta->width(),
              caja.Etiqueta->fontMetrics().horizontalAdvance(QStringLiteral("MUEBLES Y OFICINAS S.A.S.")));
}

} // namespace
