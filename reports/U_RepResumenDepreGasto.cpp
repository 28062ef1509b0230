/*
 * Prints the depreciation summary by debit account from an article and account range, a month and
 * two checkboxes. The click takes one snapshot of the options, opens the data with it and then
 * prints with the same values. There is no workbook output here, so the print button needs no
 * flag.
 */
#include "reports/U_RepResumenDepreGasto.h"

#include "reports/U_DatosResumenDepreGasto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepResumenDepreGasto::TRepResumenDepreGasto(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepResumenDepreGasto"),
                      QStringLiteral("Resumen Depreciaciones por Cuenta Débito"), parent) {
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir"),
                                  RangosArticuloCuenta(true) +
                                      QList<std::pair<QString, QWidget*>>{{QStringLiteral("Mes"), CrearMes()}});
    // The two checkboxes are created one by one, without CrearOpcionesMes, because this dialog
    // shows none of the other monthly options.
    m_detalle = CrearCasilla("ChkdetalleArt", QStringLiteral("Detalle de Artículos"), true);
    m_bodega = CrearCasilla("chkinclubod", QStringLiteral("Incluir Artículos en Bodega"), true);
    QGroupBox* opciones = CajaOpciones({m_detalle, m_bodega});
    CrearImprimir();
    CrearCancelar();
    Disponer({rango, opciones});

    // The range boxes lead the Enter order, followed by the month and the two checkboxes.
    OrdenRetorno(CajasRangos() + QList<QWidget*>{m_mes, m_detalle, m_bodega});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepResumenDepreGasto::BtnimprimirClick() {
    const TOpcionesReporte opciones = Opciones();
    Ejecutar([&] { return UDatosResumenDepreGasto::Abrir(m_global, opciones); },
             [&] { UDatosResumenDepreGasto::Imprimir(m_global, opciones); });
}

void RegistrarRepResumenDepreGasto(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepResumenDepreGasto>(ventanas, QStringLiteral("TRepResumenDepreGasto"), global);
}
