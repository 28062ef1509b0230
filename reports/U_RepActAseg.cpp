/*
 * Sets up the insured assets dialog on top of TDialogoActivos, which supplies the range fields,
 * the options and the printing; the ActAseg value given to its constructor selects the report, and
 * the button reads the options at each click.
 */
#include "reports/U_RepActAseg.h"

#include <QGroupBox>
#include <QPushButton>

TRepActAseg::TRepActAseg(TGlobalC& global, QWidget* parent)
    : TDialogoActivos(global, UDatosVencimientos::TReporteActivo::ActAseg, parent) {
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir "), RangosActivos(true));
    CrearImprimir();
    CrearCancelar();
    Disponer({rango});
    OrdenRetorno(CajasRangos());
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepActAseg::BtnimprimirClick() {
    ImprimirActivos(OpcionesActivos());
}

void RegistrarRepActAseg(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepActAseg>(ventanas, QStringLiteral("TRepActAseg"), global);
}
