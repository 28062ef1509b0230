/*
 * Prints the depreciation summary between two months. It needs two month lists, told apart by
 * their object names, and the click first asks UDatosResumenDepreRango whether it refuses the
 * chosen options. A refusal comes back as the name of a list, which receives the focus; otherwise
 * the data is opened and printed with that same snapshot of options.
 */
#include "reports/U_RepResumenDepreRango.h"

#include "reports/U_DatosResumenDepreRango.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TRepResumenDepreRango::TRepResumenDepreRango(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepResumenDepreRango"),
                      QStringLiteral("Resumen Depreciaciones Entre Rangos"), parent) {
    // These object names are also lookup keys for the click, so they have to match the names that
    // Rehusar returns.
    QComboBox* inicial = CrearMes("CmbMes");
    QComboBox* final_ = CrearMes("CmbFin");
    // The unlabelled empty widget takes a place of its own between the type and the two periods.
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir"),
                                  RangosArticuloCuenta() +
                                      QList<std::pair<QString, QWidget*>>{{QStringLiteral("Tipo"), CrearTipo()},
                                                                          {QString(), new QWidget(this)},
                                                                          {QStringLiteral("Periodo Inicial"), inicial},
                                                                          {QStringLiteral("Periodo Final"), final_}});
    CrearOpcionesMes();
    QGroupBox* opciones =
        CajaOpciones({m_porCuenta, m_porGrupo, m_detalle, m_bodega, m_excluirDepreciados, CrearNiif()});
    QGroupBox* titulo = CajaTitulo();
    CrearImprimir();
    CrearCancelar();
    Disponer({rango, opciones, titulo});

    MesEnCadaMuestra(false);
    // This sets the general order; the call below it then replaces the step after the first month.
    OrdenRetorno(CajasRangos() + QList<QWidget*>{m_tipo, inicial, final_, m_porCuenta, m_porGrupo, m_detalle, m_bodega,
                                                 m_excluirDepreciados, m_niif, m_titulo});
    // Both month lists go on to the first radio.
    SiguienteRetorno(inicial, m_porCuenta);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepResumenDepreRango::BtnimprimirClick() {
    const TOpcionesReporte opciones = Opciones();
    // An empty answer means go on. An answer of "CmbMes", for example, puts the focus on the
    // initial month and ends the click before any data is opened.
    if (const QString lista = UDatosResumenDepreRango::Rehusar(m_global, opciones); !lista.isEmpty()) {
        findChild<QComboBox*>(lista)->setFocus();
        return;
    }
    Ejecutar([&] { return UDatosResumenDepreRango::Abrir(m_global, opciones); },
             [&] { UDatosResumenDepreRango::Imprimir(m_global, opciones); });
}

void RegistrarRepResumenDepreRango(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepResumenDepreRango>(ventanas, QStringLiteral("TRepResumenDepreRango"), global);
}
