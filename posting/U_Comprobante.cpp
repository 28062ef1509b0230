/*
 * Writes an asset document as a voucher in the accounting database, and removes it again. Abrir
 * turns the TRANSA row into a MOVI header and picks the third party; the account methods translate
 * company accounts into accounting ones; Linea and LineaDocumento add DEMOVI lines; Cerrar groups,
 * nets, totals, checks and posts them. The header id m_movId links these steps, so an opening call
 * must come first; AbrirSinDocumento is the one for a voucher with no document behind it.
 * TRANSA.ELIMINAR records the outcome, and the removal reads it to know whether a voucher exists.
 */
#include "posting/U_Comprobante.h"

#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_ReglasSalida.h"

#include <cmath>

namespace {

const QString Uno = QStringLiteral("1");

// Null and blank both come out as the empty string, which the callers take to mean that there is
// no value.
QString sinNulo(const db::Statement& q, int i) {
    return q.isNull(i) ? QString() : q.asString(i).trimmed();
}

// The statement of that text, prepared once on the attachment.
db::Statement& preparada(std::map<QString, std::unique_ptr<db::Statement>>& cache, db::Attachment& base,
                         const QString& sql) {
    // The key is the SQL text alone, without the attachment, so each database needs its own map:
    // Empresa and Contable pass different ones.
    auto& s = cache[sql];
    if (!s)
        s = std::make_unique<db::Statement>(base, sql);
    return *s;
}

// ELIMINAR has three states here: 'N' for a document with a voucher, 'S' for one whose voucher was
// netted away, and null after a removal. removerComprobante looks for a voucher only under 'N'.
void marcarEliminar(TEstadoAsiento& global, db::Transaction& tr, const QString& transaId, const QVariant& valor) {
    db::Statement q(global.Datos().BDActual, QStringLiteral("UPDATE TRANSA SET ELIMINAR = ? WHERE TRANSAID = ?"));
    q.bind(valor, transaId);
    q.execute(tr);
}

} // namespace

// Account ids are looked up per database, so the account code is the bridge: m_codigos goes from
// company id to code, m_pucIds from code to accounting id. The one transaction serves the
// statements of both attachments.
TComprobante::TComprobante(TEstadoAsiento& global, db::Transaction& transaccion, TDefComprobante definicion,
                           bool interactivo)
    : m_global(global), m_transaccion(transaccion), m_def(std::move(definicion)), m_interactivo(interactivo),
      m_codigos(global.Datos().BDActual, transaccion, QStringLiteral("SELECT CODIGO FROM PLANCUENTAS WHERE PUCID = ?")),
      m_pucIds(global.Datos().BDContable, transaccion,
               QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?")) {}

TComprobante::~TComprobante() = default;

db::Statement& TComprobante::Empresa(const QString& sql) {
    return preparada(m_empresa, m_global.Datos().BDActual, sql);
}

db::Statement& TComprobante::Contable(const QString& sql) {
    return preparada(m_contable, m_global.Datos().BDContable, sql);
}

// With a user present the text goes to an error box; in a batch it goes, trimmed of its line
// breaks, to the warnings, and the flag is set. The result is false in both cases, so callers can
// return it directly.
bool FalloComprobante(TEstadoAsiento& global, bool interactivo, const QString& texto) {
    if (interactivo) {
        interaction::service().error(texto);
    } else {
        global.EscribirAdvertencia(texto.trimmed());
        global.MarcarAdvertencias(true);
    }
    return false;
}

bool TComprobante::Fallo(const QString& texto) {
    return FalloComprobante(m_global, m_interactivo, texto);
}

// An empty result means that the third party was not found, and that answer is remembered too. The
// two search forms have separate maps, because a number may match by NITTRI and not by NIT.
QString TComprobante::TerceroContable(const QString& nit, bool tambienNitTri) {
    // Every line of a voucher may name the same third party: it is looked up once per voucher.
    std::map<QString, QString>& hallados = m_terceros[tambienNitTri ? 1 : 0];
    const auto hallado = hallados.find(nit);
    if (hallado != hallados.end())
        return hallado->second;
    db::Statement& q = Contable(tambienNitTri ? QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ? OR NITTRI = ?")
                                              : QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"));
    q.set(0, nit);
    if (tambienNitTri)
        q.set(1, nit);
    q.execute(m_transaccion);
    const QString terId = q.next() ? sinNulo(q, 0) : QString();
    q.close();
    hallados[nit] = terId;
    return terId;
}

// Reads the document, inserts the header, then chooses the third party. The header is already in
// the transaction when the third party is rejected, and nothing here deletes it, so after a false
// result the caller must not commit.
bool TComprobante::Abrir(const QString& transaId) {
    m_transaId = transaId;
    db::Statement& doc = Empresa(QStringLiteral(
        "SELECT T.CODPREFIJO, T.NUMERO, T.MES, T.FECHA, T.DETALLE, R.NIT, TS.NIT, A.CODAREAD, T.AREADID, E.NIT, "
        "T.REGISTRO FROM TRANSA T LEFT JOIN TERCEROS R ON R.TERID = T.RECIBE "
        "LEFT JOIN TERCEROS E ON E.TERID = T.ENTREGA LEFT JOIN SERVICIO S ON S.SERVICIOID = T.DESTINO "
        "LEFT JOIN TERCEROS TS ON TS.TERID = S.TERIDCOM LEFT JOIN AREAD A ON A.AREADID = T.AREADID "
        "WHERE T.TRANSAID = ?"));
    doc.bind(transaId);
    doc.execute(m_transaccion);
    if (!doc.next())
        return Fallo(QStringLiteral("No existe el documento ") + transaId);
    m_prefijo = sinNulo(doc, 0);
    m_numero = sinNulo(doc, 1);
    m_mes = sinNulo(doc, 2);
    m_fecha = doc.asDateTime(3);
    // A document number fixed by the definition wins over the one built from prefix and number;
    // the lines written by Linea carry it.
    m_nroDocumento = m_def.nroDocumento.isEmpty() ? NroDocumentoComprobante(m_prefijo, m_numero) : m_def.nroDocumento;
    const QString detalle = doc.isNull(4) ? QString() : doc.asString(4);
    TDatosTercero tercero;
    tercero.nitReceptor = sinNulo(doc, 5);
    tercero.nitServicio = sinNulo(doc, 6);
    const QString areaDocumento = sinNulo(doc, 7);
    const bool conArea = !doc.isNull(8);
    tercero.nitEntrega = sinNulo(doc, 9);
    m_registro = doc.isNull(10) ? QString() : doc.asString(10);
    doc.close();

    const QString obs = DescripcionComprobante(m_def.textoFijo, m_def.obsSinNumero ? QString() : m_numero, detalle,
                                               m_global.LeeVariable(QStringLiteral("GMOSTRARDETACOMPRO")) == u"S");
    // The area stays at 1 unless four things hold: areas are in use, the document has one, the
    // company type is "O", and its code exists in accounting. The search goes by code because the
    // id belongs to the company database.
    QString area = Uno;
    if (m_global.ConAreas() && conArea && m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"O") {
        db::Statement& q = Contable(QStringLiteral("SELECT AREADID FROM AREAD WHERE CODAREAD = ?"));
        q.bind(areaDocumento);
        q.execute(m_transaccion);
        const QString hallada = q.next() ? sinNulo(q, 0) : QString();
        q.close();
        if (!hallada.isEmpty())
            area = hallada;
    }
    // The try covers the insert and the reading of its RETURNING id. A refusal becomes the
    // definition's own text when it has one, else the general text with voucher type, prefix and
    // number.
    try {
        db::Statement& cabecera = Contable(QStringLiteral(
            "INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, SUCID, AREADID, IMPORTADO) "
            "VALUES (?, ?, ?, ?, ?, ?, 1, ?, 'S') RETURNING MOVID"));
        cabecera.bind(m_def.codComp, m_prefijo, m_def.prefijoNumero + m_numero, m_fecha, obs, PeriodoComprobante(m_mes),
                      area);
        cabecera.execute(m_transaccion);
        m_movId = cabecera.asString(0);
    } catch (const db::Error&) {
        if (!m_def.falloCabecera.isEmpty())
            return Fallo(m_def.falloCabecera);
        return Fallo(QStringLiteral("Imposible generar Comprobante a Contabilidad: Tipo Comprobante Prefijo Numero ") +
                     m_def.codComp + m_prefijo + m_numero + QStringLiteral("\n\n"));
    }

    tercero.incluirReceptor = m_global.LeeVariable(QStringLiteral("GINCTERMOVCONTA")) == u"S";
    tercero.terceroComprobante = m_global.LeeVariable(QStringLiteral("GAF_TERCOMPROBANTE"));
    // The rules receive two searches, one by NIT and one by NIT or NITTRI, and both go through the
    // voucher's cache.
    const TTerceroElegido elegido = TerceroComprobante(
        m_def.reglasTercero, tercero, [this](const QString& nit) { return TerceroContable(nit, false); },
        [this](const QString& nit) { return TerceroContable(nit, true); });
    if (elegido.receptorFaltante) {
        interaction::service().message(QStringLiteral("Tercero nit = ") + tercero.nitReceptor +
                                       QStringLiteral(", No existe en contabilidad"));
        return false;
    }
    m_tercero = elegido.terId;
    // Remembered for TerceroLinea: with this switch on, lines take their own responsible instead
    // of the voucher's third party.
    m_terceroResponsable = tercero.incluirReceptor;
    return true;
}

// Takes all header values from the caller and reads no TRANSA row, so m_transaId is not set here.
// Unlike Abrir it does not catch a database error, which goes up to the caller. An empty module or
// user is stored as NULL.
void TComprobante::AbrirSinDocumento(const TCabecera& c) {
    m_prefijo = c.prefijo;
    m_numero = c.numero;
    m_mes = c.mes;
    m_fecha = c.fecha;
    m_tercero = c.tercero;
    m_nroDocumento = NroDocumentoComprobante(m_prefijo, m_numero);
    db::Statement& cabecera = Contable(QStringLiteral(
        "INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, SUCID, AREADID, IMPORTADO, MODULOORIGEN, "
        "USUARIO) VALUES (?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?) RETURNING MOVID"));
    cabecera.bind(m_def.codComp, m_prefijo, m_numero, m_fecha, c.obs, c.periodo, c.importado,
                  c.moduloOrigen.isEmpty() ? QVariant() : QVariant(c.moduloOrigen),
                  c.usuario.isEmpty() ? QVariant() : QVariant(c.usuario));
    cabecera.execute(m_transaccion);
    m_movId = cabecera.asString(0);
}

// Recomputes the four totals from the lines stored so far, so it belongs after the last line.
// COALESCE gives 0 for a side without lines, and ABS drops the sign of a negative sum.
void TComprobante::Totalizar() {
    db::Statement& q = Contable(QStringLiteral(
        "UPDATE MOVI SET TOTDB = (SELECT ABS(COALESCE(SUM(VALORTRA), 0)) FROM DEMOVI WHERE MOVID = ? AND TIPOCD = "
        "'D'), "
        "TOTCR = (SELECT ABS(COALESCE(SUM(VALORTRA), 0)) FROM DEMOVI WHERE MOVID = ? AND TIPOCD = 'C'), "
        "TOTDBNIIF = (SELECT ABS(COALESCE(SUM(VALORTRANIIF), 0)) FROM DEMOVI WHERE MOVID = ? AND TIPOCD = 'D'), "
        "TOTCRNIIF = (SELECT ABS(COALESCE(SUM(VALORTRANIIF), 0)) FROM DEMOVI WHERE MOVID = ? AND TIPOCD = 'C') "
        "WHERE MOVID = ?"));
    q.bind(m_movId, m_movId, m_movId, m_movId, m_movId);
    q.execute(m_transaccion);
}

// For a caller that has already added up its lines; the amounts are written as given, without
// checking them against DEMOVI.
void TComprobante::EscribirTotales(double totDb, double totCr, double totDbNiif, double totCrNiif) {
    db::Statement& q =
        Contable(QStringLiteral("UPDATE MOVI SET TOTDB = ?, TOTCR = ?, TOTDBNIIF = ?, TOTCRNIIF = ? WHERE MOVID = ?"));
    q.bind(totDb, totCr, totDbNiif, totCrNiif, m_movId);
    q.execute(m_transaccion);
}

int TComprobante::NumeroLineas() {
    db::Statement& q = Contable(QStringLiteral("SELECT COUNT(*) FROM DEMOVI WHERE MOVID = ?"));
    q.bind(m_movId);
    q.execute(m_transaccion);
    const int n = q.next() ? q.asInt(0) : 0;
    q.close();
    return n;
}

// Without the responsible switch the answer is the voucher's third party, even when that is empty.
// With it the responsible's NIT is searched, and nullopt, returned after the message, means that
// the line cannot be written.
std::optional<QString> TComprobante::TerceroLinea(const QString& nitResponsable) {
    if (!m_terceroResponsable)
        return m_tercero;
    const QString terId = TerceroContable(nitResponsable, false);
    if (terId.isEmpty()) {
        interaction::service().message(QStringLiteral("Tercero nit = ") + nitResponsable +
                                       QStringLiteral(", No existe en contabilidad"));
        return std::nullopt;
    }
    return terId;
}

QString TComprobante::PucIdContable(const QString& codigo) {
    return m_pucIds.Valor(codigo);
}

// An unknown code is reported here and comes back as an empty id, so the caller has to test for
// empty but need not report again.
QString TComprobante::CuentaContable(const QString& codigo, const QString& noExiste) {
    const QString pucId = PucIdContable(codigo);
    if (pucId.isEmpty())
        Fallo(noExiste + codigo + QStringLiteral("\n\n"));
    return pucId;
}

// Goes from company id to code and from code to accounting id. The callback learns which step
// failed: SinParametrizar when there is no code, NoExiste when accounting lacks that code.
std::optional<QString> TComprobante::CuentaGrupo(const QVariant& pucIdEmpresa, const TRechazoCuenta& rechazo) {
    const QString codigo = CodigoEmpresa(pucIdEmpresa);
    if (codigo.isEmpty()) {
        rechazo(TFaltaCuenta::SinParametrizar, codigo);
        return std::nullopt;
    }
    const QString pucId = PucIdContable(codigo);
    if (pucId.isEmpty()) {
        rechazo(TFaltaCuenta::NoExiste, codigo);
        return std::nullopt;
    }
    return pucId;
}

// Keeps the whole GCMAT row of a group as column name to value, so that lines of the same group do
// not read it again. A null or unknown id gives an empty set of columns, not an error.
const TColumnasGrupo& TComprobante::CuentasGrupo(const QVariant& gcmatId) {
    const QString llave = gcmatId.isNull() ? QString() : gcmatId.toString();
    const auto hallado = m_grupos.find(llave);
    if (hallado != m_grupos.end())
        return hallado->second;
    // The entry is created before the query, so a group that does not exist is remembered as empty
    // as well.
    TColumnasGrupo& cuentas = m_grupos[llave];
    if (llave.isEmpty())
        return cuentas;
    if (!m_grupo)
        m_grupo = std::make_unique<db::Statement>(m_global.Datos().BDActual,
                                                  QStringLiteral("SELECT * FROM GCMAT WHERE GCMATID = ?"));
    m_grupo->bind(gcmatId);
    m_grupo->execute(m_transaccion);
    if (m_grupo->next())
        for (int i = 0; i < m_grupo->columnCount(); ++i)
            cuentas[m_grupo->layout().column(i).name] = m_grupo->value(i);
    m_grupo->close();
    return cuentas;
}

// Composes the rejection text. With noExiste "Cuenta {c}, grupo {g}", code 1520 and group 07 the
// result is "Cuenta 1520, grupo 07"; a text without either mark gets the code appended. When falta
// is empty, a missing setting falls through to the noExiste text with an empty code.
std::optional<QString> TComprobante::CuentaTabla(const QVariant& pucIdEmpresa, const QString& grupo,
                                                 const QString& falta, const QString& noExiste, const QString& finFalta,
                                                 const QString& fin) {
    return CuentaGrupo(pucIdEmpresa, [&](TFaltaCuenta causa, const QString& codigo) {
        if (causa == TFaltaCuenta::SinParametrizar && !falta.isEmpty()) {
            RechazoTabla(falta + grupo + finFalta);
            return;
        }
        QString t = noExiste;
        if (!t.contains(QStringLiteral("{g}")) && !t.contains(QStringLiteral("{c}")))
            t += QStringLiteral("{c}");
        t.replace(QStringLiteral("{g}"), grupo).replace(QStringLiteral("{c}"), codigo);
        RechazoTabla(t + fin);
    });
}

// A caller that set m_rechazos.informe receives the text itself and no error is raised through
// Fallo; the result is false either way.
bool TComprobante::RechazoTabla(const QString& texto) {
    if (!m_rechazos.informe)
        return Fallo(texto);
    m_rechazos.informe(texto);
    return false;
}

// Siempre adds the blank line in both modes, Dialogo only with a user present and Lote only in a
// batch; another value adds nothing.
QString TComprobante::Saltos(TSaltos saltos) const {
    const bool con = saltos == TSaltos::Siempre || (saltos == TSaltos::Dialogo && m_interactivo) ||
                     (saltos == TSaltos::Lote && !m_interactivo);
    return con ? QStringLiteral("\n\n") : QString();
}

QString TComprobante::CodigoEmpresa(const QVariant& pucIdEmpresa) {
    return pucIdEmpresa.isNull() ? QString() : m_codigos.Valor(pucIdEmpresa.toString());
}

// The quiet counterpart of CuentaGrupo: a null id, an account without code or a code unknown to
// accounting gives an empty string and no message. The empty answers are cached as well.
QString TComprobante::PucIdDeEmpresa(const QVariant& pucIdEmpresa) {
    if (pucIdEmpresa.isNull())
        return {};
    const QString llave = pucIdEmpresa.toString();
    const auto hallado = m_cuentasTabla.find(llave);
    if (hallado != m_cuentasTabla.end())
        return hallado->second;
    const QString codigo = m_codigos.Valor(llave);
    const QString pucId = codigo.isEmpty() ? QString() : PucIdContable(codigo);
    m_cuentasTabla.emplace(llave, pucId);
    return pucId;
}

// Adds one line, with the sign expressed by debito as 'D' or 'C'. The form with uso has its own
// insert: it stores the four usage columns, turns an empty account or cost centre into NULL, and
// does not write valorNiif.
void TComprobante::Linea(const QString& pucId, double valor, bool debito, const QString& terId, const QString& obsTra,
                         const QString& cenId, double valorNiif, const TColumnasUso* uso) {
    static const QString debe = QStringLiteral("D");
    static const QString haber = QStringLiteral("C");
    if (uso) {
        if (!m_lineaUso)
            m_lineaUso = std::make_unique<db::Statement>(
                m_global.Datos().BDContable,
                QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, CENID, VALORTRA, TIPOCD, TERID, OBSTRA, TIPDOCUM, "
                               "NRODOCUM, FUENTERECID, USOID, CODIGODIRECTO, CODRECURSO, PORCDUSO) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"));
        const auto id = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
        m_lineaUso->bind(m_movId, id(pucId), id(cenId), valor, debito ? debe : haber, terId, obsTra, m_def.codComp,
                         m_nroDocumento, uso->usoId, uso->codigoDirecto, uso->codRecurso, uso->porcentaje);
        m_lineaUso->execute(m_transaccion);
        return;
    }
    if (!m_linea)
        m_linea = std::make_unique<db::Statement>(
            m_global.Datos().BDContable,
            QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, CENID, FUENTERECID, "
                           "TIPDOCUM, NRODOCUM, VALORTRANIIF) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"));
    m_linea->bind(m_movId, pucId, valor, debito ? debe : haber, terId, obsTra, cenId, m_def.codComp, m_nroDocumento,
                  valorNiif);
    m_linea->execute(m_transaccion);
}

// Differs from Linea in that the document type and number, the area and the source of funds are
// not the voucher's fixed ones: they come from the line itself or, for the source, from the global
// state.
void TComprobante::LineaDocumento(const TLineaDocumento& l) {
    db::Statement& q = Contable(QStringLiteral(
        "INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, CENID, FUENTERECID, TIPDOCUM, NRODOCUM, "
        "VALORTRANIIF, AREADID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bind(m_movId, l.pucId, l.valor, l.debito ? "D" : "C", l.terId, l.obsTra, l.cenId, m_global.FuenteDeRecurso(),
           l.tipDocum, l.nroDocum, l.valorNiif, l.areadId.isEmpty() ? QVariant() : QVariant(l.areadId));
    q.execute(m_transaccion);
}

void TComprobante::CambiarArea(const QString& areadId) {
    db::Statement& q = Contable(QStringLiteral("UPDATE MOVI SET AREADID = ? WHERE MOVID = ?"));
    q.bind(areadId, m_movId);
    q.execute(m_transaccion);
}

// Loads the lines, lets LineasNeteadas choose which ones cancel out, and deletes those. Lines are
// compared by a key of the seven columns from PUCID to FUENTERECID, so two lines differing in the
// text OBSTRA have different values in it.
void TComprobante::Netear() {
    db::Statement& lineas = Contable(QStringLiteral(
        "SELECT DMVID, PUCID, TERID, OBSTRA, TIPDOCUM, BASERET, CENID, FUENTERECID, TIPOCD, VALORTRA, VALORTRANIIF "
        "FROM DEMOVI WHERE MOVID = ?"));
    std::vector<TLineaNeteo> leidas;
    lineas.bind(m_movId);
    lineas.execute(m_transaccion);
    while (lineas.next()) {
        TLineaNeteo l;
        l.id = lineas.asInt64(0);
        std::vector<QVariant> llave;
        for (int i = 1; i <= 7; ++i)
            llave.push_back(lineas.value(i));
        l.llave = LlaveNeteo(llave);
        l.debito = sinNulo(lineas, 8) == u"D";
        l.valor = lineas.isNull(9) ? 0.0 : lineas.asDouble(9);
        l.valorNiif = lineas.isNull(10) ? 0.0 : lineas.asDouble(10);
        leidas.push_back(l);
    }
    const std::vector<qint64> quitar = LineasNeteadas(leidas);
    db::Statement& borrar = Contable(QStringLiteral("DELETE FROM DEMOVI WHERE DMVID = ?"));
    for (qint64 id : quitar) {
        borrar.bind(id);
        borrar.execute(m_transaccion);
    }
    // Holds when all lines cancelled, and also for a voucher without lines (0 equals 0). The
    // header then goes too, the document is marked 'S', and m_eliminado tells Cerrar that there is
    // nothing left to total or post.
    if (quitar.size() == leidas.size()) {
        db::Statement& cabecera = Contable(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
        cabecera.bind(m_movId);
        cabecera.execute(m_transaccion);
        marcarEliminar(m_global, m_transaccion, m_transaId, QStringLiteral("S"));
        m_eliminado = true;
    }
}

// The order matters. Grouping comes first so that netting sees the grouped lines; the 'N' mark is
// set before Netear because that may replace it with 'S'; totals come after both, since both
// change the lines.
bool TComprobante::Cerrar() {
    if (m_def.consolidar && m_global.LeeVariable(QStringLiteral("GAGRUPARMOVSAL")) == u"S")
        ConsolidarDetalle(m_global, m_transaccion, m_movId, m_prefijo, m_numero);
    marcarEliminar(m_global, m_transaccion, m_transaId, QStringLiteral("N"));
    if (m_def.netear && m_global.LeeVariable(QStringLiteral("GVERIFICARCOMPROB")) == u"S")
        Netear();
    if (m_eliminado)
        return true;
    // Without lines the sums are NULL and count as 0. The totals are stored as absolute values, so
    // a side with a negative sum still gets a positive total.
    db::Statement& sumas =
        Contable(QStringLiteral("SELECT SUM(IIF(TIPOCD = 'D', VALORTRA, 0)), SUM(IIF(TIPOCD = 'C', VALORTRA, 0)), "
                                "SUM(IIF(TIPOCD = 'D', VALORTRANIIF, 0)), SUM(IIF(TIPOCD = 'C', VALORTRANIIF, 0)) FROM "
                                "DEMOVI WHERE MOVID = ?"));
    sumas.bind(m_movId);
    sumas.execute(m_transaccion);
    sumas.next();
    double totales[4];
    for (int i = 0; i < 4; ++i)
        totales[i] = sumas.isNull(i) ? 0.0 : std::fabs(sumas.asDouble(i));
    sumas.close();
    db::Statement& escribir =
        Contable(QStringLiteral("UPDATE MOVI SET TOTDB = ?, TOTCR = ?, TOTDBNIIF = ?, TOTCRNIIF = ? WHERE MOVID = ?"));
    escribir.bind(totales[0], totales[1], totales[2], totales[3], m_movId);
    escribir.execute(m_transaccion);
    // The balance is judged on the first pair of totals, those of VALORTRA. They are already
    // written by then, so a false result leaves the header updated in the transaction.
    if (m_def.verificarBalance && !SumasBalanceadas(totales[0], totales[1]))
        return Fallo(QStringLiteral(" Documento Desbalanceado "));
    // Posting needs both the definition's consent and the GASENTARDOCAF switch; otherwise the
    // voucher ends here, written but not posted.
    if (!m_def.entregar || m_global.LeeVariable(QStringLiteral("GASENTARDOCAF")) != u"S")
        return true;
    return AsentarPorTipoEmpresa(m_global, m_transaccion, m_movId, true);
}

// Replaces the lines that share account, cost centre, source and third party by one line with
// their net. A debit of 100 and a credit of 30 get signs 1 and -1 and add up to 70, which
// LineaConsolidada turns into an amount and a side.
void ConsolidarDetalle(const TEstadoAsiento& global, db::Transaction& transaccion, const QString& movId,
                       const QString& prefijo, const QString& numero) {
    db::Attachment& conta = global.Datos().BDContable;
    db::Statement signo(conta, QStringLiteral("UPDATE DEMOVI SET SIGNO = ? WHERE TIPOCD = ? AND MOVID = ?"));
    signo.bind(1, "D", movId);
    signo.execute(transaccion);
    signo.bind(-1, "C", movId);
    signo.execute(transaccion);

    struct Grupo {
        double neto;
        QVariant pucId, cenId, fuente, terId;
    };
    std::vector<Grupo> grupos;
    // Accounts whose RETTIPO is set to something other than 'N' are left out of the groups. As the
    // delete goes by account, their lines stay as they were.
    db::Statement leer(
        conta,
        QStringLiteral(
            "SELECT SUM(D.VALORTRA*D.SIGNO*100)/100, D.PUCID, D.CENID, D.FUENTERECID, D.TERID FROM DEMOVI D "
            "JOIN PLANCUENTAS P ON P.PUCID = D.PUCID WHERE D.MOVID = ? AND (P.RETTIPO = 'N' OR P.RETTIPO IS NULL) "
            "GROUP BY D.PUCID, D.CENID, D.FUENTERECID, D.TERID"));
    leer.bind(movId);
    leer.execute(transaccion);
    while (leer.next())
        grupos.push_back(
            {leer.isNull(0) ? 0.0 : leer.asDouble(0), leer.value(1), leer.value(2), leer.value(3), leer.value(4)});
    // IS NOT DISTINCT FROM also matches null with null. With a plain equals, lines without cost
    // centre, source or third party would survive beside their consolidated line and count twice.
    // The account needs no such care, because the join leaves out null ones.
    db::Statement borrar(
        conta, QStringLiteral("DELETE FROM DEMOVI WHERE MOVID = ? AND PUCID = ? AND CENID IS NOT DISTINCT FROM ? "
                              "AND FUENTERECID IS NOT DISTINCT FROM ? AND TERID IS NOT DISTINCT FROM ?"));
    db::Statement insertar(
        conta, QStringLiteral(
                   "INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TERID, TIPDOCUM, NRODOCUM, CENID, FUENTERECID, TIPOCD) "
                   "SELECT ?, ?, ?, ?, CODCOMP, ?, ?, ?, ? FROM MOVI WHERE MOVID = ?"));
    // The groups are already in memory, so deleting and inserting in the same table cannot alter
    // what was added up. Each delete must precede its insert, or it would remove the new line as
    // well.
    for (const Grupo& g : grupos) {
        borrar.bind(movId, g.pucId, g.cenId, g.fuente, g.terId);
        borrar.execute(transaccion);
        const TLineaConsolidada l = LineaConsolidada(g.neto);
        insertar.bind(movId, g.pucId, l.valor, g.terId, NroDocumentoComprobante(prefijo, numero), g.cenId, g.fuente,
                      l.tipoCD, movId);
        insertar.execute(transaccion);
    }
}

// Types "O" and "E" use the accounting posting, "P" the budget one; other types do nothing and
// count as success. With asentar false the same routes undo the posting.
bool AsentarPorTipoEmpresa(TEstadoAsiento& global, db::Transaction& transaccion, const QString& movId, bool asentar) {
    const QString tipo = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    if (tipo == u"O" || tipo == u"E")
        return global.AsentarComprobante(transaccion, movId, asentar);
    if (tipo == u"P")
        return global.AsentarComprobantePresupuesto(transaccion, movId, asentar);
    return true;
}

namespace {

// The removal of RemoverComprobante; `estricta` is the form of RemoverComprobanteAsentado.
// `prefijoNumero` set: the numbered voucher of RemoverComprobanteNumerado, with its own texts.
bool removerComprobante(TEstadoAsiento& global, db::Transaction& transaccion, const QString& codComp,
                        const QString& transaId, bool estricta, bool interactivo, const QString& prefijoNumero = {}) {
    const bool numerado = !prefijoNumero.isEmpty();
    // The plain removal shows an error box whatever interactivo says; the strict and numbered
    // forms follow it and may write to the warnings instead.
    const auto fallo = [&](const QString& texto) {
        if (numerado)
            return FalloComprobante(global, interactivo, texto);
        if (estricta)
            return FalloComprobante(global, interactivo, texto);
        interaction::service().error(texto);
        return false;
    };
    db::Attachment& conta = global.Datos().BDContable;
    db::Statement doc(global.Datos().BDActual,
                      QStringLiteral("SELECT CODPREFIJO, NUMERO, ELIMINAR FROM TRANSA WHERE TRANSAID = ?"));
    doc.bind(transaId);
    doc.execute(transaccion);
    if (!doc.next())
        return false;
    const QString prefijo = sinNulo(doc, 0);
    const QString numero = sinNulo(doc, 1);
    const QString eliminar = sinNulo(doc, 2);
    doc.close();
    // Posted with the integration off, or netted away at posting: there is no voucher.
    if (eliminar != u"N") {
        marcarEliminar(global, transaccion, transaId, QVariant());
        return true;
    }
    const QString nombre = codComp + prefijo + numero + QStringLiteral("\n\n");
    const QString faltante = numerado ? codComp + u' ' + prefijo + u' ' + numero + QStringLiteral("\n\n") : nombre;
    const QString imposible = numerado ? codComp + QStringLiteral(" 00 ") + numero + QStringLiteral("\n\n") : nombre;
    // IMPORTADO = 'S' limits the search to vouchers marked as imported, as Abrir marks its own, so
    // one entered in accounting with the same number is not deleted. If several match, the lowest
    // MOVID is taken.
    db::Statement buscar(conta, QStringLiteral("SELECT MOVID, FECASENT FROM MOVI WHERE CODPREFIJO = ? AND CODCOMP = ? "
                                               "AND NUMERO = ? AND IMPORTADO = 'S' ORDER BY MOVID"));
    // The number must be built as Abrir built it, with the number prefix in front: "7" and "00012"
    // search for "700012".
    buscar.bind(prefijo, codComp, prefijoNumero + numero);
    buscar.execute(transaccion);
    if (!buscar.next())
        return fallo(QStringLiteral("No existe Comprobante en Contabilidad: Tipo Comprobante Prefijo Numero ") +
                     faltante);
    const QString movId = buscar.asString(0);
    // A posting date in FECASENT is what marks the voucher as posted.
    const bool asentado = !buscar.isNull(1);
    buscar.close();
    const QString tipo = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    const bool entregado = global.LeeVariable(QStringLiteral("GASENTARDOCAF")) == u"S";
    // In the strict form a posted voucher is refused when automatic posting is off, except for
    // type "P": the user has to reverse it in accounting first.
    if (estricta && asentado && !entregado && tipo != u"P")
        return fallo(QStringLiteral("Comprobante en Contabilidad se encuentra asentado, favor reversarlo: ") + nombre);
    // Budget companies, type "P", have their posting undone in the strict form only; types "O" and
    // "E" in all forms.
    const bool desasentar = estricta ? (tipo == u"O" || tipo == u"E" || tipo == u"P") : (tipo == u"O" || tipo == u"E");
    // The posting is undone while the voucher still exists, since that step works from its id. If
    // it fails, the voucher and the document's mark stay as they were.
    if (desasentar && asentado && entregado) {
        if (!AsentarPorTipoEmpresa(global, transaccion, movId, false)) {
            global.MarcarAdvertencias(false);
            return false;
        }
    }
    try {
        // Its lines go with it.
        db::Statement cabecera(conta, QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
        cabecera.bind(movId);
        cabecera.execute(transaccion);
    } catch (const db::Error&) {
        return fallo(QStringLiteral("Imposible Borrar Comprobante de Contabilidad: Tipo Comprobante Prefijo Numero ") +
                     imposible);
    }
    // Back to null, so a repeated removal finds no 'N' and ends at once with success.
    marcarEliminar(global, transaccion, transaId, QVariant());
    return true;
}

} // namespace

// Passes interactivo as true, though in this form errors go to a box in any case.
bool RemoverComprobante(TEstadoAsiento& global, db::Transaction& transaccion, const QString& codComp,
                        const QString& transaId) {
    return removerComprobante(global, transaccion, codComp, transaId, false, true);
}

// The strict form: it may refuse a posted voucher, and reports according to interactivo.
bool RemoverComprobanteAsentado(TEstadoAsiento& global, db::Transaction& transaccion, const QString& codComp,
                                const QString& transaId, bool interactivo) {
    return removerComprobante(global, transaccion, codComp, transaId, true, interactivo);
}

// Relies on prefijoNumero not being empty: an empty one would select the plain form, with its
// error boxes and message texts.
bool RemoverComprobanteNumerado(TEstadoAsiento& global, db::Transaction& transaccion, const QString& codComp,
                                const QString& prefijoNumero, const QString& transaId, bool interactivo) {
    return removerComprobante(global, transaccion, codComp, transaId, false, interactivo, prefijoNumero);
}
