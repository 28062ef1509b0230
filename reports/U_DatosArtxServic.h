#pragma once

#include "reports/U_MarcoReporte.h"

#include <optional>

class TGlobalC;

// The inventory of the working month by service: each asset held in a service with its purchase
// value and valuation, optionally by accounting code inside the service, or a summary of values
// per service.
namespace UDatosArtxServic {

inline const QString kLayout = QStringLiteral("RepAF_ArtxServicio.fr3");
inline const QString kLayoutSinDetalle = QStringLiteral("RepAF_ArtxServicioSinDetalle.fr3");

// The dialog's fields and options; `comunes` holds the service and asset-group ranges, the title,
// the NIIF switch and "Detallar Componentes".
struct TOpciones {
    TOpcionesReporte comunes{};
    QString grupoServicio{};
    QString cuenta{};
    QString estadoAdm = QStringLiteral("Todos");
    bool hoja = false;
    bool caracteristicas = false;
    bool existenciaCero = false;
    bool soloExcluidos = false;
    bool todos = false;
    bool totalmenteDepreciados = false;
    bool noDepreciados = false;
    bool sinDetalle = false;
    bool agruparCuenta = false;
    bool ordenarCodigo = false;
    bool valorizaciones = false;
    bool descripcion = false;
};

// The typed codes, checked in the order service group, service start, service end, group start,
// group end, account.
enum class TCampo { GrupoServicio, ServicioIni, ServicioFin, GrupoIni, GrupoFin, Cuenta };
// The first typed code that is not in its catalogue, its warning shown; none when all exist.
// An empty code and an end left at "ZZ" are not checked.
std::optional<TCampo> Verificar(TGlobalC& global, const TOpciones& opciones);

TSentencia Sentencia(TGlobalC& global, const TOpciones& opciones);
// The client order of the rows.
QString Orden(const TOpciones& opciones);
QString Filtros(const TOpciones& opciones);
QString Titulo(const TOpciones& opciones, bool niif);

bool Abrir(TGlobalC& global, const TOpciones& opciones);
// Prints the open rows with the detailed or the summary layout, named "Bienes por Servicio - "
// and the file.
bool Imprimir(TGlobalC& global, const TOpciones& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosArtxServic
