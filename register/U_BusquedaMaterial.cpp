#include "register/U_BusquedaMaterial.h"

#include <QDate>
#include <QDateTime>

namespace {

using I = TItemBusqueda;

// Every statement of the card reads the asset with these aliases: M the asset, S its balance row
// of the working month, SE that row's service, GC its accounting group, G the asset group, MS the
// companion row, R the row's responsible and P the asset's supplier.
const QString kSeleccion = QStringLiteral(
    "SELECT M.*, SE.NOMSERVI AS NOMSERVI, SE.CODSERVI AS CODSERVI, R.NOMBRE AS NOMRESPONSABLE, "
    "P.NOMBRE AS NOMPROVEEDOR, %1 AS ESTADOADM, "
    "(CASE WHEN MS.MATIDCOMP IS NOT NULL THEN 'C' WHEN M.PRINCIPAL = 'S' THEN 'P' ELSE '' END) AS COMPONENTE "
    "FROM MATERIAL M ");

QDateTime fecha(int ano, int mes, int dia) {
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

QDateTime primerDia(const TContextoBusqueda& c) {
    return fecha(c.ano, c.mes.toInt(), 1);
}

// The administrative state: the service's warehouse kind or "Asignado" while the asset is not
// disposed by the first day of the working month; then "Baja Confirmada" or "Baja". Two markers:
// the date that stands for no disposal and the first day.
const QString kEstado =
    QStringLiteral("(CASE WHEN COALESCE(M.FEC_BAJA, CAST(? AS DATE)) > CAST(? AS DATE) THEN "
                   "(CASE WHEN COALESCE(SE.BODEGA, 'N') = 'S' THEN COALESCE(SE.TIPOBODEGA, '') ELSE 'Asignado' END) "
                   "WHEN M.CONFIRMABAJA = 'S' THEN 'Baja Confirmada' ELSE 'Baja' END)");

void valoresEstado(const TContextoBusqueda& c, QVariantList& valores) {
    valores << fecha(3000, 1, 1) << primerDia(c);
}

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
        if (orden.compare(QLatin1String("DESMAT"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("M.DESMAT");
        if (orden.compare(QLatin1String("SERIAL"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("M.SERIAL");
        return QStringLiteral("M.CODIGO");
    case I::IncluirBajas:
        return unidos({QStringLiteral("M.CODIGO"), QStringLiteral("M.DESMAT"), QStringLiteral("SE.NOMSERVI"),
                       QStringLiteral("SE.CODSERVI"), QStringLiteral("R.NOMBRE"), QStringLiteral("M.CODBARRAS")});
    case I::NomServicio:
        return QStringLiteral("SE.NOMSERVI");
    case I::CodServicio:
        return QStringLiteral("SE.CODSERVI");
    case I::Responsable:
        return QStringLiteral("R.NOMBRE");
    case I::NomGrupoArticulo:
        return QStringLiteral("G.DESCRIP");
    case I::CodGrupoArticulo:
        return QStringLiteral("G.CODIGO");
    case I::Serial:
        return QStringLiteral("M.SERIAL");
    case I::CodGrupoContable:
        return QStringLiteral("GC.CODIGO");
    case I::CodigoBarras:
        return QStringLiteral("M.CODBARRAS");
    case I::BajasNoConfirmadas:
        return QStringLiteral("M.CODIGO");
    case I::NomProveedor:
        return QStringLiteral("P.NOMBRE");
    case I::Matricula:
        return QStringLiteral("MS.MATRICULA");
    case I::Todos:
        return unidos({QStringLiteral("M.CODIGO"), QStringLiteral("M.DESMAT"), QStringLiteral("SE.NOMSERVI"),
                       QStringLiteral("SE.CODSERVI"), QStringLiteral("R.NOMBRE"), QStringLiteral("G.DESCRIP"),
                       QStringLiteral("G.CODIGO"), QStringLiteral("M.SERIAL"), QStringLiteral("GC.CODIGO"),
                       QStringLiteral("M.CODBARRAS"), QStringLiteral("MS.MATRICULA")}) +
               QStringLiteral(" || UPPER(") + kEstado + u')';
    }
    return QStringLiteral("M.CODIGO");
}

// The balance row of the working month and what hangs from it; `interno` makes the asset depend
// on a row naming an existing service and accounting group.
QString uniones(bool interno) {
    const QString j = interno ? QStringLiteral("JOIN ") : QStringLiteral("LEFT JOIN ");
    QString sql = j;
    sql.append(QStringLiteral("SALAJUSTES S ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ? "));
    sql.append(j);
    sql.append(QStringLiteral("SERVICIO SE ON SE.SERVICIOID = S.SERVICIOID "));
    if (interno)
        sql.append(QStringLiteral("JOIN GCMAT GC ON GC.GCMATID = S.GCMATID "));
    sql.append(QStringLiteral("JOIN GRUPMAT G ON G.GRUPMATID = M.GRUPMATID "));
    sql.append(QStringLiteral("LEFT JOIN MATERIALSELF MS ON MS.MATID = M.MATID "));
    sql.append(QStringLiteral("LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "));
    sql.append(QStringLiteral("LEFT JOIN TERCEROS P ON P.TERID = M.PROVEEDOR "));
    return sql;
}

void grupos(const TContextoBusqueda& c, QStringList& condiciones, QVariantList& valores) {
    if (c.usuarioRestringido.isEmpty())
        return;
    condiciones << QStringLiteral("M.GRUPMATID IN (SELECT GRUPMATID FROM GRUPMATPERMITIDOS WHERE USUID = ?)");
    valores << c.usuarioRestringido.toInt();
}

TConsultaMaterial armar(bool interno, const QStringList& condiciones, const QVariantList& valoresCondicion,
                        const QString& orden, const TContextoBusqueda& c) {
    TConsultaMaterial consulta;
    QString sql = kSeleccion.arg(kEstado);
    sql.append(uniones(interno));
    valoresEstado(c, consulta.parametros);
    consulta.parametros << c.ano << c.mes;
    if (!condiciones.isEmpty()) {
        sql.append(QStringLiteral("WHERE "));
        sql.append(condiciones.join(QStringLiteral(" AND ")));
        sql.append(u' ');
    }
    consulta.parametros << valoresCondicion;
    sql.append(QStringLiteral("ORDER BY "));
    sql.append(orden);
    consulta.sql = sql;
    return consulta;
}

} // namespace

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
    static const char* const claves[] = {"NOMSERVI",     "CODSERVI",     "NOMRESPONSABLE", "NOMGRUPOART",
                                         "CODGRUPOART",  "SERIAL",       "CODGRUPOCONT",   "CODBARRAS",
                                         "CONFIRMABAJA", "NOMPROVEEDOR", "MATRICULA",      "TODOS"};
    const int i = static_cast<int>(item);
    if (i <= static_cast<int>(I::IncluirBajas))
        return orden;
    return QString::fromLatin1(claves[i - static_cast<int>(I::NomServicio)]);
}

TConsultaMaterial TBusquedaMaterial::Sistema(const TContextoBusqueda& c) {
    QStringList condiciones{QStringLiteral("M.CODIGO = '00'"), QStringLiteral("M.FEC_BAJA IS NULL")};
    QVariantList valores;
    grupos(c, condiciones, valores);
    return armar(false, condiciones, valores, QStringLiteral("M.CODIGO"), c);
}

TConsultaMaterial TBusquedaMaterial::Buscar(const TPedidoMaterial& pedido, const TContextoBusqueda& c) {
    const bool todo = pedido.texto == u"*";
    const QString e = expresion(pedido.item, pedido.orden);
    QStringList condiciones;
    QVariantList valores;
    if (!todo) {
        condiciones << e + QStringLiteral(" LIKE ?");
        if (pedido.item == I::Todos)
            valoresEstado(c, valores);
        const QString patron =
            (pedido.item == I::NomProveedor ? QStringLiteral("%") : QString()) + pedido.texto + QStringLiteral("%");
        valores << patron;
    }
    if (pedido.item == I::BajasNoConfirmadas) {
        condiciones << QStringLiteral("M.FEC_BAJA IS NOT NULL AND COALESCE(M.CONFIRMABAJA, 'N') <> 'S'");
    } else if (pedido.item != I::IncluirBajas) {
        condiciones << QStringLiteral("(M.FEC_BAJA IS NULL OR M.FEC_BAJA >= ?)");
        valores << primerDia(c);
    }
    if (!condiciones.isEmpty()) {
        condiciones << QStringLiteral("(M.ANOINI * 100 + CAST(M.MESINI AS INTEGER)) <= ?");
        valores << c.ano * 100 + c.mes.toInt();
    }
    grupos(c, condiciones, valores);
    if (!c.filtro.vacio()) {
        if (c.filtro.hasta.isEmpty()) {
            condiciones << QStringLiteral("SE.CODSERVI = ?");
            valores << c.filtro.desde;
        } else {
            condiciones << QStringLiteral("SE.CODSERVI BETWEEN ? AND ?");
            valores << c.filtro.desde << c.filtro.hasta;
        }
    }
    // The concatenated items begin with the code, which is unique: their order is the code's.
    const bool porCodigo = todo || pedido.item == I::BajasNoConfirmadas || pedido.item == I::NomProveedor ||
                           pedido.item == I::IncluirBajas || pedido.item == I::Todos;
    const QString orden = porCodigo ? QStringLiteral("M.CODIGO") : e + QStringLiteral(", M.CODIGO");
    return armar(true, condiciones, valores, orden, c);
}
