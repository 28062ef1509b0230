/*
 * Reads and checks what a return of assets to a warehouse needs, apart from the window that shows
 * it. The asset lookups use the working month and year held by the global object, while header and
 * line values come from the window's document as its datasets stand at the call. AntesDeAsentar
 * runs its checks in order and stops at the first that fails. AbrirImpresion selects posted
 * documents, so it yields rows only once the posting is done.
 */
#include "documents/U_ReglasReintegros.h"

#include "documents/U_PasosDocumento.h"
#include "documents/U_ReglasVentana.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

std::optional<std::pair<QString, QString>> TReglasReintegros::BodegaPrincipal() const {
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT CODSERVI, NOMSERVI FROM SERVICIO WHERE CODSERVI = ?"));
    q.bind(m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed());
    q.execute();
    if (!q.next())
        return std::nullopt;
    return std::pair{q.asString(0).trimmed(), q.isNull(1) ? QString() : q.asString(1).trimmed()};
}

// A missing balance row gives back the default struct with `existe` false, which lets a caller
// tell it from a row whose columns are null.
TActivoReintegro TReglasReintegros::Activo(const QString& matId) const {
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT RESPONSABLE, LEASING, VALORCOMP, VUTIL FROM SALAJUSTES WHERE MATID = ? AND "
                                   "MES = ? AND ANO = ?"));
    q.bind(matId.toInt(), m_global.PeriodoActual(), m_global.AnoDeTrabajo());
    q.execute();
    TActivoReintegro a;
    if (!q.next())
        return a;
    a.existe = true;
    // Kept as a QVariant so that a null responsible stays null instead of turning into an id of 0.
    a.responsable = q.value(0);
    a.tenencia = q.isNull(1) ? QString() : q.asString(1).trimmed();
    a.valorComp = q.isNull(2) ? 0.0 : q.asDouble(2);
    a.vidaUtil = q.value(3);
    return a;
}

// With no balance row or no deliverer chosen there is nothing to compare, so the asset passes. A
// row with a null RESPONSABLE still counts: against ENTREGA 15 it compares "" with "15" and the
// answer is false.
bool TReglasReintegros::EntregaCorresponde(const TActivoReintegro& activo) const {
    const QVariant entrega = m_ventana.Documento().Cabecera.value(u"ENTREGA");
    if (!activo.existe || entrega.isNull())
        return true;
    return activo.responsable.toString() == entrega.toString();
}

QString TReglasReintegros::TenenciaLinea() const {
    const data::ClientDataSet& lineas = m_ventana.Documento().Lineas;
    if (lineas.isEmpty() || lineas.value(u"MATID").isNull())
        return {};
    // A posted line answers from its own column, so a later change in the asset's balance row does
    // not alter what the document shows.
    if (m_ventana.Asentado())
        return lineas.value(u"LEASING").toString().trimmed();
    return Activo(lineas.value(u"MATID").toString()).tenencia;
}

bool TReglasReintegros::RestringeBodegas() const {
    return ControlaBodegas(m_global);
}

bool TReglasReintegros::AbrirBodegasPermitidas(data::ClientDataSet& ds) const {
    const QStringList ids = BodegasPermitidas(m_global);
    // The empty list must end here: the query below would otherwise be built with "IN ()", which
    // is not valid SQL. The dataset is left untouched in that case.
    if (ids.isEmpty()) {
        interaction::service().warning(
            QStringLiteral("No Tiene Permiso Para Realizar El Movimiento En La Bodega Seleccionada"));
        return false;
    }
    QVariantList valores;
    // One value for each placeholder of the query: three permitted ids give "IN (?,?,?)" and three
    // integers.
    for (const QString& id : ids)
        valores << id.trimmed().toInt();
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT CODSERVI, NOMSERVI FROM SERVICIO WHERE SERVICIOID IN (") +
                          QStringList(ids.size(), QStringLiteral("?")).join(u',') +
                          QStringLiteral(") ORDER BY CODSERVI"),
                      valores);
    ds.open();
    return true;
}

bool TReglasReintegros::AntesDeAsentar() const {
    const QVariant destino = m_ventana.Documento().Cabecera.value(u"DESTINO");
    if (RestringeBodegas() && !BodegasPermitidas(m_global).contains(destino.toString())) {
        interaction::service().warning(
            QStringLiteral("No Tiene Permiso Para Realizar El Movimiento En La Bodega Seleccionada"));
        return false;
    }
    if (!EsBodega(m_global, destino.toString())) {
        interaction::service().warning(QStringLiteral("Servicio no es bodega. No se puede asentar"));
        return false;
    }
    // Reached only when the destination has passed both checks. The total stays updated even if
    // the accounting check below then refuses the posting.
    m_ventana.ActualizarTotal();
    if (m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) == u"S") {
        // A false result ends the posting with no message from here; a database error is turned
        // into the connection message. Other exceptions go on to the caller.
        try {
            if (!m_global.ValidarIntegracionContable())
                return false;
        } catch (const db::Error&) {
            interaction::service().warning(QStringLiteral("Verifique la Conexión con la Base de Datos Contable!!"));
            return false;
        }
    }
    return true;
}

void TReglasReintegros::AbrirImpresion(data::ClientDataSet& ds, const QString& transaId) {
    ds.close();
    // The balance row is matched on the document's own MES and ANO, not on the working period, so
    // a reprint in a later month keeps its data. The inner joins drop a line that lacks that row,
    // its group or the account; the left joins keep lines with no responsible or deliverer.
    ds.setCommandText(
        QStringLiteral(
            "SELECT sa.*, dsa.*, s.*, m.CODIGO codmat, m.DESMAT material, m.UNIDAD, t.NOMBRE recibido, t.NIT "
            "nitrecibido, pc.CODIGO cuenta, pc.NOMBRE nomcuenta, m.MODELO, m.MARCA, m.SERIAL, m.DESCRIP, sat.ESTADO, "
            "m.PLACACODBARRAS, rs.NOMBRE nomreintegro, en.NOMBRE nomentregadopor FROM TRANSA sa JOIN DETRANSA dsa ON "
            "dsa.TRANSAID = sa.TRANSAID JOIN MATERIAL m ON m.MATID = dsa.MATID JOIN SERVICIO s ON s.SERVICIOID = "
            "sa.DESTINO JOIN TERCEROS t ON t.TERID = sa.RECIBE JOIN SALAJUSTES sat ON sat.MATID = dsa.MATID AND "
            "sat.MES = sa.MES AND sat.ANO = sa.ANO JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON "
            "pc.PUCID = gc.CTA_INV LEFT JOIN TERCEROS rs ON rs.TERID = dsa.RESPONS LEFT JOIN TERCEROS en ON en.TERID "
            "= sa.ENTREGA WHERE sa.FECHASENTAD IS NOT NULL AND sa.TRANSAID = ? ORDER BY pc.CODIGO"),
        {transaId.toInt()});
    ds.open();
}
