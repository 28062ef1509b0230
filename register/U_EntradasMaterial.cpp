/*
 * Holds the fixed descriptions of the asset card's entries and runs the actions registered for
 * them. Descriptions and actions are both arrays indexed by the enum value, so the enum's order
 * ties them together. Choosing an entry passes a TActivoActual to its guard and then to its
 * action; that object reads the current row and reaches the card through two callbacks.
 */
#include "register/U_EntradasMaterial.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <stdexcept>

namespace {

std::size_t indice(TEntradaMaterial entrada) {
    return static_cast<std::size_t>(entrada);
}

} // namespace

const std::array<TDescripcionEntrada, kEntradasMaterial>& DescripcionEntradas() {
    using E = TEntradaMaterial;
    using L = TLugarEntrada;
    // Rows must stand in the enum's order, because Descripcion picks them by position and not by
    // their first member: CopiarArticulo has the value 8 and finds the ninth row. A new enum value
    // before Script needs its row at the same place. A row left out at the end would compile and
    // leave null texts.
    static const std::array<TDescripcionEntrada, kEntradasMaterial> entradas{{
        {E::Depreciacion, L::Panel, "btnDepreciacion", "Depreciación y Ajustes", "Depreciación y Ajustes"},
        {E::Novedades, L::Panel, "btnnovedades", "Historial de Novedades", "Historial de Novedades"},
        {E::HojaVida, L::Panel, "btnHojaVida", "Hoja de Vida", "Hoja de Vida"},
        {E::DatosAdicionales, L::Panel, "btnDatosAdic", "Datos Legales y Seguros",
         "Datos Adicionales: estado legal y seguros del bien"},
        {E::Imagenes, L::Panel, "btnImagenes", "Imágenes y Documentos",
         "Datos Adicionales: imágenes y documentos del bien"},
        {E::AdicionalesInmueble, L::Panel, "BtnAdicInmueble", "Datos del Inmueble",
         "Datos Adicionales: datos del bien inmueble"},
        {E::RecalcularAjustes, L::Menu, "RecalcularAjustes1", "Recalcular Depreciación", ""},
        {E::RecalcularSaldos, L::Menu, "RecalcularSaldos1", "Recalcular Saldos", "", true},
        {E::CopiarArticulo, L::Menu, "Copiarartculocomo1", "Copiar artículo como ..", ""},
        {E::ModificarUbicacion, L::Menu, "ModificarUbicacion1", "Modificar Ubicacion", ""},
        {E::ModificarEstado, L::Menu, "ModificarEstado1", "Modificar Estado", ""},
        {E::InfComodato, L::Menu, "InfComodato", "Información Comodato", ""},
        {E::Script, L::Barra, "BtnScript", "", "Busqueda"},
    }};
    return entradas;
}

const TDescripcionEntrada& Descripcion(TEntradaMaterial entrada) {
    return DescripcionEntradas().at(indice(entrada));
}

TActivoActual::TActivoActual(TGlobalC& global, TDatosAc& datos, data::ClientDataSet& material,
                             std::function<void()> actualizar, std::function<void()> enfocar)
    : m_global(global), m_datos(datos), m_material(material), m_actualizar(std::move(actualizar)),
      m_enfocar(std::move(enfocar)) {}

QVariant TActivoActual::Valor(const QString& campo) const {
    // An inactive or empty dataset and an unknown field all give a null QVariant, so callers need
    // no checks of their own before asking.
    if (!m_material.isActive() || m_material.isEmpty() || m_material.fieldIndex(campo) < 0)
        return {};
    return m_material.value(campo);
}

QVariant TActivoActual::MatId() const {
    return Valor(QStringLiteral("MATID"));
}

bool TActivoActual::Navegando() const {
    return m_material.state() == data::State::Browse;
}

bool TActivoActual::PeriodoAbierto() const {
    return !m_global.PeriodoCerrado();
}

bool TActivoActual::Permiso(const QString& codigo) const {
    return m_global.TienePermiso(codigo);
}

void TActivoActual::Actualizalockup() const {
    // The callback may be empty, and calling an empty std::function throws.
    if (m_actualizar)
        m_actualizar();
}

void TActivoActual::Enfocar() const {
    if (m_enfocar)
        m_enfocar();
}

void TEntradasMaterial::Registrar(TEntradaMaterial entrada, TAccionEntrada accion) {
    // Refusing an empty action here lets Ejecutar call a registered one without testing it.
    if (!accion.Ejecutar)
        throw std::invalid_argument("an entry of the asset card needs an action");
    m_acciones.at(indice(entrada)) = std::move(accion);
}

bool TEntradasMaterial::Registrada(TEntradaMaterial entrada) const {
    return m_acciones.at(indice(entrada)).has_value();
}

// Runs the guard and the action under one error handler, so a guard that fails in the database is
// reported like an action that does.
void TEntradasMaterial::Ejecutar(TEntradaMaterial entrada, const TActivoActual& activo) const {
    const std::optional<TAccionEntrada>& accion = m_acciones.at(indice(entrada));
    // An unregistered entry returns at once, without moving the focus.
    if (!accion)
        return;
    try {
        // An empty Disponible counts as permission; testing it first also avoids calling an empty
        // function.
        if (!accion->Disponible || accion->Disponible(activo))
            accion->Ejecutar(activo);
    } catch (const data::Abort&) {
        // The operation stopped after saying why.
    } catch (const db::Error& e) {
        // Database errors end here as a message. Exceptions of other types pass to the caller and
        // skip the focus call below.
        interaction::service().error(e.message());
    }
    // Reached after success, a guard's refusal, an Abort and a reported database error alike.
    activo.Enfocar();
}
