/*
 * Collects an entry-date range, the asset ranges and a grouping choice for the write-off report,
 * and leaves the report itself to the asset dialog it derives from. The constructor builds the
 * fields and joins the print button to BtnimprimirClick, which checks the dates before gathering
 * the options.
 */
#include "reports/U_RepConfirmBajas.h"

#include "app/U_GlobalC.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepConfirmBajas::TRepConfirmBajas(TGlobalC& global, QWidget* parent)
    : TDialogoActivos(global, UDatosVencimientos::TReporteActivo::ConfirmBajas, parent) {
    // The working month of the working year, not of the fiscal year.
    const QDate primero(global.AnoTrabajo.toInt(), TCondicionesReporte::MesDeTrabajo(global.MesTrabajo), 1);
    m_fechaInicial = CrearFecha("EdFecini", primero);
    // A month forward and one day back gives the last day whatever the month's length: 1 February
    // 2024 becomes 1 March, then 29 February.
    m_fechaFinal = CrearFecha("edfecfin", primero.addMonths(1).addDays(-1));
    QList<std::pair<QString, QWidget*>> campos{{QStringLiteral("Fecha Entrada Inicial"), m_fechaInicial},
                                               {QStringLiteral("Fecha Entrada Final"), m_fechaFinal}};
    campos << RangosActivos(false);
    m_agrupar = CrearCasilla("chkagrupcta", QStringLiteral("Agrupar Cuenta por Orden"), false);
    campos << std::pair{QString(), static_cast<QWidget*>(m_agrupar)};
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir "), campos);
    CrearImprimir();
    CrearCancelar();
    Disponer({rango});
    OrdenRetorno(QList<QWidget*>{m_fechaInicial, m_fechaFinal} + CajasRangos() + QList<QWidget*>{m_agrupar});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepConfirmBajas::BtnimprimirClick() {
    if (!FechasEscritas())
        return;
    UDatosVencimientos::TOpcionesActivos o = OpcionesActivos();
    // The box is a private member of this dialog, so its state is added here to the options built
    // by the base class.
    o.agrupar = m_agrupar->isChecked();
    ImprimirActivos(o);
}

void RegistrarRepConfirmBajas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepConfirmBajas>(ventanas, QStringLiteral("TRepConfirmBajas"), global);
}
