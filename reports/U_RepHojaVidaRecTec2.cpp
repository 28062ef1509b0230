/*
 * Configures the shared life sheet dialog with both optional controls, the page-per-asset box and
 * the kind list, and forwards its two steps to UDatosHojaVida. It keeps no rows of its own: Abrir
 * and Imprimir receive the same options.
 */
#include "reports/U_RepHojaVidaRecTec2.h"

TRepHojaVidaRecTec2::TRepHojaVidaRecTec2(TGlobalC& global)
    : TDialogoHojaVida(global, QStringLiteral("TRepHojaVidaRecTec2"),
                       QStringLiteral("Hoja de Vida Recurso Tecnológico 2"),
                       QStringLiteral("Mostrar Artículos por Hoja"), true) {}

bool TRepHojaVidaRecTec2::Abrir(const UDatosHojaVida::TOpciones& o) {
    return UDatosHojaVida::AbrirRecTec2(m_global, o);
}

void TRepHojaVidaRecTec2::Imprimir(const UDatosHojaVida::TOpciones& o) {
    UDatosHojaVida::ImprimirRecTec2(m_global, o);
}

void RegistrarRepHojaVidaRecTec2(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepHojaVidaRecTec2>(ventanas, QStringLiteral("TRepHojaVidaRecTec2"), global);
}
