/*
 * Asks for two dates and a delivering third party, and prints the valuation and impairment
 * documents that match. The click goes on only with valid dates, then opens the data by parsed
 * dates and third party, and prints with the date texts. The third party affects the opening step
 * alone and is not handed to the printing.
 */
#include "reports/U_RepValorizacionDete.h"

#include "reports/U_DatosValorizacionDete.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepValorizacionDete::TRepValorizacionDete(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepValorizacionDete"),
                      QStringLiteral("Reporte Valorizaciones/Deterioros"), parent) {
    CrearFechas();
    // Space is typed like any other key; only the button opens the picker.
    const TCampo tercero = CrearCampoConArgumentos(
        "Edproveedor", "btnProveedor", QStringLiteral("TTerceros"),
        [] {
            return QVariantMap{{QStringLiteral("terceros"), QStringLiteral("todos")}};
        },
        false);
    m_tercero = tercero.caja;
    EnMayusculas(m_tercero);
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a Imprimir"),
                                  {{QStringLiteral("Fecha Inicial"), m_fechaInicial},
                                   {QStringLiteral("Fecha Final"), m_fechaFinal},
                                   {QStringLiteral("Tercero entrega"), ConBoton(m_tercero, tercero.boton)}});
    CrearImprimir(QStringLiteral("Imprimir"))->setObjectName(QStringLiteral("BtnAceptar"));
    CrearCancelar(QStringLiteral("Cancelar"));
    Disponer({rango});
    OcultarAlImprimir(false);
    OrdenRetorno({m_fechaInicial, m_fechaFinal, m_tercero});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

void TRepValorizacionDete::BtnAceptarClick() {
    // The check has to come before the conversion below, so that only dates it has accepted are
    // parsed.
    if (!FechasValidas(QStringLiteral("Formato de Fecha No Valido")))
        return;
    const QDate desde = FechaDe(m_fechaInicial->text()), hasta = FechaDe(m_fechaFinal->text());
    // The texts are copied once, so both steps work from the values present at the click. An empty
    // third party is passed on as it is.
    const QString tercero = m_tercero->text(), inicial = m_fechaInicial->text(), final_ = m_fechaFinal->text();
    Ejecutar([&] { return UDatosValorizacionDete::Abrir(m_global, desde, hasta, tercero); },
             [&] { UDatosValorizacionDete::Imprimir(m_global, inicial, final_); });
}

void RegistrarRepValorizacionDete(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepValorizacionDete>(ventanas, QStringLiteral("TRepValorizacionDete"), global);
}
