/*
 * Asks for an account range, a period and a level of detail, and runs the impairment report. The
 * period list is built here from the texts the data module supplies, and the click handler turns
 * its position into the month number used by both the opening and the printing.
 */
#include "reports/U_RepDeterioroXcc.h"

#include "reports/U_DatosDeterioroXcc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepDeterioroXcc::TRepDeterioroXcc(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepDeterioroXcc"), QStringLiteral("Deterioros Por Codigo Contable"),
                      parent) {
    TRango& cuentas =
        CrearRango("Edctainicial", "Edctafinal", "BtnCtaInicial", "BtnCtaFinal", QStringLiteral("TCodcontable"), false);
    cuentas.copiarAlSalir = false;
    // The end is typed in capitals, the start as typed.
    EnMayusculas(cuentas.fin);
    m_periodo = new QComboBox(this);
    m_periodo->setObjectName(QStringLiteral("cmbperiodo"));
    m_periodo->addItems(UDatosDeterioroXcc::Periodos());
    // The filter lets the dialog see the list's events, key presses included, before the list
    // handles them.
    m_periodo->installEventFilter(this);
    m_detalle = CrearCasilla("chkDetalle", QStringLiteral("Detalle de Articulos"), false);
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Còdigo Contable Inicial"), ConBoton(cuentas.inicio, cuentas.botonInicio)},
                    {QStringLiteral("Código Contable Final"), ConBoton(cuentas.fin, cuentas.botonFin)},
                    {QStringLiteral("Periodo"), m_periodo},
                    {QString(), m_detalle}});
    CrearImprimir(QStringLiteral("Imprimir"))->setObjectName(QStringLiteral("BtnImprimir"));
    CrearCancelar(QStringLiteral("Cancelar"));
    Disponer({rango});
    OcultarAlImprimir(false);
    OrdenRetorno({cuentas.inicio, cuentas.fin, m_periodo, m_detalle});
    EspacioElige(m_periodo, cuentas.fin);
    EspacioElige(m_detalle, cuentas.fin);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

void TRepDeterioroXcc::BtnImprimirClick() {
    TOpcionesReporte opciones = Opciones();
    // List positions start at 0 and months at 1, so the first entry gives 1 and the third gives 3.
    // Filling the empty list selected its first entry, so the index is not -1 as long as
    // Periodos() returns something. The order of those texts therefore decides the number, and
    // reordering them would change the month requested.
    opciones.mes = m_periodo->currentIndex() + 1;
    Ejecutar([&] { return UDatosDeterioroXcc::Abrir(m_global, opciones); },
             [&] { UDatosDeterioroXcc::Imprimir(m_global, opciones); });
}

void RegistrarRepDeterioroXcc(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepDeterioroXcc>(ventanas, QStringLiteral("TRepDeterioroXcc"), global);
}
