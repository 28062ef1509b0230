/*
 * Carries out the post and reverse commands for the purchase current in the window. Both pass a
 * common gate, read the purchase's state from the database, let a user event veto the work, and
 * hand it to the posting engine; then they refresh the lists, run a closing event and report. A
 * purchase with additional costs has a companion invoice with the same number under another
 * prefix, created on posting and deleted on reversal through a callback inside the engine's
 * transaction. Base adjustments are cleared or spread in separate transactions around that work.
 */
#include "purchases/U_AsentarVentanaCompra.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Motores.h"
#include "platform/data/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"
#include "posting/U_PasosValor.h"

#include <QStringList>

#include <vector>

namespace {

// The warnings file of a reversal, closed whichever way the command ends.
class TAdvertenciasReversa {
public:
    explicit TAdvertenciasReversa(TGlobalC& global) : m_global(global), m_abiertas(global.AbrirAdvertencias()) {}
    // Closes only a file that did open, so a failed opening leaves nothing to undo.
    ~TAdvertenciasReversa() {
        if (m_abiertas)
            m_global.CerrarAdvertencias();
    }
    // A copy would close the same file a second time.
    TAdvertenciasReversa(const TAdvertenciasReversa&) = delete;
    TAdvertenciasReversa& operator=(const TAdvertenciasReversa&) = delete;
    bool Abiertas() const noexcept { return m_abiertas; }

private:
    TGlobalC& m_global;
    bool m_abiertas;
};

} // namespace

// A null result means there is no purchase to work on, because the list is closed or empty; the
// commands stop on it.
QVariant TAsentarVentanaCompra::Actual() const {
    const data::ClientDataSet& ds = m_datos.TCompras;
    return ds.isActive() && !ds.isEmpty() ? ds.value(u"KARDEXID") : QVariant();
}

void TAsentarVentanaCompra::Enfocar() const {
    if (m_datos.Ventana.Vista && m_datos.Ventana.Enfocar)
        m_datos.Ventana.Enfocar();
}

void TAsentarVentanaCompra::EnfocarBuscar() const {
    if (m_datos.Ventana.Vista)
        m_datos.Ventana.Vista->focus(QStringLiteral("EdBuscar"));
}

void TAsentarVentanaCompra::Refrescar(const QVariant& kardexId, bool lineas) const {
    data::ClientDataSet& ds = m_datos.TCompras;
    if (!ds.isActive())
        return;
    // The engine reads the list again on the document it posts, the cost invoice included: the
    // command's purchase is made current again.
    ds.refresh();
    // The cursor is moved only if the refresh left it on another purchase. A null id leaves it
    // wherever the refresh put it.
    if (!kardexId.isNull() && ds.value(u"KARDEXID") != kardexId)
        ds.locate(QStringLiteral("KARDEXID"), {kardexId});
    if (lineas && m_datos.TDCompras.isActive())
        m_datos.TDCompras.refresh();
}

bool TAsentarVentanaCompra::EventoAntes(const QString& evento, const QVariant& kardexId) const {
    // Set beforehand so that an event that leaves Retorno alone lets the command go on. Only N
    // stops it, with spaces and case ignored: " n " counts as a veto.
    m_global.Retorno = QStringLiteral("S");
    m_global.Parametro1 = kardexId.toString();
    m_global.EjecutarEvento(evento);
    return m_global.Retorno.trimmed().toUpper() != u"N";
}

void TAsentarVentanaCompra::EventoDespues(const QString& evento, const QVariant& kardexId) const {
    m_global.Parametro1 = kardexId.toString();
    // The lists are read again only when the event call reports true, since the event may have
    // changed the purchase or its lines.
    if (m_global.EjecutarEvento(evento))
        Refrescar(kardexId, true);
}

// An Abort counts as an ordinary failure and becomes false; other exceptions go on to the caller.
bool TAsentarVentanaCompra::Motor(const QVariant& kardexId, bool asentar) const {
    try {
        return m_motor.AsentarCompra(m_global, kardexId, asentar, true);
    } catch (const data::Abort&) {
        return false;
    }
}

// Finds the companion invoice: same CODCOMP and NUMERO, under the additional-cost prefix, and not
// the purchase itself. The lowest KARDEXID wins if there are several. With a blank prefix there is
// no search and the result is null, which callers read as no invoice.
QVariant TAsentarVentanaCompra::FacturaExistente(const QVariant& kardexId) const {
    const QString prefijo = m_contable.PrefijoAdicional.trimmed();
    if (prefijo.isEmpty())
        return {};
    return m_global.Datos().BDActual.scalar(
        QStringLiteral("SELECT FIRST 1 c.KARDEXID FROM KARDEX k JOIN KARDEX c ON c.CODCOMP = k.CODCOMP AND c.NUMERO "
                       "= k.NUMERO AND c.CODPREFIJO = ? AND c.KARDEXID <> k.KARDEXID WHERE k.KARDEXID = ? ORDER BY "
                       "c.KARDEXID"),
        {prefijo, kardexId});
}

void TAsentarVentanaCompra::ReiniciarAjustes(const QVariant& kardexId) const {
    db::Transaction tr(m_global.Datos().BDActual, m_global.Transaccion);
    ReiniciarAjustesEn(tr, kardexId);
    tr.commit();
}

// Clears the header and line adjustments in the caller's transaction and leaves the commit to the
// caller, so both levels change together.
void TAsentarVentanaCompra::ReiniciarAjustesEn(db::Transaction& tr, const QVariant& kardexId) {
    db::Attachment& base = tr.attachment();
    db::Statement cabecera(base, QStringLiteral("UPDATE KARDEX SET AJUSTENETO = 0, AJUSTEBASE = 0, AJUSTEIVA = 0 WHERE "
                                                "KARDEXID = ?"));
    cabecera.bind(kardexId);
    cabecera.execute(tr);
    db::Statement lineas(base, QStringLiteral("UPDATE DEKARDEX SET DAJUSTEBASE = 0 WHERE KARDEXID = ?"));
    lineas.bind(kardexId);
    lineas.execute(tr);
}

// Spreads the header's AJUSTEBASE over the lines flagged to share it, in proportion to the partial
// amounts handed to RepartirCentavos, and stores each share in DAJUSTEBASE. The caller commits. A
// missing header counts as an adjustment of 0.
void TAsentarVentanaCompra::RepartirAjusteBase(db::Transaction& transaccion, const QVariant& kardexId) {
    db::Attachment& base = transaccion.attachment();
    db::Statement q(base, QStringLiteral("SELECT AJUSTEBASE FROM KARDEX WHERE KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(transaccion);
    const double ajuste = q.next() ? ImporteColumna(q, 0) : 0.0;
    q.close();
    std::vector<QVariant> ids;
    std::vector<double> parciales;
    for (const TLineaCostoAd& l : LeerLineasCostoAd(transaccion, kardexId))
        if (l.reparte) {
            // Both vectors grow together, so one index serves the ids, the partial amounts and the
            // shares. If the second of three lines does not share, ids holds the first and third,
            // and partes[1] goes to the third line.
            ids.push_back(l.dekardexId);
            parciales.push_back(l.parcVta);
        }
    const std::vector<double> partes = RepartirCentavos(parciales, ajuste);
    db::Statement u(base, QStringLiteral("UPDATE DEKARDEX SET DAJUSTEBASE = ? WHERE DEKARDEXID = ?"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        u.bind(partes[i], ids[i]);
        u.execute(transaccion);
    }
}

void TAsentarVentanaCompra::Repartir(const QVariant& kardexId) const {
    db::Transaction tr(m_global.Datos().BDActual, m_global.Transaccion);
    RepartirAjusteBase(tr, kardexId);
    tr.commit();
}

// True means the number is taken and the user has been told, so the caller must stop on true. Only
// posted FC documents of the same supplier count; a pending one with the same number does not. A
// blank supplier number is not checked.
bool TAsentarVentanaCompra::FacturaProveedorRepetida(const QVariant& kardexId) const {
    db::Attachment& base = m_global.Datos().BDActual;
    const QString numero = base.scalar(QStringLiteral("SELECT NROFACPROV FROM KARDEX WHERE KARDEXID = ?"), {kardexId})
                               .toString()
                               .trimmed();
    if (numero.isEmpty())
        return false;
    const int otras =
        base.scalar(QStringLiteral("SELECT COUNT(*) FROM KARDEX o JOIN KARDEX k ON k.KARDEXID = ? WHERE o.CODCOMP = "
                                   "'FC' AND TRIM(o.NROFACPROV) = ? AND o.CLIENTE = k.CLIENTE AND o.FECASENTAD IS NOT "
                                   "NULL AND o.KARDEXID <> k.KARDEXID"),
                    {kardexId, numero})
            .toInt();
    if (otras == 0)
        return false;
    interaction::service().warning(QStringLiteral("El factura de proveedor número ") + numero +
                                   QStringLiteral(" esta relacionada en otra Compra "));
    return true;
}

// True means posting may go on, which includes a purchase not marked for treasury generation and
// one without a KARDEXSELF row. Numbers of up to 6 characters pass with any count of costs, 7 pass
// with at most 10 costs, and 8 or more are refused.
bool TAsentarVentanaCompra::NumeroTesoreria(const QVariant& kardexId) const {
    QStringList columnas;
    for (const char* columna : {"GASADPE", "GASADDO"})
        for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n)
            columnas << u"s." + QString::fromLatin1(columna) + QString::number(n).rightJustified(2, u'0');
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT s.GENTESOGASAD, k.NUMERO, ") + columnas.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM KARDEX k JOIN KARDEXSELF s ON s.KARDEXID = k.KARDEXID WHERE "
                                       "k.KARDEXID = ?"));
    q.bind(kardexId);
    q.execute();
    if (!q.next() || TextoColumna(q, 0) != u"S")
        return true;
    const QString numero = TextoColumna(q, 1);
    int ranuras = 0;
    // Columns 0 and 1 hold the flag and the number, so slot n is found at 2 + n and again one
    // whole group further on. A slot with both amounts filled counts once.
    for (int n = 0; n < TMotorContable::kGastosAdicionales; ++n)
        if (ImporteColumna(q, 2 + n) != 0 || ImporteColumna(q, 2 + TMotorContable::kGastosAdicionales + n) != 0)
            ++ranuras;
    q.close();
    const QString aviso = QStringLiteral("No se puede generar a tesoreria ya que el numero de la factura tiene ");
    if (numero.size() > 7) {
        interaction::service().warning(aviso + QStringLiteral("mas de 7 digitos"));
        return false;
    }
    if (numero.size() == 7 && ranuras > 10) {
        interaction::service().warning(aviso + QStringLiteral("7 digitos y los costos adicionales son mas de 10"));
        return false;
    }
    return true;
}

bool TAsentarVentanaCompra::AsentarConCostos(const QVariant& kardexId) {
    try {
        // The callback does the additional-cost work inside the engine's own transaction, and its
        // false result makes the posting fail as a whole.
        return m_motor.AsentarCompra(m_global, kardexId, true, true,
                                     [this, &kardexId](db::Transaction& t) { return CostosAdicionales(t, kardexId); });
    } catch (const data::Abort&) {
        return false;
    }
}

bool TAsentarVentanaCompra::CostosAdicionales(db::Transaction& t, const QVariant& kardexId) {
    if (!FacturaExistente(kardexId).isNull()) {
        interaction::service().warning(QStringLiteral("Ya Existe Factura de Costos Adicionales!!!"));
        // Returning true lets the purchase itself be posted; the existing invoice is kept and no
        // second one is made.
        return true;
    }
    const QVariant costoId = m_costos.FacturaCostoAd(t, kardexId);
    // The invoice must exist before it can be posted, and both steps use the purchase's
    // transaction t.
    if (costoId.isNull() || !m_motor.AsentarCompraEn(m_global, t, costoId, true, true))
        return false;
    // The posting's transaction spans the sibling database exactly when integration is on.
    if (!t.covers(m_global.Datos().BDZarn))
        return true;
    // Entries come first, and the treasury documents are attempted only if the entries succeeded.
    return m_motor.GenerarCostoAdicionalComprobanteEn(m_global, t, kardexId, costoId, true) &&
           m_costos.FacTesoCostoAd(t, kardexId, costoId, true);
}

TAsentarVentanaCompra::TReversaCostos TAsentarVentanaCompra::ReversarConCostos(const QVariant& kardexId,
                                                                               const QVariant& costoId) {
    // Starts as an invoice failure, so an early refusal or an Abort before the purchase's turn is
    // reported that way. It becomes FallaCompra only when the purchase's own reversal returns
    // false, and Hecha only after the engine returns true for the whole.
    TReversaCostos fin = TReversaCostos::FallaFactura;
    // Runs as the continuation of the invoice's reversal, in the same transaction: entries and
    // treasury documents first, when the sibling database is covered, then the purchase, then the
    // deletion.
    const auto resto = [&](db::Transaction& t) {
        if (t.covers(m_global.Datos().BDZarn) &&
            (!m_motor.GenerarCostoAdicionalComprobanteEn(m_global, t, kardexId, costoId, false) ||
             !m_costos.FacTesoCostoAd(t, kardexId, costoId, false)))
            return false;
        if (!m_motor.AsentarCompraEn(m_global, t, kardexId, false, true)) {
            fin = TReversaCostos::FallaCompra;
            return false;
        }
        // The invoice is deleted last because the steps above are still given its id.
        db::Statement borrar(t.attachment(), QStringLiteral("DELETE FROM KARDEX WHERE KARDEXID = ?"));
        borrar.bind(costoId);
        borrar.execute(t);
        return true;
    };
    try {
        // The engine is started on the invoice, not on the purchase; the purchase is reversed from
        // within resto.
        if (m_motor.AsentarCompra(m_global, costoId, false, true, resto))
            fin = TReversaCostos::Hecha;
    } catch (const data::Abort&) {
    }
    return fin;
}

// Common gate of both commands. A null result means stop: the period is closed, the permission is
// missing or no purchase is current.
QVariant TAsentarVentanaCompra::Comenzar(const QString& permiso) const {
    if (m_global.PeriodoCerrado()) {
        EnfocarBuscar();
        return {};
    }
    if (!m_global.TienePermiso(permiso))
        return {};
    return Actual();
}

void TAsentarVentanaCompra::YaHecho(const QVariant& kardexId, bool asentar) const {
    interaction::Service& ui = interaction::service();
    // The database already shows the purchase as done, so a list that still shows the opposite is
    // stale and another user did it. When posting, a null FECASENTAD in the list gives true ==
    // true, and the list is refreshed; with a date there, the user is simply repeating the
    // command.
    if (m_datos.TCompras.value(u"FECASENTAD").isNull() == asentar) {
        ui.warning(asentar ? QStringLiteral("Compra Asentada por otro Usuario")
                           : QStringLiteral("Compra Reversada por otro Usuario"));
        Refrescar(kardexId, false);
    } else {
        ui.warning(asentar ? QStringLiteral("Compra YA ASENTADA!!!") : QStringLiteral("Compra YA REVERSADA!!!"));
    }
}

// Returns whether the purchase ends up posted according to the database, which is not the same as
// the engine's answer.
bool TAsentarVentanaCompra::Asentar() {
    const QVariant id = Comenzar(QStringLiteral("347"));
    if (id.isNull())
        return false;
    interaction::Service& ui = interaction::service();
    db::Attachment& base = m_global.Datos().BDActual;
    {
        // State is read from the tables because the list may be out of date. The LEFT JOINs keep
        // the purchase's row even when the supplier or the seller has no match.
        db::Statement q(base, QStringLiteral("SELECT k.FECASENTAD, p.INACTIVO, v.INACTIVO FROM KARDEX k LEFT JOIN "
                                             "TERCEROS p ON p.TERID = k.CLIENTE LEFT JOIN TERCEROS v ON v.TERID = "
                                             "k.VENDEDOR WHERE k.KARDEXID = ?"));
        q.bind(id);
        q.execute();
        if (!q.next())
            return false;
        const bool asentada = !q.isNull(0);
        const bool proveedor = TextoColumna(q, 1) == u"S", vendedor = TextoColumna(q, 2) == u"S";
        q.close();
        if (proveedor || vendedor) {
            ui.information(proveedor ? QStringLiteral("Proveedor Inactivo!!!")
                                     : QStringLiteral("Vendedor Inactivo!!!"));
            return false;
        }
        if (asentada) {
            YaHecho(id, true);
            return false;
        }
    }
    // Clears adjustments left by an earlier attempt before the engine runs, so that an old figure
    // is not spread later. This is committed at once and stays even if a check below stops the
    // command.
    ReiniciarAjustes(id);
    // The order matters: the user event runs only after the first two checks pass, and the
    // treasury check only if the event did not veto.
    if (FacturaProveedorRepetida(id) || TGlobalI::ValidarArticulosInactivos(m_global, id) ||
        !EventoAntes(QStringLiteral("ASEN_FACCOM"), id) || !NumeroTesoreria(id))
        return false;
    // A purchase with additional costs is posted with its additional-cost invoice, the invoice's
    // posting, its entries and its treasury documents in one transaction over the company and the
    // sibling database: all of it or none of it.
    const double costos =
        base.scalar(QStringLiteral("SELECT TOTALPES FROM KARDEXSELF WHERE KARDEXID = ?"), {id}).toDouble();
    // Both an amount and a prefix are needed. A TOTALPES of 500 with a blank prefix takes the
    // plain path through Motor.
    const bool conCostos = costos != 0 && !m_contable.PrefijoAdicional.trimmed().isEmpty();
    const bool hecha = conCostos ? AsentarConCostos(id) : Motor(id, true);
    if (hecha) {
        // The lines are read again here only after the path with additional costs; otherwise just
        // the list is.
        Refrescar(id, conCostos);
        EventoDespues(QStringLiteral("ASEN_FACCOMDES"), id);
    }
    // The base adjustment is spread over a purchase left posted; one left pending keeps none.
    const bool asentada =
        !base.scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {id}).isNull();
    if (asentada)
        Repartir(id);
    else
        ReiniciarAjustes(id);
    if (hecha && asentada)
        InformarResultado(id, true);
    if (!m_global.HayAdvertencias)
        Enfocar();
    return asentada;
}

bool TAsentarVentanaCompra::Reversar() {
    const QVariant id = Comenzar(QStringLiteral("348"));
    if (id.isNull())
        return false;
    db::Attachment& base = m_global.Datos().BDActual;
    QString prefijo;
    {
        db::Statement q(base, QStringLiteral("SELECT FECASENTAD, CODPREFIJO FROM KARDEX WHERE KARDEXID = ?"));
        q.bind(id);
        q.execute();
        if (!q.next())
            return false;
        const bool asentada = !q.isNull(0);
        prefijo = TextoColumna(q, 1);
        q.close();
        if (!asentada) {
            YaHecho(id, false);
            return false;
        }
    }
    if (!EventoAntes(QStringLiteral("REVE_FACCOM"), id))
        return false;
    // Lives until the method returns, so the file is closed on each exit below, the successful one
    // included.
    const TAdvertenciasReversa advertencias(m_global);
    if (!advertencias.Abiertas())
        return false;
    QVariant costoId;
    // When the purchase is itself an additional-cost invoice, its prefix matches and no companion
    // is sought; it is then reversed alone through Motor.
    if (prefijo != m_contable.PrefijoAdicional.trimmed())
        costoId = FacturaExistente(id);
    // With an additional-cost invoice, its reversal, its entries and treasury documents removed,
    // the purchase's reversal and the invoice's deletion go in one transaction: all or none.
    const TReversaCostos fin = costoId.isNull()
                                   ? (Motor(id, false) ? TReversaCostos::Hecha : TReversaCostos::FallaCompra)
                                   : ReversarConCostos(id, costoId);
    // The list is refreshed after either failure, but the window gets the focus back only when the
    // purchase's own reversal failed.
    if (fin != TReversaCostos::Hecha) {
        Refrescar(id, false);
        if (fin == TReversaCostos::FallaCompra)
            Enfocar();
        return false;
    }
    // Done after the reversal and in a transaction of its own, so a failed reversal keeps the
    // adjustments.
    ReiniciarAjustes(id);
    Refrescar(id, false);
    EventoDespues(QStringLiteral("REVE_FACCOMDES"), id);
    InformarResultado(id, false);
    Enfocar();
    return true;
}

void TAsentarVentanaCompra::InformarResultado(const QVariant& kardexId, bool asentada) const {
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT CODPREFIJO, NUMERO, NROENTACT FROM KARDEX WHERE KARDEXID = ?"));
    q.bind(kardexId);
    q.execute();
    if (!q.next())
        return;
    const QString prefijo = TextoColumna(q, 0), numero = TextoColumna(q, 1), entrada = TextoColumna(q, 2);
    q.close();
    const QString compra = QStringLiteral("Compra No. ") + prefijo + u' ' + numero;
    if (!asentada) {
        interaction::service().information(compra + QStringLiteral(" reversada."));
        return;
    }
    QString texto = compra + QStringLiteral(" asentada.");
    // The voucher and the treasury document are found where the posting wrote them, under the
    // purchase's own prefix and number.
    db::Attachment& zarn = m_global.Datos().BDZarn;
    // The sibling database is queried only with integration switched on and the connection open;
    // otherwise the message names just the purchase and any asset entry.
    if (m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")).trimmed() == u"S" && zarn.isOpen()) {
        // Binds prefix, number and branch in that order, so each query passed in must place its
        // three markers the same way.
        const auto existe = [&](const char* sql) {
            return !zarn.scalar(QString::fromLatin1(sql), {prefijo, numero, m_global.Sucursal}).isNull();
        };
        // A line is added only for a document that is found. Prefix A and number 123 give "Compra
        // No. A 123 asentada." followed by "Comprobante de Contabilidad: FC A 123".
        if (existe("SELECT FIRST 1 1 FROM MOVI WHERE CODCOMP = 'FC' AND CODPREFIJO = ? AND NUMERO = ? AND SUCID = ?"))
            texto += QStringLiteral("\nComprobante de Contabilidad: FC ") + prefijo + u' ' + numero;
        if (existe("SELECT FIRST 1 1 FROM DOCUMENTO WHERE TIPOIE = 'E' AND CODCOMP = 'FC' AND CODPREFIJO = ? AND "
                   "NUMERO = ? AND SUCID = ?"))
            texto += QStringLiteral("\nDocumento de Tesorería: FC ") + prefijo + u' ' + numero;
    }
    if (!entrada.isEmpty())
        texto += QStringLiteral("\nEntrada de Activos: EN ") + entrada;
    interaction::service().information(texto);
}
