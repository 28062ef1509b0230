/*
 * Loads physical counts from a sheet into FISICO and DEFISICO. ImportarHoja drives the work and
 * calls back with a row number, to Cabecera for a header and to Linea for a line; the
 * TImportacionHoja it hands over supplies cells, lookups, statements and the transaction, and
 * gathers the warnings. Both methods check the row first and insert only while h.Error() is false.
 * The id obtained by a header's insert is kept in m_conteo for the lines that follow, so a header
 * has to come before its lines.
 */
#include "operations/U_ImportaInvFisico.h"

#include "app/U_GlobalC.h"
#include "exchange/U_ImportacionHoja.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

#include <memory>

namespace {

// Placeholders are filled by position, so the columns must stay in the order of the bind call in
// Cabecera.
const QString kInsertarCabecera = QStringLiteral(
    "INSERT INTO FISICO (NUMERO, FECHA, OBSERV, SERVICIOID, RESPONS) VALUES (?, ?, ?, ?, ?) RETURNING FISICOID");
const QString kInsertarLinea = QStringLiteral("INSERT INTO DEFISICO (FISICOID, MATID, ESTADO) VALUES (?, ?, ?)");

QString Fila(int r) {
    return QString::number(r);
}

class TImportaInvFisico {
public:
    explicit TImportaInvFisico(TGlobalC& global) : m_global(global) {}

    // The checks do not stop at the first problem, so a single run can report everything wrong
    // with the row.
    void Cabecera(TImportacionHoja& h, int r) {
        const QString a = h.Celda(r, 'A'), b = h.Celda(r, 'B'), c = h.Celda(r, 'C'), d = h.Celda(r, 'D'),
                      e = h.Celda(r, 'E');
        const std::optional<QDate> fecha = TImportacionHoja::Fecha(a);
        // A readable date must also fall in the working period, month and year both: with a
        // working year of 2024, a date in 2023 is warned about even if the month agrees.
        if (!fecha)
            h.Advertir(QStringLiteral("Formato de fecha incorrecto en fila: ") + Fila(r) +
                       QStringLiteral(", debe ser dd/mm/aaaa"));
        else if (TImportacionHoja::Mes(*fecha) != m_global.MesTrabajo.trimmed() ||
                 QString::number(fecha->year()) != m_global.AnoTrabajo.trimmed())
            h.Advertir(QStringLiteral("Fecha ") + a + QStringLiteral(" no pertenece al periodo actual ") +
                       m_global.MesTrabajo + QStringLiteral(" de ") + m_global.AnoTrabajo +
                       QStringLiteral(" del sistema en fila: ") + Fila(r) + QStringLiteral(", debe ser dd/mm/aaaa"));
        // Here a match is the error: an id found for the number means that the count already
        // exists. In the lookups below it is the empty result that is wrong.
        if (b.isEmpty())
            h.Advertir(QStringLiteral("Se debe registrar un número de inventario en la fila: ") + Fila(r));
        else if (!h.Buscar(b, QStringLiteral("FISICO"), QStringLiteral("FISICOID"), QStringLiteral("NUMERO")).isEmpty())
            h.Advertir(QStringLiteral("El número de inventario ") + b + QStringLiteral(" en la fila: ") + Fila(r) +
                       QStringLiteral(" ya existe"));
        if (c.isEmpty())
            h.Advertir(QStringLiteral("Se debe registrar una observación en la fila: ") + Fila(r));
        const QString servicio =
            h.Buscar(d, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
        // The empty cell is tested before the failed lookup, so a missing code and an unknown one
        // get different messages. The responsible is handled alike.
        if (d.isEmpty())
            h.Advertir(QStringLiteral("Se debe registrar un Sevicio en la fila: ") + Fila(r));
        else if (servicio.isEmpty())
            h.Advertir(QStringLiteral("Código del Servicio es incorrecto en la fila: ") + Fila(r));
        const QString responsable =
            h.Buscar(e, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
        if (e.isEmpty())
            h.Advertir(QStringLiteral("Se debe registrar un Responsable en la fila: ") + Fila(r));
        else if (responsable.isEmpty())
            h.Advertir(QStringLiteral("El Nit del Servicio es incorrecto en la fila: ") + Fila(r));
        if (!h.Error()) {
            try {
                db::Statement& q = h.Sentencia(kInsertarCabecera);
                // The sheet gives only a day, so the count is dated at midnight.
                q.bind(b, QDateTime(*fecha, QTime(0, 0)), c, servicio.toInt(), responsable.toInt());
                q.execute(h.Transaccion());
                // The first returned column, FISICOID. It is read right after execute, before the
                // statement is used for another header.
                m_conteo = q.value(0);
            } catch (const db::Error& error) {
                // A database error becomes a rejection of this row, reported with its number and
                // statement, and does not leave the method as an exception.
                h.Rechazo(error, r, kInsertarCabecera);
            }
        }
        // Marked even if the header was refused, so the lines below are still checked for their
        // own mistakes and not each reported as having no header.
        h.MarcarCabecera();
    }

    void Linea(TImportacionHoja& h, int r) {
        const QString b = h.Celda(r, 'B'), c = h.Celda(r, 'C');
        // The one check that ends the method at once: without a code or a header above, the rest
        // of the row cannot be judged.
        if (b.isEmpty() || !h.Cabecera()) {
            h.Advertir(QStringLiteral("Articulo sin cabecera o campo código de inventario vacio en fila: ") + Fila(r));
            return;
        }
        const QString matId =
            h.Buscar(b, QStringLiteral("MATERIAL"), QStringLiteral("MATID"), QStringLiteral("CODIGO"));
        if (matId.isEmpty())
            h.Advertir(QStringLiteral("Codigo del Articulo es incorrecto ") + b + QStringLiteral(" en la fila: ") +
                       Fila(r));
        const QString estado = c.toUpper();
        QString codigo;
        // Compared in capitals and stored as the first letter: "Regular" becomes "REGULAR" and is
        // saved as "R".
        if (estado == QLatin1String("BUENO") || estado == QLatin1String("REGULAR") || estado == QLatin1String("MALO"))
            codigo = estado.left(1);
        else if (c.isEmpty())
            h.Advertir(QStringLiteral("Se debe registrar el estado del Articulo ") + b +
                       QStringLiteral(" en la fila: ") + Fila(r));
        else
            h.Advertir(QStringLiteral("El Estado del Articulo ") + b + QStringLiteral(" es incorrecto en la fila: ") +
                       Fila(r));
        if (h.Error())
            return;
        try {
            db::Statement& q = h.Sentencia(kInsertarLinea);
            q.bind(m_conteo, matId.toInt(), codigo);
            q.execute(h.Transaccion());
        } catch (const db::Error& error) {
            h.Rechazo(error, r, kInsertarLinea);
        }
    }

private:
    TGlobalC& m_global;
    // Id of the last header inserted, null until there is one; Linea binds it as the owner of each
    // line.
    QVariant m_conteo;
};

} // namespace

void ImportarInvFisico(TGlobalC& global, const QString& ruta) {
    // Both callbacks share this one object, which is how Linea sees the id that Cabecera stored.
    // The shared pointer keeps it alive for as long as either callback exists.
    auto importa = std::make_shared<TImportaInvFisico>(global);
    ImportarHoja(global, ruta,
                 {.cabecera = [importa](TImportacionHoja& h, int r) { importa->Cabecera(h, r); },
                  .linea = [importa](TImportacionHoja& h, int r) { importa->Linea(h, r); },
                  .final = {},
                  .aviso = QStringLiteral("Se Produjeron Advertencias al Insertar Inventario Físico.")});
}
