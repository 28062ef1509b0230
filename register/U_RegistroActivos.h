#pragma once

#include <memory>

class TDatosAc;
class TEntradasMaterial;
class TGLobalAC;
class TGlobalC;
class TReglasHojaVidaPC;
class TReglasImagen;
class TReglasMaterial;
struct TPrograma;

// The asset register in the program: the entries of the asset card and the record rules of the
// assets, their pictures and the computers' life sheets over the asset data module, created before
// any asset window and kept until the windows are gone.
class TRegistroActivos {
public:
    TRegistroActivos(TGlobalC& global, TDatosAc& datosAc);
    ~TRegistroActivos();
    TRegistroActivos(const TRegistroActivos&) = delete;
    TRegistroActivos& operator=(const TRegistroActivos&) = delete;

    // Registers the dialogs on one asset, the companion-row dialogs, the pictures, the computers'
    // life sheet and the asset card, with the card's entries in their order; the card's
    // operations read the posting engine's settings.
    void Registrar(const TPrograma& programa, const TGLobalAC& motor);

private:
    std::unique_ptr<TEntradasMaterial> m_entradas;
    std::unique_ptr<TReglasMaterial> m_reglasMaterial;
    std::unique_ptr<TReglasImagen> m_reglasImagen;
    std::unique_ptr<TReglasHojaVidaPC> m_reglasHojaVida;
};
