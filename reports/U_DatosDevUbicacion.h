#pragma once

#include "reports/U_MarcoReporte.h"

class TGlobalC;

// The assets of the working month by physical location, with their condition, purchase value and
// quantity, optionally within a location range and one inventory account.
namespace UDatosDevUbicacion {

inline const QString kLayout = QStringLiteral("RepAF_DevxUbicacion.fr3");

// The dialog's fields and options; `comunes` holds the title and the NIIF switch.
struct TOpciones {
    TOpcionesReporte comunes{};
    QString ubicacionIni{};
    QString ubicacionFin = QStringLiteral("ZZ");
    QString cuenta{};
    bool hoja = false;
    bool caracteristicas = false;
    bool existenciaCero = false;
    bool soloExcluidos = false;
    bool descripcion = false;
};

// Whether the typed account exists; its warning shown when not.
bool CuentaValida(TGlobalC& global, const TOpciones& opciones);

TSentencia Sentencia(TGlobalC& global, const TOpciones& opciones);
QString Filtros(const TOpciones& opciones);
// "BUENO", "REGULAR" or "MALO" for a condition "B", "R", "M"; two blanks for any other.
QString Estado(const QString& edo);

bool Abrir(TGlobalC& global, const TOpciones& opciones);
bool Imprimir(TGlobalC& global, const TOpciones& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosDevUbicacion
