#pragma once

#include <QString>
#include <QVariant>

class TGlobalC;

// The link with the accounting program's database of the working year and its log database.
// An empty server setting means a bare path, opened by the embedded engine.

// Where the accounting database of the working year is: the server, a colon and the path (the
// setting GAF_RUTACONTA of the year, written the Windows way, mapped onto this machine); the bare
// path when there is no server. Empty when the year has no path. Its log database is next to it
// (TRutas::RutaLog).
QString UbicacionContable(const TGlobalC& global);
// The same location for a path and server given in their stored form (not yet saved).
QString UbicacionContable(const TGlobalC& global, const QString& ruta, const QString& servidor);

bool ConectarContable(TGlobalC& global);
// Tries the accounting database at the path and server given, on a connection of its own that is
// closed again; the live link stays as it is. True when there is no path or it opens; false after
// the same message as the live link's.
bool ConectarContable(const TGlobalC& global, const QString& ruta, const QString& servidor);
void ConectarLogContable(TGlobalC& global);
bool ValidarIntegracionContable(TGlobalC& global);
// An open accounting connection left on another year's database (the working year changed) is
// pointed at the working year's; a closed one is left closed.
void SeguirAnoContable(TGlobalC& global);
// Whether the accounting database of the working year can be reached: the second connection is
// pointed at it (UbicacionContable) and connected. When it cannot be, the warning naming the
// server and path, the second connection is closed, and false.
bool AlcanzarContable(TGlobalC& global);
bool BorrarMovimientoVacio(TGlobalC& global, const QVariant& movId);

// The sibling product's database, on its own connection BDZarn: where it is, the path setting
// GAF_RUTAZARN (written the Windows way, mapped onto this machine) after the server GAF_SERVIDORZARN
// and a colon, the bare path when there is no server; empty when no path is set.
QString UbicacionZarn(const TGlobalC& global);
// Points BDZarn at that location and opens it, unless it is already open there (a transaction the
// caller holds on it is kept); the transactions an interrupted posting left in limbo there are
// resolved once it is opened. Throws db::Error when no path is set or the database cannot be opened,
// and leaves BDZarn closed.
void AbrirZarn(TGlobalC& global);
// The same, answering false after the caller's message (a plain message box) when it cannot.
bool ConectarZarn(TGlobalC& global, const QString& mensaje);
