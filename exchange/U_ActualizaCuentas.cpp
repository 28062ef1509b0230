/*
 * Renumbers, renames and merges the accounts of PLANCUENTAS from a worksheet whose columns are the
 * old code, the new code and the new name. ActualizarCodigosContables checks the file, asks for a
 * typed phrase, opens the warnings file and runs Recodificar in a single transaction. There every
 * code is first set aside under an 'A' prefix, the rows are applied one by one, and accounts left
 * with the prefix get their old code back. TPlan mirrors these writes in memory. A refused row is
 * logged and the run goes on; any other exception ends it before the commit.
 */
#include "exchange/U_ActualizaCuentas.h"

#include "exchange/U_ExcelAux.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/sheet/Error.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// The chart as the run sees it, kept in step with what it writes: each account's current code, and
// the account of each code before the run and of each current code.
struct TPlan {
    QHash<int, QString> codigo;
    // Keyed by the trimmed CODIGOANT, because the sheet's cells are trimmed before the lookup.
    QHash<QString, int> porAnterior;
    QHash<QString, int> porCodigo;

    // The old key is removed first, while `codigo` still holds it. `porAnterior` keeps its entry,
    // so a later row with the same old code finds the account again.
    void Renumerar(int id, const QString& nuevo) {
        porCodigo.remove(codigo.value(id));
        codigo.insert(id, nuevo);
        porCodigo.insert(nuevo, id);
    }
    // For an account merged into another: it leaves all three maps, so the final restore passes it
    // by and a later row with the same old code is reported as not existing.
    void Quitar(int id, const QString& anterior) {
        porCodigo.remove(codigo.value(id));
        codigo.remove(id);
        porAnterior.remove(anterior);
    }
};

// The statements of a savepoint around one row's writes.
class TPuntoFila {
public:
    explicit TPuntoFila(db::Transaction& tr)
        : m_tr(tr), m_marcar(tr.attachment(), QStringLiteral("SAVEPOINT FILA_CUENTA")),
          m_deshacer(tr.attachment(), QStringLiteral("ROLLBACK TO SAVEPOINT FILA_CUENTA")) {}
    // Reuses one savepoint name, so each call moves the point to the current row.
    void Marcar() { m_marcar.execute(m_tr); }
    // Undoes only what was written since the last Marcar; the transaction and the earlier rows
    // stay.
    void Deshacer() { m_deshacer.execute(m_tr); }

private:
    db::Transaction& m_tr;
    db::Statement m_marcar, m_deshacer;
};

// Must run after the two opening updates, since it expects the original code in CODIGOANT and the
// prefixed one in CODIGO.
TPlan LeerPlan(db::Transaction& tr) {
    db::Statement q(tr.attachment(), QStringLiteral("SELECT PUCID, CODIGO, CODIGOANT FROM PLANCUENTAS"));
    q.execute(tr);
    TPlan plan;
    while (q.next()) {
        const int id = q.asInt(0);
        plan.codigo.insert(id, q.asString(1));
        plan.porCodigo.insert(q.asString(1), id);
        plan.porAnterior.insert(q.asString(2).trimmed(), id);
    }
    return plan;
}

QString Ruta(const char* antes, const QString& ruta, const char* despues) {
    return QString::fromUtf8(antes) + u'\n' + ruta + u'\n' + QString::fromUtf8(despues);
}

// The rows of the sheet and the restores, inside the run's transaction.
void Recodificar(TGlobalC& global, db::Transaction& tr, const TDatosExcel& datos, int filas) {
    db::Attachment& base = tr.attachment();
    // The order matters: the copy has to be taken before the prefix is added. Account 1105 ends
    // with CODIGOANT 1105 and CODIGO A1105, which frees 1105 for any row of the sheet; swapped,
    // the original code would be lost.
    for (const char* paso :
         {"UPDATE PLANCUENTAS SET CODIGOANT = CODIGO", "UPDATE PLANCUENTAS SET CODIGO = 'A' || CODIGO"}) {
        db::Statement s(base, QString::fromLatin1(paso));
        s.execute(tr);
    }
    TPlan plan = LeerPlan(tr);
    TPuntoFila punto(tr);
    db::Statement renumerar(base, QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = ?, NOMBRE = ? WHERE PUCID = ?"));
    db::Statement restaurar(base, QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = CODIGOANT WHERE PUCID = ?"));
    interaction::Service& ui = interaction::service();
    interaction::ProgressRun progreso(QStringLiteral("Actualizando Codigos Contables..."),
                                      QStringLiteral("Un momento por Favor"), filas);
    const auto celda = [&datos](int fila, int columna) {
        return TExcelAux::ValorCelda(fila, columna, datos).trimmed();
    };
    // Starts at the first row of the sheet, so a heading row is looked up like an account and
    // normally ends as a warning.
    for (int i = 1; i <= filas; ++i) {
        progreso.step();
        const QString viejo = celda(i, 1);
        const std::optional<int> id =
            plan.porAnterior.contains(viejo) ? std::optional<int>(plan.porAnterior.value(viejo)) : std::nullopt;
        if (!id) {
            global.EscribirAdvertencia(QStringLiteral("Código Contable ") + viejo + QStringLiteral(" no Existe!!!.  "));
            continue;
        }
        const QString nuevo = celda(i, 2), nombre = celda(i, 3);
        // The account itself is the default, so a free code, or its own, gives no conflict. With
        // rows 1105 to 1110 and 1106 to 1110, the first takes 1110 and the second finds it held
        // and is merged into that account. An original 1110 not yet renumbered does not count,
        // being stored as A1110.
        const int otro = plan.porCodigo.value(nuevo, *id);
        if (otro != *id) {
            // Moves the references of this account to the one holding the code. When refused, the
            // account stays in the plan with its prefix and is restored at the end. The name in
            // column 3 is not used for a merge.
            if (!ReemplazarLlaveEn(tr, *id, otro, QStringLiteral("PUCID"), QStringLiteral("PLANCUENTAS"))) {
                global.EscribirAdvertencia(QStringLiteral("Cuenta con Código ") + viejo +
                                           QStringLiteral("  no se Puede Actualizar/Unificar!!!. "));
                continue;
            }
            plan.Quitar(*id, viejo);
            continue;
        }
        punto.Marcar();
        try {
            renumerar.bind(nuevo, nombre, *id);
            renumerar.execute(tr);
            // Reached only when the update succeeded. After a failure the plan still shows the
            // prefixed code, matching the row rolled back to the savepoint, and the account joins
            // the restores below.
            plan.Renumerar(*id, nuevo);
        } catch (const db::Error&) {
            punto.Deshacer();
            global.EscribirAdvertencia(QStringLiteral("Cuenta con Código ") + viejo +
                                       QStringLiteral("  no se Puede Actualizar!!!. "));
        }
    }
    QList<int> pendientes;
    // A current code beginning with 'A' is taken as one the sheet did not replace.
    for (auto c = plan.codigo.cbegin(); c != plan.codigo.cend(); ++c)
        if (c.value().startsWith(u'A'))
            pendientes << c.key();
    // The hash has no fixed order; sorting by id makes the restores and their warnings come out in
    // the same order on each run.
    std::sort(pendientes.begin(), pendientes.end());
    // The position is saved because the progress is shown anew with a larger total: 40 rows and 5
    // accounts to restore give 45, and the count goes on from where it was.
    int posicion = progreso.position();
    ui.showProgress(QStringLiteral("Actualizando Codigos Contables..."), QStringLiteral("Un momento por Favor"),
                    filas + static_cast<int>(pendientes.size()));
    ui.setProgressPosition(posicion);
    for (const int id : pendientes) {
        ui.setProgressPosition(++posicion);
        punto.Marcar();
        try {
            restaurar.bind(id);
            restaurar.execute(tr);
        } catch (const db::Error&) {
            punto.Deshacer();
            // An account whose restore fails keeps its prefixed code, and that is the code the
            // warning shows.
            global.EscribirAdvertencia(QStringLiteral("Cuenta con Código ") + plan.codigo.value(id) +
                                       QStringLiteral("  no se Puede Actualizar!!!.  "));
        }
    }
}

} // namespace

// Returns Detenida when a check or an error stops the run, FraseIncorrecta when the phrase is
// wrong or the question cancelled, and Terminada once committed, even with warnings.
TFinRecodificacion ActualizarCodigosContables(TGlobalC& global, const QString& rutaDada) {
    interaction::Service& ui = interaction::service();
    const QString ruta = rutaDada.trimmed();
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        ui.warning(Ruta("No Existe el Archivo ", ruta, "No se pueden Actualizar Cuentas"));
        return TFinRecodificacion::Detenida;
    }
    TExcelAux excel;
    if (!excel.AbrirLibro(ruta)) {
        ui.warning(Ruta("No fue Posible abrir el Archivo ", ruta, "No se pueden Actualizar Cuentas"));
        return TFinRecodificacion::Detenida;
    }
    TDatosExcel datos;
    int filas = 0, columnas = 0;
    try {
        // Only the size of the sheet is needed here; its cells are read after the confirmation.
        excel.AbrirHoja(1, datos);
        filas = excel.FilaActiva();
        columnas = excel.ColumnaActiva();
    } catch (const sheet::Error& e) {
        ui.error(e.message());
        return TFinRecodificacion::Detenida;
    }
    // Three columns are needed, the third being the name: a sheet with two is refused, one with
    // three goes on.
    if (columnas <= 2) {
        ui.warning(Ruta("El Archivo ", ruta, "No tiene cuentas Nuevas para Actualizar"));
        return TFinRecodificacion::Detenida;
    }
    const std::optional<QString> frase = ui.inputText(
        QStringLiteral("Confirmar"),
        QStringLiteral("Antes de realizar este proceso debe realizar copia a la base de datos!!\n\nSi esta seguro de "
                       "ejecutarlo.\nDigitar el siguiente mensaje\n") +
            kFraseRecodificacion);
    if (!frase || *frase != kFraseRecodificacion) {
        ui.warning(QStringLiteral("El texto digitado no es el correcto."));
        return TFinRecodificacion::FraseIncorrecta;
    }
    if (!global.AbrirAdvertencias())
        return TFinRecodificacion::Detenida;
    // Cleared before the rows are processed, because this flag decides at the end which result is
    // reported and logged.
    global.HayAdvertencias = false;
    global.AnotarAdvertencia(QStringLiteral("SUCEDIERON LAS SIGUIENTES INCONSISTENCIAS AL ACTUALIZAR CUENTAS:"));
    try {
        excel.LeerRango(filas, columnas, datos);
        // Declared inside the try block, so an exception leaves its scope without reaching the
        // commit.
        db::Transaction tr(global.Datos().BDActual, global.Transaccion);
        Recodificar(global, tr, datos, filas);
        tr.commit();
    } catch (const std::exception& e) {
        global.CerrarAdvertencias();
        // A database error carries its own message text; other exceptions offer only what().
        const auto* error = dynamic_cast<const db::Error*>(&e);
        ui.error(error ? error->message() : QString::fromUtf8(e.what()));
        return TFinRecodificacion::Detenida;
    }
    global.CerrarAdvertencias();
    // The commit is already done, so warnings here mean single accounts were refused while the
    // rest of the changes stand.
    if (global.HayAdvertencias) {
        ui.warning(QStringLiteral("Se Produjeron Advertencias o Inconsistencias al Actualizar Datos"));
        global.MostrarArchivoAdvertencias();
        global.GrabarLog(QString(), QStringLiteral("No se Pudo Actualizar los Codigos Contables"));
    } else {
        ui.information(QStringLiteral("Importación Realizada"));
        global.GrabarLog(QString(), QStringLiteral("Se Actualizaron los Codigos Contables"));
    }
    return TFinRecodificacion::Terminada;
}
