// Posting a maintenance execution of 2,000 lines (one posted novelty per line, numbered from the
// prefix's counter and linked from its line), against inserting 2,000 novelty rows and updating
// the 2,000 lines with prepared statements in one transaction alone, in the same run.
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "posting/U_AsentarMantenimiento.h"

#include <QDateTime>

namespace banco_asentarmantenimiento {

namespace {

// Llenar makes this many assets and lines, and Ejecutar expects exactly as many novelties after
// each posting.
constexpr int kLineas = 2000;
// Past the system's own asset.
constexpr int kPrimerId = 1000;
// Must agree with the literal 1 that Llenar uses as MANTENIMIENTOID and that Piso filters on;
// changing it here alone would ask for an execution that does not exist.
constexpr int kEjecucion = 1;

// Builds one pending execution, with FECHASENTAD left null, and gives it one line per asset. The
// ids 31, 32 and 51 are fixed because Piso writes the same ones as literals into its novelty rows.
void Llenar(db::Attachment& base) {
    base.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (31, '100', '100', "
                                "'ANA PEREZ')"));
    base.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (32, '200', '200', "
                                "'LUIS GOMEZ')"));
    base.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (TIPONOVEDADID, CODIGO, DESCRIPCION) VALUES (51, 'T1', "
                                "'MANTENIMIENTO')"));
    base.execute(QStringLiteral("INSERT INTO MANTENIMIENTO (MANTENIMIENTOID, TIPOMOV, CODPREFIJO, NUMERO, FECHA, "
                                "RESPONSABLE, TIPONOVEDADID, REVISADO) VALUES (1, 'EJ', '00', '0001', '2024-03-15', "
                                "31, 51, 32)"));
    // The counter holds the last number used, so the first novelty is 000042. Piso and Deshacer
    // repeat this starting value and have to change with it.
    base.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES ('NV', '00', "
                                "'000041')"));
    db::Transaction tr(base);
    // The group is borrowed from whatever GRUPMAT already holds; with that table empty, MIN would
    // give NULL.
    db::Statement activo(base, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, GRUPMATID, ANOINI, "
                                              "MESINI) VALUES (?, ?, ?, (SELECT MIN(GRUPMATID) FROM GRUPMAT), 2020, "
                                              "'01')"));
    db::Statement linea(base, QStringLiteral("INSERT INTO DEMANTENIMIENTO (MANTENIMIENTOID, MATID, FECHAMNTO, VALOR, "
                                             "OBSERVACION) VALUES (1, ?, ?, ?, ?)"));
    for (int i = 1; i <= kLineas; ++i) {
        activo.bind(kPrimerId + i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("ACTIVO %1").arg(i));
        activo.execute(tr);
        // The day stays between 1 and 28: i = 27 gives 28 March and i = 28 wraps to 1 March. Every
        // date therefore falls in March 2024, which the fixed month '03' in Piso relies on.
        linea.bind(kPrimerId + i, QDateTime(QDate(2024, 3, 1 + i % 28), QTime(0, 0)), 10.0 * i,
                   QStringLiteral("Revisión general del activo %1").arg(i));
        linea.execute(tr);
    }
    tr.commit();
}

// The floor: the same novelty rows inserted and the lines linked, by prepared statements in one
// transaction, the lines read once.
void Piso(db::Attachment& base) {
    // Does by hand the row work of a posting: it reads the lines, inserts a novelty for each and
    // writes the new key back to its line. It leaves the execution's own FECHASENTAD and the
    // CONSECUTIVO row untouched.
    db::Transaction tr(base);
    db::Statement leer(base, QStringLiteral("SELECT DEMANTENIMIENTOID, MATID, FECHAMNTO, VALOR, OBSERVACION FROM "
                                            "DEMANTENIMIENTO WHERE MANTENIMIENTOID = 1 ORDER BY DEMANTENIMIENTOID"));
    leer.execute(tr);
    // The lines are copied out and the cursor closed before the loop starts updating the table
    // they came from.
    std::vector<QVariantList> lineas;
    while (leer.next())
        lineas.push_back({leer.value(0), leer.value(1), leer.value(2), leer.value(3), leer.value(4)});
    leer.close();
    // RETURNING hands back the key the database gave the novelty, which the link update needs, so
    // no second query is required to find it.
    db::Statement novedad(base,
                          QStringLiteral("INSERT INTO NOVEDAD (CODPREFIJO, NUMERO, FECHA, MES, NOVEDAD, TIPONOVEDADID, "
                                         "MATID, REVISADO, TERID, FECHASENTAD, VALOR, IMPORTADO) VALUES ('00', ?, ?, "
                                         "'03', ?, 51, ?, 32, 31, ?, ?, 'S') RETURNING NOVEDADID"));
    db::Statement enlace(base, QStringLiteral("UPDATE DEMANTENIMIENTO SET NOVEDADID = ? WHERE DEMANTENIMIENTOID = ?"));
    // Starts from the counter value set by Llenar and is incremented before use, so the 2,000
    // novelties run from 000042 to 002041.
    int numero = 41;
    for (const QVariantList& l : lineas) {
        // Values follow the order of the placeholders, not that of the SELECT: number, date, text,
        // asset, posting date, value. The line's date l[2] is given twice, for FECHA and
        // FECHASENTAD.
        novedad.bind(QStringLiteral("%1").arg(++numero, 6, 10, QLatin1Char('0')), l[2], l[4], l[1], l[2], l[3]);
        novedad.execute(tr);
        enlace.bind(novedad.asInt(0), l[0]);
        enlace.execute(tr);
    }
    tr.commit();
}

// The execution pending again with its lines unlinked and no novelty, the counter where it began.
void Deshacer(db::Attachment& base) {
    // The links are cleared first so that no line still points at a novelty when the novelties are
    // deleted. None of the first three statements is limited to one execution, which works because
    // Llenar creates just one and no novelties.
    base.execute(QStringLiteral("UPDATE DEMANTENIMIENTO SET NOVEDADID = NULL"));
    base.execute(QStringLiteral("DELETE FROM NOVEDAD"));
    base.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = NULL"));
    // Without this the next posting would continue from where the last one stopped, and the rounds
    // would no longer start from the same state.
    base.execute(QStringLiteral("UPDATE CONSECUTIVO SET CONSECUTIVO = '000041' WHERE DOCUMENTO = 'NV'"));
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    // These names are aliases for the members of empresa, so it has to outlive the lambdas that
    // use them.
    auto& [dir, datos, global] = empresa;
    Llenar(datos.BDActual);
    const QString id = QString::number(kEjecucion);
    benchsupport::RondasContra(
        5, "posting", 2,
        [&] {
            // Only Piso is inside the timed call; undoing its rows comes after the measurement and
            // does not count towards the floor.
            const double piso = benchsupport::Segundos([&] { Piso(datos.BDActual); });
            Deshacer(datos.BDActual);
            return piso;
        },
        [&] {
            bool hecho = false;
            // The result is carried out through hecho, so that it can be checked once the clock
            // has stopped.
            const double asiento =
                benchsupport::Segundos([&] { hecho = AsentarEjecucionMantenimientoEn(global, id, true); });
            const int novedades = datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM NOVEDAD")).toInt();
            // A true result is not enough: the table must also hold exactly one novelty per line.
            // On failure the interface's messages go into the exception, and Deshacer is not
            // reached, so the posted rows stay in the database.
            if (!hecho || novedades != kLineas)
                throw std::runtime_error("posting not completed: " +
                                         entorno.ui.messageTexts().join(u'\n').toStdString());
            Deshacer(datos.BDActual);
            return asiento;
        });
    return 0;
}

// The initializer runs the registration during static initialization, before main, so nothing has
// to call it. The constant exists only for that effect, hence maybe_unused.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("asentarmantenimiento", Ejecutar);

} // namespace banco_asentarmantenimiento
