/*
 * Builds the dialog of the monthly depreciation table and sends its result to print or to a
 * workbook. The constructor takes the shared month options from the base class, adjusts two of
 * them, adds its own boxes and links the two that cannot be combined. The print and workbook
 * buttons call the same handler with a different flag, so both outputs start from the same options
 * and the same opening of the data.
 */
#include "reports/U_RepDepreciaciones.h"

#include "reports/U_DatosDepreciaciones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TRepDepreciaciones::TRepDepreciaciones(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepDepreciaciones"), QStringLiteral("Ajustes y Depreciaciones"),
                      parent) {
    const TRango& a = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                 QStringLiteral("TMaterial"), true);
    const TRango& g =
        CrearRango("EdGrupoini", "Edgrupofin", "BtnGrupoIni", "BtnGrupofin", QStringLiteral("TGrupmat"), true);
    const TRango& c =
        CrearRango("EdPUCini", "EdPUCfin", "BtnPUCIni", "BtnPUCfin", QStringLiteral("TCodcontable"), true);
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir"),
                                  {{QStringLiteral("Articulo Inicial"), ConBoton(a.inicio, a.botonInicio)},
                                   {QStringLiteral("Articulo Final"), ConBoton(a.fin, a.botonFin)},
                                   {QStringLiteral("Grupo Inicial"), ConBoton(g.inicio, g.botonInicio)},
                                   {QStringLiteral("Grupo Final"), ConBoton(g.fin, g.botonFin)},
                                   {QStringLiteral("Cod. Contable Ini"), ConBoton(c.inicio, c.botonInicio)},
                                   {QStringLiteral("Cod. Contable Fin"), ConBoton(c.fin, c.botonFin)},
                                   {QStringLiteral("Tipo"), CrearTipo()},
                                   {QStringLiteral("Mes"), CrearMes()}});
    // This call has to come before the next two lines, which use m_detalle and m_bodega to change
    // the text of one box and the state of the other.
    CrearOpcionesMes(QStringLiteral("Agrupar por Cuenta Inventario"));
    m_detalle->setText(QStringLiteral("Detalle de Articulos"));
    m_bodega->setChecked(false);
    m_componentes = CrearCasilla("chkDetComp", QStringLiteral("Detallar Componentes"), false);
    m_excluirCero = CrearCasilla("ChkNoValorCero", QStringLiteral("No incluir articulos con valor cero"), false);
    QGroupBox* opciones = CajaOpciones({m_porCuenta, m_porGrupo, m_detalle, m_bodega, m_excluirDepreciados, CrearNiif(),
                                        m_componentes, m_excluirCero});
    QGroupBox* titulo = CajaTitulo();
    CrearImprimir();
    CrearCancelar();
    CrearExcel()->setObjectName(QStringLiteral("btnExportEx"));
    Disponer({rango, opciones, titulo});

    // The range entries come first, through CajasRangos(), so the three ranges must already exist
    // here. The remaining widgets follow in the order given.
    OrdenRetorno(CajasRangos() + QList<QWidget*>{m_tipo, m_mes, m_porCuenta, m_porGrupo, m_detalle, m_bodega,
                                                 m_excluirDepreciados, m_niif, m_componentes, m_excluirCero, m_titulo});
    // Each of the two options, checked, unchecks and disables the other.
    for (auto [una, otra] : {std::pair{m_componentes, m_excluirCero}, std::pair{m_excluirCero, m_componentes}})
        connect(una, &QCheckBox::toggled, this, [otra](bool marcada) {
            // Clearing the other box when it is already unchecked emits no signal. If it was
            // checked, its own handler runs with false and merely enables this box, so the two
            // handlers do not call each other without end.
            if (marcada)
                otra->setChecked(false);
            // Runs for both states. Unchecking one box makes the other available again but does
            // not restore a tick it had before.
            otra->setEnabled(!marcada);
        });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(false); });
    connect(m_excel, &QPushButton::clicked, this, [this] { BtnimprimirClick(true); });
}

void TRepDepreciaciones::BtnimprimirClick(bool excel) {
    TOpcionesReporte opciones = Opciones();
    // The components box is declared in this dialog, so its state is added by hand to what
    // Opciones() returns.
    opciones.detallarComponentes = m_componentes->isChecked();
    Ejecutar([&] { return UDatosDepreciaciones::Abrir(m_global, opciones); },
             [&] {
                 // The flag matters only at this point: the opening of the data is the same for
                 // print and workbook.
                 if (excel)
                     UDatosDepreciaciones::CreaExcel(m_global, opciones);
                 else
                     UDatosDepreciaciones::Imprimir(m_global, opciones);
             });
}

void RegistrarRepDepreciaciones(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepDepreciaciones>(ventanas, QStringLiteral("TRepDepreciaciones"), global);
}
