/*
 * Builds the dialog of a monthly inventory report and runs it. The constructor creates the ranges,
 * the lists and the options, lays them out and sets the order in which Return walks them. A click
 * on the print button takes one copy of the options, and both the opening of the data and the
 * printing work from that copy.
 */
#include "reports/U_RepContraloria.h"

#include "reports/U_DatosContraloria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepContraloria::TRepContraloria(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepContraloria"), QStringLiteral("Contraloria"), parent) {
    const TRango& cuentas =
        CrearRango("EdPUCini", "EdPUCfin", "BtnPUCIni", "BtnPUCfin", QStringLiteral("TCodcontable"), true);
    const TRango& servicios =
        CrearRango("EdServini", "EdServfin", "BtnServini", "BtnServfin", QStringLiteral("TServicio"), false);
    QComboBox* mes = CrearMes();
    // Only the displayed text changes to capitals. The entries keep their positions, so code that
    // reads the month by index is not affected.
    for (int i = 0; i < mes->count(); ++i)
        mes->setItemText(i, mes->itemText(i).toUpper());
    CrearTipo();
    const TRango& articulos = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                         QStringLiteral("TMaterial"), true);
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Cod. Contable Inicial"), ConBoton(cuentas.inicio, cuentas.botonInicio)},
                    {QStringLiteral("Cod. Contable Final"), ConBoton(cuentas.fin, cuentas.botonFin)},
                    {QStringLiteral("Servicio Inicial"), ConBoton(servicios.inicio, servicios.botonInicio)},
                    {QStringLiteral("Servicio Final"), ConBoton(servicios.fin, servicios.botonFin)},
                    {QStringLiteral("Mes"), mes},
                    {QStringLiteral("Tipo"), m_tipo},
                    {QStringLiteral("Articulo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Articulo Final"), ConBoton(articulos.fin, articulos.botonFin)}});
    m_detalle = CrearCasilla("ChkdetalleArt", QStringLiteral("Detalle de Articulos"), true);
    QGroupBox* opciones = CajaOpciones({m_detalle, CrearNiif()});
    QGroupBox* titulo = CajaTitulo(QStringLiteral("Titulo "));
    CrearImprimir();
    CrearCancelar();
    Disponer({rango, opciones, titulo});
    // The list copies the pointers as they are at this moment, so it has to come after the
    // creation of the widgets it names.
    OrdenRetorno({cuentas.inicio, cuentas.fin, servicios.inicio, servicios.fin, m_mes, m_tipo, articulos.inicio,
                  articulos.fin, m_detalle, m_niif, m_titulo});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepContraloria::BtnimprimirClick() {
    // Both lambdas below hold a reference to this local, so they may run only while Ejecutar is
    // still on the stack.
    const TOpcionesReporte opciones = Opciones();
    Ejecutar([&] { return UDatosContraloria::Abrir(m_global, opciones); },
             [&] { UDatosContraloria::Imprimir(m_global, opciones); });
}

void RegistrarRepContraloria(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepContraloria>(ventanas, QStringLiteral("TRepContraloria"), global);
}
