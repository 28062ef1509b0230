/*
 * Keeps the record rules of expense provisions: a GASTOS header, its monthly schedule in DEGASTOS
 * and its material lines in DEGASTOSMAT. The constructor hangs the rules on the events of the
 * shared datasets, so a post in the window runs through them. A new row is written here in its own
 * transaction and the dataset's post is then aborted, while an edited row is left to the dataset
 * or applied together with its new schedule. Posting and reversing check the loaded header first
 * and then decide again on the row locked in the database. The window may be closed, so its view
 * and callbacks are tested before use.
 */
#include "purchases/U_ReglasProvisionGastos.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "documents/U_PasosDocumento.h"
#include "documents/U_ReglasVentana.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"
#include "purchases/U_GlobalI.h"

#include <QDateTime>

#include <cmath>

namespace {

using V = TVentanaProvision;

// Ends at WHERE so that Consultar can add the month and prefix filters and Insertar the key of one
// provision. The LEFT JOIN keeps a provision in the list even when its TERID matches no row of
// TERCEROS.
const QString kSelect = QStringLiteral("SELECT G.*, T.NOMBRE AS nombre FROM GASTOS G LEFT JOIN TERCEROS T ON "
                                       "T.TERID = G.TERID WHERE ");
// The cast gives the LIKE parameter a width of its own. Without it the engine would size the
// parameter after the compared column, and a long search text with its % might not fit.
const QString kPatron = QStringLiteral("CAST(? AS VARCHAR(250))");

// One way to search and sort the list. The condition stops before its value: Buscar appends either
// a plain ? or kPatron, and the leading AND lets it follow the filters of Consultar.
struct TClave {
    const char* condicion;
    const char* orden;
};
// Indexed directly by the search constants, so the rows must stay in the order PrefijoNumero,
// Numero, Fecha.
const TClave kClaves[] = {
    {.condicion = " AND G.TIPOMOV || G.NUMERO LIKE ", .orden = "G.TIPOMOV, G.NUMERO"},
    {.condicion = " AND G.NUMERO LIKE ", .orden = "G.NUMERO"},
    {.condicion = " AND G.FECHA = ", .orden = "G.FECHA"},
};

// Dates are bound and stored as midnight of their day, which keeps equality and BETWEEN on FECHA
// exact.
QVariant Dia(const QDate& dia) {
    return QDateTime(dia, QTime(0, 0));
}

// A null field gives an invalid QDate, not today's date.
QDate FechaDe(const data::ClientDataSet& ds, QStringView campo) {
    const QVariant v = ds.value(campo);
    return v.isNull() ? QDate() : v.toDateTime().date();
}

// Text made only of spaces counts as empty, the same as null.
bool Vacio(const data::ClientDataSet& ds, QStringView campo) {
    const QVariant v = ds.value(campo);
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// The provision's posted state and month as the database holds them.
struct TEstadoGasto {
    bool existe = false;
    bool asentado = false;
    QString periodo;
};

// Expects a query whose columns are FECASENTAD and PERIODO in that order, with the id as its one
// parameter. With a transaction the read belongs to it, which Ejecutar needs for its lock; with a
// null pointer the statement runs on its own. When no row comes back, existe and asentado both
// stay false, so a caller that must tell a deleted provision from an unposted one has to look at
// existe.
TEstadoGasto LeerEstado(db::Statement& q, const QVariant& gastoId, db::Transaction* t) {
    q.bind(gastoId);
    if (t)
        q.execute(*t);
    else
        q.execute();
    TEstadoGasto e;
    if (q.next())
        e = {.existe = true, .asentado = !q.isNull(0), .periodo = q.isNull(1) ? QString() : q.asString(1).trimmed()};
    q.close();
    return e;
}

// The constant false lets a check warn and refuse in a single return statement.
bool AvisarProvision(const QString& texto) {
    interaction::service().warning(texto);
    return false;
}

// The table name is pasted into the SQL, so it must be a literal of this code and not typed text;
// the id is bound. One matching row is enough for the answer.
bool Hay(db::Attachment& base, const char* tabla, const QVariant& gastoId) {
    return !base.scalar(QStringLiteral("SELECT FIRST 1 1 FROM ") + QLatin1String(tabla) +
                            QStringLiteral(" WHERE GASTOID = ?"),
                        {gastoId})
                .isNull();
}

// The schedule's amounts are stored as their text with two decimals.
double DosDecimales(double valor) {
    // The sign is dropped as well: -1234.567 becomes 1234.57.
    return QString::number(std::abs(valor), 'f', 2).toDouble();
}

} // namespace

// Works on a month count that starts at zero and accepts negative months. March 2024 less 5 gives
// total -3, hence year 2024 - 14/12 = 2023 and month 9 + 1 = 10, October. The separate branch for
// negative totals is needed because C++ division truncates toward zero and would leave the year at
// 2024.
QDate SumarMeses(int meses, const QDate& fecha) {
    const int total = fecha.month() + meses - 1;
    const int ano = fecha.year() + (total >= 0 ? total / 12 : -((11 - total) / 12));
    const int mes = ((total % 12) + 12) % 12 + 1;
    // A day the target month lacks falls back to the month's last one: 31 January 2023 plus 1
    // month is 28 February 2023.
    const QDate dia(ano, mes, fecha.day());
    return dia.isValid() ? dia : TLib::UltimoDiaMes(mes, ano);
}

// The payment falls as many months after the date as there are instalments: 12 from 15 March 2024
// give 15 March 2025. The amount to accrue is the value brought back from that payment day to the
// starting date.
TPagoGasto PagoGasto(double valor, double tasa, int cuotas, const QDate& fecha) {
    const QDate pago = SumarMeses(cuotas, fecha);
    return {.fecPago = pago, .valCausar = TLib::ValorPresente(valor, tasa, pago, fecha)};
}

// Gives one line a month, each with the present value on its day and the growth since the line
// before. The first line is measured against valCausar, so with 900 to start and present values of
// 950 and 1000 the growths are 50 and 50. Before rounding they add up to the last present value
// less valCausar.
std::vector<TCuotaGasto> CronogramaGastos(double valor, double tasa, int cuotas, const QDate& fecha,
                                          const QDate& fecPago, double valCausar) {
    std::vector<TCuotaGasto> lineas;
    // No instalments means an empty schedule, and writing that one just clears the stored lines.
    if (cuotas <= 0)
        return lineas;
    lineas.reserve(static_cast<std::size_t>(cuotas));
    double anterior = valCausar;
    for (int i = 1; i <= cuotas; ++i) {
        // Counted from the starting date and not from the previous line: from 31 January the
        // second line falls on 31 March, whereas chaining through February would move it to the
        // 28th or 29th.
        const QDate dia = SumarMeses(i, fecha);
        const double presente = TLib::ValorPresente(valor, tasa, fecPago, dia);
        lineas.push_back({.fecha = dia, .valor = presente, .causar = presente - anterior});
        anterior = presente;
    }
    return lineas;
}

// The handlers capture this, so the object must stay at its address while they are installed, and
// both datasets must outlive it.
TReglasProvisionGastos::TReglasProvisionGastos(TDatosAc& datos, TGlobalC& global) : m_datos(datos), m_global(global) {
    data::Events& c = m_datos.TGastos.on;
    c.onNewRecord = [this](data::ClientDataSet& ds) { TGastosNewRecord(ds); };
    c.beforePost = [this](data::ClientDataSet& ds) { TGastosBeforePost(ds); };
    c.afterPost = [this](data::ClientDataSet& ds) { TGastosAfterPost(ds); };
    c.afterDelete = [this](data::ClientDataSet& ds) { TGastosAfterDelete(ds); };
    // A change or deletion the database refuses: the dataset then cancels it and reads the list again.
    c.onUpdateError = [](data::ClientDataSet&, data::UpdateError& e) {
        if (e.change == data::Change::Delete)
            interaction::service().warning(
                QStringLiteral("Fondo no se puede Eliminar. Posiblemente otro usuario lo tenga Abierto!!!"));
        else
            interaction::service().error(data::kDatosModificados.toString());
    };
    data::Events& l = m_datos.TDeGastosMat.on;
    l.onNewRecord = [this](data::ClientDataSet& ds) { TDeGastosMatNewRecord(ds); };
    l.beforePost = [this](data::ClientDataSet& ds) { TDeGastosMatBeforePost(ds); };
}

// Clears every handler of the two datasets, which would otherwise call into a destroyed object at
// their next event.
TReglasProvisionGastos::~TReglasProvisionGastos() {
    m_datos.TGastos.on = {};
    m_datos.TDeGastosMat.on = {};
}

data::ClientDataSet& TReglasProvisionGastos::Cabecera() const {
    return m_datos.TGastos;
}

// Callers go on to use the value just checked as if it were good, so this must not return to them.
void TReglasProvisionGastos::Rechazar(const QString& mensaje, const QString& caja) {
    RechazarEn(Ventana.Vista, mensaje, caja);
}

QString TReglasProvisionGastos::Caja(const QString& caja) const {
    return TextoCaja(Ventana.Vista, caja);
}

// The prefix and the month are fixed here and serve every later Consultar, so they must be set
// before the first query. An empty prefix means that the list is not filtered by it and that new
// provisions get no proposed number. A database error is shown and ends the opening, leaving any
// dataset not yet reached closed.
void TReglasProvisionGastos::Abrir() {
    m_prefijo = m_global.LeeVariable(TLib::ClavePrefijoUsuario(m_global.UsuarioNombre)).trimmed();
    // The opening and closing months list January and December.
    const int mes = m_global.PeriodoActual().toInt();
    const int ano = m_global.AnoDeTrabajo();
    m_periodo = {Dia(QDate(ano, mes, 1)), Dia(TLib::UltimoDiaMes(mes, ano))};
    try {
        Consultar({}, {}, Numero);
        if (!m_datos.TDeGastos.isActive())
            m_datos.TDeGastos.open();
        if (!m_datos.TDeGastosMat.isActive())
            m_datos.TDeGastosMat.open();
    } catch (const db::Error& e) {
        interaction::service().error(QStringLiteral("mensaje: ") + e.message());
    }
}

// Replaces the list's statement and opens it. Parameters are positional: the two ends of the
// month, the prefix when there is one, then the values of the added condition, which is why the
// condition goes last. The index campo is not checked here; Buscar brings it into range first.
void TReglasProvisionGastos::Consultar(const QString& condicion, const QVariantList& valores, int campo) {
    QString sql = kSelect + QStringLiteral("G.FECHA BETWEEN ? AND ?");
    QVariantList filtros = m_periodo;
    if (!m_prefijo.isEmpty()) {
        sql += QStringLiteral(" AND G.CODPREFIJO = ?");
        filtros << m_prefijo;
    }
    data::ClientDataSet& ds = Cabecera();
    ds.close();
    ds.setCommandText(sql + condicion + QStringLiteral(" ORDER BY ") + QString::fromLatin1(kClaves[campo].orden),
                      filtros + valores);
    ds.open();
}

// Searches inside the working month and prefix, so a provision of another month is not found. True
// means the list stands as asked for, including a blank text, which changes nothing; false means
// the search failed and the previous list was opened again.
bool TReglasProvisionGastos::Buscar(int campo, const QString& texto) {
    if (campo < PrefijoNumero || campo > Fecha)
        campo = PrefijoNumero;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return true;
    data::ClientDataSet& ds = Cabecera();
    // The statement and its parameters are saved before Consultar overwrites them, because
    // noEncontrado needs both to bring the old list back.
    const QString anterior = ds.commandText();
    const QVariantList valoresAnteriores = ds.params();
    auto noEncontrado = [&] {
        interaction::service().warning(QStringLiteral("Gasto no Encontrado!!!"));
        ds.close();
        ds.setCommandText(anterior, valoresAnteriores);
        ds.open();
        return false;
    };
    // An asterisk drops the search and lists the whole month again, sorted by the chosen key.
    if (t == u"*") {
        Consultar({}, {}, campo);
        return true;
    }
    QString condicion = QString::fromLatin1(kClaves[campo].condicion);
    QVariant valor;
    if (campo == Fecha) {
        // A day alone takes the working month and the fiscal year.
        const QString completo =
            t.size() <= 2 ? t + u'/' + m_global.PeriodoActual() + u'/' + QString::number(m_global.AnoFiscal) : t;
        // A text of one or two characters was completed above: 5 with month 03 and year 2024
        // becomes 5/03/2024. Anything longer must already be a full date with a four-digit year,
        // or the search ends as not found.
        const QDate dia = QDate::fromString(completo, QStringLiteral("d/M/yyyy"));
        if (!dia.isValid())
            return noEncontrado();
        valor = Dia(dia);
        condicion += QStringLiteral("?");
    } else {
        // Finds by beginning. Under PrefijoNumero the text is compared with TIPOMOV joined to
        // NUMERO, so CG001 finds number 0012 of type CG.
        valor = QString(t + u'%');
        condicion += kPatron;
    }
    Consultar(condicion, {valor}, campo);
    if (ds.isEmpty())
        return noEncontrado();
    if (Ventana.Vista && Ventana.ActualizaLookup)
        Ventana.ActualizaLookup();
    return true;
}

// Answers from the loaded row, which may lag behind the database; Asentar and Reversar compare it
// with a fresh read to notice another user's work.
bool TReglasProvisionGastos::Asentado() const {
    const data::ClientDataSet& ds = Cabecera();
    return ds.isActive() && !ds.isEmpty() && !ds.value(u"FECASENTAD").isNull();
}

// Inserting needs just its permission. Editing and deleting need their own permission and then an
// unposted provision, and the warning comes only for that second reason.
bool TReglasProvisionGastos::PermiteCabecera(TAccionGasto accion) const {
    if (accion == TAccionGasto::Otra)
        return true;
    if (accion == TAccionGasto::Insertar)
        return m_global.TienePermiso(QStringLiteral("351"));
    const bool editar = accion == TAccionGasto::Editar;
    if (!m_global.TienePermiso(editar ? QStringLiteral("352") : QStringLiteral("354")))
        return false;
    if (!Asentado())
        return true;
    interaction::service().warning(editar ? QStringLiteral("Gasto Asentado. No se pueDe Modificar!!!")
                                          : QStringLiteral("Gasto Asentado. No se pueDe Eliminar!!!"));
    return false;
}

// Lines hang from a header, so a current one with a number is required before anything else.
// Deleting with no line present is refused without a message.
bool TReglasProvisionGastos::PermiteLinea(TAccionGasto accion) const {
    if (accion == TAccionGasto::Otra)
        return true;
    const data::ClientDataSet& ds = Cabecera();
    if (!ds.isActive() || ds.isEmpty() || Vacio(ds, u"NUMERO")) {
        interaction::service().warning(QStringLiteral("Debe Insertar primero el encabezado Del documento"));
        return false;
    }
    if (accion == TAccionGasto::Borrar && (!m_datos.TDeGastosMat.isActive() || m_datos.TDeGastosMat.isEmpty()))
        return false;
    if (Asentado()) {
        interaction::service().warning(QStringLiteral("Gasto Asentado No se Puede Modificar!!!"));
        return false;
    }
    return true;
}

bool TReglasProvisionGastos::PermiteMenu() const {
    return m_global.TienePermiso(QStringLiteral("356"));
}

// Switches the edit format of VALOR between plain digits and digits with thousands separators.
void TReglasProvisionGastos::FormatoValor(bool completos) {
    data::ClientDataSet& ds = Cabecera();
    ds.fieldDef(ds.fieldIndex(u"VALOR")).editFormat =
        completos ? QStringLiteral("############.00") : QStringLiteral("###,###,###,###.00");
}

// Gives a proposal for the box. The counter is written by Insertar, from the number the provision
// is finally stored with.
QString TReglasProvisionGastos::NumeroNuevo(const QString& prefijo) const {
    if (prefijo.trimmed().isEmpty())
        return {};
    return m_global.SiguienteConsecutivo(QStringLiteral("CG"), prefijo.trimmed());
}

void TReglasProvisionGastos::TGastosNewRecord(data::ClientDataSet& ds) {
    ds.setValue(u"TIPOMOV", QStringLiteral("CG"));
    ds.setValue(u"FECHA", Dia(QDate::currentDate()));
    if (!m_prefijo.isEmpty()) {
        ds.setValue(u"CODPREFIJO", m_prefijo);
        ds.setValue(u"NUMERO", NumeroNuevo(m_prefijo));
    }
    // TGastosBeforePost takes the third party and both accounts from these boxes, so text left
    // from the previous provision would end up in the new one.
    if (Ventana.Vista)
        for (const QString& caja : {V::CajaTercero, V::CajaCtaD, V::CajaCtaC, QStringLiteral("LbNomTer")})
            Ventana.Vista->setText(caja, {});
}

// Checks the header in order and stops at the first failure, with the focus on its box. The third
// party and the accounts are typed as codes, and their ids are stored in TERID, CTAD and CTAC. A
// new provision then goes to Insertar; an edited one has its schedule rewritten when an amount
// that shapes it has changed.
void TReglasProvisionGastos::TGastosBeforePost(data::ClientDataSet& ds) {
    db::Attachment& base = m_global.Datos().BDActual;
    const QString prefijo = ds.value(u"CODPREFIJO").toString().trimmed();
    if (prefijo.isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Prefijo al Gasto"), V::CajaPrefijo);
    if (!m_global.ExisteRegistro(prefijo, QStringLiteral("PREFIJO"), QStringLiteral("CODPREFIJO")))
        Rechazar(QStringLiteral("Prefijo de Gasto NO ES VALIDO!!!"), V::CajaPrefijo);
    if (Vacio(ds, u"NUMERO"))
        Rechazar(QStringLiteral("Debe asignar un Numero al Gasto"), V::CajaNumero);
    if (ds.value(u"FECHA").isNull())
        Rechazar(QStringLiteral("Debe asignar una Fecha al Gasto"), V::CajaFecha);
    const QString nit = Caja(V::CajaTercero).trimmed();
    if (nit.isEmpty())
        Rechazar(QStringLiteral("Debe asignar el Tercero"), V::CajaTercero);
    const QVariant terId = base.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {nit});
    if (terId.isNull())
        Rechazar(QStringLiteral("Tercero No. ") + nit + QStringLiteral(" no existe"), V::CajaTercero);
    // No message is given at this point: the focus returns to the box and the abort is silent.
    if (!m_global.TerceroActivo(terId)) {
        if (Ventana.Vista)
            Ventana.Vista->focus(V::CajaTercero);
        throw data::Abort();
    }
    ds.setValue(u"TERID", terId.toInt());
    if (ds.value(u"VALOR").isNull())
        Rechazar(QStringLiteral("Debe asignar el valor al Gasto"), V::CajaValor);
    if (ds.value(u"TASA").isNull())
        Rechazar(QStringLiteral("Debe asignar la Tasa al Gasto"), V::CajaTasa);
    if (ds.value(u"CUOTAS").isNull())
        Rechazar(QStringLiteral("Debe asignar las Cuotas al Gasto"), V::CajaCuotas);
    // The present value has no meaning at a rate of -100 % or below.
    if (ds.value(u"TASA").toDouble() <= -100)
        Rechazar(QStringLiteral("La tasa debe ser mayor que -100"), V::CajaTasa);
    const QString cuenta = QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?");
    const QString ctaD = Caja(V::CajaCtaD).trimmed();
    // A blank code is not looked up but gives a null, so it is refused with the same message as an
    // account that does not exist.
    const QVariant pucD = ctaD.isEmpty() ? QVariant() : base.scalar(cuenta, {ctaD});
    if (pucD.isNull())
        Rechazar(QStringLiteral("Cuenta Debito NO EXISTE!!!"), V::CajaCtaD);
    ds.setValue(u"CTAD", pucD.toInt());
    const QString ctaC = Caja(V::CajaCtaC).trimmed();
    const QVariant pucC = ctaC.isEmpty() ? QVariant() : base.scalar(cuenta, {ctaC});
    if (pucC.isNull())
        Rechazar(QStringLiteral("Cuenta Credito NO EXISTE!!!"), V::CajaCtaC);
    ds.setValue(u"CTAC", pucC.toInt());
    const QDate fecha = FechaDe(ds, u"FECHA");
    const bool insertando = ds.state() == data::State::Insert;
    // Checked for new provisions alone; an edit may keep a date outside the working month.
    if (insertando && (fecha.month() != m_global.PeriodoActual().toInt() || fecha.year() != m_global.AnoFiscal))
        Rechazar(QStringLiteral("Fecha no Corresponde al Periodo Actual"), V::CajaFecha);
    // Follows the date on each post, in two digits: March is 03. Asentar reads it back to test for
    // a blocked period.
    ds.setValue(u"PERIODO", TLib::CerosIzq(fecha.month(), 2));
    if (insertando) {
        Insertar(ds);
        return;
    }
    // Compares with what the database holds, and as text. If the row is gone, cambio stays false
    // and the dataset's own post goes on to meet the missing row.
    db::Statement guardado(base, QStringLiteral("SELECT VALOR, TASA, CUOTAS FROM GASTOS WHERE GASTOID = ?"));
    guardado.bind(ds.value(u"GASTOID"));
    guardado.execute();
    bool cambio = false;
    if (guardado.next()) {
        const char* campos[] = {"VALOR", "TASA", "CUOTAS"};
        for (int i = 0; i < 3; ++i)
            cambio = cambio || guardado.value(i).toString() != ds.value(QString::fromLatin1(campos[i])).toString();
    }
    guardado.close();
    if (!cambio)
        return;
    // The new schedule and the header that gives it go in together: a header the database
    // refuses leaves the schedule as it was.
    try {
        db::Transaction t(base, m_global.Transaccion);
        EscribirCronogramaEn(t, ds.value(u"GASTOID"),
                             CronogramaGastos(ds.value(u"VALOR").toDouble(), ds.value(u"TASA").toDouble(),
                                              ds.value(u"CUOTAS").toInt(), fecha, FechaDe(ds, u"FECPAGO"),
                                              ds.value(u"VALCAUSAR").toDouble()));
        // Sends the pending header through the same transaction, before the commit. A refusal
        // thrown here skips the commit, and the handler then drops the edit and reads the list
        // again.
        ds.applyPending(t);
        t.commit();
    } catch (const data::ApplyRefused&) {
        interaction::service().error(data::kDatosModificados.toString());
        ds.cancel();
        ds.refresh();
        throw data::Abort();
    }
    CronogramaEscrito();
}

// Ends in data::Abort on success as well as on a database error, so nothing placed after a call to
// it would run.
void TReglasProvisionGastos::Insertar(data::ClientDataSet& ds) {
    const QString numero = ds.value(u"NUMERO").toString().trimmed();
    const QString prefijo = ds.value(u"CODPREFIJO").toString().trimmed();
    TInsertado insertado;
    try {
        // The provision and its counter go in together. The counter takes the number kept when it
        // is the one proposed or a greater one; a smaller one leaves it as it was.
        db::Transaction t(m_global.Datos().BDActual, m_global.Transaccion);
        insertado = InsertarDesdeDatasetEn(t, ds, 3);
        // With 0007 stored and 0008 as the next code, a provision numbered 0008 or 0012 moves the
        // counter to its own number, while 0005 returns an empty text and leaves 0007. The codes
        // are compared as text, which agrees with their numeric order as long as they have the
        // same width.
        m_global.EscribeConsecutivo(t, QStringLiteral("CG"), prefijo, [&](const std::optional<QString>& guardado) {
            const QString siguiente = TGlobalC::SiguienteCodigo(guardado.value_or(QString()));
            return siguiente > numero ? QString() : numero;
        });
        t.commit();
    } catch (const db::Error& e) {
        MostrarFalloInsertar(e);
        if (Ventana.Vista)
            Ventana.Vista->focus(V::CajaNumero);
        throw data::Abort();
    }
    // Logged after the commit, so a provision that was rolled back leaves no row in the log.
    m_global.GrabarLog({}, QStringLiteral("Insertar GASTOS No. ") + insertado.id.toString());
    MostrarInsertado(ds, insertado, [&](const TInsertado& llave) {
        ds.close();
        // The list is narrowed to the new provision by its key, without month or prefix filter.
        // The three values must come in the order of the placeholders.
        ds.setCommandText(kSelect + QStringLiteral("G.TIPOMOV = ? AND G.CODPREFIJO = ? AND G.NUMERO = ?"),
                          llave.valores);
        ds.open();
    });
    if (Ventana.Vista && Ventana.ActualizaLookup)
        Ventana.ActualizaLookup();
    // The row is already stored; without this abort the dataset would go on with its own post and
    // write it a second time.
    throw data::Abort();
}

void TReglasProvisionGastos::TGastosAfterPost(data::ClientDataSet&) {
    if (Ventana.Vista && Ventana.ActualizaLookup)
        Ventana.ActualizaLookup();
}

void TReglasProvisionGastos::TGastosAfterDelete(data::ClientDataSet&) {
    if (Ventana.Vista && Ventana.ActualizaLookup)
        Ventana.ActualizaLookup();
}

// For a schedule written by itself, outside a header's post. A db::Error leaves to the caller
// before the refresh.
void TReglasProvisionGastos::EscribirCronograma(const QVariant& gastoId, const std::vector<TCuotaGasto>& cuotas) {
    // The whole schedule is replaced at once: a failure leaves the previous one.
    db::Transaction t(m_global.Datos().BDActual, m_global.Transaccion);
    EscribirCronogramaEn(t, gastoId, cuotas);
    t.commit();
    CronogramaEscrito();
}

// Neither commits nor refreshes: the caller owns the transaction and calls CronogramaEscrito once
// it is committed. The old lines must go first, since the delete takes every line of the
// provision. An empty list leaves the provision without a schedule, and Asentar then refuses it.
void TReglasProvisionGastos::EscribirCronogramaEn(db::Transaction& t, const QVariant& gastoId,
                                                  const std::vector<TCuotaGasto>& cuotas) {
    db::Attachment& base = t.attachment();
    db::Statement borrar(base, QStringLiteral("DELETE FROM DEGASTOS WHERE GASTOID = ?"));
    borrar.bind(gastoId);
    borrar.execute(t);
    db::Statement insertar(
        base, QStringLiteral("INSERT INTO DEGASTOS (GASTOID, VALOR, FECHA, VALORCAUSAR) VALUES (?, ?, ?, ?)"));
    for (const TCuotaGasto& c : cuotas) {
        insertar.bind(gastoId, DosDecimales(c.valor), Dia(c.fecha), DosDecimales(c.causar));
        insertar.execute(t);
    }
}

void TReglasProvisionGastos::CronogramaEscrito() {
    if (m_datos.TDeGastos.isActive())
        m_datos.TDeGastos.refresh();
    if (Ventana.Vista && Ventana.ActualizaLookupDe)
        Ventana.ActualizaLookupDe();
}

// Rebuilds the schedule from the header as loaded, taking FECPAGO and VALCAUSAR as they stand
// without calculating them again. False means nothing was written, whether for lack of a stored
// provision, because it is posted or after a database error.
bool TReglasProvisionGastos::CalcularGastos() {
    data::ClientDataSet& ds = Cabecera();
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"GASTOID").isNull())
        return false;
    if (Asentado()) {
        interaction::service().warning(QStringLiteral("Gasto Asentado. No pueDe Calcular Gastos."));
        return false;
    }
    try {
        EscribirCronograma(ds.value(u"GASTOID"),
                           CronogramaGastos(ds.value(u"VALOR").toDouble(), ds.value(u"TASA").toDouble(),
                                            ds.value(u"CUOTAS").toInt(), FechaDe(ds, u"FECHA"), FechaDe(ds, u"FECPAGO"),
                                            ds.value(u"VALCAUSAR").toDouble()));
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

// An article counts only if it has a SALAJUSTES row in the working month and year; otherwise the
// description is empty, just as for a blank code.
QString TReglasProvisionGastos::DescripcionArticulo(const QString& codigo) const {
    if (codigo.trimmed().isEmpty())
        return {};
    return m_global.Datos()
        .BDActual
        .scalar(QStringLiteral("SELECT FIRST 1 m.DESMAT FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID "
                               "WHERE m.CODIGO = ? AND s.MES = ? AND s.ANO = ?"),
                {codigo.trimmed(), m_global.PeriodoActual(), m_global.AnoDeTrabajo()})
        .toString()
        .trimmed();
}

// When the text leads to no article it comes back as typed, so the user's entry is not lost.
QString TReglasProvisionGastos::CodigoArticulo(const QString& texto, bool editando) const {
    const std::optional<TArticuloLinea> articulo = ArticuloDeTexto(m_global, texto.trimmed(), editando);
    return articulo ? articulo->Codigo : texto;
}

void TReglasProvisionGastos::TDeGastosMatNewRecord(data::ClientDataSet&) {
    // The code is read from its box when the line is posted, so the previous line's article must
    // not remain there.
    if (Ventana.Vista)
        for (const QString& caja : {V::CajaArticulo, QStringLiteral("LbNomArticulo")})
            Ventana.Vista->setText(caja, {});
}

// Resolves the typed code into MATID. A new line is then inserted here and the dataset's post
// aborted, as Insertar does for the header; an edited one returns and is written by the dataset.
void TReglasProvisionGastos::TDeGastosMatBeforePost(data::ClientDataSet& ds) {
    db::Attachment& base = m_global.Datos().BDActual;
    const QString codigo = Caja(V::CajaArticulo).trimmed();
    if (codigo.isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Articulo al Gasto"), V::CajaArticulo);
    const QVariant matId = base.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {codigo});
    ds.setValue(u"MATID", matId);
    // An edited line keeps the asset typed: the dataset writes it.
    if (ds.state() != data::State::Insert)
        return;
    TInsertado insertado;
    try {
        db::Transaction t(base, m_global.Transaccion);
        insertado = InsertarDesdeDatasetEn(t, ds, 0);
        t.commit();
    } catch (const db::Error& e) {
        MostrarFalloInsertar(e);
        if (Ventana.Vista)
            Ventana.Vista->focus(V::CajaArticulo);
        throw data::Abort();
    }
    m_global.GrabarLog({}, QStringLiteral("Insertar Material de GASTOS No. ") + insertado.id.toString());
    // The lines follow the provision through their own statement, which is kept.
    MostrarInsertado(ds, insertado, [](const TInsertado&) {});
    // Puts the cursor on the line just stored, found by its new id, before the captions are
    // refreshed from it.
    ds.locate(QStringLiteral("DEGASTOMATID"), {insertado.id});
    if (Ventana.Vista && Ventana.ActualizaLookupDeMat)
        Ventana.ActualizaLookupDeMat();
    throw data::Abort();
}

bool TReglasProvisionGastos::PuedeImprimir() const {
    if (Asentado())
        return true;
    interaction::service().warning(QStringLiteral("Debe Asentar el movimiento "));
    return false;
}

// The dataset is created at the first print and reused, so the reference lasts as long as this
// object but its rows change with the next call. Each schedule line gives a row that repeats the
// header, ordered by date. All joins are inner, so a provision without schedule lines gives no
// rows.
data::ClientDataSet& TReglasProvisionGastos::AbrirImpresion() {
    if (!m_impresion)
        m_impresion = std::make_unique<data::ClientDataSet>(m_global.Datos().BDActual);
    m_impresion->close();
    m_impresion->setCommandText(
        QStringLiteral("SELECT G.*,D.*, D.FECHA FECHADET, D.VALOR VALORDET,T.NIT, T.NITTRI,T.NOMBRE, PD.CODIGO CTAD, "
                       "PD.NOMBRE NOMCTAD, PC.CODIGO CTAC, PC.NOMBRE NOMCTAC FROM GASTOS G INNER JOIN DEGASTOS D ON "
                       "D.GASTOID = G.GASTOID INNER JOIN TERCEROS T ON T.TERID = G.TERID INNER JOIN PLANCUENTAS PD "
                       "ON PD.PUCID = G.CTAD INNER JOIN PLANCUENTAS PC ON PC.PUCID = G.CTAC WHERE G.GASTOID = ? "
                       "ORDER BY D.FECHA"),
        {Cabecera().value(u"GASTOID")});
    m_impresion->open();
    return *m_impresion;
}

// The event answers through the shared Retorno, which is set to S beforehand: an event that leaves
// it alone lets the operation go on, and N stops it. Without the reset, an N from an earlier event
// would still count.
bool TReglasProvisionGastos::Evento(const QString& nombre, const QVariant& gastoId) {
    m_global.Parametro1 = gastoId.toString();
    m_global.Retorno = QStringLiteral("S");
    m_global.EjecutarEvento(nombre);
    return m_global.Retorno != u"N";
}

// Reading the list again can move the cursor, so the provision is located by its id before the
// captions are refreshed.
void TReglasProvisionGastos::Refrescar(const QVariant& gastoId) {
    data::ClientDataSet& ds = Cabecera();
    ds.refresh();
    ds.locate(QStringLiteral("GASTOID"), {gastoId});
    if (m_datos.TDeGastos.isActive())
        m_datos.TDeGastos.refresh();
    if (Ventana.Vista && Ventana.ActualizaLookup)
        Ventana.ActualizaLookup();
}

// Needs at least one schedule line and one material line. The state read here serves to give an
// early and precise message; Ejecutar checks it again under a lock, since it may change in
// between.
bool TReglasProvisionGastos::Asentar() {
    if (!m_global.TienePermiso(QStringLiteral("357")))
        return false;
    const data::ClientDataSet& ds = Cabecera();
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"GASTOID").isNull())
        return false;
    const QVariant id = ds.value(u"GASTOID");
    db::Attachment& base = m_global.Datos().BDActual;
    if (!Hay(base, "DEGASTOS", id))
        return AvisarProvision(QStringLiteral("Gasto no tiene Detalles"));
    if (!Hay(base, "DEGASTOSMAT", id))
        return AvisarProvision(QStringLiteral("Gasto no tiene Detalles De Material"));
    db::Statement q(base, QStringLiteral("SELECT FECASENTAD, PERIODO FROM GASTOS WHERE GASTOID = ?"));
    const TEstadoGasto estado = LeerEstado(q, id, nullptr);
    if (estado.asentado) {
        // If the loaded row already showed the posting, the user is simply told. If it did not,
        // someone else posted it after the list was read, and the list is refreshed too.
        if (Asentado())
            return AvisarProvision(QStringLiteral("Gasto YA ASENTADO!!!"));
        AvisarProvision(QStringLiteral("Gasto Asentado por otro Usuario"));
        Refrescar(id);
        return false;
    }
    if (TGlobalC::PeriodoBloqueado(estado.periodo, m_global.PeriodoBloqueoInventario.trimmed()))
        return AvisarProvision(QStringLiteral("Periodo bloqueado. No pueDe asentar el Gasto!!!"));
    if (!m_global.AbrirAdvertencias())
        return false;
    // When the event refuses, Ejecutar is skipped, but the warnings opened above are still closed.
    const bool hecho = Evento(QStringLiteral("ASEN_GASTO"), id) && Ejecutar(id, true);
    m_global.CerrarAdvertencias();
    return hecho;
}

bool TReglasProvisionGastos::Reversar() {
    if (!m_global.TienePermiso(QStringLiteral("358")))
        return false;
    const data::ClientDataSet& ds = Cabecera();
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"GASTOID").isNull())
        return false;
    const QVariant id = ds.value(u"GASTOID");
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT FECASENTAD, PERIODO FROM GASTOS WHERE GASTOID = ?"));
    // The mirror of the check in Asentar: unposted in the database but posted in the loaded row
    // means that another user reversed it.
    if (!LeerEstado(q, id, nullptr).asentado) {
        if (!Asentado())
            return AvisarProvision(QStringLiteral("Gasto YA REVERSADO!!!"));
        AvisarProvision(QStringLiteral("Gasto Reversado por otro Usuario"));
        Refrescar(id);
        return false;
    }
    // The event runs before the warnings are opened, so a refusal by either one leaves nothing to
    // close.
    if (!Evento(QStringLiteral("REVE_GASTO"), id) || !m_global.AbrirAdvertencias())
        return false;
    const bool hecho = Ejecutar(id, false);
    m_global.CerrarAdvertencias();
    return hecho;
}

// Shared by posting and reversing, with asentar choosing the direction. True is returned only
// after the commit and the refresh; the other ways out have told the user or rely on the called
// rule to do so.
bool TReglasProvisionGastos::Ejecutar(const QVariant& gastoId, bool asentar) {
    if (!TGlobalI::ContableDelAno(m_global))
        return false;
    TDatosC& datos = m_global.Datos();
    // One transaction spans the working and the accounting databases, which is what ties the
    // voucher to the stamp.
    try {
        // The voucher, the provision's stamp and the deletion stand or fall together.
        db::Transaction t(datos.BDActual, datos.BDContable, m_global.Transaccion);
        // Read again with a lock: a user posting or reversing it at the same time is waited for,
        // and what he committed is seen.
        db::Statement q(datos.BDActual,
                        QStringLiteral("SELECT FECASENTAD, PERIODO FROM GASTOS WHERE GASTOID = ? WITH LOCK"));
        const TEstadoGasto estado = db::retryConflicts([&] { return LeerEstado(q, gastoId, &t); });
        // Asked to post and already posted, or asked to reverse and already unposted, means that
        // another user came first. A missing row is tested separately, because its asentado is
        // false and would pass for a provision ready to post.
        if (!estado.existe || estado.asentado == asentar) {
            AvisarProvision(!estado.existe ? data::kDatosModificados.toString()
                            : asentar      ? QStringLiteral("Gasto Asentado por otro Usuario")
                                           : QStringLiteral("Gasto Reversado por otro Usuario"));
            // Ends the transaction before the list is read again, so the row's lock is not held
            // during the refresh.
            t.rollback();
            Refrescar(gastoId);
            return false;
        }
        // Returning here skips the commit, so a refused posting keeps neither voucher nor stamp.
        if (!TGlobalI::AsentarGastos(m_global, t, gastoId.toString(), asentar))
            return false;
        t.commit();
    } catch (const db::Error& e) {
        // While posting, a duplicate key is recognised by the words UNIQUE INDEX in the engine's
        // own text and told as a voucher that already exists. The match ignores case but depends
        // on that wording. Reversing shows any database error as it comes.
        if (!asentar)
            interaction::service().error(QStringLiteral("Aborta Transaccion.\n\r") + e.message());
        else if (e.engineText().toUpper().contains(QStringLiteral("UNIQUE INDEX")))
            AvisarProvision(QStringLiteral("Comprobante De Contabilidad Ya Existe."));
        else
            AvisarProvision(e.message());
        return false;
    }
    Refrescar(gastoId);
    return true;
}
