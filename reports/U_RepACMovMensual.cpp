/*
 * Asks for an account range and a month and prints the monthly movement. The protected constructor
 * builds the fields but neither lays them out nor connects the print button; the public one and
 * the derived dialogs do both afterwards, each with its own boxes and handler. Derived reports
 * print through ImprimirMovimientos, while this dialog's own button goes to UDatosACMovMensual.
 */
#include "reports/U_RepACMovMensual.h"

#include "reports/U_DatosMovimientosCuenta.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepACMovMensual::TRepACMovMensual(TGlobalC& global, QWidget* parent)
    : TRepACMovMensual(global, QStringLiteral("TRepACMovMensual"), QStringLiteral("Movimiento Mensual"), parent) {
    DisponerMovimiento({}, {}, {});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

TRepACMovMensual::TRepACMovMensual(TGlobalC& global, const QString& clase, const QString& titulo, QWidget* parent)
    : TDialogoReporte(global, clase, titulo, parent) {
    m_cuentas =
        &CrearRango("Edctainicial", "Edctafinal", "Btnctaini", "Btnctafin", QStringLiteral("TCodcontable"), false);
    m_cuentas->copiarAlSalir = false;
    EnMayusculas(m_cuentas->fin);
    // Not the frame's month list: this one starts at January and keeps the last choice.
    m_periodo = new QComboBox(this);
    m_periodo->setObjectName(QStringLiteral("cmbperiodo"));
    // The items must stay in calendar order from January, because OpcionesMovimiento works the
    // month number out from the position.
    for (const QString& mes : NombresMeses())
        m_periodo->addItem(mes.toUpper());
    m_periodo->installEventFilter(this);
    EspacioElige(m_periodo, m_cuentas->fin);
    CrearImprimir();
    m_imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    CrearCancelar();
    OcultarAlImprimir(false);
}

void TRepACMovMensual::DisponerMovimiento(const QList<QWidget*>& cajas, const QList<QWidget*>& siguientes,
                                          const QList<QWidget*>& tabulados) {
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Movimiento Mensual"),
                   {{QString::fromUtf8("Còdigo Contable Inicial"), ConBoton(m_cuentas->inicio, m_cuentas->botonInicio)},
                    {QString::fromUtf8("Código Contable Final"), ConBoton(m_cuentas->fin, m_cuentas->botonFin)},
                    {QStringLiteral("Periodo"), m_periodo}});
    Disponer(QList<QWidget*>{rango} + cajas);
    OrdenRetorno(QList<QWidget*>{m_cuentas->inicio, m_cuentas->fin, m_periodo} + siguientes);
    const QList<QWidget*> tabulacion = QList<QWidget*>{m_cuentas->inicio, m_cuentas->fin, m_periodo} + tabulados +
                                       QList<QWidget*>{m_imprimir, m_cancelar};
    // Qt sets the Tab order one pair at a time, so the list is chained from each widget to the
    // next, ending with the print and cancel buttons.
    for (qsizetype i = 1; i < tabulacion.size(); ++i)
        setTabOrder(tabulacion[i - 1], tabulacion[i]);
}

// The list index starts at 0, so ENERO gives 1 and DICIEMBRE 12.
TOpcionesMovimiento TRepACMovMensual::OpcionesMovimiento() const {
    return {.cuentaIni = m_cuentas->inicio->text(),
            .cuentaFin = m_cuentas->fin->text(),
            .mes = m_periodo->currentIndex() + 1};
}

// The options are read once, so opening and printing work on the same choice even if the fields
// change in between.
void TRepACMovMensual::BtnImprimirClick() {
    const TOpcionesMovimiento opciones = OpcionesMovimiento();
    Ejecutar([&] { return UDatosACMovMensual::Abrir(m_global, opciones); },
             [&] { UDatosACMovMensual::Imprimir(m_global, opciones); });
}

void TRepACMovMensual::ImprimirMovimientos(TInformeMovimientos informe, const TOpcionesMovimiento& opciones) {
    // Empty optional and empty list differ: without a value the first step returns false, while a
    // list with no rows still counts as built. The second step dereferences it, so it may run only
    // after the first succeeded. Both capture locals by reference and must finish before this
    // method returns.
    std::optional<QList<UDatosMovimientosCuenta::TFilaMovimiento>> filas;
    Ejecutar(
        [&] {
            filas = UDatosMovimientosCuenta::Filas(m_global, opciones, informe);
            return filas.has_value();
        },
        [&] { UDatosMovimientosCuenta::Imprimir(m_global, opciones, informe, *filas); });
}

void RegistrarRepACMovMensual(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepACMovMensual>(ventanas, QStringLiteral("TRepACMovMensual"), global);
}
