/*
 * Asks for a third party, two dates and a grouping choice, and prints the write-off list from
 * them. The click checks the third party first and the dates second, and only then adds its own
 * two values to the options common to the asset dialogs. Either failed check leaves the dialog as
 * it was, with nothing printed.
 */
#include "reports/U_RepRelBajas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepRelBajas::TRepRelBajas(TGlobalC& global, QWidget* parent)
    : TDialogoActivos(global, UDatosVencimientos::TReporteActivo::RelBajas, parent) {
    const TCampo tercero = CrearTercero("EdTer", "BtnTer");
    m_tercero = tercero.caja;
    FechasHoy("EdFecIni", "EdFecFin");
    m_agrupar = CrearCasilla("ChkAgrupar", QStringLiteral("Agrupar por Salida"), false);
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir "),
                                  {{QStringLiteral("Proveedor"), ConBoton(m_tercero, tercero.boton)},
                                   {QString(), m_agrupar},
                                   {QStringLiteral("Fecha Inicial"), m_fechaInicial},
                                   {QStringLiteral("Fecha Final"), m_fechaFinal}});
    CrearImprimir();
    CrearCancelar();
    Disponer({rango});
    // The Enter order differs from the order on screen: the grouping box is shown second but
    // visited last, after both dates.
    OrdenRetorno({m_tercero, m_fechaInicial, m_fechaFinal, m_agrupar});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepRelBajas::BtnimprimirClick() {
    // A refused third party gets the focus back, so the user can correct it at once.
    if (!UDatosVencimientos::Receptor(m_global, m_tercero->text())) {
        m_tercero->setFocus();
        return;
    }
    if (!FechasEscritas())
        return;
    // The common options come first, and this report's own fields are then set on that copy.
    UDatosVencimientos::TOpcionesActivos o = OpcionesActivos();
    o.tercero = m_tercero->text();
    o.agrupar = m_agrupar->isChecked();
    ImprimirActivos(o);
}

void RegistrarRepRelBajas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepRelBajas>(ventanas, QStringLiteral("TRepRelBajas"), global);
}
