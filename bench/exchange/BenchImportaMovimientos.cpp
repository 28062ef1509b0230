// The mass movement import of a sheet of 200 exit documents with 20,000 lines (100 each, assets
// held in March 2024 with their purchase values), against inserting the same headers and lines
// with prepared statements in one transaction, in the same run.
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "exchange/U_ImportaMovimientos.h"
#include "platform/sheet/XlsxWriter.h"

namespace banco_importamovimientos {

namespace {

// Weighs the import of a workbook against direct inserts of equivalent documents. Llenar creates
// the people, services, assets and balances once, and Libro writes the sheet that refers to them
// by code. Asset number i ties everything together: it yields the id, the code and the cost in
// Llenar, Libro and Insertar alike. Vaciar runs before each timed write so that both sides start
// without documents, and the import is accepted only after its message and its line count are
// checked.
constexpr int kDocumentos = 200;
constexpr int kLineas = 100;
constexpr int kPrimerId = 1000;

// Padded to six digits: asset 1 is A000001 and asset 20,000 is A020000.
QString Codigo(int i) {
    return QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
}

void Llenar(db::Attachment& base) {
    base.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (31, '100', '100', 'ANA')"));
    base.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (41, 'S1', 'UNO')"));
    base.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (42, 'S2', 'DOS')"));
    db::Transaction tr(base);
    db::Statement activo(base, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT) VALUES (?, ?, ?)"));
    db::Statement saldo(base, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, VALORCOMP) VALUES "
                                             "(?, 2024, '03', 41, ?)"));
    // Counts from 1, so ids run from 1001 to 21000, and asset i has a purchase value of 1000 + i,
    // the cost that Insertar later writes on its line.
    for (int i = 1; i <= kDocumentos * kLineas; ++i) {
        activo.bind(kPrimerId + i, Codigo(i), Codigo(i));
        activo.execute(tr);
        // The balance is for March 2024 in service 41, matching the month of the documents' date;
        // the exits go to service 42.
        saldo.bind(kPrimerId + i, 1000.0 + i);
        saldo.execute(tr);
    }
    tr.commit();
}

QString Libro(const QString& ruta) {
    sheet::XlsxWriter w(ruta);
    int fila = 0;
    // Each document takes 101 rows: a heading with date, service, NIT and type in columns 0 to 3,
    // then 100 rows with nothing but an asset code in column 1. Document d therefore starts at row
    // 101 * d.
    for (int d = 0; d < kDocumentos; ++d) {
        w.writeText(fila, 0, QStringLiteral("15/03/2024"));
        w.writeText(fila, 1, QStringLiteral("S2"));
        w.writeText(fila, 2, QStringLiteral("100"));
        w.writeText(fila, 3, QStringLiteral("Baja"));
        ++fila;
        for (int l = 1; l <= kLineas; ++l)
            w.writeText(fila++, 1, Codigo(d * kLineas + l));
    }
    w.close();
    return ruta;
}

// Lines go before the headers they refer to. Dropping the 'SA' counter as well lets each import
// number its documents from the same starting point.
void Vaciar(db::Attachment& base) {
    base.execute(QStringLiteral("DELETE FROM DETRANSA"));
    base.execute(QStringLiteral("DELETE FROM TRANSA"));
    base.execute(QStringLiteral("DELETE FROM CONSECUTIVO WHERE DOCUMENTO = 'SA'"));
}

// The same headers and lines, their ids and costs known, through prepared statements.
void Insertar(db::Attachment& base) {
    db::Transaction tr(base);
    db::Statement cabecera(base, QStringLiteral("INSERT INTO TRANSA (CODPREFIJO, NUMERO, FECHA, TIPOMOV, ANO, MES, "
                                                "DESTINO, RECIBE, TIPOSAL, DETALLE, REGISTRO) VALUES ('00', ?, ?, "
                                                "'SA', 2024, '03', 42, 31, 'BJ', 'Importada', 'Importada') "
                                                "RETURNING TRANSAID"));
    db::Statement linea(base, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) VALUES (?, ?, ?)"));
    const QDateTime fecha(QDate(2024, 3, 15), QTime(0, 0));
    for (int d = 0; d < kDocumentos; ++d) {
        // Document numbers are made here, 001 to 200, where the import has to find its own.
        cabecera.bind(QStringLiteral("%1").arg(d + 1, 3, 10, QLatin1Char('0')), fecha);
        cabecera.execute(tr);
        // The id generated by the server comes back through RETURNING and must be read before the
        // next execution of cabecera replaces it.
        const QVariant id = cabecera.value(0);
        for (int l = 1; l <= kLineas; ++l) {
            const int i = d * kLineas + l;
            linea.bind(id, kPrimerId + i, 1000.0 + i);
            linea.execute(tr);
        }
    }
    tr.commit();
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    global.RutaUsuario = dir.path() + u'/';
    Llenar(datos.BDActual);
    const QString ruta = Libro(dir.filePath(QStringLiteral("salidas.xlsx")));
    benchsupport::RondasContra(
        5, "import", 3,
        [&] {
            Vaciar(datos.BDActual);
            return benchsupport::Segundos([&] { Insertar(datos.BDActual); });
        },
        [&] {
            Vaciar(datos.BDActual);
            entorno.ui.clearCalls();
            const double t =
                benchsupport::Segundos([&] { ImportarMovimientos(global, ruta, TTipoImportacion::Salidas); });
            const QStringList mensajes = entorno.ui.messageTexts();
            const int lineas = datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")).toInt();
            // Both conditions are needed for the time to count: the single success message and all
            // 20,000 lines in the table. A partial import would otherwise pass for a fast one.
            if (mensajes != QStringList{QStringLiteral("Operación Exitosa!!")} || lineas != kDocumentos * kLineas)
                throw std::runtime_error("the import did not store the sheet: " + mensajes.join(u'|').toStdString());
            return t;
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("importamovimientos", Ejecutar);

} // namespace banco_importamovimientos
