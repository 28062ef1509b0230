#include "operations/U_DatosRepLisArtBarras.h"

#include "operations/U_ImpresionBarras2.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/report/PreparedReport.h"

#include <algorithm>

namespace {

// A whole number typed in an edit; nothing, after the conversion's message, for any other text.
std::optional<int> Entero(const QString& texto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) {
        interaction::service().error(u'\'' + texto + QStringLiteral("' no es un valor entero válido"));
        return std::nullopt;
    }
    return valor;
}

QString Marca(bool si) {
    return si ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

std::vector<TArticuloLaser> ArticulosLaser(TGlobalC& global, const TFiltroLisArtBarras& filtro) {
    const QString saldo = filtro.niif ? QStringLiteral("S.VALORCOMPNIIF FROM MATERIAL M LEFT JOIN SALAJUSTESNIIF S")
                                      : QStringLiteral("S.VALORCOMP FROM MATERIAL M LEFT JOIN SALAJUSTES S");
    QString sql = QStringLiteral("SELECT M.CODIGO, M.CODBARRAS, M.DESMAT, ") + saldo +
                  QStringLiteral(" ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ?");
    QVariantList parametros{global.AnoDeTrabajo(), global.PeriodoActual()};
    if (const QString rango = CondicionCodigos(QStringLiteral("M.CODIGO"), filtro.codIni, filtro.codFin, parametros);
        !rango.isEmpty())
        sql += QStringLiteral(" WHERE ") + rango;
    sql += QStringLiteral(" ORDER BY M.CODIGO");
    std::vector<TArticuloLaser> articulos;
    LeerFilas(global, sql, parametros, [&](const db::Statement& q) {
        QString codigo = q.asString(0);
        if (filtro.codigoBarras) {
            codigo = q.asString(1);
            if (codigo.isEmpty())
                codigo = QStringLiteral("0");
        }
        articulos.push_back({.codigo = std::move(codigo),
                             .descrip = q.asString(2),
                             .precio = q.isNull(3) ? QVariant() : QVariant(q.asDouble(3))});
    });
    return articulos;
}

report::MemoryDataSource FilasLaser(const std::vector<TArticuloLaser>& articulos, int porLinea, int porArticulo) {
    QStringList campos;
    for (int i = 1; i <= porLinea; ++i)
        campos << QStringLiteral("codigo") + QString::number(i) << QStringLiteral("descrip") + QString::number(i)
               << QStringLiteral("precio1") + QString::number(i);
    const int veces = std::max(porArticulo, 1);
    QList<QVariantList> filas;
    filas.reserve(static_cast<qsizetype>(articulos.size()) * veces / porLinea + 1);
    QVariantList fila;
    fila.reserve(campos.size());
    for (const TArticuloLaser& a : articulos)
        for (int v = 0; v < veces; ++v) {
            fila << a.codigo << a.descrip << a.precio;
            if (fila.size() == campos.size()) {
                filas.append(std::move(fila));
                fila = QVariantList();
                fila.reserve(campos.size());
            }
        }
    if (!fila.isEmpty()) {
        while (fila.size() < campos.size())
            fila << QString() << QString() << QVariant();
        filas.append(std::move(fila));
    }
    std::stable_sort(filas.begin(), filas.end(), [](const QVariantList& a, const QVariantList& b) {
        return a.first().toString() < b.first().toString();
    });
    return report::MemoryDataSource(campos, std::move(filas));
}

report::VariableHandler VariablesLaser(const TFiltroLisArtBarras& filtro, int porLinea) {
    const bool conFecha = std::any_of(filtro.fecha.begin(), filtro.fecha.end(), [](QChar c) { return c.isDigit(); });
    QString opcion = conFecha ? filtro.fecha : QString();
    if (!filtro.referencia.isEmpty())
        opcion += QStringLiteral("  ") + filtro.referencia;
    opcion = opcion.trimmed();
    const QString precio = filtro.sinPrecio ? QStringLiteral("N") : QStringLiteral("S");
    const QString niif = Marca(filtro.niif);
    return [opcion, precio, niif, porLinea](const QString& nombre) -> std::optional<QVariant> {
        const QString v = nombre.toLower();
        if (v == u"vopcion")
            return opcion;
        if (v == u"vprecio")
            return precio;
        if (v == u"niif")
            return niif;
        for (int i = 1; i <= kMaxEtiquetasLinea; ++i)
            if (v == QStringLiteral("cod") + QString::number(i))
                return Marca(porLinea >= i);
        return std::nullopt;
    };
}

bool ImprimirLisArtBarras(TGlobalC& global, const TFiltroLisArtBarras& filtro, const std::function<void()>& antes,
                          const std::function<void()>& despues, const TDestinoReporte& destino) {
    const std::optional<int> porLinea = Entero(filtro.porLinea);
    if (!porLinea)
        return false;
    const std::optional<int> porArticulo = Entero(filtro.porArticulo);
    if (!porArticulo)
        return false;
    if (*porLinea < 1 || *porLinea > kMaxEtiquetasLinea) {
        interaction::service().error(QStringLiteral("Las Etiquetas x Linea deben estar entre 1 y 4"));
        return false;
    }
    report::MemoryDataSource fuente = FilasLaser(ArticulosLaser(global, filtro), *porLinea, *porArticulo);
    const TImpresionReporte impresion{.archivo = kLayoutLisArtBarras,
                                      .nombre = QStringLiteral("Listado de Articulos con Códigos de Barras"),
                                      .faltante = QStringLiteral("No Existe el Reporte ")};
    const TDestinoReporte vista = DestinoEntre(antes, despues, destino);
    return ImprimirArchivoReporte(global, impresion, {{QStringLiteral("Data"), &fuente}},
                                  VariablesLaser(filtro, *porLinea), vista);
}
