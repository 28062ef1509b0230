/*
 * Ties the vest table of fields to the shared sheet dialog.
 */
#include "register/U_HojaVidaChaleco2.h"

#include "app/U_CajaCodigo.h"
#include "register/U_FichasMaterial.h"

#include <QLineEdit>

THojaVidaChaleco2::THojaVidaChaleco2(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TDialogoFicha(global, datosAc, UFichasMaterial::Chaleco(), {.f11 = true, .cerrarAlGuardar = false}, parent) {}

void THojaVidaChaleco2::AbrirSelector(const UFicha::TCampo& campo, TCajaCodigo& caja) {
    TDialogoFicha::AbrirSelector(campo, caja);
    // Runs after the base picker returns, whether or not the text changed.
    caja.Caja->setText(caja.Caja->text().trimmed());
}
