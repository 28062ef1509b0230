/*
 * Collects a fiscal year and a destination folder and hands both to UDatosInforme05AAGR::Generar,
 * which does the work. The dialog does no checking of its own: Generar's answer names the field to
 * go back to, and the focus moves there. The folder can be typed or picked through the folder
 * chooser.
 */
#include "reports/U_Informe05AAGR.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "reports/U_DatosInforme05AAGR.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TInforme05AAGR::TInforme05AAGR(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TInforme05AAGR"), QStringLiteral("Informe 05A-AGR"), parent) {
    m_fiscal = new QLineEdit(this);
    m_fiscal->setObjectName(QStringLiteral("EdFiscal"));
    m_fiscal->setMinimumWidth(70);
    m_fiscal->installEventFilter(this);
    m_archivo = new QLineEdit(this);
    m_archivo->setObjectName(QStringLiteral("EdArchivo"));
    m_archivo->setMinimumWidth(260);
    m_archivo->installEventFilter(this);
    auto* ruta = new QToolButton(this);
    ruta->setObjectName(QStringLiteral("BtnRuta"));
    ruta->setText(QStringLiteral("..."));
    // Without focus of its own, the button stays out of the tab order; the folder field is given
    // the same action below.
    ruta->setFocusPolicy(Qt::NoFocus);
    connect(ruta, &QToolButton::clicked, this, [this] { BtnRutaClick(); });
    QGroupBox* datos =
        CajaCampos(QStringLiteral("Datos Entrada"), {{QStringLiteral("Año Fiscal"), m_fiscal},
                                                     {QStringLiteral("Ruta Archivo"), ConBoton(m_archivo, ruta)}});
    CrearImprimir(QStringLiteral("&Aceptar"));
    CrearCancelar();
    Disponer({datos});
    OcultarAlImprimir(false);
    OrdenRetorno({m_fiscal, m_archivo});
    EspacioAccion(m_archivo, [this] { BtnRutaClick(); });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TInforme05AAGR::BtnRutaClick() {
    const std::optional<QString> carpeta = interaction::service().chooseFolder(
        QStringLiteral("Seleccionar Ubicación:"), m_global.Rutas.Ruta(QStringLiteral("C:/")));
    // When the chooser answers no folder, the field is emptied.
    m_archivo->setText(carpeta.value_or(QString()));
    m_archivo->setFocus();
}

void TInforme05AAGR::BtnimprimirClick() {
    // The texts go as typed. Ano and Carpeta send the user back to the matching field, and Ninguno
    // leaves the focus where it is.
    switch (UDatosInforme05AAGR::Generar(m_global, m_fiscal->text(), m_archivo->text())) {
    case UDatosInforme05AAGR::TCampo::Ano:
        m_fiscal->setFocus();
        break;
    case UDatosInforme05AAGR::TCampo::Carpeta:
        m_archivo->setFocus();
        break;
    case UDatosInforme05AAGR::TCampo::Ninguno:
        break;
    }
}

void RegistrarInforme05AAGR(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TInforme05AAGR>(ventanas, QStringLiteral("TInforme05AAGR"), global);
}
