/*
 * Creates the base catalogue of a demonstration company and copies its accounting part to a second
 * database. Crear works in one transaction and inserts parents before the rows that hold their
 * ids: accounts, accounting group, third parties and service, then assets with their monthly rows
 * and the account summary. Insertar returns the id of each new row, which makes those links, and
 * Buscar resolves codes of rows already present. CopiarContable needs the company data committed;
 * it ends with AvanzarGenerador, so that ids copied explicitly do not collide with generated ones.
 */
#include "app/U_CatalogoDemo.h"

#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace UCatalogoDemo {

namespace {

// An account of the chart and the columns of the accounting group that name it.
struct Cuenta {
    QString codigo;
    QString nombre;
    // Crear writes the account's id into each of these GCMAT columns. A column may stand under one
    // account only, because they all go into a single INSERT.
    QStringList columnas;
};

// Every account column of GCMAT names one of these accounts.
const std::vector<Cuenta>& Cuentas() {
    // Built on the first call and then reused. The CuentaActivo entry has to stay, since Crear
    // picks out its id for the account summary.
    static const std::vector<Cuenta> cuentas = {
        {.codigo = CuentaActivo,
         .nombre = QStringLiteral("MUEBLES, ENSERES Y EQUIPO DE OFICINA"),
         .columnas = {"CTA_INV", "CTA_INV_LE", "CTA_INV_CO", "CTA_VALDB", "CTA_VALNIIFDB", "CTA_MEJORADB",
                      "CTA_MEJORANIIFDB", "CTA_DISMICR", "CTA_DISMINIIFCR", "CTA_DISCR", "CTA_DISNIIFCR", "CTA_BAJCR",
                      "CTA_EXCR", "CTA_TRASPASO", "CTA_AJULDB", "CTA_AJUSDB", "CTA_AJUBDB", "CTA_IVACOM"}},
        {.codigo = QStringLiteral("163501"),
         .nombre = QStringLiteral("BIENES MUEBLES EN BODEGA"),
         .columnas = {"CTA_INV_BO", "CTA_INV_BONE"}},
        {.codigo = CuentaDepreciacionAcumulada,
         .nombre = QStringLiteral("DEPRECIACIÓN ACUMULADA MUEBLES Y ENSERES"),
         .columnas = {"CTA_DEPECR", "CTA_DEPLCR", "CTA_DEPCCR", "CTA_DEPENIIFCR", "CTA_DEPLNIIFCR", "CTA_DEPCNIIFCR",
                      "CTA_AJDECR", "CTA_AJDCCR"}},
        {.codigo = CuentaDepreciacionGasto,
         .nombre = QStringLiteral("DEPRECIACIÓN MUEBLES Y ENSERES"),
         .columnas = {"CTA_DEPEDB", "CTA_DEPLDB", "CTA_DEPCDB", "CTA_AJDEDB", "CTA_AJDCDB"}},
        {.codigo = QStringLiteral("169506"),
         .nombre = QStringLiteral("DETERIORO ACUMULADO MUEBLES Y ENSERES"),
         .columnas = {"CTA_DETECR"}},
        {.codigo = QStringLiteral("535106"),
         .nombre = QStringLiteral("DETERIORO MUEBLES Y ENSERES"),
         .columnas = {"CTA_DETEDB"}},
        {.codigo = QStringLiteral("240101"),
         .nombre = QStringLiteral("ADQUISICIÓN DE BIENES Y SERVICIOS NACIONALES"),
         .columnas = {"CTA_INV_RECR", "CTA_INV_COCR", "CTA_INV_RECIBECOCR"}},
        {.codigo = QStringLiteral("310506"),
         .nombre = QStringLiteral("CAPITAL FISCAL"),
         .columnas = {"ENTRADADONACR", "CTA_ENTRADATITUCR", "CTA_DONACR", "CTA_TRANSFERENCIA", "CTA_SUBVENCION",
                      "CTA_AJULCR", "CTA_AJUSCR", "CTA_AJUBCR", "CTA_VALCR"}},
        {.codigo = QStringLiteral("589019"),
         .nombre = QStringLiteral("PÉRDIDA POR BAJA EN CUENTAS DE ACTIVOS NO FINANCIEROS"),
         .columnas = {"CTA_BAJDB", "CTA_BAJPDB", "CTA_DISDB", "CTA_DISMIDB", "CTA_SINIESDB", "CTA_COSTOSADMINDB",
                      "CTA_DONADB", "CTA_BNPERDDB", "CTA_BNINSDB"}},
        {.codigo = QStringLiteral("480826"),
         .nombre = QStringLiteral("RECUPERACIONES"),
         .columnas = {"CTA_INGRESOVTA", "CTA_INGRESOCOCR", "CTA_INV_INDEMCR", "CTA_MEJORACR", "CTA_OTR_IN",
                      "CTA_COSTOSADMINCR", "CTA_BNINSCR", "CTA_BNPERCR"}},
        {.codigo = QStringLiteral("831510"),
         .nombre = QStringLiteral("PROPIEDADES, PLANTA Y EQUIPO RETIRADOS"),
         .columnas = {"CTA_ORDDB", "CTA_EXORDDB", "CTA_ORDSINIESDB", "CTA_ORDENDONADB", "CTA_ORDADB"}},
        {.codigo = QStringLiteral("891506"),
         .nombre = QStringLiteral("ACTIVOS RETIRADOS POR CONTRA"),
         .columnas = {"CTA_ORDCR", "CTA_EXORDCR", "CTA_ORDSINIESCR", "CTA_ORDENDONACR", "CTA_ORDENTCOCR"}},
    };
    return cuentas;
}

// A third party of the company, copied under the same id into the accounting database.
struct Tercero {
    QString nit;
    QString nombre;
    // Also decides the document type: TIPODOCIDEN is C for an employee and N otherwise.
    bool empleado = false;
    bool proveedor = false;
};

// Inserted first and read back by position 0 in Crear; it answers for the service and for the
// assets' monthly rows.
const Tercero kResponsable{
    .nit = QStringLiteral("79123456"), .nombre = QStringLiteral("CARLOS ANDRÉS PÉREZ RUIZ"), .empleado = true};
const Tercero kProveedor{
    .nit = QStringLiteral("900123456"), .nombre = QStringLiteral("MUEBLES Y OFICINAS S.A.S."), .proveedor = true};

// An asset of the demonstration company, in the administrative service since the month before the
// first working month.
struct Activo {
    QString codigo;
    QString descripcion;
    // This and ubicacion are codes of rows Crear inserts before the assets. A code absent there
    // would give a null id, not an error.
    QString grupo;
    QString ubicacion;
    // Serves as purchase value in both books and as a term of the account's opening balance:
    // 1,800,000 + 600,000 + 900,000 = 3,300,000.
    double valor;
    int vidaUtil; // months
};

const Activo kActivos[] = {
    {.codigo = QStringLiteral("000001"),
     .descripcion = QStringLiteral("ESCRITORIO EN MADERA DE 1.50 M"),
     .grupo = QStringLiteral("01"),
     .ubicacion = QStringLiteral("01"),
     .valor = 1800000,
     .vidaUtil = 120},
    {.codigo = QStringLiteral("000002"),
     .descripcion = QStringLiteral("SILLA ERGONÓMICA GIRATORIA"),
     .grupo = QStringLiteral("01"),
     .ubicacion = QStringLiteral("01"),
     .valor = 600000,
     .vidaUtil = 120},
    {.codigo = QStringLiteral("000003"),
     .descripcion = QStringLiteral("ARCHIVADOR METÁLICO DE CUATRO GAVETAS"),
     .grupo = QStringLiteral("02"),
     .ubicacion = QStringLiteral("02"),
     .valor = 900000,
     .vidaUtil = 120},
};

QString SiNo(bool v) {
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// Returns the first column of the first row, or a null QVariant when nothing matches, so a missing
// row and a stored NULL look alike to the caller. The SQL must have exactly one placeholder, which
// takes valor.
QVariant Buscar(db::Transaction& tr, const QString& sql, const QVariant& valor) {
    db::Statement q(tr.attachment(), sql);
    q.set(0, valor);
    q.execute(tr);
    // The value is taken before close, while the statement still stands on the row.
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.close();
    return v;
}

// Builds, for example, INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES (?, ?) RETURNING GRUPMATID,
// and returns that id whether the database generated it or the caller supplied it. Columns and
// values pair by position and must be equal in number. Table and column names go into the text as
// they stand, because a placeholder can only stand for a value.
QVariant Insertar(db::Transaction& tr, const QString& tabla, const QString& id, const QStringList& columnas,
                  const QVariantList& valores) {
    db::Statement q(tr.attachment(), QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                                         columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                         QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                         QStringLiteral(") RETURNING ") + id);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute(tr);
    // The RETURNING row is read straight after execute, without the next() that a SELECT needs.
    return q.value(0);
}

namespace {

// The movement summary by account opens as a company already working would have it: the
// previous month closing on the assets' cost and the first working month carrying it forward,
// so that the month's movement by account starts from the balance the assets make.
void AbrirResumenCuentas(db::Transaction& tr, const QVariant& cuentaActivo, const QDate& compra, const TMes& mes,
                         const QString& mm) {
    // Adds up the same valor that Crear writes into the asset rows, so the account balance and the
    // assets agree.
    double costo = 0;
    for (const Activo& a : kActivos)
        costo += a.valor;
    const QStringList columnasResumen{"PUCID", "ANO", "MES", "SALANTERIOR", "INGRESOS", "EGRESOS", "SALACTUAL"};
    // Year and month come from compra, not from mes, because the previous month can fall in
    // another year: a start in January puts this row in month 12 of the year before. With the
    // assets above it closes at 3,300,000.
    Insertar(tr, QStringLiteral("IMPUTACI"), QStringLiteral("PUCID"), columnasResumen,
             {cuentaActivo, compra.year(), QStringLiteral("%1").arg(compra.month(), 2, 10, QLatin1Char('0')), 0, 0, 0,
              costo});
    // Opens at the figure the previous row closed on and, with no income or outgoings, closes at
    // the same one.
    Insertar(tr, QStringLiteral("IMPUTACI"), QStringLiteral("PUCID"), columnasResumen,
             {cuentaActivo, mes.ano, mm, costo, 0, 0, costo});
}

} // namespace

// Runs as one transaction, so the catalogue is committed as a whole. The month must lie between 1
// and 12: QDate makes an invalid date of anything else, and the purchase date derived from it
// would be invalid too.
void Crear(db::Attachment& empresa, const TMes& mes) {
    const QDate primero(mes.ano, mes.mes, 1);
    const QDate compra = primero.addMonths(-1);
    // Months are stored as two-character text, so 3 becomes 03.
    const QString mm = QStringLiteral("%1").arg(mes.mes, 2, 10, QLatin1Char('0'));

    db::Transaction tr(empresa);
    // The three 00 rows are not created here and must already be in the database. If one is
    // missing, its null id is carried on into the inserts below.
    const QVariant ciudad = Buscar(tr, QStringLiteral("SELECT CIUDANEID FROM CIUDANE WHERE CODIGO = ?"), "00");
    const QVariant unidad = Buscar(tr, QStringLiteral("SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = ?"), "00");
    const QVariant grupoServicio = Buscar(tr, QStringLiteral("SELECT GRUPOSERID FROM GRUPOSER WHERE CODIGO = ?"), "00");

    // The chart of accounts and the accounting group.
    QStringList columnas{QStringLiteral("CODIGO"), QStringLiteral("DESCRIP"), QStringLiteral("CLASIFIGCONT")};
    // Names and values grow side by side as the accounts go in, and GCMAT is inserted once the
    // loop has every id. Account 163501, for example, adds CTA_INV_BO and CTA_INV_BONE, both with
    // its id.
    QVariantList valores{GrupoContable, QStringLiteral("MUEBLES, ENSERES Y EQUIPO DE OFICINA"), QStringLiteral("1")};
    QVariant cuentaActivo;
    for (const Cuenta& c : Cuentas()) {
        const QVariant pucId = Insertar(tr, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                                        {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")}, {c.codigo, c.nombre});
        if (c.codigo == CuentaActivo)
            cuentaActivo = pucId;
        for (const QString& columna : c.columnas) {
            columnas << columna;
            valores << pucId;
        }
    }
    const QVariant gcmat = Insertar(tr, QStringLiteral("GCMAT"), QStringLiteral("GCMATID"), columnas, valores);

    // Asset groups, locations, third parties and the administrative service.
    QHash<QString, QVariant> grupos, ubicaciones;
    // Ids are kept by code because kActivos refers to its groups and locations that way.
    for (const auto& [codigo, nombre] : {std::pair{"01", "MUEBLES Y ENSERES"}, std::pair{"02", "EQUIPO DE OFICINA"}})
        grupos.insert(QString::fromLatin1(codigo), Insertar(tr, QStringLiteral("GRUPMAT"), QStringLiteral("GRUPMATID"),
                                                            {QStringLiteral("CODIGO"), QStringLiteral("DESCRIP")},
                                                            {QString::fromLatin1(codigo), QString::fromUtf8(nombre)}));
    for (const auto& [codigo, nombre] :
         {std::pair{"01", "SEDE PRINCIPAL - PISO 1"}, std::pair{"02", "SEDE PRINCIPAL - PISO 2"}})
        ubicaciones.insert(QString::fromLatin1(codigo),
                           Insertar(tr, QStringLiteral("UBICACION"), QStringLiteral("UBICACIONID"),
                                    {QStringLiteral("CODUBICA"), QStringLiteral("NOMUBICA")},
                                    {QString::fromLatin1(codigo), QString::fromUtf8(nombre)}));
    QVariantList terceros;
    // The order of this list fixes the positions read just below: the responsible person at 0, the
    // supplier at 1.
    for (const Tercero& t : {kResponsable, kProveedor})
        terceros << Insertar(tr, QStringLiteral("TERCEROS"), QStringLiteral("TERID"),
                             {"NIT", "TIPODOCIDEN", "NITTRI", "NOMBRE", "CIUDANEID", "FECHCREAC", "EMPLEADO", "PROVEED",
                              "CLIENTE", "REGSIMPLIF", "AUTORRETEN", "GRANCONTRI", "INACTIVO"},
                             {t.nit, t.empleado ? QStringLiteral("C") : QStringLiteral("N"), t.nit, t.nombre, ciudad,
                              primero, SiNo(t.empleado), SiNo(t.proveedor), SiNo(false), SiNo(false), SiNo(false),
                              SiNo(false), SiNo(false)});
    const QVariant responsable = terceros.at(0);
    const QVariant proveedor = terceros.at(1);
    const QVariant servicio = Insertar(tr, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"),
                                       {"CODSERVI", "NOMSERVI", "TERID", "UNIDADFID", "GRUPOSERID", "BODEGA"},
                                       {ServicioAdministracion, QStringLiteral("ADMINISTRACIÓN"), responsable, unidad,
                                        grupoServicio, QStringLiteral("N")});

    // The assets and their rows of the first working month in both books.
    for (const Activo& a : kActivos) {
        // The purchase is dated in the month before, while MESINI and ANOINI name the first
        // working month. A start in January thus gives a purchase on 1 December of the previous
        // year and a MESINI of 01.
        const QVariant matId = Insertar(
            tr, QStringLiteral("MATERIAL"), QStringLiteral("MATID"),
            {"CODIGO",   "DESMAT",      "GRUPMATID",   "FECCOMPRA",    "VALORCOMP", "VALORCOMPNIIF",   "PROVEEDOR",
             "TIPOBIEN", "EXISTENCIA",  "FECCREACION", "MESINI",       "ANOINI",    "TIPODEPRE",       "AJUSTEXINF",
             "AUMENTO",  "DISMINUCION", "AJUSTEADEP",  "DEPRECIACION", "DETERIORO", "DEPRECIACIONNIIF"},
            {a.codigo,
             a.descripcion,
             grupos.value(a.grupo),
             compra,
             a.valor,
             a.valor,
             proveedor,
             QStringLiteral("M"),
             1,
             compra,
             mm,
             mes.ano,
             QStringLiteral("1"),
             0,
             0,
             0,
             0,
             0,
             0,
             0});
        // Both books get the same row. Only the name of the purchase value column differs, so it
        // travels paired with the table name.
        for (const auto& [tabla, valorCompra] :
             {std::pair{"SALAJUSTES", "VALORCOMP"}, std::pair{"SALAJUSTESNIIF", "VALORCOMPNIIF"}}) {
            QStringList c{"MATID",  "ANO",      "MES",         valorCompra,  "GCMATID", "SERVICIOID", "RESPONSABLE",
                          "ESTADO", "INACTIVO", "UBICACIONID", "ENSERVICIO", "VUTIL",   "SALVAMENTO"};
            QVariantList v{matId,
                           mes.ano,
                           mm,
                           a.valor,
                           gcmat,
                           servicio,
                           responsable,
                           QStringLiteral("B"),
                           QStringLiteral("N"),
                           ubicaciones.value(a.ubicacion),
                           QStringLiteral("S"),
                           a.vidaUtil,
                           0};
            // Zeros are written explicitly so that later arithmetic finds numbers: in SQL, adding
            // NULL gives NULL.
            for (const char* cero :
                 {"AJUSTEXINF", "AUMENTO", "DISMINUCION", "AJUSTEADEP", "DEPRECIACION", "SAAJUSTEXINF", "SAAUMENTO",
                  "SADISMINUCION", "SAAJUSTEADEP", "SADEPRECIACION", "SADETERIORO", "DETERIORO"}) {
                c << QString::fromLatin1(cero);
                v << 0;
            }
            // Here RETURNING only gives back the MATID just supplied, so the result is dropped.
            Insertar(tr, QString::fromLatin1(tabla), QStringLiteral("MATID"), c, v);
        }
    }

    // Shares the assets' transaction, so the balance by account and the assets are committed
    // together.
    AbrirResumenCuentas(tr, cuentaActivo, compra, mes, mm);
    tr.commit();
}

// Reads everything into memory in a transaction on the company, then writes in a second one on the
// accounting database. The company is only read, so a failure while writing leaves it unchanged.
void CopiarContable(db::Attachment& empresa, db::Attachment& contable) {
    // What the accounting database must know: the accounts by code, the third parties by id.
    QList<QVariantList> cuentas, terceros;
    {
        db::Transaction tr(empresa);
        // PUCID is not read: accounts correspond by code, and the ids in the two charts may
        // differ. Account 00 is left out of the copy.
        db::Statement q(empresa, QStringLiteral("SELECT CODIGO, NOMBRE FROM PLANCUENTAS WHERE CODIGO <> '00' ORDER "
                                                "BY CODIGO"));
        q.execute(tr);
        while (q.next())
            cuentas << QVariantList{q.value(0), q.value(1)};
        // TERID is copied as well, so a third-party id from the company means the same party in
        // the accounting database. The insert below binds these columns by position and must keep
        // this order.
        db::Statement t(empresa, QStringLiteral("SELECT TERID, NIT, NITTRI, NOMBRE FROM TERCEROS ORDER BY TERID"));
        t.execute(tr);
        while (t.next())
            terceros << QVariantList{t.value(0), t.value(1), t.value(2), t.value(3)};
    }
    db::Transaction conta(contable);
    for (const QVariantList& c : cuentas)
        Insertar(conta, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                 {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")}, c);
    for (const QVariantList& t : terceros)
        Insertar(conta, QStringLiteral("TERCEROS"), QStringLiteral("TERID"),
                 {QStringLiteral("TERID"), QStringLiteral("NIT"), QStringLiteral("NITTRI"), QStringLiteral("NOMBRE")},
                 t);
    // The third parties came with their ids: the next one the database gives goes past them.
    AvanzarGenerador(conta, QStringLiteral("TERID_GEN"), QStringLiteral("TERCEROS"), QStringLiteral("TERID"));
    conta.commit();
}

// Raises a generator to the highest id in use. With a maximum of 12 and the generator at 5, the
// gap is 7; adding it leaves the generator at 12, so a step of one gives 13 next. Firebird
// generators stand outside transactions, so a rollback of tr does not take the move back.
void AvanzarGenerador(db::Transaction& tr, const QString& generador, const QString& tabla, const QString& id) {
    db::Attachment& base = tr.attachment();
    // GEN_ID with 0 reads the generator without moving it, and COALESCE makes an empty table count
    // as 0 instead of NULL.
    db::Statement q(base, QStringLiteral("SELECT COALESCE(MAX(") + id + QStringLiteral("), 0) - GEN_ID(") + generador +
                              QStringLiteral(", 0) FROM ") + tabla);
    q.execute(tr);
    const qint64 falta = q.next() ? q.value(0).toLongLong() : 0;
    q.close();
    // The generator is already at or past the highest id. Adding a negative gap would move it
    // back, and ids could be handed out twice.
    if (falta <= 0)
        return;
    // RDB$DATABASE holds a single row, so GEN_ID is evaluated once. The CAST gives the placeholder
    // its type.
    db::Statement avance(base, QStringLiteral("SELECT GEN_ID(") + generador +
                                   QStringLiteral(", CAST(? AS INTEGER)) FROM RDB$DATABASE"));
    // Narrowed to match the INTEGER cast, so the gap has to fit in 32 bits.
    avance.set(0, static_cast<int>(falta));
    avance.execute(tr);
    avance.next(); // the generator moves when the row is fetched
    avance.close();
}

} // namespace UCatalogoDemo
