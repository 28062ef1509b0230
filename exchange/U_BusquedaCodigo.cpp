/*
 * Decides whether a cell's text can be looked up and builds its one-row query; the same
 * 1000-character limit bounds the text accepted and the cast parameter.
 */
#include "exchange/U_BusquedaCodigo.h"

namespace {

constexpr int kLargoBusqueda = 1000;

} // namespace

bool CodigoBuscable(const QString& valor) {
    return !valor.trimmed().isEmpty() && valor.size() <= kLargoBusqueda;
}

QString SqlBusquedaCodigo(const QString& tabla, const QString& resultado, const QString& llave) {
    return QStringLiteral("SELECT FIRST 1 ") + resultado + QStringLiteral(" FROM ") + tabla +
           QStringLiteral(" WHERE ") + llave + QStringLiteral(" = CAST(? AS VARCHAR(") +
           QString::number(kLargoBusqueda) + QStringLiteral("))");
}
