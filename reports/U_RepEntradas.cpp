/*
 * Collects the filters of the asset entries report, checks them and runs it. The constructor
 * builds the dates, supplier, group and account entries and the acquisition list, and gives Return
 * and Tab separate orders. BtnAceptarClick works in stages: the dates are checked first, then the
 * fields are gathered into one constant structure, then UDatosEntradas::Revisar may refuse it, and
 * only after that is the data opened and printed.
 */
#include "reports/U_RepEntradas.h"

#include "platform/interaction/Service.h"
#include "reports/U_DatosEntradas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepEntradas::TRepEntradas(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepEntradas"), QStringLiteral("Entradas Devolutivos"), parent) {
    CrearFechas();
    const TCampo proveedor = CrearCampoConArgumentos("Edproveedor", "btnProveedor", QStringLiteral("TTerceros"), [] {
        return QVariantMap{{QStringLiteral("terceros"), QStringLiteral("otros")}};
    });
    m_proveedor = proveedor.caja;
    EnMayusculas(m_proveedor);
    TRango& grupos =
        CrearRango("EdGrupoIni", "EdGrupoFin", "BtnGrupoIni", "BtnGrupoFin", QStringLiteral("TGrupmat"), true);
    grupos.copiarAlSalir = false;
    m_grupoIni = grupos.inicio;
    m_grupoFin = grupos.fin;
    // The account pickers open on the code typed in their entry.
    const auto enCuenta = [](QLineEdit** caja) {
        // Captures the address of the member pointer, because the entry does not exist yet when
        // the function is made. The text is read when the picker asks for its arguments: an empty
        // entry gives an empty map, and "1670" gives codigo = "1670".
        return [caja] {
            const QString codigo = (*caja)->text();
            return codigo.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("codigo"), codigo}};
        };
    };
    const TCampo cuentaIni =
        CrearCampoConArgumentos("Edctainicial", "Btnctaini", QStringLiteral("TCodcontable"), enCuenta(&m_cuentaIni));
    const TCampo cuentaFin =
        CrearCampoConArgumentos("Edctafinal", "Btnctafin", QStringLiteral("TCodcontable"), enCuenta(&m_cuentaFin));
    // The argument functions above follow these pointers, so they must be assigned before a picker
    // is opened.
    m_cuentaIni = cuentaIni.caja;
    m_cuentaFin = cuentaFin.caja;
    m_cuentaFin->setText(QStringLiteral("ZZ"));
    EnMayusculas(m_cuentaFin);
    m_tipoAdquisicion = new QComboBox(this);
    m_tipoAdquisicion->setObjectName(QStringLiteral("CmbTipo"));
    // The blank entry lets the user go back to no acquisition type after choosing one.
    m_tipoAdquisicion->addItem(QString());
    m_tipoAdquisicion->addItems(UDatosEntradas::TiposAdquisicion());
    // Adding entries to an empty list selects the first one, so the selection is removed
    // explicitly. With index -1 or with the blank entry, currentText() is empty, and TipoSalDe
    // receives the same value in both cases.
    m_tipoAdquisicion->setCurrentIndex(-1);
    m_tipoAdquisicion->installEventFilter(this);
    for (QLineEdit* caja : {m_proveedor, m_grupoIni, m_grupoFin, m_cuentaIni, m_cuentaFin})
        caja->setMinimumWidth(120);
    m_detalle = CrearCasilla("Chkdetalle", QStringLiteral("Detallado"), true);
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango de Entradas"),
                                  {{QStringLiteral("Fecha Inicial"), m_fechaInicial},
                                   {QStringLiteral("Fecha Final"), m_fechaFinal},
                                   {QStringLiteral("Proveedor"), ConBoton(m_proveedor, proveedor.boton)},
                                   {QStringLiteral("Tipo de Adquisición"), m_tipoAdquisicion},
                                   {QStringLiteral("Grupo Inicial"), ConBoton(grupos.inicio, grupos.botonInicio)},
                                   {QStringLiteral("Grupo Final"), ConBoton(grupos.fin, grupos.botonFin)},
                                   {QStringLiteral("Código Contable Inicial"), ConBoton(m_cuentaIni, cuentaIni.boton)},
                                   {QStringLiteral("Código Contable Final"), ConBoton(m_cuentaFin, cuentaFin.boton)}});
    QGroupBox* opciones = CajaOpciones({m_detalle});
    CrearImprimir(QStringLiteral("Imprimir"))->setObjectName(QStringLiteral("BtnAceptar"));
    CrearCancelar(QStringLiteral("Cancelar"));
    Disponer({rango, opciones});
    OcultarAlImprimir(false);
    OrdenRetorno({m_fechaInicial, m_fechaFinal, m_proveedor, m_grupoIni, m_grupoFin, m_cuentaIni, m_cuentaFin});
    // Tab walks the Return order and then reaches the acquisition list and the box.
    const QList<QWidget*> tabulador{m_fechaInicial, m_fechaFinal, m_proveedor,       m_grupoIni, m_grupoFin,
                                    m_cuentaIni,    m_cuentaFin,  m_tipoAdquisicion, m_detalle,  m_imprimir};
    // Links each widget to the one before it, so the loop starts at 1: the ten widgets give nine
    // links, the last from the detail box to the print button.
    for (qsizetype i = 1; i < tabulador.size(); ++i)
        setTabOrder(tabulador[i - 1], tabulador[i]);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

void TRepEntradas::BtnAceptarClick() {
    // Must stay ahead of the structure below, which converts the same two texts with FechaDe.
    if (!FechasValidas(QStringLiteral("Formato de Fecha No Valido")))
        return;
    const UDatosEntradas::TOpcionesEntradas opciones{
        .fechaInicial = m_fechaInicial->text(),
        .fechaFinal = m_fechaFinal->text(),
        .desde = FechaDe(m_fechaInicial->text()),
        .hasta = FechaDe(m_fechaFinal->text()),
        .proveedor = m_proveedor->text(),
        .grupoIni = m_grupoIni->text(),
        .grupoFin = m_grupoFin->text(),
        .cuentaIni = m_cuentaIni->text(),
        .cuentaFin = m_cuentaFin->text(),
        .tipoSal = UDatosEntradas::TipoSalDe(m_tipoAdquisicion->currentText()),
        .detallado = m_detalle->isChecked(),
    };
    // A result means refusal and carries the message and the field at fault. Focus goes to the end
    // group for GrupoFinal and to the end account for anything else, so a new value of
    // TCampoEntradas would need its own case here.
    if (const auto rechazo = UDatosEntradas::Revisar(opciones)) {
        interaction::service().message(rechazo->mensaje);
        (rechazo->campo == UDatosEntradas::TCampoEntradas::GrupoFinal ? m_grupoFin : m_cuentaFin)->setFocus();
        return;
    }
    Ejecutar([&] { return UDatosEntradas::Abrir(m_global, opciones); },
             [&] { UDatosEntradas::Imprimir(m_global, opciones); });
}

void RegistrarRepEntradas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepEntradas>(ventanas, QStringLiteral("TRepEntradas"), global);
}
