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
const QString kSoftware =
    QStringLiteral("SELECT A.DESCRIPCION AS DESCRIP, B.DESCRIPCION AS VERSION FROM HOJAVIDA A "
                   "LEFT JOIN HOJAVIDA B ON B.MATID = A.MATID AND B.CODIGO = '31' || SUBSTRING(A.CODIGO FROM 3) "
                   "WHERE A.MATID = ? AND A.CODIGO LIKE '30%' ORDER BY CHAR_LENGTH(A.CODIGO), A.CODIGO");

QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The filter's condition on MATERIAL M, with one parameter when it has one.
QString Condicion(const TFiltro& filtro) {
    switch (filtro.tipo) {
    case TFiltro::Tipo::Todos:
        return {};
    case TFiltro::Tipo::Activo:
        return QStringLiteral(" WHERE M.MATID = ?");
    case TFiltro::Tipo::Prefijo:
        return QStringLiteral(" WHERE M.CODIGO LIKE ?");
    case TFiltro::Tipo::Consulta:
        return QStringLiteral(" WHERE M.MATID IN (") + filtro.texto + QStringLiteral(")");
    }
    return {};
}

namespace {

// The items of the filter's assets (over HOJAVIDA H): MATID, CODIGO, DESCRIPCION. A statement's
// assets are joined as a derived table, each reaching its items by index: the outer join keeps the
// assets as the outer stream (an inner join lets the engine scan every item and look each one's
// asset up in the statement), and an asset without items gives no row.
void LeerItems(db::Attachment& base, const TFiltro& filtro, const std::function<void(db::Statement&)>& fila) {
    QString texto;
    if (filtro.tipo == TFiltro::Tipo::Todos)
        texto = QStringLiteral("SELECT H.MATID, H.CODIGO, H.DESCRIPCION FROM HOJAVIDA H");
    else if (filtro.tipo == TFiltro::Tipo::Consulta)
        texto = QStringLiteral("SELECT H.MATID, H.CODIGO, H.DESCRIPCION FROM (") + filtro.texto +
                QStringLiteral(") L (MATID) LEFT JOIN HOJAVIDA H ON H.MATID = L.MATID WHERE H.MATID IS NOT NULL");
    else
        texto = QStringLiteral("SELECT H.MATID, H.CODIGO, H.DESCRIPCION FROM HOJAVIDA H "
                               "JOIN MATERIAL M ON M.MATID = H.MATID") +
                Condicion(filtro);
    db::Statement leer(base, texto);
    const QVariantList parametros = Parametros(filtro);
    for (int i = 0; i < parametros.size(); ++i)
        leer.set(i, parametros.at(i));
    leer.execute();
    while (leer.next())
        fila(leer);
}

} // namespace

QString Consulta(const TFiltro& filtro) {
    return QStringLiteral("SELECT M.MATID, M.CODIGO, M.DESMAT FROM MATERIAL M") + Condicion(filtro) +
           QStringLiteral(" ORDER BY M.CODIGO");
}

QVariantList Parametros(const TFiltro& filtro) {
    switch (filtro.tipo) {
    case TFiltro::Tipo::Todos:
        return {};
    case TFiltro::Tipo::Activo:
        return {filtro.matId};
    case TFiltro::Tipo::Prefijo:
        return {QVariant(filtro.texto + QLatin1Char('%'))};
    case TFiltro::Tipo::Consulta:
        return filtro.parametros;
    }
    return {};
}

namespace {

// A software item of an asset (code "30"+nn or "31"+nn) into its programs.
void AgregarPrograma(QHash<qint64, TProgramas>& programas, qint64 matId, const QString& codigo,
                     const QString& descripcion) {
    bool numero = false;
    const int n = codigo.mid(2).toInt(&numero);
    if (!numero || !(codigo.startsWith(u"30") || codigo.startsWith(u"31")))
        return;
    TProgramas& p = programas[matId];
    (codigo.startsWith(u"30") ? p.nombres : p.versiones).insert(n, descripcion);
}

} // namespace

TAtributos LeerAtributos(db::Attachment& base, const TFiltro& filtro, QHash<qint64, TProgramas>* programas) {
    static const QHash<QString, int> posicion = [] {
        QHash<QString, int> p;
        for (int i = 0; i < CodigosHojaVidaPC().size(); ++i)
            p.insert(CodigosHojaVidaPC().at(i), i);
        return p;
    }();
    TAtributos items;
    // The items of an asset mostly come one after the other: its values are looked up once for them.
    qint64 actual = 0;
    QStringList* valores = nullptr;
    // Every item is read, and without programs the software items (codes from "30" on) are dropped
    // as they come: the engine comparing every item's code took longer than reading the few
    // software items.
    LeerItems(base, filtro, [&](db::Statement& leer) {
        const QString codigo = leer.asString(1);
        const qint64 matId = leer.asInt64(0);
        const auto p = posicion.constFind(codigo);
        if (p == posicion.constEnd()) {
            if (programas)
                AgregarPrograma(*programas, matId, codigo, leer.asString(2));
            return;
        }
        if (!valores || matId != actual) {
            valores = &items[matId];
            actual = matId;
            if (valores->isEmpty())
                valores->resize(CodigosHojaVidaPC().size());
        }
        (*valores)[p.value()] = leer.asString(2);
    });
    return items;
}

QString CodigoSoftware(bool version, int fila) {
    return (version ? QStringLiteral("31") : QStringLiteral("30")) +
           QStringLiteral("%1").arg(fila, 2, 10, QLatin1Char('0'));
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

QString SentenciaItem() {
    return QStringLiteral("INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (?, ?, ?)");
}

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

TReglasHojaVidaPC::TReglasHojaVidaPC(TGlobalC& global, TDatosAc& datosAc) : m_global(global), m_datosAc(datosAc) {
    datosAc.THojaVidaPC.on.onCalcFields = [this](data::ClientDataSet& ds) { THojaVidaPCCalcFields(ds); };
    datosAc.THojaVidaPC.on.beforePost = [this](data::ClientDataSet& ds) { THojaVidaPCBeforePost(ds); };
}

void TReglasHojaVidaPC::Abrir(const UHojaVida::TFiltro& filtro) {
    data::ClientDataSet& ds = m_datosAc.THojaVidaPC;
    ds.close();
    // The values of the list before are given back first, so that those read now can take their place.
    m_atributos.clear();
    m_atributos = UHojaVida::LeerAtributos(m_global.Datos().BDActual, filtro);
    ds.setCommandText(UHojaVida::Consulta(filtro), UHojaVida::Parametros(filtro));
    ds.open();
}

void TReglasHojaVidaPC::THojaVidaPCCalcFields(data::ClientDataSet& ds) {
    const auto it = m_atributos.constFind(ds.value(u"MATID").toLongLong());
    if (it == m_atributos.constEnd())
        return;
    if (m_primerAtributo < 0)
        m_primerAtributo = ds.fieldIndex(QString(QStringLiteral("C") + CodigosHojaVidaPC().front()));
    // The attribute fields follow one another in the order of their codes.
    for (int i = 0; i < it->size(); ++i)
        if (!it->at(i).isEmpty())
            ds.setValue(m_primerAtributo + i, it->at(i));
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
    // The list shows the asset as it is stored now.
    QStringList& guardados = m_atributos[matId.toLongLong()];
    guardados.clear();
    for (const QString& codigo : CodigosHojaVidaPC())
        guardados << atributos.value(codigo).toString();
}
