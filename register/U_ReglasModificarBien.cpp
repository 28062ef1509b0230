/*
 * Changes one column of the current asset's monthly balance rows, its location or its condition,
 * and records the change in the log. Both change functions take the same path: find the asset, ask
 * for confirmation, write through Escribir, then log and announce the result. Escribir turns a
 * database error into a message and false, so a refused write leaves no log row. The two queries
 * at the side, UbicacionActual and EstadoActual, only read what is currently stored.
 */
#include "register/U_ReglasModificarBien.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"
#include "register/U_ReglasActivos.h"

#include <array>

namespace UModificarBien {

namespace {

const QString kConfirmaUbicacion =
    QStringLiteral("ADVERTENCIA!!!\nEsta opción Afectará los reportes\npudiendo cambiar los Resultados que hasta el "
                   "momento se venian presentado.\n\nEstá Seguro de Cambiar la Ubicacion?");
const QString kConfirmaEstado = QStringLiteral("ADVERTENCIA!!!\nEstá Seguro de Cambiar el estado?");

// The position here is the `item` that CambiarEstado takes and EstadoActual returns, so reordering
// the entries changes what a list choice writes. Item 1, for example, stores "R" and logs
// "REGULAR".
constexpr std::array<TEstado, 3> kEstados{
    {{"B", "BUENO", "Bueno"}, {"R", "REGULAR", "Regular"}, {"M", "MALO", "Malo"}}};

// The warning with Yes and No, No the default; true for Yes.
bool Confirmar(const QString& texto) {
    return interaction::service().warningYesNo(texto, interaction::Button::No);
}

// One column of the asset's balance rows of the working month.
QVariant ColumnaDelMes(const TGlobalC& global, const QString& columna, const QVariant& matId) {
    // A column name cannot be bound as a parameter, so it is joined into the text; callers here
    // pass fixed names. Only SALAJUSTES is read, not the other book.
    return global.Datos().BDActual.scalar(
        QStringLiteral("SELECT ") + columna +
            QStringLiteral(" FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
        {matId, global.AnoDeTrabajo(), global.PeriodoActual()});
}

// Sets the column in both books' rows of the asset from the working period on, all in one
// transaction. A db::Error leaves both books as they were.
void EscribirDesdeElMes(const TGlobalC& global, const QString& columna, const QVariant& valor, const QVariant& matId) {
    const std::optional<TPeriodo> trabajo = TPeriodo::Leer(global.MesTrabajo, global.AnoTrabajo);
    if (!trabajo)
        return;
    // One transaction spans both tables: an error in the second leaves the loop before the commit,
    // so the first is not kept alone.
    db::Transaction transaccion(global.Datos().BDActual);
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
        CambiarDesde(transaccion, QLatin1String(tabla), matId, *trabajo, {{columna, valor}});
    transaccion.commit();
}

// The write, or the database's text when it is refused.
bool Escribir(const TGlobalC& global, const QString& columna, const QVariant& valor, const QVariant& matId) {
    try {
        EscribirDesdeElMes(global, columna, valor, matId);
        return true;
    } catch (const db::Error& e) {
        // The message is shown here, so callers just return on false without a second one. Other
        // exception types pass through to the caller.
        interaction::service().error(e.message());
        return false;
    }
}

} // namespace

TUbicacion UbicacionActual(const TGlobalC& global, const data::ClientDataSet& salajustes) {
    // The row is read only from an open dataset that has one; otherwise both texts stay empty.
    if (!salajustes.isActive() || salajustes.isEmpty())
        return {};
    const QString id = salajustes.value(u"UBICACIONID").toString();
    // BuscarCampo takes the key value, the table, the column wanted and the key column. Here it
    // goes from id to code and name, one lookup for each.
    const auto campo = [&](const char* columna) {
        return global
            .BuscarCampo(id, QStringLiteral("UBICACION"), QLatin1String(columna), QStringLiteral("UBICACIONID"))
            .trimmed();
    };
    return {campo("CODUBICA"), campo("NOMUBICA")};
}

bool CambiarUbicacion(TGlobalC& global, TBienTarjeta& tarjeta, const QString& codigo, interaction::View* vista,
                      const QString& cajaCodigo) {
    // The asset is tested first, so no question appears without one. The code is checked only
    // after a Yes.
    const std::optional<TBienActual> bien = BienActual(tarjeta.Material);
    if (!bien || !Confirmar(kConfirmaUbicacion))
        return false;
    interaction::Service& ui = interaction::service();
    // Always gives false, so a refusal can be returned directly; the view may be null, and then
    // only the warning is shown.
    const auto rechazar = [&](const QString& mensaje) {
        ui.warning(mensaje);
        if (vista)
            vista->focus(cajaCodigo);
        return false;
    };
    // The trimmed upper-case form serves both the lookup and the log: " b01 " becomes "B01".
    const QString nuevo = codigo.trimmed().toUpper();
    if (nuevo.isEmpty())
        return rechazar(QStringLiteral("Debe Seleccionar la Ubicacion"));
    const QString id = global.BuscarCampo(nuevo, QStringLiteral("UBICACION"), QStringLiteral("UBICACIONID"),
                                          QStringLiteral("CODUBICA"));
    // The old code must be read before the write, because afterwards the month's row already holds
    // the new location. It is used only in the log text.
    const QString anterior =
        global
            .BuscarCampo(ColumnaDelMes(global, QStringLiteral("UBICACIONID"), bien->MatId).toString(),
                         QStringLiteral("UBICACION"), QStringLiteral("CODUBICA"), QStringLiteral("UBICACIONID"))
            .trimmed();
    // This test comes before the conversion to a number, since an empty id would convert to 0.
    if (id.isEmpty())
        return rechazar(QStringLiteral("La ubicacion no Existe"));
    if (!Escribir(global, QStringLiteral("UBICACIONID"), id.toLongLong(), bien->MatId))
        return false;
    global.GrabarLog(QString(), QStringLiteral("Cambia Ubicación de ") + anterior + QStringLiteral(" a ") + nuevo +
                                    QStringLiteral(" del Articulo ") + bien->Codigo);
    ui.warning(QStringLiteral("La ubicación fue Actualizada Exitosamente"));
    tarjeta.Material.refresh();
    return true;
}

std::span<const TEstado> Estados() {
    return kEstados;
}

std::optional<int> EstadoActual(const TGlobalC& global, const QVariant& matId) {
    // The stored letter is trimmed and compared with case: "R " gives 1, while "r", a blank or a
    // null gives nothing.
    const QString letra = ColumnaDelMes(global, QStringLiteral("ESTADO"), matId).toString().trimmed();
    for (int i = 0; i < static_cast<int>(kEstados.size()); ++i)
        if (letra == QLatin1String(kEstados[static_cast<size_t>(i)].Letra))
            return i;
    return std::nullopt;
}

bool CambiarEstado(TGlobalC& global, TBienTarjeta& tarjeta, int item, const QString& etiquetaActual) {
    const std::optional<TBienActual> bien = BienActual(tarjeta.Material);
    // The range test precedes the question, so a list with nothing chosen (-1) ends silently, and
    // the index used below is valid.
    if (!bien || item < 0 || item >= static_cast<int>(kEstados.size()) || !Confirmar(kConfirmaEstado))
        return false;
    const TEstado& estado = kEstados[static_cast<size_t>(item)];
    if (!Escribir(global, QStringLiteral("ESTADO"), QString::fromLatin1(estado.Letra), bien->MatId))
        return false;
    // The old condition is the label handed in by the caller, not a fresh read of the row.
    global.GrabarLog(QString(), QStringLiteral("Cambia Estado de ") + etiquetaActual + QStringLiteral(" a ") +
                                    QLatin1String(estado.Palabra) + QStringLiteral(" del Articulo ") + bien->Codigo);
    interaction::service().warning(QStringLiteral("El estado fue Actualizado Exitosamente"));
    return true;
}

} // namespace UModificarBien
