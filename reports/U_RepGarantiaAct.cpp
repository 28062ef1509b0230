/*
 * Builds the warranty dialog on top of TDialogoActivos and starts its report. The base supplies
 * the asset ranges and the common options; this class adds the purchase dates, the supplier and
 * the grouping box, and copies the last two into the options before ImprimirActivos takes over.
 */
#include "reports/U_RepGarantiaAct.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepGarantiaAct::TRepGarantiaAct(TGlobalC& global, QWidget* parent)
    : TDialogoActivos(global, UDatosVencimientos::TReporteActivo::GarantiaAct, parent) {
    QList<std::pair<QString, QWidget*>> campos = RangosActivos(true);
    // The date boxes must exist before the list below takes their pointers.
    CrearFechas("EdFecini", "edfecfin");
    const TCampo proveedor = CrearTercero("EdProveedor", "BtnProveedor");
    m_proveedor = proveedor.caja;
    m_agrupar = CrearCasilla("ChkProveedor", QStringLiteral("Agrupar por Proveedor"), false);
    campos << std::pair{QStringLiteral("Fecha Compra Inicial"), static_cast<QWidget*>(m_fechaInicial)}
           << std::pair{QStringLiteral("Fecha Compra Final"), static_cast<QWidget*>(m_fechaFinal)}
           << std::pair{QStringLiteral("Proveedor"), ConBoton(m_proveedor, proveedor.boton)}
           << std::pair{QString(), static_cast<QWidget*>(m_agrupar)};
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir "), campos);
    CrearImprimir();
    CrearCancelar();
    Disponer({rango});
    // Return visits the dates first, although their rows come after the ranges in the box.
    OrdenRetorno(QList<QWidget*>{m_fechaInicial, m_fechaFinal} + CajasRangos() +
                 QList<QWidget*>{m_proveedor, m_agrupar});
    // The range boxes belong to the base, so this one is found by its object name.
    FocoInicial(findChild<QLineEdit*>(QStringLiteral("EdcodArtIni")));
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepGarantiaAct::BtnimprimirClick() {
    // A failed date check ends the click before any option is read.
    if (!FechasValidas(QStringLiteral("Formato de Fecha No Valido")))
        return;
    UDatosVencimientos::TOpcionesActivos o = OpcionesActivos();
    o.tercero = m_proveedor->text();
    o.agrupar = m_agrupar->isChecked();
    ImprimirActivos(o);
}

void RegistrarRepGarantiaAct(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepGarantiaAct>(ventanas, QStringLiteral("TRepGarantiaAct"), global);
}
