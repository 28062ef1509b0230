// The recoding of a chart of 20,000 accounts from a workbook (every account renumbered and renamed,
// no merges), against running the same updates with prepared statements in one transaction, in the
// same run.
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "exchange/U_ActualizaCuentas.h"
#include "platform/sheet/XlsxWriter.h"

namespace banco_actualizacuentas {

namespace {

// Sets the recoding routine, fed from a workbook, against a direct rewrite of the same accounts.
// Llenar and Libro prepare the chart and the workbook once, both drawing their codes from Viejo
// and Nuevo so that they agree row by row. Before each timed run Restaurar puts the old codes
// back, as either side leaves the chart renumbered. The routine's run counts only if its one
// message is the expected success text.
constexpr int kCuentas = 20000;
constexpr int kPrimerId = 1000;

// Seven padded digits after a leading 1, so i = 1 gives 10000001. Nuevo starts with 9 instead,
// which keeps the old and new ranges apart.
QString Viejo(int i) {
    return QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0'));
}
QString Nuevo(int i) {
    return QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
}

void Llenar(db::Attachment& base) {
    // Clears any accounts the database already holds, leaving exactly those the workbook lists.
    base.execute(QStringLiteral("DELETE FROM PLANCUENTAS"));
    db::Transaction tr(base);
    db::Statement cuenta(base, QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (?, ?, ?)"));
    for (int i = 1; i <= kCuentas; ++i) {
        cuenta.bind(kPrimerId + i, Viejo(i), QStringLiteral("CUENTA %1").arg(i));
        cuenta.execute(tr);
    }
    tr.commit();
}

QString Libro(const QString& ruta) {
    sheet::XlsxWriter w(ruta);
    for (int i = 1; i <= kCuentas; ++i) {
        // Sheet rows count from 0 while accounts count from 1, so account 1 is on the first row
        // and there is no heading.
        w.writeText(i - 1, 0, Viejo(i));
        w.writeText(i - 1, 1, Nuevo(i));
        w.writeText(i - 1, 2, QStringLiteral("NUEVA %1").arg(i));
    }
    w.close();
    return ruta;
}

// Undoes a recoding through the code kept in CODIGOANT. COALESCE leaves CODIGO as it is where
// nothing was kept, as before the first round. Names are not put back.
void Restaurar(db::Attachment& base) {
    base.execute(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = COALESCE(CODIGOANT, CODIGO)"));
}

// The same writes: the codes kept and prefixed, then each account renumbered by its id.
void Actualizar(db::Attachment& base) {
    db::Transaction tr(base);
    for (const char* paso :
         {"UPDATE PLANCUENTAS SET CODIGOANT = CODIGO", "UPDATE PLANCUENTAS SET CODIGO = 'A' || CODIGO"}) {
        db::Statement s(base, QString::fromLatin1(paso));
        s.execute(tr);
    }
    db::Statement u(base, QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = ?, NOMBRE = ? WHERE PUCID = ?"));
    for (int i = 1; i <= kCuentas; ++i) {
        u.bind(Nuevo(i), QStringLiteral("NUEVA %1").arg(i), kPrimerId + i);
        u.execute(tr);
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
    global.UsuarioNombre = QStringLiteral("ADMIN");
    Llenar(datos.BDActual);
    const QString ruta = Libro(dir.filePath(QStringLiteral("plan.xlsx")));
    benchsupport::RondasContra(
        5, "recoding", 3,
        [&] {
            Restaurar(datos.BDActual);
            return benchsupport::Segundos([&] { Actualizar(datos.BDActual); });
        },
        [&] {
            Restaurar(datos.BDActual);
            entorno.ui.clearCalls();
            // The confirmation phrase has to be queued before the call that asks for it. Clearing
            // the earlier calls first makes the message check below see this run alone.
            entorno.ui.answerText(kFraseRecodificacion);
            const double t = benchsupport::Segundos([&] { ActualizarCodigosContables(global, ruta); });
            const QStringList mensajes = entorno.ui.messageTexts();
            if (mensajes != QStringList{QStringLiteral("Importación Realizada")})
                throw std::runtime_error("the recoding did not go through: " + mensajes.join(u'|').toStdString());
            return t;
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("actualizacuentas", Ejecutar);

} // namespace banco_actualizacuentas
