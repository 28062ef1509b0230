#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDate>

#include <optional>

class TGlobalC;

// The posted entry documents dated within a range, with their destination service, receiver and
// value: one row per entry and line supplier, or per entry, supplier and asset when detailed. A
// line counts when its asset has a balance row in the working period, its group and accounting
// group and inventory account exist and it passes the group and account ranges.
namespace UDatosEntradas {

inline const QString kLayout = QStringLiteral("RepAF_EntraDevolutivo.fr3");
inline const QString kLayoutDetallado = QStringLiteral("RepAF_EntraDevolutivoDetallado.fr3");

struct TOpcionesEntradas {
    QString fechaInicial{};
    QString fechaFinal{};
    QDate desde{};
    QDate hasta{};
    QString proveedor{};
    QString grupoIni{};
    QString grupoFin = QStringLiteral("ZZ");
    QString cuentaIni{};
    QString cuentaFin = QStringLiteral("ZZ");
    // The entry's TIPOSAL, empty for every acquisition kind.
    QString tipoSal{};
    bool detallado = true;
};

// The choices refused, with the entry to focus.
enum class TCampoEntradas { GrupoFinal, CuentaFinal };
struct TRechazoEntradas {
    QString mensaje;
    TCampoEntradas campo;
};
// "Debe especificar un grupo contable final" for a group start without end; "Debe especificar un
// código contable final" for an empty account end.
std::optional<TRechazoEntradas> Revisar(const TOpcionesEntradas& opciones);

// The acquisition kinds of the list, after its empty first item, and the TIPOSAL of each.
const QStringList& TiposAdquisicion();
QString TipoSalDe(const QString& tipoAdquisicion);

TSentencia Sentencia(TGlobalC& global, const TOpcionesEntradas& opciones);
// "Fecha Corte: … al …", then the groups, accounts and supplier, seven blanks apart.
QString Filtros(const TOpcionesEntradas& opciones);

bool Abrir(TGlobalC& global, const TOpcionesEntradas& opciones);
// Prints the open rows with the summary or the detailed layout (Especificos first, then the
// installation folder; a missing one is a warning "No se encuentra el archivo " and its name).
// vsaldotot and vproveedor are read once for every entry of the dates.
bool Imprimir(TGlobalC& global, const TOpcionesEntradas& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosEntradas
