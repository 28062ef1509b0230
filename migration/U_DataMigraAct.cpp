/*
 * Copies the tables of an old dBase folder into a new database, one step for each table. Ejecutar
 * opens the log, has ConectarDestino keep the typed values and open the connection, then runs the
 * ticked steps in a fixed order, since later steps look up ids by code in tables that earlier ones
 * fill. The catalogue steps only describe themselves in a Catalogo, which migrarCatalogo carries
 * out; MigrarMateriales has its own loop, because one old record can become up to 100 assets. A
 * step works in a single transaction, committed at its end.
 */
#include "migration/U_DataMigraAct.h"

#include "app/U_ArchivoTexto.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/dbf/Table.h"
#include "platform/interaction/Service.h"

#include <QDate>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace migracion {

// Look-ups of an id by code in the step's transaction, each statement prepared once per step. An
// empty code, or one no row has, gives null. Codes are compared as wide texts (CAST(? AS
// VARCHAR(254))), so that an old code longer than the column finds nothing instead of failing.
class Busquedas {
public:
    // The transaction and its attachment are held by reference, so the object must not outlive the
    // transaction.
    explicit Busquedas(db::Transaction& tr) : m_tr(tr), m_base(tr.attachment()) {}

    // The SQL text itself is the key of the prepared statements: thousands of records asking with
    // the same text share one statement, while any difference in the text prepares another.
    QVariant Id(const QString& sql, const QString& codigo) {
        // Answered before anything is prepared, so an empty code cannot match a row whose own code
        // is empty.
        if (codigo.isEmpty())
            return {};
        // The first use of a text creates a null entry, which the test below fills. If preparing
        // fails, the entry stays null and the next call tries again.
        auto& q = m_consultas[sql];
        if (!q)
            q = std::make_unique<db::Statement>(m_base, sql);
        q->set(0, codigo);
        q->execute(m_tr);
        QVariant id;
        if (q->next())
            id = q->value(0);
        // The id has been copied out by now; the cursor is closed because the same statement is
        // executed again for the next code.
        q->close();
        return id;
    }

private:
    db::Transaction& m_tr;
    db::Attachment& m_base;
    std::map<QString, std::unique_ptr<db::Statement>> m_consultas;
};

} // namespace migracion

namespace {

using migracion::Busquedas;

// The names and the markers come from the same list, so they cannot drift apart: 28 accounts plus
// CODIGO and DESCRIP make 30 markers.
QString insercionGCMAT() {
    QString marcas = QStringLiteral("?, ?");
    for (int i = 0; i < TDataMigraAct::CuentasGCMAT().size(); ++i)
        marcas += QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP, ") +
           TDataMigraAct::CuentasGCMAT().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marcas + u')';
}

// Position 0 is the first question mark of the SQL, so the list needs one value for each marker,
// in the same order.
void asignarValores(db::Statement& q, const QVariantList& valores) {
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores[i]);
}

// A valid date becomes midnight of that day; a blank or invalid one becomes null, so the column is
// left without a date.
QVariant fecha(const dbf::Table& t, const char* campo) {
    const QDate d = t.value(QString::fromLatin1(campo)).toDate();
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

QVariant textoONulo(const QString& texto) {
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

} // namespace

// One catalogue step: its old file, its texts, the code that names a record, the target's check
// for that code, its insert and the values of a record in the insert's order.
struct TDataMigraAct::Catalogo {
    QString archivo;
    QString progreso;
    QString entidad;
    // The field whose text is used for the duplicate check, the progress window and the log line
    // alike.
    QString campoCodigo;
    // Takes the code as its one parameter; any row returned means that the code is already there.
    QString existe;
    QString insercion;
    // Called once for each record, ahead of the duplicate check. It gets the step's Busquedas so
    // that the ids it looks up are read in the step's own transaction.
    std::function<QVariantList(const dbf::Table&, migracion::Busquedas&)> valores;
};

// The steps and Ejecutar reach the library through this check, so a forgotten AsignarLib shows up
// as an exception at the first use instead of a null pointer being followed.
migracion::TLib& TDataMigraAct::lib() const {
    if (!m_lib)
        throw std::logic_error("the migration's routine library has not been handed over");
    return *m_lib;
}

// Drives both the insert's columns and the old fields read in MigrarGruposContables. A name added
// here must therefore exist in the old table and in GCMAT, and its position may change freely
// because both sides follow it.
const QStringList& TDataMigraAct::CuentasGCMAT() {
    static const QStringList cuentas = {
        QStringLiteral("CTA_INV"),    QStringLiteral("CTA_AJUSDB"), QStringLiteral("CTA_AJUSCR"),
        QStringLiteral("CTA_AJDEDB"), QStringLiteral("CTA_DEPEDB"), QStringLiteral("CTA_DEPECR"),
        QStringLiteral("CTA_VALCR"),  QStringLiteral("CTA_DISCR"),  QStringLiteral("CTA_BAJCR"),
        QStringLiteral("CTA_INV_BO"), QStringLiteral("CTA_OTR_IN"), QStringLiteral("CTA_EXCR"),
        QStringLiteral("CTA_ORDDB"),  QStringLiteral("CTA_ORDCR"),  QStringLiteral("CTA_AJUBDB"),
        QStringLiteral("CTA_AJUBCR"), QStringLiteral("CTA_ORDADB"), QStringLiteral("CTA_INV_LE"),
        QStringLiteral("CTA_AJULDB"), QStringLiteral("CTA_AJULCR"), QStringLiteral("CTA_DEPLDB"),
        QStringLiteral("CTA_DEPLCR"), QStringLiteral("CTA_DEPCDB"), QStringLiteral("CTA_DEPCCR"),
        QStringLiteral("CTA_AJDCDB"), QStringLiteral("CTA_AJDCCR"), QStringLiteral("CTA_INV_CO"),
        QStringLiteral("CTA_IVACOM"),
    };
    return cuentas;
}

// The six parameters have the same type and the D.O.S. store comes before the GDB one, so a call
// with two of them swapped would still compile. Nothing is kept until all the checks have passed.
bool TDataMigraAct::ConectarDestino(const QString& rutaGDB, const QString& rutaDOS, const QString& bodegaDOS,
                                    const QString& bodegaGDB, const QString& ano, const QString& mes) {
    // The order of the rows decides which warning appears, because the first empty field ends the
    // check.
    const std::pair<const QString*, const char*> comprobaciones[] = {
        {&rutaGDB, "Debe Digitar la Ruta de la GDB!!!"},
        {&rutaDOS, "Debe Digitar la Ruta de Activos D.O.S.!!!"},
        {&mes, "Debe Digitar el Mes Inicial de la Migracion!!!"},
        {&ano, "Debe Digitar el Ano Inicial de la Migracion!!!"},
        {&bodegaGDB, "Debe Digitar el codigo de la Bodega en la GDB!!!"},
        {&bodegaDOS, "Debe Digitar el codigo de la Bodega en Activos D.O.S.!!!"},
    };
    // A field holding only spaces counts as empty.
    for (const auto& [valor, aviso] : comprobaciones)
        if (valor->trimmed().isEmpty()) {
            interaction::service().warning(QString::fromUtf8(aviso));
            return false;
        }
    // Trimmed because MigrarMateriales turns the month and the year into numbers and compares the
    // D.O.S. store code exactly with each record's CENTRO.
    m_mes = mes.trimmed();
    m_ano = ano.trimmed();
    m_bodegaGDB = bodegaGDB.trimmed();
    m_bodegaDOS = bodegaDOS.trimmed();
    // The connection may still be open from an earlier run, so it is closed before it is pointed
    // at the path typed this time.
    BDActivos.close();
    BDActivos.setLocation(rutaGDB.trimmed());
    BDActivos.open();
    m_rutaDOS = rutaDOS;
    return true;
}

// A missing file is reported by the return value and not by an exception, so the step simply
// returns and Ejecutar goes on with the next one.
bool TDataMigraAct::abrirAntigua(const QString& archivo, const QString& aviso, dbf::Table& tabla) {
    const QString ruta = migracion::TLib::Buscar(m_rutaDOS, archivo);
    if (ruta.isEmpty()) {
        interaction::service().warning(aviso);
        return false;
    }
    tabla.open(ruta, dbf::Mode::Read);
    return true;
}

// For each record the values are worked out first, then the code is checked, then the row is
// inserted. The check runs in the same transaction as the inserts, so it also finds repeats inside
// the old file: of two records with code "01", the first is inserted and the second only logged.
void TDataMigraAct::migrarCatalogo(const Catalogo& paso) {
    dbf::Table tabla;
    if (!abrirAntigua(paso.archivo, QStringLiteral("No existe Archivo ") + paso.archivo + QStringLiteral(" !!!"),
                      tabla))
        return;
    // The whole step in one transaction: a record the database refuses is logged and skipped, a
    // failure that ends the step leaves nothing of it.
    db::Transaction tr(BDActivos);
    // Declared after the transaction, and so destroyed before it, as its statements are used with
    // that transaction.
    Busquedas busquedas(tr);
    db::Statement existe(BDActivos, paso.existe);
    db::Statement insercion(BDActivos, paso.insercion);
    interaction::ProgressRun progreso(paso.progreso, {}, tabla.recordCount());
    for (tabla.first(); !tabla.eof(); tabla.next()) {
        const QString codigo = tabla.text(paso.campoCodigo);
        progreso.moveTo(tabla.recordNumber() + 1, codigo);
        // Outside the try below: a look-up that fails is not a matter of one record, so its error
        // leaves the loop and ends the step.
        const QVariantList valores = paso.valores(tabla, busquedas);
        const QString error = QStringLiteral("Error al Insertar ") + paso.entidad + QStringLiteral(" !!!") + codigo;
        existe.set(0, codigo);
        existe.execute(tr);
        const bool repetido = existe.next();
        // Closed before the result is acted on, so the statement is ready for the next record on
        // both paths.
        existe.close();
        // The row already in the database is kept unchanged, and the log gets the same line as for
        // a refused insert.
        if (repetido) {
            lib().Escribir(error);
            continue;
        }
        // Only the insert is guarded, so only a refusal of this record is turned into a log line
        // and the loop goes on.
        try {
            asignarValores(insercion, valores);
            insercion.execute(tr);
        } catch (const db::Error&) {
            lib().Escribir(error);
        }
    }
    // An exception in the loop skips this line, which is what keeps the rows inserted so far from
    // being saved.
    tr.commit();
}

void TDataMigraAct::MigrarCentros() {
    migrarCatalogo({.archivo = QStringLiteral("CENTROS.DBF"),
                    .progreso = QStringLiteral("Migrando Centros de Costo"),
                    .entidad = QStringLiteral("Centros"),
                    .campoCodigo = QStringLiteral("CODCEN"),
                    .existe = QStringLiteral("SELECT 1 FROM CENTROS WHERE CODCEN = CAST(? AS VARCHAR(254))"),
                    .insercion = QStringLiteral("INSERT INTO CENTROS (CODCEN, DESCEN) VALUES (?, ?)"),
                    .valores = [](const dbf::Table& t, Busquedas&) -> QVariantList {
                        return {t.text(u"CODCEN"), t.text(u"DESCEN")};
                    }});
}

// The old CODGRU becomes CODIGO, the column by which MigrarMateriales later finds an asset's
// group.
void TDataMigraAct::MigrarGrupos() {
    migrarCatalogo({.archivo = QStringLiteral("Grupo.DBF"),
                    .progreso = QStringLiteral("Migrando Grupos de Articulos"),
                    .entidad = QStringLiteral("Grupo"),
                    .campoCodigo = QStringLiteral("CODGRU"),
                    .existe = QStringLiteral("SELECT 1 FROM GRUPMAT WHERE CODIGO = CAST(? AS VARCHAR(254))"),
                    .insercion = QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES (?, ?)"),
                    .valores = [](const dbf::Table& t, Busquedas&) -> QVariantList {
                        return {t.text(u"CODGRU"), t.text(u"DESGRU")};
                    }});
}

// Comes before the services in Ejecutar, because MigrarServicios finds UNIDADFID through the
// CODIGO written here.
void TDataMigraAct::MigrarUnidades() {
    migrarCatalogo({.archivo = QStringLiteral("UNIDADES.DBF"),
                    .progreso = QStringLiteral("Migrando Unidades "),
                    .entidad = QStringLiteral("Unidad"),
                    .campoCodigo = QStringLiteral("CODUNIDAD"),
                    .existe = QStringLiteral("SELECT 1 FROM UNIDADF WHERE CODIGO = CAST(? AS VARCHAR(254))"),
                    .insercion = QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES (?, ?)"),
                    .valores = [](const dbf::Table& t, Busquedas&) -> QVariantList {
                        return {t.text(u"CODUNIDAD"), t.text(u"NOMUNIDAD")};
                    }});
}

// The CODUBICA written here is what the asset step uses to turn an old location code into
// UBICACIONID.
void TDataMigraAct::MigrarUbicaciones() {
    migrarCatalogo({.archivo = QStringLiteral("UBICACIO.DBF"),
                    .progreso = QStringLiteral("Migrando Ubicacion"),
                    .entidad = QStringLiteral("Ubicacion"),
                    .campoCodigo = QStringLiteral("CODUBICA"),
                    .existe = QStringLiteral("SELECT 1 FROM UBICACION WHERE CODUBICA = CAST(? AS VARCHAR(254))"),
                    .insercion = QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES (?, ?)"),
                    .valores = [](const dbf::Table& t, Busquedas&) -> QVariantList {
                        return {t.text(u"CODUBICA"), t.text(u"NOMBRE")};
                    }});
}

// Besides its two texts, a service carries the ids of its unit and of a third party. No catalogue
// step fills TERCEROS, so the third party must already be in the database. A code not found leaves
// the column null, unlike in the asset step, where it becomes 1.
void TDataMigraAct::MigrarServicios() {
    migrarCatalogo(
        {.archivo = QStringLiteral("SERVICIO.DBF"),
         .progreso = QStringLiteral("Migrando Servicio"),
         .entidad = QStringLiteral("Servicio"),
         .campoCodigo = QStringLiteral("CODSERVI"),
         .existe = QStringLiteral("SELECT 1 FROM SERVICIO WHERE CODSERVI = CAST(? AS VARCHAR(254))"),
         .insercion = QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, UNIDADFID, TERID) VALUES (?, ?, ?, ?)"),
         .valores = [](const dbf::Table& t, Busquedas& b) -> QVariantList {
             return {t.text(u"CODSERVI"), t.text(u"NOMSERVI"),
                     b.Id(QStringLiteral("SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = CAST(? AS VARCHAR(254))"),
                          t.text(u"CODUNIDAD")),
                     b.Id(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = CAST(? AS VARCHAR(254))"),
                          t.text(u"CEDSERVI"))};
         }});
}

// The account codes are turned into ids of PLANCUENTAS, which no step here fills, so the chart of
// accounts has to be in the database beforehand.
void TDataMigraAct::MigrarGruposContables() {
    migrarCatalogo({.archivo = QStringLiteral("GRUCON.DBF"),
                    .progreso = QStringLiteral("Migrando GCMAT"),
                    .entidad = QStringLiteral("GCMAT"),
                    .campoCodigo = QStringLiteral("CODGRU"),
                    .existe = QStringLiteral("SELECT 1 FROM GCMAT WHERE CODIGO = CAST(? AS VARCHAR(254))"),
                    .insercion = insercionGCMAT(),
                    .valores = [](const dbf::Table& t, Busquedas& b) -> QVariantList {
                        QVariantList v{t.text(u"CODGRU"), t.text(u"DESGRU")};
                        // The values follow the column order of insercionGCMAT. All the accounts
                        // use one SQL text, so a single prepared statement serves the 28 look-ups
                        // of each record; an unknown account gives null.
                        for (const QString& cuenta : TDataMigraAct::CuentasGCMAT())
                            v << b.Id(
                                QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = CAST(? AS VARCHAR(254))"),
                                t.text(cuenta));
                        return v;
                    }});
}

// The quantity is cut towards zero and the first matching branch decides: 3.7 gives three assets
// of quantity 1, while -0.5 counts as zero. Whatever a branch does not set keeps the defaults, one
// asset with quantity 1.
TCantidadMaterial TDataMigraAct::Cantidad(const QString& codigo, double existen, double valor) {
    const qint64 cantidad = static_cast<qint64>(std::trunc(existen));
    const QString q = QString::number(cantidad);
    const QString negativo =
        QStringLiteral("WARNING: Articulo codigo ") + codigo + QStringLiteral(" Valor Negativo Cantidad Positiva");
    TCantidadMaterial c;
    // From 1 to 100 each unit becomes an asset of its own, and the split is logged from 2 upwards.
    if (cantidad >= 1 && cantidad <= 100) {
        c.Articulos = static_cast<int>(cantidad);
        if (cantidad >= 2)
            c.Avisos << QStringLiteral("WARNING: Se Crearon ") + q + QStringLiteral(" Nuevos Articulo codigo ") +
                            codigo;
        if (valor < 0)
            c.Avisos << negativo;
    } else if (cantidad == 0 && valor > 0) {
        // Nothing but the warning is set, so a record with quantity 0 and a positive value is
        // written as one asset with quantity 1.
        c.Avisos << QStringLiteral("WARNING: Articulo Codigo ") + codigo +
                        QStringLiteral(" con Existencia 0 y Valor Superior a Cero ");
    } else if (cantidad < 0) {
        // One asset is written, and it keeps the negative quantity.
        c.Existencia = static_cast<int>(cantidad);
        c.Avisos << QStringLiteral("WARNING: Articulo Codigo ") + codigo + QStringLiteral(" con Existencia Negativa");
    } else if (cantidad == 0) {
        // Only a value of zero or less gets here, because the positive case was taken further up.
        c.Existencia = 0;
        c.Avisos << QStringLiteral("WARNING: Articulo Codigo ") + codigo + QStringLiteral(" con Existencia Cero");
    } else {
        // Above 100 the record is not split: 250 gives one asset with quantity 1, and Prefijo
        // makes the caller put the 250 in the observation.
        c.Prefijo = true;
        c.Avisos << QStringLiteral("WARNING: Articulo Codigo ") + codigo + QStringLiteral(" con Existencia ") + q;
        if (valor < 0)
            c.Avisos << negativo;
    }
    return c;
}

// Works on its own copy and replaces one character with one, so the length stays the same: 3/4
// becomes 3.4.
QString TDataMigraAct::Limpiar(QString texto) {
    texto.replace(u'\'', u'.').replace(u'"', u'.').replace(u'/', u'.');
    return texto;
}

// Sharing 100 over 3 gives 33.33, 33.33 and 33.34; sharing 10 over 6 gives five times 1.67 and a
// last share of 1.65. n must be at least 1.
double TDataMigraAct::Parte(double monto, int n, int numero) {
    const QString dos = QStringLiteral("2");
    // Worked out again on each call, so a share depends only on the arguments and not on the calls
    // made before.
    const double parte = TLib::Redondear(dos, monto / n);
    if (numero < n)
        return parte;
    // Rounded once more because the subtraction of binary fractions can leave a tiny remainder
    // beyond the cents.
    return TLib::Redondear(dos, monto - parte * (n - 1));
}

namespace {

// There are 31 columns but 30 markers: TIPOBIEN is the fixed 'M' between FEC_DEPRE and PROVEEDOR,
// so the list of values has no entry for it. The returned MATID links the balance rows to the
// asset.
const QString kInsercionMaterial = QStringLiteral(
    "INSERT INTO MATERIAL (CODIGO, FECCREACION, DESCRIP, NROCOMPRA, DESMAT, UNIDAD, OBSERV, COSTO, PRECIO, "
    "RECURSO, FECCOMPRA, VALORCOMP, FEC_BAJA, BAJA_VAL, MODELO, SERIAL, MARCA, TADQUISICION, FECEXCLUSION, "
    "FEC_DEPRE, TIPOBIEN, PROVEEDOR, GRUPMATID, ANOINI, MESINI, EXISTENCIA, AJUSTEXINF, AUMENTO, DISMINUCION, "
    "DEPRECIACION, AJUSTEADEP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'M', ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?) RETURNING MATID");

// The ten amounts start at zero and INACTIVO at null. The 11 markers are the asset's id, the month
// and the year, then eight values that are the same in both rows of an asset.
const QString kInsercionSaldo = QStringLiteral(
    "INSERT INTO SALAJUSTES (MATID, MES, ANO, AJUSTEXINF, AUMENTO, DISMINUCION, DEPRECIACION, AJUSTEADEP, "
    "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, GCMATID, SERVICIOID, RESPONSABLE, "
    "INACTIVO, ESTADO, UBICACIONID, ENSERVICIO, LEASING, VUTIL) "
    "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, NULL, ?, ?, ?, ?, ?)");

// The six ids of an asset record, through the "00" third party: a code that is empty or that no
// row has gives null, which the step turns into 1.
const QString kBusquedaMaterial =
    QStringLiteral("SELECT (SELECT TERID FROM TERCEROS WHERE NIT = CAST(? AS VARCHAR(254))) AS RESPONID, "
                   "(SELECT TERID FROM TERCEROS WHERE NIT = CAST(? AS VARCHAR(254))) AS PROVEID, "
                   "(SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = CAST(? AS VARCHAR(254))) AS SERVIID, "
                   "(SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = CAST(? AS VARCHAR(254))) AS GRUPID, "
                   "(SELECT GCMATID FROM GCMAT WHERE CODIGO = CAST(? AS VARCHAR(254))) AS GCMATID, "
                   "(SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = CAST(? AS VARCHAR(254))) AS UBICAID "
                   "FROM TERCEROS WHERE NIT = '00'");

// The amounts of MATERIAL shared out over the assets of a record, in the insert's order.
const char* const kMontos[] = {"COSTO",    "SVA_NDEP", "BAJA_VAL",   "AJUS_VA_AC",
                               "AUMEN_AC", "DISMI_AC", "DEPR_NA_AC", "AJUS_DE_AC"};

// An asset and its two balance rows, written together inside the step's transaction: a savepoint
// before them undoes the asset when one of its rows is refused.
class TEscrituraActivo {
public:
    // Prepared once and reused for all the assets of the step. The three savepoint statements must
    // carry the same name.
    explicit TEscrituraActivo(db::Attachment& base)
        : m_material(base, kInsercionMaterial), m_saldo(base, kInsercionSaldo),
          m_marca(base, QStringLiteral("SAVEPOINT ACTIVO_MIGRADO")),
          m_deshacer(base, QStringLiteral("ROLLBACK TO SAVEPOINT ACTIVO_MIGRADO")),
          m_soltar(base, QStringLiteral("RELEASE SAVEPOINT ACTIVO_MIGRADO ONLY")) {}

    // The asset `codigo` with its values in the insert's order; the months of its balance rows; the values of each
    // row after its month and year. The log's line when the database refused the asset or a row.
    std::optional<QString> Escribir(db::Transaction& tr, const QString& codigo, const QVariantList& activo,
                                    std::initializer_list<std::pair<QString, int>> meses, const QVariantList& saldo) {
        // Set anew for each asset, so that undoing one leaves the assets and third parties written
        // earlier in the transaction in place.
        m_marca.execute(tr);
        // Tells the log which insert was refused; it changes as soon as the asset itself is in.
        QString titulo = QStringLiteral("Error al Insertar Material !!! ");
        try {
            asignarValores(m_material, activo);
            m_material.execute(tr);
            // The id returned by the insert just executed, needed before any balance row can be
            // written.
            const QVariant matid = m_material.asInt(0);
            titulo = QStringLiteral("Error al Insertar SalAjustes !!! ");
            for (const auto& [mes, ano] : meses) {
                // Three values in front of the eight in `saldo` fill the 11 markers of the insert.
                asignarValores(m_saldo, QVariantList{matid, mes, ano} + saldo);
                m_saldo.execute(tr);
            }
        } catch (const db::Error& e) {
            // Takes back the asset as well as any balance row already written, so no asset stays
            // with only part of its rows.
            m_deshacer.execute(tr);
            // Rolling back to a savepoint does not remove it, so it is released on this path too.
            m_soltar.execute(tr);
            // The user's words and the asset; the engine's own text goes to the keeper.
            return titulo + e.message() + u' ' + codigo;
        }
        m_soltar.execute(tr);
        return std::nullopt;
    }

private:
    db::Statement m_material, m_saldo, m_marca, m_deshacer, m_soltar;
};

// The responsible third party, when the old record names one the database does not hold.
void AsegurarResponsable(db::Statement& tercero, db::Statement& nuevoTercero, db::Transaction& paso,
                         const QString& cedula, const QString& nombre) {
    // Both are needed: the identification to search by and the name for a new row.
    if (cedula.isEmpty() || nombre.isEmpty())
        return;
    tercero.set(0, cedula);
    tercero.execute(paso);
    const bool existe = tercero.next();
    tercero.close();
    if (existe)
        return;
    try {
        // The identification fills both NIT and NITTRI.
        nuevoTercero.bind(cedula, cedula, nombre).execute(paso);
    } catch (const db::Error&) {
        // Another third party holds that second identification: the asset goes on without a new one.
    }
}

// The ids of the responsible, supplier, service, group, accounting group and location the old
// record names by code, each 1 when not found or not named.
std::array<int, 6> IdsMaterial(db::Statement& busqueda, db::Transaction& paso, const std::array<QString, 6>& codigos) {
    // The six positions have the same meaning in `codigos`, in the columns of kBusquedaMaterial
    // and in the result, so a change of order must be made in all three and where the caller
    // unpacks them.
    std::array<int, 6> ids{1, 1, 1, 1, 1, 1};
    bool alguno = false;
    for (int i = 0; i < 6; ++i) {
        // An empty code is sent as null, and a comparison with null matches no row.
        busqueda.set(i, textoONulo(codigos[static_cast<std::size_t>(i)]));
        alguno = alguno || !codigos[static_cast<std::size_t>(i)].isEmpty();
    }
    // With no code at all the query could only confirm the six ones, so it is not run.
    if (!alguno)
        return ids;
    busqueda.execute(paso);
    // The query returns a row only if the third party "00" exists; without it all six ids stay 1,
    // even for codes the database has.
    if (busqueda.next())
        for (int i = 0; i < 6; ++i)
            if (!busqueda.isNull(i))
                ids[static_cast<std::size_t>(i)] = busqueda.asInt(i);
    busqueda.close();
    return ids;
}

} // namespace

// For each record, Cantidad decides how many assets there are, the values they share are prepared
// once, and then Parte and TEscrituraActivo::Escribir run for each asset.
void TDataMigraAct::MigrarMateriales() {
    dbf::Table tabla;
    if (!abrirAntigua(QStringLiteral("Material.DBF"), QStringLiteral("No existe Archivo Material.DBF !!!"), tabla))
        return;
    const int mes = m_mes.toInt();
    const int ano = m_ano.toInt();
    // Always two digits, as in "03" for month 3.
    const QString mesIni = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    // The second balance row belongs to the following month: 3 gives "04" of the same year, and 12
    // gives "01" of the next.
    const QString mesSig = QStringLiteral("%1").arg(mes >= 12 ? 1 : mes + 1, 2, 10, QLatin1Char('0'));
    const int anoSig = mes >= 12 ? ano + 1 : ano;

    db::Statement busqueda(BDActivos, kBusquedaMaterial);
    db::Statement tercero(BDActivos, QStringLiteral("SELECT 1 FROM TERCEROS WHERE NIT = CAST(? AS VARCHAR(254))"));
    db::Statement nuevoTercero(BDActivos,
                               QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES (?, ?, ?)"));
    TEscrituraActivo escritura(BDActivos);
    // The whole step in one transaction, whose look-ups see the third parties it inserts: a record
    // the database refuses is logged and skipped, a failure that ends the step leaves nothing of it.
    db::Transaction paso(BDActivos);

    interaction::ProgressRun progreso(QStringLiteral("Migrando Articulos"), {}, tabla.recordCount());
    for (tabla.first(); !tabla.eof(); tabla.next()) {
        const QString codmat = tabla.text(u"CODMAT");
        progreso.moveTo(tabla.recordNumber() + 1, codmat);
        // Used here only to choose the branch and the warnings; the same field is read again
        // through kMontos to be shared out as PRECIO and VALORCOMP.
        const double valor = tabla.value(u"SVA_NDEP").toDouble();
        const TCantidadMaterial cantidad = Cantidad(codmat, tabla.value(u"EXISTEN").toDouble(), valor);
        // Logged before anything is written, so they appear even if the database then refuses the
        // asset.
        for (const QString& aviso : cantidad.Avisos)
            lib().Escribir(aviso);
        // Between 1 and 100 by the rules of Cantidad, so the loop below runs at least once and
        // Parte never divides by zero.
        const int n = cantidad.Articulos;

        QString observacion;
        if (cantidad.Prefijo)
            observacion = QStringLiteral(" Cantidad Original del Articulo ") +
                          QString::number(static_cast<qint64>(std::trunc(tabla.value(u"EXISTEN").toDouble())));
        observacion = Limpiar(observacion + tabla.text(u"OBSMAT"));
        // A date in the old record wins. Without one, a positive SVA_NEXC gives the first day of
        // the starting month; otherwise the column stays null.
        QVariant exclusion = fecha(tabla, "EXCL_FEC");
        if (exclusion.isNull() && tabla.value(u"SVA_NEXC").toDouble() > 0)
            exclusion = QDateTime(QDate(ano, mes, 1), QTime(0, 0));
        const QString centro = tabla.text(u"CENTRO");
        // "S" for any centre other than the D.O.S. store typed in the window, an empty one
        // included; an asset in that store gets null.
        const QVariant enServicio = centro != m_bodegaDOS ? QVariant(QStringLiteral("S")) : QVariant();
        const QVariant leasing = textoONulo(tabla.text(u"LEASING"));
        // Turned from years into months for VUTIL: 5 gives 60.
        const double vidaMeses = TLib::Redondear(QStringLiteral("2"), tabla.value(u"FAC_DEPRE").toDouble() * 12);

        const QString cedula = tabla.text(u"ACARGO_C");
        // Must come before IdsMaterial, which then finds the id of a third party just inserted in
        // this transaction; the other way round the asset would get 1.
        AsegurarResponsable(tercero, nuevoTercero, paso, cedula, tabla.text(u"ACARGO_N"));
        // CENTRO stands third, so it is looked up among the services.
        const std::array<QString, 6> codigos{cedula,
                                             tabla.text(u"PROVEEDOR"),
                                             centro,
                                             tabla.text(u"CODGRU"),
                                             tabla.text(u"CODGRUCO"),
                                             tabla.text(u"CODUBICA")};
        const std::array<int, 6> ids = IdsMaterial(busqueda, paso, codigos);
        const int responsable = ids[0], proveedor = ids[1], servicio = ids[2], grupo = ids[3], gcmat = ids[4],
                  ubicacion = ids[5];

        // The whole amounts of the record, read once and left unchanged, as each asset's share is
        // worked out from them.
        double montos[std::size(kMontos)];
        for (std::size_t m = 0; m < std::size(kMontos); ++m)
            montos[m] = tabla.value(QString::fromLatin1(kMontos[m])).toDouble();

        for (int numero = 1; numero <= n; ++numero) {
            // The first asset keeps the old code and the others get a suffix: three of "A10"
            // become "A10", "A10-2" and "A10-3".
            const QString codigo = numero == 1 ? codmat : codmat + u'-' + QString::number(numero);
            double parte[std::size(kMontos)];
            for (std::size_t m = 0; m < std::size(kMontos); ++m)
                parte[m] = Parte(montos[m], n, numero);
            // The order is that of kInsercionMaterial, and the indexes of `parte` are those of
            // kMontos. parte[1] is passed twice, once for PRECIO and once for VALORCOMP.
            const std::optional<QString> fallo =
                escritura.Escribir(paso, codigo,
                                   {codigo,
                                    fecha(tabla, "FECMAT"),
                                    Limpiar(tabla.text(u"DESCRIP")),
                                    tabla.text(u"ENTRADA"),
                                    Limpiar(tabla.text(u"DESMAT")),
                                    tabla.text(u"UNIMAT"),
                                    observacion,
                                    parte[0],
                                    parte[1],
                                    tabla.text(u"RECURSO"),
                                    fecha(tabla, "FECCOM"),
                                    parte[1],
                                    fecha(tabla, "BAJA_FEC"),
                                    parte[2],
                                    tabla.text(u"MODELO"),
                                    tabla.text(u"SERIAL"),
                                    tabla.text(u"MARCA"),
                                    tabla.text(u"TIPOADQUI").toUpper(),
                                    exclusion,
                                    fecha(tabla, "FEC_DEPRE"),
                                    proveedor,
                                    grupo,
                                    ano,
                                    mesIni,
                                    cantidad.Existencia,
                                    parte[3],
                                    parte[4],
                                    parte[5],
                                    parte[6],
                                    parte[7]},
                                   {std::pair{mesIni, ano}, std::pair{mesSig, anoSig}},
                                   {gcmat, servicio, responsable, tabla.text(u"ESTADO").toUpper(), ubicacion,
                                    enServicio, leasing, vidaMeses});
            // A refusal concerns this one asset; the loop goes on with the next number of the same
            // record.
            if (fallo)
                lib().Escribir(*fallo);
        }
    }
    // Saves the assets, their balance rows and the third parties added on the way, all together.
    paso.commit();
}

// Once the log is open, each early return closes it first; a new exit has to do the same.
void TDataMigraAct::Ejecutar(const TEntradaMigracion& e) {
    lib().CarpetaLog = e.CarpetaLog;
    if (!lib().AbrirLogErrores())
        return;
    // The library lives as long as the program, so a flag left by an earlier run is cleared, or it
    // would bring up the closing warning again.
    lib().Advertencias = false;
    // Without this tick no connection is made and the run ends with no message.
    if (!e.AlmacenDOS) {
        lib().CerrarLogErrores();
        return;
    }
    try {
        // False means that the user has already seen a warning, so none is added here.
        if (!ConectarDestino(e.RutaGDB, e.RutaDOS, e.BodegaDOS, e.BodegaGDB, e.AnoIni, e.MesIni)) {
            lib().CerrarLogErrores();
            return;
        }
    } catch (const db::Error& error) {
        // Closed before the message, so the log is not held open while the user reads it.
        lib().CerrarLogErrores();
        interaction::service().error(error.message());
        return;
    }
    // Assets come last because they look up services, groups, accounting groups and locations.
    // When one of those steps is not ticked, the look-ups use whatever the database already holds.
    const struct {
        bool marcado;
        void (TDataMigraAct::*paso)();
        const char* nombre;
    } pasos[] = {
        {e.Centros, &TDataMigraAct::MigrarCentros, "Centros de Costo"},
        {e.Grupos, &TDataMigraAct::MigrarGrupos, "Grupos de Articulos"},
        {e.Unidades, &TDataMigraAct::MigrarUnidades, "Unidades"},
        {e.Ubicaciones, &TDataMigraAct::MigrarUbicaciones, "Ubicaciones"},
        {e.Servicios, &TDataMigraAct::MigrarServicios, "Servicios"},
        {e.GruposContables, &TDataMigraAct::MigrarGruposContables, "Grupos Contables"},
        {e.Materiales, &TDataMigraAct::MigrarMateriales, "Articulos"},
    };
    for (const auto& p : pasos) {
        if (!p.marcado)
            continue;
        QString falla;
        try {
            (this->*p.paso)();
            // A step that ends normally goes on to the next one from here, so the code after the
            // handlers runs only when an error was caught.
            continue;
        } catch (const db::Error& error) {
            falla = error.message();
        } catch (const dbf::Error& error) {
            falla = error.message();
        }
        // Each step writes in one transaction: the one that stopped left nothing, the ones before
        // it stay written.
        lib().CerrarLogErrores();
        interaction::service().error(QStringLiteral("La migración se detuvo en el paso ") +
                                     QString::fromUtf8(p.nombre) + QStringLiteral(": ") + falla +
                                     QStringLiteral("\nNada de ese paso quedó guardado; lo migrado en los pasos "
                                                    "anteriores se conserva."));
        return;
    }
    // Closed before it is shown, so that the viewer opens a finished file.
    lib().CerrarLogErrores();
    if (lib().Advertencias) {
        interaction::service().warning(QStringLiteral("Se Produjeron Advertencias o Errores al Migrar."));
        UArchivoTexto::Mostrar(lib().RutaLog());
    }
}
