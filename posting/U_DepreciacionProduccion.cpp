/*
 * Depreciates the assets whose life is measured in hours worked or units produced.
 * DepreciacionOtrosMetodos checks the month and opens the dialog; Preparar turns the dialog's
 * arguments back into a month and reads the list; the user types into that list in memory; Aceptar
 * splits it into one set of assets per book and writes the results in one transaction. Preparar
 * must have run before Aceptar, which takes the month from m_mes and the rows from m_lista.
 */
#include "posting/U_DepreciacionProduccion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

namespace {

// Must match the name under which RegistrarDepreciacionNoLineal registers the dialog.
const QString kDialogo = QStringLiteral("TDepreciacionNoLineal");

// The production of a book: what is entered, but never past the life's total.
double produccionDelLibro(double entrada, double acumulada, double vida) {
    // With a life of 1000 and 980 accumulated, an entry of 50 gives 20. With 1010 already
    // accumulated it gives -10, which the caller's test for more than 0 drops.
    return entrada + acumulada > vida ? vida - acumulada : entrada;
}

// Stores each asset's production of the month in the book's period row, by key.
void escribirProduccion(db::Transaction& transaccion, const QString& tabla, const TMesDepreciacion& mes,
                        const std::vector<std::pair<int, double>>& producciones) {
    // Also the path of a company without a second book, whose second list stays empty.
    if (producciones.empty())
        return;
    db::Statement q(transaccion.attachment(), QStringLiteral("UPDATE ") + tabla +
                                                  QStringLiteral(" SET SALDODEPRECIADO = ? WHERE MATID = ? AND ANO = ? "
                                                                 "AND MES = ?"));
    for (const auto& [matId, produccion] : producciones) {
        // MES is matched as two-digit text, so March is '03', while the year is bound as a number.
        q.bind(produccion, matId, mes.ano, mes.mesTexto);
        q.execute(transaccion);
    }
}

// The production accumulated in a book over the months before the working month.
QString acumuladaAntes(const QString& tabla) {
    // Takes three values: year, year, month text. Months compare as text, which follows the
    // calendar because they are padded to two digits ('09' < '10'). Rows of month '00' are left
    // out, and an asset with no earlier rows counts 0.
    return QStringLiteral("COALESCE((SELECT SUM(E.SALDODEPRECIADO) FROM ") + tabla +
           QStringLiteral(
               " E WHERE E.MATID = M.MATID AND E.MES <> '00' AND (E.ANO < ? OR (E.ANO = ? AND E.MES < ?))), 0)");
}

} // namespace

void DepreciacionOtrosMetodos(const TGlobalC& global, const TGLobalAC& motor) {
    const std::optional<TMesDepreciacion> mes = ValidarMesDepreciacion(global, motor);
    if (!mes)
        return;
    // siguienteMes is the first day after the month, so one day less is its last day; Preparar
    // adds the day back to get the half-open range again.
    interaction::service().showModal(kDialogo, {{QStringLiteral("primerDia"), mes->primerDia},
                                                {QStringLiteral("ultimoDia"), mes->siguienteMes.addDays(-1)},
                                                {QStringLiteral("bodega"), mes->bodega}});
}

TDepreciacionProduccion::TDepreciacionProduccion(TGlobalC& global, const TGLobalAC& motor)
    : m_global(global), m_motor(motor), m_lista(global.Datos().BDActual) {}

bool TDepreciacionProduccion::EmpresaEstatal() const {
    return m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"E";
}

void TDepreciacionProduccion::Preparar(const QVariantMap& argumentos) {
    TMesDepreciacion mes;
    mes.primerDia = argumentos.value(QStringLiteral("primerDia")).toDate();
    mes.siguienteMes = argumentos.value(QStringLiteral("ultimoDia")).toDate().addDays(1);
    mes.ano = mes.primerDia.year();
    mes.mes = mes.primerDia.month();
    mes.mesTexto = QStringLiteral("%1").arg(mes.mes, 2, 10, QLatin1Char('0'));
    mes.bodega = argumentos.value(QStringLiteral("bodega")).toInt();
    // Identifies what the list was read for: database, company and month. While it is unchanged,
    // reopening the dialog keeps the production already typed.
    const QString para =
        m_global.Datos().BDActual.location() + u'|' + m_global.EmpresaId + u'|' + mes.primerDia.toString(Qt::ISODate);
    if (m_lista.isActive() && para == m_leidaPara)
        return;
    m_mes = mes;
    const QString tipo = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    const bool privada = tipo == u"P";
    const bool conNIIF = tipo != u"O";
    TSeleccionDepreciacion s(m_mes);
    s.donde(QStringLiteral("S.ANO = ? AND S.MES = ?"), {mes.ano, mes.mesTexto}).codigoYExistencia();
    if (!privada)
        s.donde(QStringLiteral("S.ENSERVICIO = 'S'"));
    // An asset stays while at least one book's mark is empty or not earlier than the month. For
    // March, one marked in January in the local book but unmarked in the second is still listed.
    s.primerPeriodo().sinBaja().donde(
        QStringLiteral("(M.FEC_DEPRE IS NULL OR M.FEC_DEPRE >= ? OR M.FEC_DEPRENIIF IS NULL OR "
                       "M.FEC_DEPRENIIF >= ?)"),
        {mes.primerDia, mes.primerDia});
    // A private company's asset excluded within the month is taken whatever its life; one never
    // excluded needs a life other than 0, and a null VUTIL fails that test too.
    if (privada)
        s.donde(QStringLiteral("((M.FECEXCLUSION >= ? AND M.FECEXCLUSION < ?) OR (M.FECEXCLUSION IS NULL AND "
                               "S.VUTIL <> 0))"),
                {mes.primerDia, mes.siguienteMes});
    else
        s.exclusionFueraDeBodega(QStringLiteral("S"), QStringLiteral("SV"), QStringLiteral("S"));
    s.depreciacionNoNegativa(QStringLiteral("S")).produccion();
    // A government entity keeps no second book: its assets need only the local row.
    const QString sql =
        QStringLiteral("SELECT M.CODIGO, M.DESMAT AS NOMBRE, M.CODIGOCOMP, S.VALORCOMP, N.VALORCOMPNIIF, CASE WHEN "
                       "M.TIPODEPRE = '2' THEN CAST(? AS VARCHAR(30)) ELSE CAST(? AS VARCHAR(30)) END AS "
                       "TIPODEPRECIACION, COALESCE(S.SALDODEPRECIADO, 0) AS SALDODEPRECIADO, M.MATID, CASE WHEN "
                       "M.FECEXCLUSION IS NULL THEN 'NO' ELSE 'SI' END AS TIPO, M.FECCOMPRA, COALESCE(S.VUTIL, 0) AS "
                       "VUTIL, COALESCE(N.VUTIL, 0) AS VUTILNIIF, ") +
        acumuladaAntes(QStringLiteral("SALAJUSTES")) + QStringLiteral(" AS SASALDODEPRECIADO, ") +
        acumuladaAntes(QStringLiteral("SALAJUSTESNIIF")) +
        QStringLiteral(" AS SASALDODEPRECIADONIIF FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID ") +
        (conNIIF ? QString() : QStringLiteral("LEFT ")) +
        QStringLiteral("JOIN SALAJUSTESNIIF N ON N.MATID = S.MATID AND N.ANO = S.ANO AND N.MES = S.MES LEFT JOIN "
                       "SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID WHERE ") +
        s.texto() + QStringLiteral(" ORDER BY M.CODIGO");
    // Values go in the order of the placeholders in the text: the two kind labels, then year, year
    // and month for each book's accumulated production, then those of the selection. Moving a
    // column that holds a placeholder means moving its value here.
    QVariantList valores{QStringLiteral("Horas de Trabajo"), QStringLiteral("Unidades de Producción")};
    for (int i = 0; i < 2; ++i)
        valores << mes.ano << mes.ano << mes.mesTexto;
    valores << s.valores();
    m_lista.close();
    // Drops the order chosen earlier, so that the new rows come in the query's order, by code.
    m_lista.setIndexFieldNames(QString());
    m_lista.setCommandText(sql, valores);
    m_lista.open();
    for (int f = 0; f < m_lista.fieldCount(); ++f)
        m_lista.fieldDef(f).readOnly = m_lista.fieldDef(f).name != u"SALDODEPRECIADO";
    // Set last, so that a read that throws is not taken for a finished one.
    m_leidaPara = para;
}

void TDepreciacionProduccion::Ordenar(int orden) {
    static const char* const campos[] = {"CODIGO", "NOMBRE", "CODIGOCOMP", "TIPODEPRECIACION"};
    // An index outside the four fields, or a list not yet open, leaves the order as it is.
    if (orden >= 0 && orden < 4 && m_lista.isActive())
        m_lista.setIndexFieldNames(QString::fromLatin1(campos[orden]));
}

bool TDepreciacionProduccion::Aceptar() {
    interaction::Service& ui = interaction::service();
    if (!m_global.AbrirAdvertencias())
        return false;
    m_global.HayAdvertencias = false;
    // A cell still being edited is posted first, so that the loop below reads its value.
    if (m_lista.state() == data::State::Edit || m_lista.state() == data::State::Insert)
        m_lista.post();
    const QString tipo = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    const bool privada = tipo == u"P";
    const bool conNIIF = tipo != u"O";
    const auto campo = [this](const char* nombre) { return m_lista.fieldIndex(QString::fromLatin1(nombre)); };
    const int fProduccion = campo("SALDODEPRECIADO");

    // `listados` takes every row, even those with zero or negative production, since the marks of
    // all are cleared; the other lists take only what a book will calculate.
    std::vector<int> listados;
    std::vector<TActivoDepreciable> local, niif;
    std::vector<std::pair<int, double>> produccionLocal, produccionNIIF;
    {
        interaction::ProgressRun progreso(QStringLiteral("Calculando depreciación bienes..."), QString(),
                                          m_lista.recordCount());
        for (int r = 0; r < m_lista.recordCount(); ++r) {
            const QString codigo = m_lista.valueAt(r, campo("CODIGO")).toString();
            progreso.step(codigo);
            const int matId = m_lista.valueAt(r, campo("MATID")).toInt();
            const double produccion = m_lista.valueAt(r, fProduccion).toDouble();
            listados.push_back(matId);
            if (produccion < 0) {
                m_global.EscribirAdvertencia(QStringLiteral("La Producción No puede Ser Negativa en el Bien: ") +
                                             codigo + u'-' + m_lista.valueAt(r, campo("NOMBRE")).toString());
                // Writing the 0 cannot reorder the rows under the loop, because SALDODEPRECIADO is
                // not among the fields Ordenar() sorts by.
                m_lista.moveTo(r);
                m_lista.edit();
                m_lista.setValue(fProduccion, 0.0);
                m_lista.post();
                // The asset is left out of both books, but the run goes on with the others.
                continue;
            }
            const TActivoDepreciable activo{matId, m_lista.valueAt(r, campo("TIPO")).toString() == u"SI"};
            // Each book has its own cap. An entry of 50 may count as 20 here, with 980 of 1000
            // used, and as 50 in the second book, with 400 of 1200 used.
            const double h = produccionDelLibro(produccion, m_lista.valueAt(r, campo("SASALDODEPRECIADO")).toDouble(),
                                                m_lista.valueAt(r, campo("VUTIL")).toDouble());
            // Nothing entered, a used-up life or a life of 0 all end at 0 or less, and the asset
            // is not calculated in this book.
            if (h > 0) {
                local.push_back(activo);
                produccionLocal.emplace_back(matId, h);
            }
            if (!conNIIF)
                continue;
            const double n =
                produccionDelLibro(produccion, m_lista.valueAt(r, campo("SASALDODEPRECIADONIIF")).toDouble(),
                                   m_lista.valueAt(r, campo("VUTILNIIF")).toDouble());
            if (n > 0) {
                niif.push_back(activo);
                produccionNIIF.emplace_back(matId, n);
            }
        }
    }

    QStringList auditoria;
    try {
        db::Transaction transaccion(m_global.Datos().BDActual, m_global.Transaccion2);
        {
            db::Statement marcas(transaccion.attachment(),
                                 QStringLiteral("UPDATE MATERIAL SET FEC_DEPRE = CASE WHEN FEC_DEPRE >= ? AND "
                                                "FEC_DEPRE < ? THEN NULL ELSE FEC_DEPRE END, FEC_DEPRENIIF = CASE WHEN "
                                                "FEC_DEPRENIIF >= ? AND FEC_DEPRENIIF < ? THEN NULL ELSE FEC_DEPRENIIF "
                                                "END WHERE MATID = ?"));
            // Only marks inside the month are emptied; an earlier one is written back unchanged.
            // The month's limits are bound twice, once for each book's mark.
            for (int matId : listados) {
                marcas.bind(m_mes.primerDia, m_mes.siguienteMes, m_mes.primerDia, m_mes.siguienteMes, matId);
                marcas.execute(transaccion);
            }
        }
        // The production is not passed to CalcularDepreciacionActivos, so the period rows must
        // hold it before the calls below.
        escribirProduccion(transaccion, QStringLiteral("SALAJUSTES"), m_mes, produccionLocal);
        escribirProduccion(transaccion, QStringLiteral("SALAJUSTESNIIF"), m_mes, produccionNIIF);
        // Each asset calculated in a book has the accumulated columns of both books refreshed.
        QSet<int> refrescados;
        for (const TActivoDepreciable& a : local)
            refrescados.insert(a.matId);
        for (const TActivoDepreciable& a : niif)
            refrescados.insert(a.matId);
        // Read for the assets of both books, not just those in `local`: one whose local life is
        // used up may still be calculated in the second book.
        const QHash<int, TMovimientosLibro> acumuladosLocal =
            m_motor.AcumuladosMes(transaccion, false, m_mes.ano, m_mes.mes, refrescados);
        TOpcionesCalculo opciones;
        // Only the address is kept, so the table must live until the calculation returns.
        opciones.acumulados = &acumuladosLocal;
        m_motor.CalcularDepreciacionActivos(transaccion, privada ? TCalculador::ActivoP : TCalculador::Activo,
                                            m_mes.ano, m_mes.mes, local, true, auditoria, opciones);
        if (conNIIF) {
            const QHash<int, TMovimientosLibro> acumuladosNIIF =
                m_motor.AcumuladosMes(transaccion, true, m_mes.ano, m_mes.mes, refrescados);
            // The options are shared by both calls; without this change the second book would be
            // given the local book's accumulated figures.
            opciones.acumulados = &acumuladosNIIF;
            m_motor.CalcularDepreciacionActivos(transaccion,
                                                privada ? TCalculador::ActivoNIIFP : TCalculador::ActivoNIIF, m_mes.ano,
                                                m_mes.mes, niif, true, auditoria, opciones);
        }
        transaccion.commit();
    } catch (const db::Error& e) {
        // The file is closed on this way out too. Negative entries already reset to 0 stay so, as
        // the list is in memory and outside the transaction.
        m_global.CerrarAdvertencias();
        ui.error(e.message());
        return false;
    }
    // Comes after the commit, so a run that was rolled back records no audit rows.
    m_motor.GrabarAuditoria(auditoria);
    m_global.CerrarAdvertencias();
    if (m_global.HayAdvertencias)
        m_global.MostrarArchivoAdvertencias();
    // Warnings do not make the run fail: the dialog closes even when some assets were skipped.
    return true;
}
