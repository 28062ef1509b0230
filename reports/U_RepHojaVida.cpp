/*
 * Fills m_items while opening and prints from that same list, so Imprimir depends on an earlier
 * Abrir. The options matter only to the opening step, which is why Imprimir leaves its parameter
 * unnamed.
 */
#include "reports/U_RepHojaVida.h"

TRepHojaVida::TRepHojaVida(TGlobalC& global)
    : TDialogoHojaVida(global, QStringLiteral("TRepHojaVida"), QStringLiteral("Hoja de Vida")) {}

bool TRepHojaVida::Abrir(const UDatosHojaVida::TOpciones& o) {
    return UDatosHojaVida::AbrirLista(m_global, o, m_items);
}

void TRepHojaVida::Imprimir(const UDatosHojaVida::TOpciones&) {
    UDatosHojaVida::ImprimirLista(m_global, m_items);
}

void RegistrarRepHojaVida(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepHojaVida>(ventanas, QStringLiteral("TRepHojaVida"), global);
}
