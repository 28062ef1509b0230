/*
 * Turns a search of the asset card into SQL conditions with their values and hands both to
 * ConsultaMaterial, which supplies the SELECT and the joins. The item chosen decides the compared
 * expression, the disposal condition and the order; the context adds period, permitted groups and
 * service filter. Markers are bound by position, so a condition and its values must be appended
 * together and in the same order. Nothing is run here: the caller gets the statement and its
 * parameters.
 */
#include "register/U_BusquedaMaterial.h"

#include "register/U_DatosMaterial.h"

#include <QDate>
#include <QDateTime>

namespace {

using I = TItemBusqueda;

// The conditions stand on the asset statement of the data module (register/U_DatosMaterial): M the
// asset, S its balance row of the working month, SV that row's service, MS the companion row and
// TP the asset's supplier; the responsible, the groups and the accounting group are read by key.
const QString kResponsable = QStringLiteral("(SELECT R.NOMBRE FROM TERCEROS R WHERE R.TERID = S.RESPONSABLE)");
// These subselects are correlated: they work only inside a statement that defines the aliases M
// and S. Without a matching row they give null, which unidos turns into an empty text.
const QString kNomGrupo = QStringLiteral("(SELECT G.DESCRIP FROM GRUPMAT G WHERE G.GRUPMATID = M.GRUPMATID)");
const QString kCodGrupo = QStringLiteral("(SELECT G.CODIGO FROM GRUPMAT G WHERE G.GRUPMATID = M.GRUPMATID)");
const QString kCodContable = QStringLiteral("(SELECT GC.CODIGO FROM GCMAT GC WHERE GC.GCMATID = S.GCMATID)");

QDateTime fecha(int ano, int mes, int dia) {
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

// Needs the month already brought into 1 to 12, as `mes` holds it; "00" or "13" would give an
// invalid date.
QDateTime primerDia(const TContextoBusqueda& c) {
    return fecha(c.ano, c.mes.toInt(), 1);
}

// The administrative state: the service's warehouse kind or "Asignado" while the asset is not
// disposed by the first day of the working month; then "Baja Confirmada" or "Baja". Two markers:
// the date that stands for no disposal and the first day.
const QString kEstado =
    QStringLiteral("(CASE WHEN COALESCE(M.FEC_BAJA, CAST(? AS DATE)) > CAST(? AS DATE) THEN "
                   "(CASE WHEN COALESCE(SV.BODEGA, 'N') = 'S' THEN COALESCE(SV.TIPOBODEGA, '') ELSE 'Asignado' END) "
                   "WHEN M.CONFIRMABAJA = 'S' THEN 'Baja Confirmada' ELSE 'Baja' END)");

// The values follow the markers of kEstado: first the substitute for a null disposal date, then
// the day compared with. The year 3000 lies after any working month in use, so an asset without
// disposal date counts as not disposed.
void valoresEstado(const TContextoBusqueda& c, QVariantList& valores) {
    valores << fecha(3000, 1, 1) << primerDia(c);
}

// In SQL a null joined with || makes the whole text null, so a missing serial would hide the asset
// from the search; COALESCE prevents that. M.CODIGO and M.SERIAL give "COALESCE(M.CODIGO, '') ||
// COALESCE(M.SERIAL, '')".
QString unidos(const QStringList& partes) {
    QStringList con;
    for (const QString& p : partes)
        con << QStringLiteral("COALESCE(%1, '')").arg(p);
    return con.join(QStringLiteral(" || "));
}

// The compared expression of an item; for the first three the order column's.
QString expresion(I item, const QString& orden) {
    switch (item) {
    case I::Codigo:
    case I::Nombre:
    case I::Cargo:
        // The order column is only compared with known names and never copied into the SQL; an
        // unknown one falls back to the code.
        if (orden.compare(QLatin1String("DESMAT"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("M.DESMAT");
        if (orden.compare(QLatin1String("SERIAL"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("M.SERIAL");
        return QStringLiteral("M.CODIGO");
    case I::IncluirBajas:
        return unidos({QStringLiteral("M.CODIGO"), QStringLiteral("M.DESMAT"), QStringLiteral("SV.NOMSERVI"),
                       QStringLiteral("SV.CODSERVI"), kResponsable, QStringLiteral("M.CODBARRAS")});
    case I::NomServicio:
        return QStringLiteral("SV.NOMSERVI");
    case I::CodServicio:
        return QStringLiteral("SV.CODSERVI");
    case I::Responsable:
        return kResponsable;
    case I::NomGrupoArticulo:
        return kNomGrupo;
    case I::CodGrupoArticulo:
        return kCodGrupo;
    case I::Serial:
        return QStringLiteral("M.SERIAL");
    case I::CodGrupoContable:
        return kCodContable;
    case I::CodigoBarras:
        return QStringLiteral("M.CODBARRAS");
    case I::BajasNoConfirmadas:
        return QStringLiteral("M.CODIGO");
    case I::NomProveedor:
        return QStringLiteral("TP.NOMBRE");
    case I::Matricula:
        return QStringLiteral("MS.MATRICULA");
    // The state is upper-cased because its own texts are in mixed case. It also brings the two
    // markers of kEstado into the expression, so whoever uses this item in a condition must bind
    // valoresEstado before the pattern.
    case I::Todos:
        return unidos({QStringLiteral("M.CODIGO"), QStringLiteral("M.DESMAT"), QStringLiteral("SV.NOMSERVI"),
                       QStringLiteral("SV.CODSERVI"), kResponsable, kNomGrupo, kCodGrupo, QStringLiteral("M.SERIAL"),
                       kCodContable, QStringLiteral("M.CODBARRAS"), QStringLiteral("MS.MATRICULA")}) +
               QStringLiteral(" || UPPER(") + kEstado + u')';
    }
    // Reached only by a value outside the enumeration, since the switch handles each enumerator.
    return QStringLiteral("M.CODIGO");
}

// Only assets with a balance row of the working month naming an existing service and accounting
// group, of an existing asset group.
const QString kConFila = QStringLiteral(
    "S.MATID IS NOT NULL AND SV.SERVICIOID IS NOT NULL AND EXISTS (SELECT 1 FROM GCMAT GC WHERE GC.GCMATID = "
    "S.GCMATID) AND EXISTS (SELECT 1 FROM GRUPMAT G WHERE G.GRUPMATID = M.GRUPMATID)");

// An empty user means no restriction and adds neither condition nor value. Otherwise the id is
// bound as a number.
void grupos(const TContextoBusqueda& c, QStringList& condiciones, QVariantList& valores) {
    if (c.usuarioRestringido.isEmpty())
        return;
    condiciones << QStringLiteral("M.GRUPMATID IN (SELECT GRUPMATID FROM GRUPMATPERMITIDOS WHERE USUID = ?)");
    valores << c.usuarioRestringido.toInt();
}

// The conditions are joined with AND, so one that contains OR must bring its own parentheses. The
// month goes on as held, not as `mes`, because ConsultaMaterial does its own conversion and also
// needs the original month for the amounts of both books.
TConsultaMaterial armar(const QStringList& condiciones, const QVariantList& valores, const QString& orden,
                        const TContextoBusqueda& c) {
    return ConsultaMaterial(c.ano, c.mesTrabajo, condiciones.join(QStringLiteral(" AND ")), valores, orden);
}

} // namespace

// A caption's position equals the value of its enumerator: "Serial" is at 9, as is I::Serial.
// Insert or move entries in both places together. The list is built on the first call and shared
// afterwards.
const QStringList& ItemsBusquedaMaterial() {
    static const QStringList items{
        QStringLiteral("Código"),
        QStringLiteral("Nombre"),
        QStringLiteral("Cargo"),
        QStringLiteral("Incluir Bajas"),
        QStringLiteral("Nom. Servicio"),
        QStringLiteral("Cod. Servicio"),
        QStringLiteral("Responsable"),
        QStringLiteral("Nom. Grupo Articulo"),
        QStringLiteral("Cod. Grupo Articulo"),
        QStringLiteral("Serial"),
        QStringLiteral("Cod. Grupo Contable"),
        QStringLiteral("Codigo de Barras"),
        QStringLiteral("Bajas No Confirmadas"),
        QStringLiteral("Nom. Proveedor"),
        QStringLiteral("Matricula"),
        QStringLiteral("Todos"),
    };
    return items;
}

QString OrdenAlElegir(TItemBusqueda item, const QString& actual) {
    switch (item) {
    case I::Codigo:
    case I::IncluirBajas:
        return QStringLiteral("CODIGO");
    case I::Nombre:
        return QStringLiteral("DESMAT");
    default:
        return actual;
    }
}

QString CampoBusqueda(TItemBusqueda item, const QString& orden) {
    // The keys start at NomServicio, which has the value 4. Serial has 9, so 9 - 4 = 5 picks
    // "SERIAL". A new item after "Incluir Bajas" needs its key at the same place here.
    static const char* const claves[] = {"NOMSERVI",     "CODSERVI",     "NOMRESPONSABLE", "NOMGRUPOART",
                                         "CODGRUPOART",  "SERIAL",       "CODGRUPOCONT",   "CODBARRAS",
                                         "CONFIRMABAJA", "NOMPROVEEDOR", "MATRICULA",      "TODOS"};
    const int i = static_cast<int>(item);
    if (i <= static_cast<int>(I::IncluirBajas))
        return orden;
    return QString::fromLatin1(claves[i - static_cast<int>(I::NomServicio)]);
}

// Unlike Buscar, this does not demand a balance row, so the system asset is found even in a month
// that has none for it.
TConsultaMaterial TBusquedaMaterial::Sistema(const TContextoBusqueda& c) {
    QStringList condiciones{QStringLiteral("M.CODIGO = '00'"), QStringLiteral("M.FEC_BAJA IS NULL")};
    QVariantList valores;
    grupos(c, condiciones, valores);
    return armar(condiciones, valores, QStringLiteral("M.CODIGO"), c);
}

TConsultaMaterial TBusquedaMaterial::Buscar(const TPedidoMaterial& pedido, const TContextoBusqueda& c) {
    const bool todos = pedido.texto == u"*";
    const QString e = expresion(pedido.item, pedido.orden);
    QStringList condiciones{kConFila};
    QVariantList valores;
    if (!todos) {
        condiciones << e + QStringLiteral(" LIKE ?");
        // The expression just added holds two markers ahead of the one of LIKE, so their values
        // must go in before the pattern.
        if (pedido.item == I::Todos)
            valoresEstado(c, valores);
        // The match is anchored at the start, except for the supplier's name, which is found
        // anywhere: "AB" becomes "AB%", and "%AB%" for the supplier.
        const QString patron =
            (pedido.item == I::NomProveedor ? QStringLiteral("%") : QString()) + pedido.texto + QStringLiteral("%");
        valores << patron;
    }
    if (pedido.item == I::BajasNoConfirmadas) {
        condiciones << QStringLiteral("M.FEC_BAJA IS NOT NULL AND COALESCE(M.CONFIRMABAJA, 'N') <> 'S'");
    } else if (pedido.item != I::IncluirBajas) {
        // Assets disposed before the working month drop out. With March 2024, a disposal of 29
        // February is left out and one of 1 March is still listed.
        condiciones << QStringLiteral("(M.FEC_BAJA IS NULL OR M.FEC_BAJA >= ?)");
        valores << primerDia(c);
    }
    // The base condition is always there, so a size of 1 means "*" with "Incluir Bajas", which is
    // the one search that also lists assets starting after the working period.
    if (condiciones.size() > 1) {
        // Year and month become one comparable number: March 2024 is 202403, so an asset that
        // starts in 202404 is left out.
        condiciones << QStringLiteral("(M.ANOINI * 100 + CAST(M.MESINI AS INTEGER)) <= ?");
        valores << c.ano * 100 + c.mes.toInt();
    }
    grupos(c, condiciones, valores);
    // The three parts are independent and add up; an empty one sets no limit.
    if (!c.filtro.igual.isEmpty()) {
        condiciones << QStringLiteral("SV.CODSERVI = ?");
        valores << c.filtro.igual;
    }
    if (!c.filtro.desde.isEmpty()) {
        condiciones << QStringLiteral("SV.CODSERVI >= ?");
        valores << c.filtro.desde;
    }
    if (!c.filtro.hasta.isEmpty()) {
        condiciones << QStringLiteral("SV.CODSERVI <= ?");
        valores << c.filtro.hasta;
    }
    // The concatenated items begin with the code, which is unique: their order is the code's.
    const bool porCodigo = todos || pedido.item == I::BajasNoConfirmadas || pedido.item == I::NomProveedor ||
                           pedido.item == I::IncluirBajas || pedido.item == I::Todos;
    const QString orden = porCodigo ? QStringLiteral("M.CODIGO") : e + QStringLiteral(", M.CODIGO");
    return armar(condiciones, valores, orden, c);
}
