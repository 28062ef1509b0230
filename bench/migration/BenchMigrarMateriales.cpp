// The asset step of the migration over 20,000 old asset records, against a floor measured in the
// same run: the same file read with shapelib and the same MATERIAL and SALAJUSTES rows inserted
// through prepared statements, each asset and each pair of balance rows committed on their own as
// the step commits them, without the look-ups, the third parties or the log. Each round starts both
// from fresh copies of the company file. Run by hand; the ratio is printed, nothing fails on it.
#include "bench/support/Entorno.h"
#include "migration/U_DataMigraAct.h"
#include "migration/UnitLib.h"

#include <QDir>
#include <QFile>

#include <shapefil.h>

namespace {

// Builds an old-style asset file and an empty-of-assets company once, then times two ways of
// carrying the records across. EscribirMaterial produces the DBF that both sides read; main
// prepares the company file and its enCopia helper, which gives each run a private copy, times the
// work, counts the balance rows and deletes the copy. Piso is the direct way, and the other
// closure runs TDataMigraAct on the copy's path. The company must be detached before it is first
// copied.
constexpr int kRegistros = 20000;

// One column of the DBF, in the form DBFAddField takes it; for numbers, ancho is the whole width,
// decimals included.
struct Campo {
    const char* nombre;
    DBFFieldType tipo;
    int ancho, decimales;
};

// Names stay within the 10 characters a DBF field name can have. The list also holds fields that
// EscribirMaterial never fills, such as BAJA_FEC, and Piso reads several of them, so they must
// exist even when blank.
const Campo kCampos[] = {
    {"CODMAT", FTString, 10, 0},     {"DESCRIP", FTString, 40, 0},    {"DESMAT", FTString, 40, 0},
    {"OBSMAT", FTString, 40, 0},     {"ENTRADA", FTString, 10, 0},    {"UNIMAT", FTString, 6, 0},
    {"RECURSO", FTString, 10, 0},    {"MODELO", FTString, 10, 0},     {"SERIAL", FTString, 10, 0},
    {"MARCA", FTString, 10, 0},      {"TIPOADQUI", FTString, 10, 0},  {"ESTADO", FTString, 1, 0},
    {"LEASING", FTString, 2, 0},     {"FECMAT", FTDate, 8, 0},        {"FECCOM", FTDate, 8, 0},
    {"BAJA_FEC", FTDate, 8, 0},      {"EXCL_FEC", FTDate, 8, 0},      {"FEC_DEPRE", FTDate, 8, 0},
    {"EXISTEN", FTDouble, 8, 2},     {"COSTO", FTDouble, 12, 2},      {"SVA_NDEP", FTDouble, 12, 2},
    {"SVA_NEXC", FTDouble, 12, 2},   {"BAJA_VAL", FTDouble, 12, 2},   {"FAC_DEPRE", FTDouble, 5, 1},
    {"AJUS_VA_AC", FTDouble, 12, 2}, {"AUMEN_AC", FTDouble, 12, 2},   {"DISMI_AC", FTDouble, 12, 2},
    {"DEPR_NA_AC", FTDouble, 12, 2}, {"AJUS_DE_AC", FTDouble, 12, 2}, {"ACARGO_C", FTString, 13, 0},
    {"ACARGO_N", FTString, 40, 0},   {"PROVEEDOR", FTString, 13, 0},  {"CENTRO", FTString, 6, 0},
    {"CODGRU", FTString, 6, 0},      {"CODGRUCO", FTString, 6, 0},    {"CODUBICA", FTString, 6, 0},
};

void EscribirMaterial(const QString& ruta) {
    DBFHandle h = DBFCreateEx(QFile::encodeName(ruta).constData(), "LDID/87");
    if (!h)
        throw std::runtime_error("cannot create MATERIAL.DBF");
    // The columns are all defined before the first record is written, as they fix the record's
    // length.
    for (const Campo& c : kCampos)
        DBFAddField(h, c.nombre, c.tipo, c.ancho, c.decimales);
    for (int r = 0; r < kRegistros; ++r) {
        const QByteArray codigo = "M" + QByteArray::number(r);
        // Fields are found by name, so the order of kCampos can change without touching the writes
        // below.
        const auto texto = [&](const char* campo, const QByteArray& v) {
            DBFWriteStringAttribute(h, r, DBFGetFieldIndex(h, campo), v.constData());
        };
        const auto numero = [&](const char* campo, double v) {
            DBFWriteDoubleAttribute(h, r, DBFGetFieldIndex(h, campo), v);
        };
        texto("CODMAT", codigo);
        texto("DESCRIP", "ESCRITORIO DE MADERA " + codigo);
        texto("DESMAT", "MADERA");
        texto("OBSMAT", "SIN NOVEDAD");
        texto("ENTRADA", "E100");
        texto("UNIMAT", "UND");
        texto("MARCA", "ROBLE");
        texto("TIPOADQUI", "COMPRA");
        texto("ESTADO", "B");
        // Stores the eight characters as they are, in the year, month, day form of a DBF date. The
        // const_cast is needed because the function takes a non-const pointer, though it only
        // reads from it.
        DBFWriteAttributeDirectly(h, r, DBFGetFieldIndex(h, "FECMAT"), const_cast<char*>("20080115"));
        DBFWriteAttributeDirectly(h, r, DBFGetFieldIndex(h, "FECCOM"), const_cast<char*>("20080110"));
        numero("EXISTEN", 1);
        numero("COSTO", 1000 + r);
        numero("SVA_NDEP", 1200 + r);
        numero("FAC_DEPRE", 10);
        numero("DEPR_NA_AC", 300);
        // The remainder makes 50 custodians shared by all records: record 57 gets code 8007 and
        // the name RESPONSABLE 7, the same as record 7.
        texto("ACARGO_C", "800" + QByteArray::number(r % 50));
        texto("ACARGO_N", "RESPONSABLE " + QByteArray::number(r % 50));
        texto("PROVEEDOR", "900");
        // Every third record, from record 0 on, goes to centre 101, the code the migration is
        // given as its warehouse; the others go to 201, the service inserted in main.
        texto("CENTRO", r % 3 ? "201" : "101");
        texto("CODGRU", "G1");
        texto("CODGRUCO", "GC1");
        texto("CODUBICA", "L1");
    }
    DBFClose(h);
}

// A blank or malformed date gives an invalid QDate and is returned as a null variant, so the
// column is stored as NULL. "20080115" becomes 15 January 2008 at midnight.
QVariant FechaDbf(DBFHandle h, int r, int campo) {
    const QDate d = QDate::fromString(QString::fromLatin1(DBFReadStringAttribute(h, r, campo)).trimmed(),
                                      QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

// The floor: the records read with shapelib, the same rows written with prepared statements.
void Piso(db::Attachment& b, const QString& dbf) {
    DBFHandle h = DBFOpen(QFile::encodeName(dbf).constData(), "rb");
    if (!h)
        throw std::runtime_error("cannot open MATERIAL.DBF");
    const auto f = [&](const char* nombre) { return DBFGetFieldIndex(h, nombre); };
    const auto t = [&](int r, const char* nombre) {
        // The text is copied into a QString at once because shapelib reuses the buffer it returns,
        // and a single bind below reads many fields.
        return QString::fromLatin1(DBFReadStringAttribute(h, r, f(nombre))).trimmed();
    };
    const auto d = [&](int r, const char* nombre) { return DBFReadDoubleAttribute(h, r, f(nombre)); };
    // Group, supplier, year and month are fixed in the SQL, so the floor spends nothing on finding
    // them. RETURNING supplies the id that the balance rows need.
    db::Statement material(
        b,
        QStringLiteral("INSERT INTO MATERIAL (CODIGO, FECCREACION, DESCRIP, NROCOMPRA, DESMAT, UNIDAD, OBSERV, COSTO, "
                       "PRECIO, RECURSO, FECCOMPRA, VALORCOMP, FEC_BAJA, BAJA_VAL, MODELO, SERIAL, MARCA, "
                       "TADQUISICION, FECEXCLUSION, FEC_DEPRE, TIPOBIEN, PROVEEDOR, GRUPMATID, ANOINI, MESINI, "
                       "EXISTENCIA, AJUSTEXINF, AUMENTO, DISMINUCION, DEPRECIACION, AJUSTEADEP) VALUES (?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'M', 1, 1, 2009, '05', 1, ?, ?, ?, ?, ?) "
                       "RETURNING MATID"));
    db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, MES, ANO, AJUSTEXINF, AUMENTO, DISMINUCION, "
                                          "DEPRECIACION, AJUSTEADEP, SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, "
                                          "SAAJUSTEADEP, SADEPRECIACION, GCMATID, SERVICIOID, RESPONSABLE, INACTIVO, "
                                          "ESTADO, UBICACIONID, ENSERVICIO, LEASING, VUTIL) VALUES (?, ?, 2009, 0, 0, "
                                          "0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, NULL, ?, 1, ?, ?, ?)"));
    const int n = DBFGetRecordCount(h);
    for (int r = 0; r < n; ++r) {
        // Deleted records stay in a DBF until it is packed and are still counted in n, so they
        // have to be skipped one by one.
        if (DBFIsRecordDeleted(h, r))
            continue;
        // Declared outside the block because the id must outlive the asset's transaction, which
        // ends before the one for the balances begins.
        int matid = 0;
        {
            db::Transaction tr(b);
            // The values follow the order of the question marks, not of the column list, since
            // some columns hold literals. SVA_NDEP is bound twice, once for PRECIO and once for
            // VALORCOMP.
            material.bind(t(r, "CODMAT"), FechaDbf(h, r, f("FECMAT")), t(r, "DESCRIP"), t(r, "ENTRADA"), t(r, "DESMAT"),
                          t(r, "UNIMAT"), t(r, "OBSMAT"), d(r, "COSTO"), d(r, "SVA_NDEP"), t(r, "RECURSO"),
                          FechaDbf(h, r, f("FECCOM")), d(r, "SVA_NDEP"), FechaDbf(h, r, f("BAJA_FEC")),
                          d(r, "BAJA_VAL"), t(r, "MODELO"), t(r, "SERIAL"), t(r, "MARCA"), t(r, "TIPOADQUI"),
                          FechaDbf(h, r, f("EXCL_FEC")), FechaDbf(h, r, f("FEC_DEPRE")), d(r, "AJUS_VA_AC"),
                          d(r, "AUMEN_AC"), d(r, "DISMI_AC"), d(r, "DEPR_NA_AC"), d(r, "AJUS_DE_AC"));
            material.execute(tr);
            matid = material.asInt(0);
            tr.commit();
        }
        db::Transaction tr(b);
        // Two months per asset give the two balance rows that enCopia expects; they share one
        // commit.
        for (const char* mes : {"05", "06"}) {
            saldo.bind(matid, QString::fromLatin1(mes), t(r, "ESTADO"), QVariant(QStringLiteral("S")), QVariant(),
                       d(r, "FAC_DEPRE") * 12);
            saldo.execute(tr);
        }
        tr.commit();
    }
    DBFClose(h);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("dos"));
    const QString dbf = dir.filePath(QStringLiteral("dos/MATERIAL.DBF"));
    // shapelib creates the file with a lower-case extension whatever it is given, so the name is
    // written that way and changed to MATERIAL.DBF afterwards, once the handle is closed. This
    // matters where file names are case-sensitive.
    EscribirMaterial(QString(dbf).replace(QStringLiteral(".DBF"), QStringLiteral(".dbf")));
    QFile::rename(QString(dbf).replace(QStringLiteral(".DBF"), QStringLiteral(".dbf")), dbf);

    TDatosC datos;
    const QString original = dir.filePath(QStringLiteral("EMPRESA.GDB"));
    {
        // The block ends the attachment before the file is used as the master copy; copying a
        // database that is still open could catch it half written.
        db::Attachment b;
        benchsupport::CrearBase(b, datos.Credenciales(), original, schema::Database::Company);
        // The codes in this and the next inserts are those written in the DBF: G1, GC1, 201, L1
        // and supplier 900.
        b.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G1', 'MUEBLES')"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('GC1', 'MUEBLES')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('201', 'OFICINA')"));
        b.execute(QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('L1', 'PISO 1')"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', '900', 'PROVEEDOR')"));
    }

    // Only trabajo is inside the clock; copying, opening, counting and deleting are not. A
    // leftover copy is removed first because QFile::copy refuses to overwrite an existing file.
    const auto enCopia = [&](const char* nombre, const std::function<void(db::Attachment&, const QString&)>& trabajo) {
        const QString copia = dir.filePath(QString::fromLatin1(nombre));
        QFile::remove(copia);
        if (!QFile::copy(original, copia))
            throw std::runtime_error("cannot copy the company");
        db::Attachment b(copia, datos.Credenciales());
        b.open();
        const double s = benchsupport::Segundos([&] { trabajo(b, copia); });
        const int activos = b.scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES")).toInt();
        b.close();
        QFile::remove(copia);
        // Two rows for each record, 40,000 in all. The check comes after the copy is closed and
        // deleted, so a failed run does not leave the file behind.
        if (activos != 2 * kRegistros)
            throw std::runtime_error("the balance rows were not all written");
        return s;
    };
    benchsupport::RondasContra(
        5, "migration", 2,
        [&] { return enCopia("PISO.GDB", [&](db::Attachment& b, const QString&) { Piso(b, dbf); }); },
        [&] {
            // The attachment offered by enCopia is ignored: the migration gets the path and works
            // through its own BDActivos, while the helper's stays open for the count.
            return enCopia("MIGRA.GDB", [&](db::Attachment&, const QString& copia) {
                migracion::TLib lib;
                TDataMigraAct migra(lib);
                // The credentials must be in place before Ejecutar, which works on the database
                // named by RutaGDB.
                migra.BDActivos.setCredentials(datos.Credenciales());
                // Year 2009 and month 05 match the literals in the floor's SQL, so both sides date
                // the assets alike.
                TEntradaMigracion e{.RutaGDB = copia,
                                    .RutaDOS = dir.filePath(QStringLiteral("dos")),
                                    .AnoIni = QStringLiteral("2009"),
                                    .MesIni = QStringLiteral("05"),
                                    .BodegaGDB = QStringLiteral("101"),
                                    .BodegaDOS = QStringLiteral("101"),
                                    .CarpetaLog = dir.path(),
                                    .AlmacenDOS = true,
                                    .Materiales = true};
                migra.Ejecutar(e);
                // Closed inside the timed work, before enCopia deletes the file.
                migra.BDActivos.close();
            });
        });
    return 0;
}
