/*
 * Builds the dialog for the inventory of computers and runs it from its print button. A click
 * reads the two ranges into options, AbrirInventario fills m_items from them, and
 * ImprimirInventario works from that list. The list is a member, so it remains in the dialog after
 * the click.
 */
#include "reports/U_RepInvSoftware.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepInvSoftware::TRepInvSoftware(TGlobalC& global)
    : TDialogoReporte(global, QStringLiteral("TRepInvSoftware"), QStringLiteral("Inventario de Equipos con S.O.")) {
    TRango& articulos =
        CrearRango("EdcodArtIni", "EdCodArtFin", "BtnArtIni", "BtnArtFin", QStringLiteral("TMaterial"), true);
    TRango& servicios =
        CrearRango("EdcodServIni", "EdcodServFin", "BtnServIni", "BtnServFin", QStringLiteral("TServicio"), true);
    // Turns off the copy from start to end for both ranges, so each end has to be filled in its
    // own right.
    articulos.copiarAlSalir = false;
    servicios.copiarAlSalir = false;
    m_artIni = articulos.inicio, m_artFin = articulos.fin, m_servIni = servicios.inicio, m_servFin = servicios.fin;
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir "),
                   {{QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)},
                    {QStringLiteral("Servicio Inicial"), ConBoton(servicios.inicio, servicios.botonInicio)},
                    {QStringLiteral("Servicio Final"), ConBoton(servicios.fin, servicios.botonFin)}});
    CrearImprimir();
    CrearCancelar();
    Disponer({rango});
    OrdenRetorno({m_artIni, m_artFin, m_servIni, m_servFin});
    OcultarAlImprimir(false);
    // The options are read once, before either step, so later edits in the boxes do not affect the
    // run under way.
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        const UDatosHojaVida::TOpciones o = OpcionesInventario();
        Ejecutar([&] { return UDatosHojaVida::AbrirInventario(m_global, o, m_items); },
                 [&] { UDatosHojaVida::ImprimirInventario(m_global, m_items); });
    });
}

// Sets just the two ranges; artxHoja and tipo keep the defaults of TOpciones, as this dialog has
// no control for them.
UDatosHojaVida::TOpciones TRepInvSoftware::OpcionesInventario() const {
    return {.servicioIni = m_servIni->text(),
            .servicioFin = m_servFin->text(),
            .articuloIni = m_artIni->text(),
            .articuloFin = m_artFin->text()};
}

void RegistrarRepInvSoftware(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepInvSoftware>(ventanas, QStringLiteral("TRepInvSoftware"), global);
}
