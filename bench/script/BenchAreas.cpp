// A custom event walking 100,000 rows of work area 1 and reading two fields of each row, against
// the same fetch and field reads written in C++ through platform/db, measured in the same run on
// the same company database, in five rounds alternating: the median ratio (at most 2).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/Structure.h"
#include "scripting/U_HostEventos.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <iostream>
#include <stdexcept>

namespace banco_areas {

namespace {

// Builds a temporary company database with kFilas zones, stores a script named RECORRER in it, and
// times a C++ loop and that script over the same query. Each side counts the rows it walks, and
// the two counts are printed at the end to show that they did equal work. The zones and the script
// must be in place before the rounds begin.
constexpr int kFilas = 100000;
// Also pasted between single quotes inside the script, so it must hold no single quote itself.
const char* const kConsulta = "SELECT ZONAID, CODIGO, NOMBRE FROM ZONAS";

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    // Declared before datos, so it is destroyed after it: the attachment goes before the directory
    // holding its file is removed.
    QTemporaryDir dir;
    TDatosC datos;
    TGlobalC global{datos};
    benchsupport::CrearBase(datos.BDActual, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.GDB")),
                            schema::Database::Company);
    db::Attachment& b = datos.BDActual;
    // Leaves the table empty, so ids from 1 cannot collide with existing rows and the count is
    // exactly kFilas.
    b.execute(QStringLiteral("DELETE FROM ZONAS"));
    {
        db::Transaction tr(b);
        db::Statement ins(b, QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES (?, ?, ?)"));
        for (int i = 1; i <= kFilas; ++i) {
            // Codes are padded with zeros to six digits: 42 becomes 000042, and the last, 100000,
            // just fills the width.
            ins.bind(i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char(u'0')), QStringLiteral("ZONA NUMERO %1").arg(i));
            ins.execute(tr);
        }
        tr.commit();
    }
    // The script travels as a bound parameter, so its own quotes need no escaping in the INSERT;
    // only the query is substituted into it, at %1.
    b.execute(QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONSCRIPT) VALUES ('RECORRER', ?)"),
              {QStringLiteral("var s: String; v: Double; n: Integer;\n"
                              "begin\n"
                              "  n := 0;\n"
                              "  Zarn_BD_sql(1, '%1');\n"
                              "  while not Zarn_BD_eof(1) do begin\n"
                              "    s := Zarn_BD_Campo(1, 'CODIGO');\n"
                              "    v := Zarn_BD_CampoFloat(1, 'ZONAID');\n"
                              "    n := n + 1;\n"
                              "    Zarn_BD_Next(1);\n"
                              "  end;\n"
                              "  Zarn_GE_Retorna(IntToStr(n));\n"
                              "end.")
                   .arg(QLatin1String(kConsulta))});
    THostEventos host(global);

    qint64 filasCpp = 0;
    const auto cpp = [&] {
        db::Statement q(b, QLatin1String(kConsulta));
        q.execute();
        // Reset on each run, so the figure printed is that of the last round and not a sum, like n
        // in the script.
        filasCpp = 0;
        QString s;
        double v = 0;
        while (q.next()) {
            // Reads the same two fields as the script, one as text and one as a double, to keep
            // the work per row alike.
            s = q.value(u"CODIGO").toString();
            v = q.value(u"ZONAID").toDouble();
            ++filasCpp;
        }
        (void)v;
    };
    const auto evento = [&] {
        // An event that did not run would pass for a very fast one, so it stops the benchmark
        // instead.
        if (!global.EjecutarEvento(QStringLiteral("RECORRER")))
            throw std::runtime_error("the event did not run");
    };
    benchsupport::RondasContra(
        5, "event through work area 1", 2, [&] { return benchsupport::Segundos(cpp); },
        [&] { return benchsupport::Segundos(evento); });
    std::cout << "rows: C++ " << filasCpp << ", event " << global.Retorno.toStdString() << "\n";
    return 0;
}

// Initialising this constant is what registers the benchmark under its name; nothing else here
// reads it.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("areas", Ejecutar);

} // namespace banco_areas
