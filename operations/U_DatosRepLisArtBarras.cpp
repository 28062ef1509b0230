/*
 * Turns a range of assets into rows of barcode labels and prints them. ImprimirLisArtBarras checks
 * the typed numbers, ArticulosLaser reads the assets, and TFilasLaser serves them to the layout as
 * a grid worked out by index arithmetic. VariablesLaser tells the layout which label slots are in
 * use and what else to show.
 */
#include "operations/U_DatosRepLisArtBarras.h"

#include "operations/U_ImpresionBarras2.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/report/PreparedReport.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// A whole number typed in an edit; nothing, after the conversion's message, for any other text.
std::optional<int> EnteroDeFiltro(const QString& texto) {
    // The whole trimmed text must be a number: " 4 " gives 4, while "4a" and an empty box are
    // refused.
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

// Year and month stand in the join's ON and not in a WHERE, so an asset without a balance row
// still gets its labels, with no price. Their values come first in the list because their "?"
// marks precede those of the code range.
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
        // An empty barcode becomes "0", so the code is never empty in this mode.
        if (filtro.codigoBarras) {
            codigo = q.asString(1);
            if (codigo.isEmpty())
                codigo = QStringLiteral("0");
        }
        articulos.push_back({.codigo = std::move(codigo),
                             .descrip = q.asString(2),
                             .precio = q.isNull(3) ? std::nullopt : std::optional<double>(q.asDouble(3))});
    });
    return articulos;
}

// Both counts are raised to at least 1, which keeps the divisions here and in articulo() valid.
TFilasLaser::TFilasLaser(std::vector<TArticuloLaser> articulos, int porLinea, int porArticulo)
    : m_articulos(std::move(articulos)), m_porLinea(std::max(porLinea, 1)), m_veces(std::max(porArticulo, 1)) {
    const qint64 etiquetas = static_cast<qint64>(m_articulos.size()) * m_veces;
    // Rounds up: 5 assets printed twice are 10 labels, and at 4 to a row (10 + 3) / 4 gives 3
    // rows, the last with 2 labels.
    m_filas = static_cast<int>((etiquetas + m_porLinea - 1) / m_porLinea);
    // The sort key is the code of the row's first label. That label exists for every row because
    // the row count is rounded up to cover real labels only, so the pointer is not null.
    const auto clave = [this](int fila) -> const QString& {
        return articulo(static_cast<qint64>(fila) * m_porLinea)->codigo;
    };
    // The assets arrive ordered by CODIGO, but the printed code may be the barcode, so the row
    // order is checked and an index is built only when needed. The sort moves whole rows and does
    // not rearrange the labels inside them.
    bool ordenadas = true;
    for (int f = 1; f < m_filas && ordenadas; ++f)
        ordenadas = !(clave(f) < clave(f - 1));
    if (!ordenadas) {
        m_orden.resize(m_filas);
        std::iota(m_orden.begin(), m_orden.end(), 0);
        std::stable_sort(m_orden.begin(), m_orden.end(), [&clave](int x, int y) { return clave(x) < clave(y); });
    }
}

void TFilasLaser::next() {
    if (m_fila < m_filas)
        ++m_fila;
}

// With 2 labels per asset, labels 6 and 7 both give asset 3. Null marks the unused slots of the
// last row.
const TArticuloLaser* TFilasLaser::articulo(qint64 etiqueta) const {
    const qint64 i = etiqueta / m_veces;
    return i < static_cast<qint64>(m_articulos.size()) ? &m_articulos[static_cast<std::size_t>(i)] : nullptr;
}

// Fields are numbered three to a slot: codigo1 is 0, descrip1 is 1, precio1 is 2, codigo2 is 3. A
// slot number above the labels per row gives -1. value() undoes this numbering, so the two must
// change together.
int TFilasLaser::fieldIndex(const QString& name) const {
    static const QString prefijos[] = {QStringLiteral("codigo"), QStringLiteral("descrip"), QStringLiteral("precio1")};
    for (int k = 0; k < 3; ++k)
        if (name.startsWith(prefijos[k], Qt::CaseInsensitive)) {
            bool ok = false;
            const int i = name.mid(prefijos[k].size()).toInt(&ok);
            if (ok && i >= 1 && i <= m_porLinea)
                return (i - 1) * 3 + k;
        }
    return -1;
}

QVariant TFilasLaser::value(int field) const {
    if (m_fila < 0 || m_fila >= m_filas || field < 0 || field >= m_porLinea * 3)
        return {};
    const int fila = m_orden.empty() ? m_fila : m_orden[static_cast<std::size_t>(m_fila)];
    // With 4 labels to a row, field 5 of row 2 is label 2 * 4 + 5 / 3 = 9, and 5 % 3 = 2 selects
    // its price.
    const TArticuloLaser* a = articulo(static_cast<qint64>(fila) * m_porLinea + field / 3);
    switch (field % 3) {
    case 0:
        return a ? a->codigo : QString();
    case 1:
        return a ? a->descrip : QString();
    default:
        return a && a->precio ? QVariant(*a->precio) : QVariant();
    }
}

report::VariableHandler VariablesLaser(const TFiltroLisArtBarras& filtro, int porLinea) {
    // The box's text keeps its separators when no date is typed, so only a digit shows that there
    // is a date.
    const bool conFecha = std::any_of(filtro.fecha.begin(), filtro.fecha.end(), [](QChar c) { return c.isDigit(); });
    QString opcion = conFecha ? filtro.fecha : QString();
    if (!filtro.referencia.isEmpty())
        opcion += QStringLiteral("  ") + filtro.referencia;
    opcion = opcion.trimmed();
    // The sense is reversed: "S" means that the price is printed.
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
        // With 2 labels per row, cod1 and cod2 answer "S" and cod3 and cod4 answer "N".
        for (int i = 1; i <= kMaxEtiquetasLinea; ++i)
            if (v == QStringLiteral("cod") + QString::number(i))
                return Marca(porLinea >= i);
        return std::nullopt;
    };
}

bool ImprimirLisArtBarras(TGlobalC& global, const TFiltroLisArtBarras& filtro, const std::function<void()>& antes,
                          const std::function<void()>& despues, const TDestinoReporte& destino) {
    const std::optional<int> porLinea = EnteroDeFiltro(filtro.porLinea);
    if (!porLinea)
        return false;
    const std::optional<int> porArticulo = EnteroDeFiltro(filtro.porArticulo);
    if (!porArticulo)
        return false;
    // Only the labels per row are limited here; the labels per asset may be any whole number,
    // since TFilasLaser raises anything below 1. All checks come before the assets are read.
    if (*porLinea < 1 || *porLinea > kMaxEtiquetasLinea) {
        interaction::service().error(QStringLiteral("Las Etiquetas x Linea deben estar entre 1 y 4"));
        return false;
    }
    // The source is passed to the print by address, so it must live until the call returns.
    TFilasLaser fuente(ArticulosLaser(global, filtro), *porLinea, *porArticulo);
    const TImpresionReporte impresion{.archivo = kLayoutLisArtBarras,
                                      .nombre = QStringLiteral("Listado de Articulos con Códigos de Barras"),
                                      .faltante = QStringLiteral("No Existe el Reporte ")};
    const TDestinoReporte vista = DestinoEntre(antes, despues, destino);
    return ImprimirArchivoReporte(global, impresion, {{QStringLiteral("Data"), &fuente}},
                                  VariablesLaser(filtro, *porLinea), vista);
}
