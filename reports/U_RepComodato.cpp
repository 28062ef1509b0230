/*
 * Runs the dialog that exports the loan report, either for loans about to expire up to a cut-off
 * date or for those expired in the current period. The first box rules the others through
 * chkProxVencerClick, and the export button checks the date, gathers the options and has
 * UDatosHojasActivos open the data and write the sheet.
 */
#include "reports/U_RepComodato.h"

#include "reports/U_DatosHojasActivos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRepComodato::TRepComodato(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepComodato"), QStringLiteral("Reporte de Comodato"), parent) {
    m_proxVencer = CrearCasilla("chkProxVencer", QStringLiteral("Proximos a Vencer"), true);
    m_fechaFinal = CrearFecha("EdFecFin", QDate::currentDate());
    m_grupoCorte = new QGroupBox(this);
    m_grupoCorte->setObjectName(QStringLiteral("GrpProxVence"));
    auto* corte = new QHBoxLayout(m_grupoCorte);
    corte->addWidget(new QLabel(QStringLiteral("Fecha de Corte"), m_grupoCorte));
    // Adding the date box to this layout makes it a child of the group, so disabling the group
    // disables the date as well.
    corte->addWidget(m_fechaFinal);
    m_vencidoPeriodo = CrearCasilla("chkVencidoPerActual", QStringLiteral("Vencidos en el Periodo Actual"), false);
    m_incluirVencidos = CrearCasilla("chkIncluirVen", QStringLiteral("Incluir Vencidos"), false);
    auto* rango = new QGroupBox(QStringLiteral("Rango a imprimir "), this);
    rango->setObjectName(QStringLiteral("Grango"));
    auto* columna = new QVBoxLayout(rango);
    for (QWidget* w : std::initializer_list<QWidget*>{m_proxVencer, m_grupoCorte, m_vencidoPeriodo, m_incluirVencidos})
        columna->addWidget(w);
    CrearImprimir(QStringLiteral("&Exportar"))->setObjectName(QStringLiteral("BtnImprimir"));
    CrearCancelar()->setObjectName(QStringLiteral("BtnCancelar"));
    Disponer({rango});
    OcultarAlImprimir(false);
    OrdenRetorno({m_proxVencer, m_fechaFinal, m_vencidoPeriodo, m_incluirVencidos});
    connect(m_proxVencer, &QCheckBox::toggled, this, [this] { chkProxVencerClick(); });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    // The box was ticked before its signal was connected, so the starting state is applied by
    // hand; otherwise m_vencidoPeriodo would be open beside it.
    chkProxVencerClick();
}

// Keeps the two choices apart. Ticked, it opens the cut-off date and clears and locks
// m_vencidoPeriodo; unticked, it locks the date and frees m_vencidoPeriodo, which stays unticked.
// m_incluirVencidos is available either way.
void TRepComodato::chkProxVencerClick() {
    const bool proximos = m_proxVencer->isChecked();
    m_grupoCorte->setEnabled(proximos);
    if (proximos)
        m_vencidoPeriodo->setChecked(false);
    m_vencidoPeriodo->setEnabled(!proximos);
}

void TRepComodato::BtnImprimirClick() {
    // The cut-off date is read even while its box is disabled.
    if (!FechaEscrita(m_fechaFinal))
        return;
    // The cut-off goes along in both modes, with proxVencer telling them apart.
    const UDatosHojasActivos::TOpcionesComodato o{.proxVencer = m_proxVencer->isChecked(),
                                                  .corte = FechaDe(m_fechaFinal->text()),
                                                  .vencidoPeriodo = m_vencidoPeriodo->isChecked(),
                                                  .incluirVencidos = m_incluirVencidos->isChecked()};
    // The options reach only AbrirComodato; the export gets just the global object, so it depends
    // on the data having been opened first.
    Ejecutar([&] { return UDatosHojasActivos::AbrirComodato(m_global, o); },
             [&] { UDatosHojasActivos::CreaExcelComodato(m_global); });
}

void RegistrarRepComodato(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepComodato>(ventanas, QStringLiteral("TRepComodato"), global);
}
