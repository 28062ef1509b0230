/*
 * Offers the accumulated cost report with printing and workbook export on one shared path. The
 * constructor sets the option boxes to the state that matches a checked detail box, and
 * ChkdetalleArtClick keeps the dependent boxes in step when the user clicks it. Both output
 * buttons end in BtnimprimirClick, whose flag chooses the workbook or the printed layout once the
 * data has been requested.
 */
#include "reports/U_RepCostoAcumXCC.h"

#include "reports/U_DatosCostoAcumXCC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TRepCostoAcumXCC::TRepCostoAcumXCC(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepCostoAcumXCC"), QStringLiteral("Costo Acumulado x Codigo Contable"),
                      parent) {
    const TRango& c =
        CrearRango("EdPUCini", "EdPUCfin", "BtnPUCIni", "BtnPUCfin", QStringLiteral("TCodcontable"), true);
    const TRango& s =
        CrearRango("EdServini", "EdServfin", "BtnServini", "BtnServfin", QStringLiteral("TServicio"), false);
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir"),
                                  {{QStringLiteral("Cod. Contable Inicial"), ConBoton(c.inicio, c.botonInicio)},
                                   {QStringLiteral("Cod. Contable Final"), ConBoton(c.fin, c.botonFin)},
                                   {QStringLiteral("Servicio Inicial"), ConBoton(s.inicio, s.botonInicio)},
                                   {QStringLiteral("Servicio Final"), ConBoton(s.fin, s.botonFin)},
                                   {QStringLiteral("Mes"), CrearMes()},
                                   {QStringLiteral("Tipo"), CrearTipo()}});
    m_detalle = CrearCasilla("ChkdetalleArt", QStringLiteral("Detalle de Articulos"), true);
    m_info = CrearCasilla("ChkInfoActivo", QStringLiteral("Mostrar Información del Activo"), true);
    m_soloCosto = CrearCasilla("ChkMosSoloCosto", QStringLiteral("Mostrar solo costo de compra"), false);
    // The two summary boxes start unchecked and disabled because the detail box starts checked. No
    // click has happened yet, so the handler cannot set this state and it must be written here.
    m_soloCosto->setEnabled(false);
    m_aumentos = CrearCasilla("ChkMostAumyDism", QStringLiteral("Mostrar aumentos y disminuciones"), false);
    m_aumentos->setEnabled(false);
    m_bodega = CrearCasilla("chkinclubod", QStringLiteral("Incluir Articulos en Bodega"), false);
    m_componentes = CrearCasilla("chkDetComp", QStringLiteral("Detallar Componentes"), true);
    QGroupBox* opciones = CajaOpciones({m_detalle, m_info, m_soloCosto, m_aumentos, m_bodega,
                                        CrearNiif(QStringLiteral("Imprimir Valores NIIF")), m_componentes});
    QGroupBox* titulo = CajaTitulo(QStringLiteral("Titulo "));
    CrearImprimir();
    CrearExcel()->setObjectName(QStringLiteral("btnExportEx"));
    m_excel->setText(QStringLiteral("Exportar"));
    CrearCancelar();
    Disponer({rango, opciones, titulo});

    OrdenRetorno(CajasRangos() + QList<QWidget*>{m_mes, m_tipo, m_detalle, m_info, m_soloCosto, m_aumentos, m_bodega,
                                                 m_niif, m_componentes, m_titulo});
    // The clicked signal follows the user's action and is not emitted by setChecked(). Code that
    // changes the detail box itself must also call ChkdetalleArtClick, or the dependent boxes keep
    // their old state.
    connect(m_detalle, &QCheckBox::clicked, this, &TRepCostoAcumXCC::ChkdetalleArtClick);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(false); });
    connect(m_excel, &QPushButton::clicked, this, [this] { BtnimprimirClick(true); });
}

// Receives the new state of the detail box. With false, the summary boxes become enabled and
// checked while the components box is cleared and disabled; with true, the reverse happens.
void TRepCostoAcumXCC::ChkdetalleArtClick(bool detalle) {
    for (QCheckBox* resumen : {m_soloCosto, m_aumentos}) {
        resumen->setEnabled(!detalle);
        resumen->setChecked(!detalle);
    }
    m_componentes->setEnabled(detalle);
    m_componentes->setChecked(detalle);
    m_info->setEnabled(detalle);
    // The information box is cleared with the detail but not checked again when the detail
    // returns. After unchecking and rechecking the detail, components are on and information is
    // off but can be chosen.
    if (!detalle)
        m_info->setChecked(false);
}

void TRepCostoAcumXCC::BtnimprimirClick(bool exportar) {
    TOpcionesReporte opciones = Opciones();
    // The components choice travels in the common options, the other three boxes in
    // TOpcionesCosto. Both are read once, so Abrir and the output work from the same choices.
    opciones.detallarComponentes = m_componentes->isChecked();
    const UDatosCostoAcumXCC::TOpcionesCosto costo{
        .infoActivo = m_info->isChecked(), .soloCosto = m_soloCosto->isChecked(), .aumentos = m_aumentos->isChecked()};
    Ejecutar([&] { return UDatosCostoAcumXCC::Abrir(m_global, opciones, costo); },
             [&] {
                 if (exportar)
                     UDatosCostoAcumXCC::CreaExcel(m_global, opciones, costo);
                 else
                     UDatosCostoAcumXCC::Imprimir(m_global, opciones, costo);
             });
}

void RegistrarRepCostoAcumXCC(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepCostoAcumXCC>(ventanas, QStringLiteral("TRepCostoAcumXCC"), global);
}
