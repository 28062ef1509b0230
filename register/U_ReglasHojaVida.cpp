#include "register/U_ReglasHojaVida.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

namespace UHojaVida {

namespace {

// The attribute columns: each item of the asset under its code, one column per attribute.
QString ColumnasAtributos(const QString& alias) {
    QStringList columnas;
    for (const QString& codigo : CodigosHojaVidaPC())
        columnas << QStringLiteral("MAX(CASE WHEN %1.CODIGO = '%2' THEN %1.DESCRIPCION END) AS C%2").arg(alias, codigo);
    return columnas.join(QStringLiteral(", "));
}

// The same columns as sub-selects, for a statement over every column of the asset.
QString SubconsultasAtributos() {
    QStringList columnas;
    for (const QString& codigo : CodigosHojaVidaPC())
        columnas << QStringLiteral("(SELECT H.DESCRIPCION FROM HOJAVIDA H WHERE H.MATID = M.MATID AND H.CODIGO = '%1') "
                                   "AS C%1")
                        .arg(codigo);
    return columnas.join(QStringLiteral(", "));
}

// Software rows: each name item with the version item of the same number, in the order of the
// numbers (a shorter code first, so that row 100 follows row 99).
const QString kSoftware = QStringLiteral(
    "SELECT A.DESCRIPCION AS DESCRIP, B.DESCRIPCION AS VERSION FROM HOJAVIDA A "
    "LEFT JOIN HOJAVIDA B ON B.MATID = A.MATID AND B.CODIGO = '31' || SUBSTRING(A.CODIGO FROM 3) "
    "WHERE A.MATID = ? AND A.CODIGO LIKE '30%' ORDER BY CHAR_LENGTH(A.CODIGO), A.CODIGO");

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

QString Consulta(const TFiltro& filtro) {
    QString sql = QStringLiteral("SELECT M.MATID, M.CODIGO, M.DESMAT, ") + ColumnasAtributos(QStringLiteral("H")) +
                  QStringLiteral(" FROM MATERIAL M LEFT JOIN HOJAVIDA H ON M.MATID=H.MATID ");
    switch (filtro.tipo) {
    case TFiltro::Tipo::Todos:
        break;
    case TFiltro::Tipo::Activo:
        sql += QStringLiteral("WHERE M.MATID = ? ");
        break;
    case TFiltro::Tipo::Prefijo:
        sql += QStringLiteral("WHERE M.CODIGO LIKE ? ");
        break;
    }
    return sql + QStringLiteral("GROUP BY M.MATID, M.CODIGO, M.DESMAT ORDER BY M.CODIGO");
}

QVariantList Parametros(const TFiltro& filtro) {
    switch (filtro.tipo) {
    case TFiltro::Tipo::Todos:
        return {};
    case TFiltro::Tipo::Activo:
        return {filtro.matId};
    case TFiltro::Tipo::Prefijo:
        return {QVariant(filtro.texto + QLatin1Char('%'))};
    }
    return {};
}

void Abrir(data::ClientDataSet& dataset, const TFiltro& filtro) {
    dataset.close();
    dataset.setCommandText(Consulta(filtro), Parametros(filtro));
    dataset.open();
}

QString CodigoSoftware(bool version, int fila) {
    return (version ? QStringLiteral("31") : QStringLiteral("30")) + QStringLiteral("%1").arg(fila, 2, 10, QLatin1Char('0'));
}

QList<TSoftware> LeerSoftware(db::Attachment& base, const QVariant& matId) {
    QList<TSoftware> filas;
    if (matId.isNull())
        return filas;
    db::Statement leer(base, kSoftware);
    leer.bind(matId);
    leer.execute();
    while (leer.next())
        filas.append({Texto(leer.value(0)), Texto(leer.value(1))});
    return filas;
}

QString SentenciaItem() { return QStringLiteral("INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (?, ?, ?)"); }

void InsertarItemHojaVida(db::Statement& alta, db::Transaction& transaccion, const QVariant& matId,
                          const QString& codigo, const QString& valor) {
    if (valor.isEmpty())
        return;
    alta.bind(matId, codigo, valor);
    alta.execute(transaccion);
}

void GrabarHojaVida(db::Attachment& base, const QVariant& matId, const QVariantMap& atributos,
                    const QList<TSoftware>& software) {
    db::Transaction transaccion(base);
    db::Statement borrar(base, QStringLiteral("DELETE FROM HOJAVIDA WHERE MATID = ?"));
    borrar.bind(matId);
    borrar.execute(transaccion);
    db::Statement alta(base, SentenciaItem());
    for (const QString& codigo : CodigosHojaVidaPC())
        InsertarItemHojaVida(alta, transaccion, matId, codigo, atributos.value(codigo).toString());
    for (int i = 0; i < software.size(); ++i) {
        if (software[i].nombre.isEmpty())
            continue;
        // The version row goes with its name, empty or not.
        alta.bind(matId, CodigoSoftware(false, i + 1), software[i].nombre);
        alta.execute(transaccion);
        alta.bind(matId, CodigoSoftware(true, i + 1), software[i].version);
        alta.execute(transaccion);
    }
    transaccion.commit();
}

void AbrirNovedades(data::ClientDataSet& dataset, const QVariant& matId) {
    dataset.close();
    dataset.setCommandText(
        QStringLiteral("SELECT N.FECHA, N.NUMERO, TRIM(CAST(SUBSTRING(N.NOVEDAD FROM 1 FOR 100) AS VARCHAR(100))) "
                       "AS NOVEDAD1, COALESCE(T.CODIGO, '') || '-' || COALESCE(T.DESCRIPCION, '') AS TNOVEDAD, "
                       "R.NOMBRE AS TREALIZA, V.NOMBRE AS TREVISA FROM NOVEDAD N "
                       "JOIN TIPONOVEDAD T ON T.TIPONOVEDADID = N.TIPONOVEDADID "
                       "LEFT JOIN TERCEROS R ON R.TERID = N.TERID LEFT JOIN TERCEROS V ON V.TERID = N.REVISADO "
                       "WHERE N.MATID = ? AND N.FECHASENTAD IS NOT NULL ORDER BY N.FECHA, N.NOVEDADID"),
        {matId});
    dataset.open();
}

void AbrirImpresion(data::ClientDataSet& hv, data::ClientDataSet& sw, data::ClientDataSet& novedades,
                    const QVariant& matId) {
    hv.close();
    hv.setCommandText(QStringLiteral("SELECT M.*, P.NIT AS NITPROV, P.NOMBRE, ") + SubconsultasAtributos() +
                          QStringLiteral(" FROM MATERIAL M LEFT JOIN TERCEROS P ON M.PROVEEDOR = P.TERID "
                                         "WHERE M.MATID = ? ORDER BY M.CODIGO"),
                      {matId});
    hv.open();
    sw.close();
    sw.setCommandText(QString(kSoftware).replace(QStringLiteral("SELECT "), QStringLiteral("SELECT '1' AS CONS, ")),
                      {matId});
    sw.open();
    novedades.close();
    novedades.setCommandText(
        QStringLiteral("SELECT N.FECHA AS FECHANOV, T.DESCRIPCION AS TIPONOV, R.NOMBRE AS REALIZANOV, "
                       "V.NOMBRE AS REVISANOV, N.NOVEDAD AS OBSERVNOV FROM NOVEDAD N "
                       "LEFT JOIN TIPONOVEDAD T ON T.TIPONOVEDADID = N.TIPONOVEDADID "
                       "LEFT JOIN TERCEROS R ON R.TERID = N.TERID LEFT JOIN TERCEROS V ON V.TERID = N.REVISADO "
                       "WHERE N.MATID = ? ORDER BY N.FECHA, N.NOVEDADID"),
        {matId});
    novedades.open();
}

QVariantMap VariablesImpresion(const TGlobalC& global, const QVariant& matId) {
    db::Attachment& base = global.Datos().BDActual;
    QString lista;
    for (const TSoftware& s : LeerSoftware(base, matId))
        lista += s.nombre + QStringLiteral(", ");
    QString responsable, ubicacion;
    db::Statement mes(base, QStringLiteral("SELECT T.NIT, T.NOMBRE, V.CODSERVI, V.NOMSERVI FROM SALAJUSTES S "
                                           "LEFT JOIN TERCEROS T ON T.TERID = S.RESPONSABLE "
                                           "LEFT JOIN SERVICIO V ON V.SERVICIOID = S.SERVICIOID "
                                           "WHERE S.MATID = ? AND S.ANO = ? AND S.MES = ?"));
    mes.bind(matId, global.AnoDeTrabajo(), global.PeriodoActual());
    mes.execute();
    if (mes.next()) {
        if (!mes.value(0).isNull())
            responsable = Texto(mes.value(0)) + QLatin1Char(' ') + Texto(mes.value(1));
        if (!mes.value(2).isNull())
            ubicacion = Texto(mes.value(2)) + QLatin1Char(' ') + Texto(mes.value(3));
    }
    return {{QStringLiteral("VSOFTWARELISTA"), lista},
            {QStringLiteral("VRESPONSABLE"), responsable},
            {QStringLiteral("VUBICACION"), ubicacion}};
}

} // namespace UHojaVida

TReglasHojaVidaPC::TReglasHojaVidaPC(TGlobalC& global, TDatosAc& datosAc) : m_global(global) {
    datosAc.THojaVidaPC.on.beforePost = [this](data::ClientDataSet& ds) { THojaVidaPCBeforePost(ds); };
}

void TReglasHojaVidaPC::THojaVidaPCBeforePost(data::ClientDataSet& ds) {
    const QVariant matId = ds.value(u"MATID");
    if (matId.isNull())
        return;
    QVariantMap atributos;
    for (const QString& codigo : CodigosHojaVidaPC())
        atributos.insert(codigo, ds.value(QString(QStringLiteral("C") + codigo)).toString());
    try {
        UHojaVida::GrabarHojaVida(m_global.Datos().BDActual, matId, atributos,
                                  Software ? Software() : QList<UHojaVida::TSoftware>{});
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        throw data::Abort();
    }
}
