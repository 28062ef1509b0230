/*
 * Offers the full set of monthly depreciation options and sends them to the printer report or to a
 * workbook. Both buttons end in the same method, so the data is opened the same way for either
 * output and only the last step differs. The constructor creates the controls first, then arranges
 * them, then sets the Enter order over them.
 */
#include "reports/U_RepResumenDepre.h"

#include "reports/U_DatosResumenDepre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TRepResumenDepre::TRepResumenDepre(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepResumenDepre"), QStringLiteral("Resumen Mensual Depreciaciones"),
                      parent) {
    // CrearTipo and CrearMes are called inside this list, so m_tipo and m_mes are ready only after
    // it; the Enter order below relies on them.
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   RangosArticuloCuenta() + QList<std::pair<QString, QWidget*>>{{QStringLiteral("Tipo"), CrearTipo()},
                                                                                {QStringLiteral("Mes"), CrearMes()}});
    // The group box below takes the option controls made here, so this call has to precede it.
    CrearOpcionesMes();
    m_excluirCero = CrearCasilla("ChkExcArtCero", QStringLiteral("Excluir Articulos con Costo Cero"), false);
    QGroupBox* opciones =
        CajaOpciones({m_porCuenta, m_porGrupo, m_detalle, m_bodega, m_excluirDepreciados, m_excluirCero, CrearNiif()});
    QGroupBox* titulo = CajaTitulo();
    CrearImprimir();
    CrearExcel();
    CrearCancelar();
    Disponer({rango, opciones, titulo});

    OrdenRetorno(CajasRangos() + QList<QWidget*>{m_tipo, m_mes, m_porCuenta, m_porGrupo, m_detalle, m_bodega,
                                                 m_excluirDepreciados, m_excluirCero, m_niif, m_titulo});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(false); });
    connect(m_excel, &QPushButton::clicked, this, [this] { BtnimprimirClick(true); });
}

void TRepResumenDepre::BtnimprimirClick(bool excel) {
    // One snapshot of the options serves the opening and the output, which therefore describe the
    // same selection.
    const TOpcionesReporte opciones = Opciones();
    Ejecutar([&] { return UDatosResumenDepre::Abrir(m_global, opciones); },
             [&] {
                 if (excel)
                     UDatosResumenDepre::CreaExcel(m_global, opciones);
                 else
                     UDatosResumenDepre::Imprimir(m_global, opciones);
             });
}

void RegistrarRepResumenDepre(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepResumenDepre>(ventanas, QStringLiteral("TRepResumenDepre"), global);
}
