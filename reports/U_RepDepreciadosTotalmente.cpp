/*
 * Asks for a date range and a few options and runs the report of fully depreciated assets. The
 * constructor builds the dialog, and BtnAceptarClick checks the dates, completes the common
 * options and passes them to the opening and printing steps.
 */
#include "reports/U_RepDepreciadosTotalmente.h"

#include "reports/U_DatosDepreciadosTotalmente.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepDepreciadosTotalmente::TRepDepreciadosTotalmente(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepDepreciadosTotalmente"), QStringLiteral("Depreciados Totalmente"),
                      parent) {
    // Has to run first, because the field box below takes the two date entries as they stand.
    CrearFechas();
    QGroupBox* fechas =
        CajaCampos(QStringLiteral("Rango de Fechas"),
                   {{QStringLiteral("Fecha Inicial"), m_fechaInicial}, {QStringLiteral("Fecha Final"), m_fechaFinal}});
    m_mostrar = CrearCasilla("chkMostrar", QStringLiteral("Mostrar Deprec. Actual y Deprec. Anterior"), false);
    m_bajas = CrearCasilla("chkIncArtConBaj", QStringLiteral("Incluir Artículos con Baja"), false);
    QGroupBox* opciones = CajaOpciones({m_mostrar, m_bajas, CrearNiif()});
    CrearImprimir(QStringLiteral("Imprimir"))->setObjectName(QStringLiteral("BtnAceptar"));
    CrearCancelar(QStringLiteral("Cancelar"));
    Disponer({fechas, opciones});
    OcultarAlImprimir(false);
    OrdenRetorno({m_fechaInicial, m_fechaFinal, m_mostrar, m_bajas, m_niif});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

void TRepDepreciadosTotalmente::BtnAceptarClick() {
    // Rejected dates end the click here, before options are gathered or data is opened.
    if (!FechasValidas())
        return;
    TOpcionesReporte opciones = Opciones();
    // These two boxes belong to this dialog and are copied by hand. The options must be complete
    // before Ejecutar, since both lambdas refer to this object.
    opciones.mostrarDepreciacion = m_mostrar->isChecked();
    opciones.incluirBajas = m_bajas->isChecked();
    Ejecutar([&] { return UDatosDepreciadosTotalmente::Abrir(m_global, opciones); },
             [&] { UDatosDepreciadosTotalmente::Imprimir(m_global, opciones); });
}

void RegistrarRepDepreciadosTotalmente(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepDepreciadosTotalmente>(ventanas, QStringLiteral("TRepDepreciadosTotalmente"), global);
}
