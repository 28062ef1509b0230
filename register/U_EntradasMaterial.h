#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

class TDatosAc;
class TGlobalC;

namespace data {
class ClientDataSet;
}

// The operations the asset card offers on its current asset, each an entry of its option panel,
// of its grid's context menu or of its tool bar, in the order the card shows them. The card starts
// with no entry: the unit that builds an operation registers its action (and the guard that
// decides whether it runs) in the card's TEntradasMaterial, and the card shows the registered
// entries, in this order, with their captions and hints.
//
// How an operation is added:
//   1. Write the action and, where it has one, the guard; both receive the card's current asset
//      (TActivoActual below). A dialog the action opens is a modal window registered by name
//      (interaction::service().showModal); it reads the current asset itself from TDatosAc's
//      TMaterial (and its month rows from QSalajustes / QSalajustesNIIF), the same datasets the
//      card shows. When the dialog changed what the card shows, the action calls
//      activo.Actualizalockup() after it.
//   2. Register it from the program before the card is first shown:
//        entradas.Registrar(TEntradaMaterial::CopiarArticulo,
//                           {.Disponible = {},   // none: it always runs
//                            .Ejecutar = [](const TActivoActual& activo) { ... }});
//      app/Bienor.cpp owns the one TEntradasMaterial and hands it to RegistrarMaterial and to the
//      operations' own registration functions.
enum class TEntradaMaterial {
    // Option panel, top to bottom.
    Depreciacion,        // "Depreciación y Ajustes": depreciation and adjustments history
    Novedades,           // "Historial de Novedades": novelties history
    HojaVida,            // "Hoja de Vida": life sheet of the asset's kind
    DatosAdicionales,    // "Datos Adicionales": legal state and insurance data
    Imagenes,            // "Datos Adicionales": pictures and documents
    AdicionalesInmueble, // "Datos Adicionales": real-estate additional data
    // Grid's context menu, top to bottom; a separator follows the first item.
    RecalcularAjustes,  // "Recalcular Depreciación"
    RecalcularSaldos,   // "Recalcular Saldos"
    CopiarArticulo,     // "Copiar artículo como .."
    ModificarUbicacion, // "Modificar Ubicacion"
    ModificarEstado,    // "Modificar Estado"
    InfComodato,        // "Información Comodato"
    // Tool bar.
    Script, // hint "Busqueda": the custom event "EDIT_ARTADIC"
};

inline constexpr std::size_t kEntradasMaterial = static_cast<std::size_t>(TEntradaMaterial::Script) + 1;

enum class TLugarEntrada { Panel, Menu, Barra };

// Where an entry stands and how it reads: the object name of its button or menu item (tests find
// it by that name), its caption and its hint; a menu item may be preceded by a separator.
struct TDescripcionEntrada {
    TEntradaMaterial entrada;
    TLugarEntrada lugar;
    const char* objeto;
    const char* texto;
    const char* pista;
    bool separadorAntes = false;
};

// Every entry, in the card's order.
const std::array<TDescripcionEntrada, kEntradasMaterial>& DescripcionEntradas();
const TDescripcionEntrada& Descripcion(TEntradaMaterial entrada);

// The card's current asset as an entry's action and guard see it.
class TActivoActual {
public:
    TActivoActual(TGlobalC& global, TDatosAc& datos, data::ClientDataSet& material, std::function<void()> actualizar,
                  std::function<void()> enfocar);

    TGlobalC& Global() const noexcept { return m_global; }
    TDatosAc& Datos() const noexcept { return m_datos; }
    // The card's asset dataset (TDatosAc's TMaterial), on the current asset.
    data::ClientDataSet& Material() const noexcept { return m_material; }
    // The current asset's MATID; null when none is current (an empty list, a new asset not saved).
    QVariant MatId() const;
    // A field of the current asset (null when none is current).
    QVariant Valor(const QString& campo) const;
    // Whether an asset is current: the current row has a MATID.
    bool HayActivo() const { return !MatId().isNull(); }
    // Whether the dataset is browsing (neither inserting nor editing).
    bool Navegando() const;
    // The usual guards, which show their own messages: the working period is not locked; the
    // user holds the right.
    bool PeriodoAbierto() const;
    bool Permiso(const QString& codigo) const;
    // The card's refresh of its unbound controls from the current asset.
    void Actualizalockup() const;
    // Gives the focus back to the card.
    void Enfocar() const;

private:
    TGlobalC& m_global;
    TDatosAc& m_datos;
    data::ClientDataSet& m_material;
    std::function<void()> m_actualizar;
    std::function<void()> m_enfocar;
};

// An entry's behaviour. Without a guard the action always runs; a guard that answers false has
// already said why (its services show their messages), and the action does not run.
struct TAccionEntrada {
    std::function<bool(const TActivoActual&)> Disponible{};
    std::function<void(const TActivoActual&)> Ejecutar{};
};

// The entries registered for the card. The card shows an entry only once its action is
// registered; registering an entry again replaces its action.
class TEntradasMaterial {
public:
    void Registrar(TEntradaMaterial entrada, TAccionEntrada accion);
    bool Registrada(TEntradaMaterial entrada) const;
    // The entry chosen on the card: its guard, then its action; the focus goes back to the card
    // afterwards, also after a refusal. Nothing for an entry not registered.
    void Ejecutar(TEntradaMaterial entrada, const TActivoActual& activo) const;

private:
    std::array<std::optional<TAccionEntrada>, kEntradasMaterial> m_acciones;
};
