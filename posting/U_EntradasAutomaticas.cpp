// The system's automatic entry documents of the assets registered without an entry.
#include "posting/U_EntradasAutomaticas.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QDate>

#include <vector>

namespace {

// An asset of a selection and the values of its line.
struct TActivoEntrada {
    // Held trimmed, and used only as the text of the progress step; the written rows identify the
    // asset by matId.
    QString codigo;
    // QVariant lets a missing database value travel as an empty variant instead of turning into 0
    // or a blank text. Seleccion fills the struct by position, so reordering these fields means
    // reordering its initializer too.
    QVariant matId, costo, nroCompra, fecCompra, responsable, proveedor;
};

// Folds NULL and blank text into one empty variant, so "   " does not reach the entry's line as
// spaces. A value with content is returned as read, without trimming.
QVariant valorONulo(const db::Statement& q, int i) {
    if (q.isNull(i))
        return {};
    const QVariant v = q.value(i);
    return v.toString().trimmed().isEmpty() ? QVariant() : v;
}

// Keeps references to the state module and the transaction, so an instance must not outlive
// either.
class TEntradas {
public:
    TEntradas(TGlobalC& global, db::Transaction& tr) : m_global(global), m_tr(tr) {
        db::Attachment& base = tr.attachment();
        // Returns the first column of the first row, or an empty variant when there is no row or
        // the column is NULL.
        const auto uno = [&](const QString& sql, const QVariant& valor) {
            db::Statement q(base, sql);
            q.bind(valor);
            q.execute(tr);
            const QVariant r = q.next() && !q.isNull(0) ? q.value(0) : QVariant();
            q.close();
            return r;
        };
        m_bodega = uno(QStringLiteral("SELECT FIRST 1 SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"),
                       global.LeeVariable(QStringLiteral("GAF_SERBODEGA")));
        m_tercero = uno(QStringLiteral("SELECT FIRST 1 TERID FROM TERCEROS WHERE NIT = ?"), QStringLiteral("00"));
        // Text that is not a number becomes 0, which QDate rejects as a year or a month. For
        // example, "2020" and "03" give 1 March 2020, while a blank month gives an invalid date.
        m_fecha = QDate(global.LeeVariable(QStringLiteral("GAF_ANOINI")).trimmed().toInt(),
                        global.LeeVariable(QStringLiteral("GAF_MESINI")).trimmed().toInt(), 1);
        // Thrown before any number or document is written.
        if (!m_fecha.isValid())
            throw db::Error(QStringLiteral("El mes o el año de los saldos iniciales no forman una fecha valida"), {}, 0,
                            QString());
    }

    // The assets of one selection of its kind of asset, in ascending code.
    std::vector<TActivoEntrada> Seleccion(const QString& tipoBien, bool conDocumentos) {
        // An entry counts whether or not it is posted, so an asset that has one is left out. The
        // flag only adds or drops the last NOT: true asks for at least one line in some document,
        // false for none at all. The two lists therefore cannot share an asset.
        db::Statement q(
            m_tr.attachment(),
            QStringLiteral("SELECT M.MATID, M.CODIGO, S.VALORCOMP, M.NROCOMPRA, M.FECCOMPRA, S.RESPONSABLE, "
                           "M.PROVEEDOR FROM MATERIAL M JOIN SALAJUSTES S ON S.MATID = M.MATID AND "
                           "S.ANO = ? AND S.MES = ? WHERE M.TIPOBIEN = ? AND M.FEC_BAJA IS NULL "
                           "AND NOT EXISTS (SELECT 1 FROM DETRANSA D JOIN TRANSA T ON T.TRANSAID = "
                           "D.TRANSAID WHERE D.MATID = M.MATID AND T.TIPOMOV = 'EN') AND ") +
                (conDocumentos ? QString() : QStringLiteral("NOT ")) +
                QStringLiteral("EXISTS (SELECT 1 FROM DETRANSA D WHERE D.MATID = M.MATID) "
                               "ORDER BY M.CODIGO"));
        q.bind(m_global.AnoDeTrabajo(), m_global.PeriodoActual(), tipoBien);
        q.execute(m_tr);
        std::vector<TActivoEntrada> activos;
        // The initializer follows the struct's order, not the query's: column 1 is the code and
        // column 0 the id.
        while (q.next())
            activos.push_back({q.asString(1).trimmed(), q.value(0), q.isNull(2) ? QVariant() : q.value(2),
                               valorONulo(q, 3), valorONulo(q, 4), valorONulo(q, 5), valorONulo(q, 6)});
        return activos;
    }

    // One entry document with a line per asset; nothing for an empty list.
    void creaMovimiento(const std::vector<TActivoEntrada>& activos) {
        // Leaving here, before the numbering is touched, keeps an empty selection from using up a
        // number.
        if (activos.empty())
            return;
        interaction::ProgressRun progreso(QStringLiteral("Generando Entradas..."), QString(),
                                          static_cast<int>(activos.size()));
        db::Attachment& base = m_tr.attachment();
        const QString prefijo = QStringLiteral("00");
        // With no stored number, or a blank one, counting starts from "000" and the document takes
        // the code that follows it.
        const QString numero = m_global.EscribeConsecutivo(
            m_tr, QStringLiteral("EN"), prefijo, [](const std::optional<QString>& guardado) {
                const QString ultimo = guardado ? guardado->trimmed() : QString();
                return TGlobalC::SiguienteCodigo(ultimo.isEmpty() ? QStringLiteral("000") : ultimo);
            });
        db::Statement encabezado(
            base,
            QStringLiteral("INSERT INTO TRANSA (CODPREFIJO, NUMERO, FECHA, FECHASENTAD, TIPOMOV, ANO, MES, DESTINO, "
                           "RECIBE, TIPOSAL, DELSISTEMA, DETALLE, REGISTRO) VALUES (?, ?, ?, ?, 'EN', ?, ?, ?, ?, "
                           "'OT', 'S', 'Entrada automatica de bienes', ?) RETURNING TRANSAID"));
        // The values follow the order of the question marks; the fixed texts in the SQL take none.
        // The month is written with two digits, so March goes in as "03".
        encabezado.bind(prefijo, numero, m_fecha, m_fecha, m_fecha.year(),
                        QStringLiteral("%1").arg(m_fecha.month(), 2, 10, QLatin1Char('0')), m_bodega, m_tercero,
                        QStringLiteral("Se realiza la entrada de bienes sin movimiento entrada y que no tengan baja "
                                       "(hurto, perdida, ...)"));
        encabezado.execute(m_tr);
        const QVariant transaId = encabezado.value(0);
        // There is no year or month filter, and each row is judged by its own service: an asset in
        // the warehouse in one month and elsewhere in the next gets 'N' and then 'S'.
        db::Statement enServicio(base, QStringLiteral("UPDATE SALAJUSTES SET ENSERVICIO = CASE WHEN SERVICIOID = ? OR "
                                                      "SERVICIOID = 1 THEN 'N' ELSE 'S' END WHERE MATID = ?"));
        db::Statement linea(base, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, NROCOMPRA, FECCOMPRA, "
                                                 "RESPONS, PROVEE) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const TActivoEntrada& a : activos) {
            progreso.step(a.codigo);
            enServicio.bind(m_bodega, a.matId);
            enServicio.execute(m_tr);
            linea.bind(transaId, a.matId, a.costo, a.nroCompra, a.fecCompra, a.responsable, a.proveedor);
            linea.execute(m_tr);
        }
        // Runs after the loop because it adds up the lines just inserted. SUM skips NULL costs:
        // 100, NULL and 50 give 150.
        db::Statement total(base, QStringLiteral("UPDATE TRANSA SET COSTOT = (SELECT SUM(COSTOU) FROM DETRANSA WHERE "
                                                 "TRANSAID = ?) WHERE TRANSAID = ?"));
        total.bind(transaId, transaId);
        total.execute(m_tr);
    }

private:
    TGlobalC& m_global;
    db::Transaction& m_tr;
    QVariant m_bodega, m_tercero;
    QDate m_fecha;
};

} // namespace

// The checks and the question come before the transaction is opened, so none is held while the
// user decides.
void GenerarEntradasAutomaticas(TGlobalC& global, const TGLobalAC& motor) {
    if (!motor.ConfiguracionCompleta() || global.PeriodoCerrado())
        return;
    interaction::Service& ui = interaction::service();
    if (!ui.confirm(QStringLiteral("Está seguro de Generar Entradas Automáticas?"), interaction::Button::No))
        return;
    try {
        db::Transaction tr(global.Datos().BDActual, global.Transaccion2);
        TEntradas entradas(global, tr);
        // Each selection runs just before its document is written, in the same transaction, so the
        // numbering continues from one document to the next.
        for (const auto& [tipoBien, conDocumentos] : {std::pair{"I", true}, {"I", false}, {"M", true}, {"M", false}})
            entradas.creaMovimiento(entradas.Seleccion(QString::fromLatin1(tipoBien), conDocumentos));
        tr.commit();
    } catch (const db::Error& e) {
        // Returning here skips both the audit row and the success message.
        ui.error(e.message());
        return;
    }
    // Also reached when all four selections were empty: the run is still logged and reported as
    // successful.
    global.GrabarLog(QString(), QStringLiteral("Generación de Entradas automáticas ") +
                                    QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    ui.information(QStringLiteral("Operación Exitosa!!"));
}
