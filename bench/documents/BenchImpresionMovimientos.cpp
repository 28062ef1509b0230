// Printing a posted 2,000-line transfer between warehouses and a posted 2,000-line document of NIIF
// opening balances to PDF through their windows, against a floor measured in the same run: the
// same rows read with one prepared statement and rendered through the report engine with the same
// layout. The goal is the window at most 1.5 times the floor. Run by hand: bench_documents impresion_movimientos
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "documents/U_DatosDocumentos.h"
#include "documents/U_SaldosIniNIIF.h"
#include "documents/U_TraslaBodegas.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/report/DataSource.h"
#include "platform/report/LayoutXml.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "posting/U_GlobalAC.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <iostream>

namespace banco_impresion_movimientos {

namespace {

// Compares a click on each window's print button with a hand-made version of the same job, from
// query to finished PDF. Empresa fills one company with both documents; Piso reads, lays out and
// exports the rows itself, while VistaPdf answers the window's preview request by exporting the
// report it receives. Both sides leave their page count behind, Piso in paginasPiso and the window
// in VistaPdf::paginas, and Medir compares the two after its rounds. Ejecutar's exit code depends
// on those counts and on no message having been shown.
constexpr int kLineas = 2000;
constexpr int kRondas = 5;

// The preview writes the report to a PDF, as a user exporting it would.
class VistaPdf : public interaction::ScriptedService {
public:
    explicit VistaPdf(QString pdf) : m_pdf(std::move(pdf)) {}
    // Only the preview is handled here; any other dialog goes to the scripted base class. The
    // export runs inside this call, so it counts in the window's time just as the floor's export
    // counts in its own.
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        if (name != kVistaPrevia)
            return interaction::ScriptedService::showModal(name, arguments);
        // The report travels as an untyped pointer inside the variant, so the cast holds only
        // while the caller stores a PreparedReport under "reporte". The pointer is used during
        // this call and not kept.
        const auto* reporte =
            static_cast<const report::PreparedReport*>(arguments.value(QStringLiteral("reporte")).value<const void*>());
        paginas = reporte->pageCount();
        report::exportPdf(*reporte, m_pdf);
        return {true, {}};
    }
    // Overwritten by each preview, so after the rounds it holds the page count of the last one.
    int paginas = 0;

private:
    QString m_pdf;
};

// A company with 2,000 assets in March 2024, one posted document of each kind holding them all.
struct Empresa {
    // Declaration order matters: global is constructed from datos.
    TDatosC datos;
    TGlobalC global{datos};

    explicit Empresa(const QTemporaryDir& dir) {
        benchsupport::CrearBasesEmpresa(datos, global, dir, QStringLiteral("03"));
        global.UsuarioId = QStringLiteral("1");
        global.UsuarioNombre = QStringLiteral("ADMIN");
        // The paths start from the temporary folder, where Ejecutar has already copied the two
        // layouts.
        global.Rutas = TRutas(dir.path());
        global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (1, 'ADMIN')"));
        // Both codes are given to user 1, the same id that global.UsuarioId carries.
        for (const char* d : {"397", "407"})
            b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (1, ?)"), {QString::fromLatin1(d)});
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (100, '1635', 'BIENES')"));
        // This row is the link from an asset to its account: the balance rows name group 21, and
        // its CTA_INV leads to account 100. The floor's queries use inner joins, so a missing link
        // would drop the lines without any error.
        b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, CTA_INV) VALUES (21, 'G1', 100)"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (31, 'B1', "
                                 "'BODEGA NORTE', 'S')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (32, 'B2', "
                                 "'BODEGA SUR', 'S')"));
        b.execute(
            QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (41, '100', '100', 'ANA PEREZ')"));
        b.execute(QStringLiteral(
            "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (42, '200', '200', 'LUIS GOMEZ')"));
        // Document 1 is the transfer and document 2 the opening balances. Apart from id and type
        // their headers are equal, and the people and stores they name are those inserted above,
        // which the joins need to find.
        for (const auto& [id, tipo] : {std::pair{1, "TB"}, std::pair{2, "SN"}})
            b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, "
                                     "ORIGEN, DESTINO, ENTREGA, RECIBE, FECHASENTAD) VALUES (?, '2024-03-10', ?, "
                                     "'00', '0001', '03', 2024, 31, 32, 42, 41, '2024-03-11')"),
                      {id, QString::fromLatin1(tipo)});
        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT) VALUES (?, ?, ?)"));
        // MES and ANO repeat those of the headers because the floor's queries match balances on
        // both. With one balance row per asset, each document line comes out once.
        db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, GCMATID, "
                                              "VALORCOMP) VALUES (?, 2024, '03', 31, 21, 1000)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, COSTOUNIIF, AUMENTO, "
                                              "DISMINUCION, DEPRECIACIONNIIF) VALUES (?, ?, 1000, 900, 10, 5, 100)"));
        for (int i = 0; i < kLineas; ++i) {
            const int matId = 1001 + i;
            activo
                .bind(matId, QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("BIEN NUMERO %1").arg(i))
                .execute(tr);
            saldo.bind(matId).execute(tr);
            // Every asset gets a line in both documents, so the loop leaves 4,000 rows in
            // DETRANSA, 2,000 for each report.
            for (int doc : {1, 2})
                linea.bind(doc, matId).execute(tr);
        }
        tr.commit();
    }
};

// The floor: the rows by one prepared statement, the layout rendered by the engine.
// The pages of the floor's last report, held against the window's so that both render the same.
int paginasPiso = 0;

// campos names the columns by position, so it must follow the order of the SELECT list and not
// exceed its length. The names are the ones the layout is given, and they may differ from the SQL
// ones: m.CODIGO and pc.CODIGO, for example, become codmat and cuenta.
double Piso(Empresa& e, const QString& sql, const QStringList& campos, const QString& layout, const QString& pdf) {
    // Everything from preparing the query to writing the PDF is timed, including reading and
    // parsing the layout anew in each round.
    return benchsupport::Segundos([&] {
        report::MemoryDataSource filas(campos);
        db::Statement q(e.datos.BDActual, sql);
        q.execute();
        while (q.next()) {
            QVariantList fila;
            for (int i = 0; i < campos.size(); ++i)
                fila << q.value(i);
            filas.append(std::move(fila));
        }
        QFile archivo(layout);
        archivo.open(QIODevice::ReadOnly);
        report::Report r(report::parseLayout(archivo.readAll(), layout));
        // "Data2" walks the same rows with a cursor of its own, as the window's second binding does:
        // one cursor under both names would end the lines after the first.
        report::MemoryDataSource otras = filas;
        r.bind(QStringLiteral("Data1"), filas);
        r.bind(QStringLiteral("Data2"), otras);
        const report::PreparedReport preparado = r.prepare();
        // Taken from the prepared report, as pages exist only after the layout has been run over
        // the rows.
        paginasPiso = preparado.pageCount();
        report::exportPdf(preparado, pdf);
    });
}

// Runs the rounds for one document and tells whether the last floor report and the last window
// report have the same number of pages. A difference would mean that the two sides did not render
// the same thing, which would make their ratio meaningless.
bool Medir(const char* nombre, const std::function<double()>& piso, const std::function<double()>& ventana,
           const VistaPdf& vista) {
    benchsupport::RondasContra(kRondas, "window", 1.5, piso, ventana, false, nombre);
    std::cout << nombre << " pages: floor " << paginasPiso << ", window " << vista.paginas << "\n";
    return paginasPiso == vista.paginas;
}

} // namespace

int Ejecutar(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is being constructed, so the variable has to
    // be set before that. With "offscreen" the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    // The floor opens these copies by path, and global.Rutas is built from the same folder. The
    // copying is done before any clock starts.
    for (const char* f : {"RepAF_TraslaBodegas.fr3", "RepAF_SaldosNIIF.fr3"})
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f), dir.filePath(QLatin1String(f)));
    std::cout << "building the company ..." << std::endl;
    Empresa e(dir);
    TGLobalAC globalAC{e.global};
    TDatosDocumentos documentos(e.global);
    VistaPdf vista(dir.filePath(QStringLiteral("ventana.pdf")));
    // Puts vista in charge of the dialogs for as long as alcance lives, so it must come before the
    // first click on a print button.
    interaction::ScopedService alcance(vista);
    // The floor writes to a file of its own, piso.pdf, and never overwrites the window's
    // ventana.pdf.
    const QString pdf = dir.filePath(QStringLiteral("piso.pdf"));

    // The window is built once, outside the clock; every round clicks the button of this same
    // instance.
    TTraslaBodegas bodegas(e.global, globalAC, documentos);
    bool mismas = Medir(
        "transfer between warehouses",
        [&] {
            // The 22 selected columns pair one by one with the 22 names that follow. SERVICIO and
            // TERCEROS are each joined twice under different aliases, for origin and destination
            // and for the person delivering and the one receiving. Adding a column means adding
            // its name at the same position.
            return Piso(e,
                        QStringLiteral(
                            "SELECT tr.NUMERO, tr.FECHA, tr.DETALLE, dtr.DETRANSAID, dtr.COSTOU, dtr.OBSERV, m.CODIGO, "
                            "m.DESMAT, m.DESCRIP, m.MODELO, m.MARCA, m.SERIAL, pc.CODIGO, pc.NOMBRE, ori.NOMSERVI, "
                            "ori.CODSERVI, s.NOMSERVI, s.CODSERVI, ent.NOMBRE, ent.NIT, rec.NOMBRE, rec.NIT FROM "
                            "TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = "
                            "dtr.MATID JOIN SERVICIO ori ON ori.SERVICIOID = tr.ORIGEN JOIN SERVICIO s ON "
                            "s.SERVICIOID = tr.DESTINO JOIN TERCEROS ent ON ent.TERID = tr.ENTREGA JOIN TERCEROS rec "
                            "ON rec.TERID = tr.RECIBE JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = tr.MES "
                            "AND sat.ANO = tr.ANO JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON "
                            "pc.PUCID = gc.CTA_INV WHERE tr.TRANSAID = 1 ORDER BY pc.CODIGO, m.CODIGO"),
                        {"NUMERO",     "FECHA",      "DETALLE",   "DETRANSAID", "COSTOU",     "OBSERV",
                         "codmat",     "material",   "DESCRIP",   "MODELO",     "MARCA",      "SERIAL",
                         "cuenta",     "nomcuenta",  "nomorigen", "codorigen",  "nomdestino", "coddestino",
                         "nomentrega", "nitentrega", "nomrecibe", "nitrecibe"},
                        dir.filePath(QStringLiteral("RepAF_TraslaBodegas.fr3")), pdf);
        },
        [&] { return benchsupport::Segundos([&] { bodegas.btnImprimir->click(); }); }, vista);

    TSaldosIniNIIF saldos(e.global, globalAC, documentos);
    // Medir stands on the left of && so that this document is measured even when the first one's
    // page counts differed; with mismas first, the second measurement would be skipped.
    mismas =
        Medir(
            "NIIF opening balances",
            [&] {
                // Here 15 columns pair with 15 names. The store comes from ORIGEN alone, and only
                // the receiving person is joined.
                return Piso(
                    e,
                    QStringLiteral(
                        "SELECT tr.NUMERO, tr.FECHA, tr.DETALLE, dtr.COSTOUNIIF, dtr.AUMENTO, dtr.DISMINUCION, "
                        "dtr.DEPRECIACIONNIIF, m.CODIGO, m.DESMAT, s.CODSERVI, s.NOMSERVI, rec.NOMBRE, rec.NIT, "
                        "pc.CODIGO, pc.NOMBRE FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN "
                        "MATERIAL m ON m.MATID = dtr.MATID JOIN SERVICIO s ON s.SERVICIOID = tr.ORIGEN JOIN "
                        "TERCEROS rec ON rec.TERID = tr.RECIBE JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND "
                        "sat.MES = tr.MES AND sat.ANO = tr.ANO JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN "
                        "PLANCUENTAS pc ON pc.PUCID = gc.CTA_INV WHERE tr.TRANSAID = 2 ORDER BY pc.CODIGO, "
                        "m.CODIGO"),
                    {"NUMERO", "FECHA", "DETALLE", "COSTOUNIIF", "AUMENTO", "DISMINUCION", "DEPRECIACIONNIIF", "codmat",
                     "material", "CODSERVI", "NOMSERVI", "recibido", "nitrecibido", "cuenta", "nomcuenta"},
                    dir.filePath(QStringLiteral("RepAF_SaldosNIIF.fr3")), pdf);
            },
            [&] { return benchsupport::Segundos([&] { saldos.btnImprimir->click(); }); }, vista) &&
        mismas;
    // The exit code is 0 only if vista recorded no message and both page comparisons held. A
    // message could mean that a window stopped before printing.
    return vista.messageTexts().isEmpty() && mismas ? 0 : 1;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("impresion_movimientos", Ejecutar);

} // namespace banco_impresion_movimientos
