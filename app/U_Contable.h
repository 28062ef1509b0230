#pragma once

#include <QString>
#include <QVariant>

class TGlobalC;

// The link with the accounting program's database of the working year and its log database.
// An empty server setting means a bare path, opened by the embedded engine.

// Where the accounting database of the working year is: the server, a colon and the path; the
// bare path when there is no server. Empty when the year has no path.
QString UbicacionContable(const TGlobalC& global);
// The log database next to an accounting database: a final ".GDB" (upper case) replaced by ".LOG";
// any other ending keeps its text and gets ".LOG" added.
QString UbicacionLogContable(const QString& ubicacionContable);

bool ConectarContable(TGlobalC& global);
void ConectarLogContable(TGlobalC& global);
bool ValidarIntegracionContable(TGlobalC& global);
bool BorrarMovimientoVacio(TGlobalC& global, const QVariant& movId);
