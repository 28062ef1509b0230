/*
 * Builds the dialog that asks for asset ranges, two dates and the kind of expiry, and turns the
 * answers into the options of a print run. The constructor lays out the controls with the base
 * dialog's helpers and ties the print button to BtnimprimirClick. That method stops on dates that
 * do not pass, copies the controls into a TOpcionesActivos and hands it to ImprimirActivos. The
 * function at the end registers the dialog under its class name.
 */
#include "reports/U_RepVencimSOATRTM.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TRepVencimSOATRTM::TRepVencimSOATRTM(TGlobalC& global, QWidget* parent)
    : TDialogoActivos(global, UDatosVencimientos::TReporteActivo::VencimSOATRTM, parent) {
    QList<std::pair<QString, QWidget*>> campos = RangosActivos(true);
    FechasHoy("EdFecIni", "EdFecFin");
    campos << std::pair{QStringLiteral("Fecha Inicial"), static_cast<QWidget*>(m_fechaInicial)}
           << std::pair{QStringLiteral("Fecha Final"), static_cast<QWidget*>(m_fechaFinal)};
    m_soat = CrearRadio("OptSOAT", QStringLiteral("&SOAT"), true);
    m_rtm = CrearRadio("OPTRTM", QStringLiteral("&RTM"), false);
    m_activos = CrearCasilla("ChkActivos", QStringLiteral("Incluir Activos Sin Información"), true);
    m_vencidos = CrearCasilla("ChkVencidos", QStringLiteral("Incluir Activos con Fecha Vencida"), true);
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir "), campos);
    QGroupBox* opciones = CajaOpciones({m_soat, m_rtm, m_activos, m_vencidos});
    CrearImprimir();
    CrearCancelar();
    Disponer({rango, opciones});
    OrdenRetorno(CajasRangos() + QList<QWidget*>{m_fechaInicial, m_fechaFinal, m_activos, m_vencidos, m_soat, m_rtm});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepVencimSOATRTM::BtnimprimirClick() {
    // A failed date check ends here, before the server is asked for its date or any option is
    // collected.
    if (!FechasEscritas())
        return;
    UDatosVencimientos::TOpcionesActivos o = OpcionesActivos();
    // m_soat is not read: rtm left false stands for the SOAT choice.
    o.rtm = m_rtm->isChecked();
    o.sinFecha = m_activos->isChecked();
    o.vencidos = m_vencidos->isChecked();
    // The expiry test and the day count both take today from the database server.
    o.hoy = TLib::FechaServidor(m_global.Datos().BDActual).date();
    ImprimirActivos(o);
}

void RegistrarRepVencimSOATRTM(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepVencimSOATRTM>(ventanas, QStringLiteral("TRepVencimSOATRTM"), global);
}
