/*
 * Takes a range of article codes and has UDatosSIGA generate the SIGA workbook from it. Unlike the
 * dialogs that give Ejecutar an opening and an output step, this one makes a single call and uses
 * its result to decide whether to close.
 */
#include "reports/U_RepSIGA.h"

#include "reports/U_DatosSIGA.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepSIGA::TRepSIGA(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepSIGA"), QStringLiteral("SIGA"), parent) {
    TRango& articulos =
        CrearRango("EdcodArtIni", "EdCodArtFin", "BtnArtIni", "BtnArtFin", QStringLiteral("TMaterial"), true);
    articulos.copiarAlSalir = false;
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir "),
                   {{QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)}});
    rango->setObjectName(QStringLiteral("Grango"));
    CrearImprimir(QStringLiteral("Generar"));
    CrearCancelar();
    Disponer({rango});
    OcultarAlImprimir(false);
    OrdenRetorno({articulos.inicio, articulos.fin});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepSIGA::BtnimprimirClick() {
    const TOpcionesReporte o = Opciones();
    // Only a true result closes the dialog as accepted; on false it stays open with its range,
    // ready for another try.
    if (UDatosSIGA::Generar(m_global, o.articuloIni, o.articuloFin))
        accept();
}

void RegistrarRepSIGA(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepSIGA>(ventanas, QStringLiteral("TRepSIGA"), global);
}
