/*
 * Checks and stores physical counts and their lines through handlers on two datasets. Before a
 * post, the codes typed in the window's boxes are turned into ids and put in the record; a refused
 * check ends the post there. New counts and new lines are written here with their own statements
 * and the dataset's post is then aborted, so the dataset never inserts them a second time. Changed
 * lines and deleted lines are left to the dataset, and their audit rows are written in the
 * after-handlers. The window may be missing, so its view and callbacks are tested before use.
 */
#include "operations/U_ReglasInvFisico.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "documents/U_PasosDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

namespace {

const QString kOtroUsuario = QStringLiteral("Posiblemente otro usuario está editando este registro. Si no es así "
                                            "pulse el botón refrescar antes de editarlo");

// Runs a window callback only while a view is set and the callback has been given; calling an
// empty std::function would throw bad_function_call.
void Llamar(const interaction::View* vista, const std::function<void()>& llamada) {
    if (vista && llamada)
        llamada();
}

} // namespace

// Ends inside its WHERE clause so that further conditions can be appended with " and ...", as the
// reopening after an insert does. The joins are inner ones: a count without a matching responsible
// or service does not appear.
const QString kConsultaInvFisico = QStringLiteral("SELECT f.*, s.CODSERVI, t.NOMBRE NOMRESPON FROM FISICO f "
                                                  "INNER JOIN TERCEROS t ON (f.RESPONS = t.TERID), SERVICIO s "
                                                  "WHERE f.SERVICIOID = s.SERVICIOID");

// Trims first, so a padded "R " still reads as Regular. Whatever is not B or R, an empty value
// included, reads as Malo.
QString NombreEstado(const QString& estado) {
    const QString e = estado.trimmed();
    if (e == u"B")
        return QStringLiteral("Bueno");
    if (e == u"R")
        return QStringLiteral("Regular");
    return QStringLiteral("Malo");
}

// The inverse of NombreEstado for the text of the condition list. The comparison is exact, without
// trimming: "Bueno" gives "B", while an empty text gives "M".
QString CodigoEstado(const QString& nombre) {
    if (nombre == u"Bueno")
        return QStringLiteral("B");
    if (nombre == u"Regular")
        return QStringLiteral("R");
    return QStringLiteral("M");
}

// The handlers capture this, so they are valid only as long as the rules exist.
// TInvFisicoAfterPost is not installed as a handler: TInvFisicoBeforePost calls it directly for a
// changed count.
TReglasInvFisico::TReglasInvFisico(TDatosAc& datos, TGlobalC& global) : m_datos(datos), m_global(global) {
    data::Events& c = m_datos.TInvFisico.on;
    c.beforePost = [this](data::ClientDataSet& ds) { TInvFisicoBeforePost(ds); };
    c.beforeEdit = [this](data::ClientDataSet& ds) { TInvFisicoBeforeEdit(ds); };
    c.beforeDelete = [this](data::ClientDataSet& ds) { TInvFisicoBeforeDelete(ds); };
    c.afterScroll = [this](data::ClientDataSet& ds) { TInvFisicoAfterScroll(ds); };
    data::Events& l = m_datos.TDInvFisico.on;
    l.onNewRecord = [this](data::ClientDataSet& ds) { TDInvFisicoNewRecord(ds); };
    l.beforePost = [this](data::ClientDataSet& ds) { TDInvFisicoBeforePost(ds); };
    l.afterPost = [this](data::ClientDataSet& ds) { TDInvFisicoAfterPost(ds); };
    l.beforeDelete = [this](data::ClientDataSet& ds) { TDInvFisicoBeforeDelete(ds); };
    l.afterDelete = [this](data::ClientDataSet& ds) { TDInvFisicoAfterDelete(ds); };
    l.onUpdateError = [this](data::ClientDataSet& ds, data::UpdateError& e) { TDInvFisicoUpdateError(ds, e); };
    l.onCalcFields = [this](data::ClientDataSet& ds) { TDInvFisicoCalcFields(ds); };
}

// Replaces the whole event set of both datasets. Without this, a later scroll or post would call
// into a destroyed object.
TReglasInvFisico::~TReglasInvFisico() {
    m_datos.TInvFisico.on = {};
    m_datos.TDInvFisico.on = {};
}

// Never returns, so the code after a refused check can rely on the value that was checked.
void TReglasInvFisico::Rechazar(const QString& mensaje, const QString& caja) const {
    RechazarEn(Ventana.Vista, mensaje, caja);
}

// Gives an empty text when no window is set. The required boxes then fail their checks, so no
// count or line can be posted without the window.
QString TReglasInvFisico::Caja(const QString& nombre) const {
    return Ventana.Vista ? Ventana.Vista->text(nombre) : QString();
}

// Number and date are read from the record, but service and responsible come from the window's
// boxes as codes and are stored as ids. The checks run in order and the first failure ends the
// post, so one problem is reported at a time.
void TReglasInvFisico::TInvFisicoBeforePost(data::ClientDataSet& ds) {
    using V = TVentanaInvFisico;
    db::Attachment& base = m_global.Datos().BDActual;
    if (ds.value(u"NUMERO").toString().trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Número al Inventario Físico"), V::CajaNumero);
    if (ds.value(u"FECHA").isNull())
        Rechazar(QStringLiteral("Debe asignar una Fecha al Inventario Físico"), V::CajaFecha);
    const QString servicio = Caja(V::CajaServicio).trimmed();
    if (servicio.isEmpty())
        Rechazar(QStringLiteral("Debe asignar un servicio"), V::CajaServicio);
    const QVariant servicioId =
        base.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"), {servicio});
    if (servicioId.isNull())
        Rechazar(QStringLiteral("El Servicio No. ") + servicio + QStringLiteral(" no existe"), V::CajaServicio);
    ds.setValue(u"SERVICIOID", servicioId.toInt());
    const QString responsable = Caja(V::CajaResponsable).trimmed();
    if (responsable.isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Responsable del servicio"), V::CajaResponsable);
    const QVariant terId = base.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {responsable});
    if (terId.isNull())
        Rechazar(QStringLiteral("El Responsable ") + responsable + QStringLiteral(" no existe"), V::CajaResponsable);
    // Unlike the other checks, this one shows no message of its own here: it moves the focus to
    // the responsible's box and aborts the post.
    if (!m_global.TerceroActivo(terId)) {
        if (Ventana.Vista)
            Ventana.Vista->focus(V::CajaResponsable);
        throw data::Abort();
    }
    ds.setValue(u"RESPONS", terId.toInt());
    // By now both ids are in the record. A new count goes to its own insert, which ends in an
    // abort; a changed one goes to the generic update.
    if (ds.state() == data::State::Insert) {
        InsertarInvFisico(ds);
        return;
    }
    TInvFisicoAfterPost(ds);
}

// Stores a new count and its counter, then shows it in the list. It ends in an abort whether or
// not the insert succeeded, because the dataset must not go on to post the same row.
void TReglasInvFisico::InsertarInvFisico(data::ClientDataSet& ds) {
    const QString numero = ds.value(u"NUMERO").toString().trimmed();
    TInsertado insertado;
    bool guardado = false;
    try {
        // The count and its counter go in together: a refusal of either leaves both as they were.
        db::Transaction t(m_global.Datos().BDActual, m_global.Transaccion);
        insertado = InsertarDesdeDatasetEn(t, ds, 1);
        m_global.EscribeConsecutivo(t, QStringLiteral("IF"), QStringLiteral("00"),
                                    [&](const std::optional<QString>&) { return numero; });
        t.commit();
        // Set only after the commit. The list is reopened outside the try block, so an error while
        // reading it is not reported as a failed insert. The transaction object is already
        // destroyed when a catch block runs, so no message waits inside it.
        guardado = true;
    } catch (const db::Error& e) {
        if (e.isUniqueViolation())
            interaction::service().warning(QStringLiteral("Número de Inv. Físico YA EXISTE !!!"));
        else
            interaction::service().error(e.message());
    }
    if (guardado) {
        // The list holds the counts of the new count's date, on the new one.
        MostrarInsertado(ds, insertado, [&ds](const TInsertado& i) {
            ds.close();
            // The appended condition has a single parameter, the date, so the values kept by the
            // insert must match it in number.
            ds.setCommandText(kConsultaInvFisico + QStringLiteral(" and f.FECHA = ? ORDER BY f.FISICOID"), i.valores);
            ds.open();
        });
        ds.locate(QStringLiteral("FISICOID"), {insertado.id});
        Llamar(Ventana.Vista, Ventana.ActualizaLookup);
    }
    // Makes the next attempt to edit a count abort once; TInvFisicoBeforeEdit consumes the flag.
    m_global.OmitirEdicion = true;
    throw data::Abort();
}

void TReglasInvFisico::TInvFisicoAfterPost(data::ClientDataSet& ds) {
    ActualizarDesdeDatasetEn(m_global.Datos().BDActual, ds);
}

// The flag works for one edit only. It is cleared before the abort, otherwise no count could be
// edited again.
void TReglasInvFisico::TInvFisicoBeforeEdit(data::ClientDataSet&) {
    if (!m_global.OmitirEdicion)
        return;
    m_global.OmitirEdicion = false;
    throw data::Abort();
}

// Deletes the count with its own statement and then aborts the dataset's deletion, which would
// otherwise act on the same row. Number and id are read before the delete, since the list is read
// again afterwards. The audit row is written only after the commit, and the list is refreshed
// after a failure too.
void TReglasInvFisico::TInvFisicoBeforeDelete(data::ClientDataSet& ds) {
    if (!interaction::service().confirm(QStringLiteral("Eliminar Inv. Físico"), interaction::Button::No))
        throw data::Abort();
    const QVariant id = ds.value(u"FISICOID");
    const QString numero = ds.value(u"NUMERO").toString().trimmed();
    bool borrado = false;
    try {
        db::Transaction t(m_global.Datos().BDActual, m_global.Transaccion);
        db::Statement q(t.attachment(), QStringLiteral("DELETE FROM FISICO WHERE FISICOID = ?"));
        q.bind(id);
        q.execute(t);
        t.commit();
        borrado = true;
    } catch (const db::Error& e) {
        ds.cancel();
        interaction::service().warning(
            QStringLiteral("Ocurrió la siguiente Advertencia al eliminar el Inventario Físico: ") + e.message());
    }
    if (borrado)
        m_global.GrabarLog({}, QStringLiteral("Borrar Inventario Fisico No. ") + numero);
    if (Ventana.Vista && Ventana.RefrescarCabecera)
        Ventana.RefrescarCabecera();
    else
        ds.refresh();
    throw data::Abort();
}

// Moves the focus to the header list on a scroll while that list shows. The flag is set before the
// focus moves, so a scroll caused by that move returns at once.
void TReglasInvFisico::TInvFisicoAfterScroll(data::ClientDataSet&) {
    if (!Ventana.Vista || !Ventana.ListaVisible || !Ventana.ListaVisible() || m_global.GrillaEnfocada)
        return;
    m_global.GrillaEnfocada = true;
    if (Ventana.EnfocarLista)
        Ventana.EnfocarLista();
}

// Sets the list box and not the field: ESTADO receives its code from the box when the line is
// posted.
void TReglasInvFisico::TDInvFisicoNewRecord(data::ClientDataSet&) {
    if (Ventana.Vista)
        Ventana.Vista->setText(TVentanaInvFisico::ListaEstado, QStringLiteral("Bueno"));
}

void TReglasInvFisico::TDInvFisicoBeforePost(data::ClientDataSet& ds) {
    using V = TVentanaInvFisico;
    db::Attachment& base = m_global.Datos().BDActual;
    const QString codigo = Caja(V::CajaArticulo).trimmed();
    if (codigo.isEmpty())
        Rechazar(QStringLiteral("Debe asignar el Código del Artículo"), V::CajaArticulo);
    const QVariant matId = base.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {codigo});
    if (matId.isNull())
        Rechazar(QStringLiteral("El Artículo No. ") + codigo + QStringLiteral(" NO existe"), V::CajaArticulo);
    if (!EnGruposPermitidos(m_global, matId.toString()))
        Rechazar(QStringLiteral("El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! "),
                 V::CajaArticulo);
    const bool nueva = ds.state() == data::State::Insert;
    // The search covers the current count only, so the same article may appear in different
    // counts. When a line is changed but keeps its article, the query finds that line itself; this
    // is why a match refuses new lines only and leaves MATID as it is otherwise.
    const QVariant fisicoId = m_datos.TInvFisico.value(u"FISICOID");
    const bool ingresado =
        !base.scalar(QStringLiteral("SELECT FIRST 1 DEFISICOID FROM DEFISICO WHERE FISICOID = ? AND MATID = ?"),
                     {fisicoId, matId})
             .isNull();
    if (!ingresado)
        ds.setValue(u"MATID", matId.toInt());
    else if (nueva)
        Rechazar(QStringLiteral("El Artículo No. ") + codigo + QStringLiteral(" ya habia sido ingresado."),
                 V::CajaArticulo);
    ds.setValue(u"ESTADO", CodigoEstado(Caja(V::ListaEstado)));
    if (!nueva)
        return;
    // A new line is inserted here and the post aborted in either case, so TDInvFisicoAfterPost
    // follows changed lines only.
    if (InsertarDesdeDatasetEn(base, ds, 0)) {
        // The lines stay on the new one, the last, once the header is read again.
        m_datos.TInvFisico.refresh();
        ds.last();
        Llamar(Ventana.Vista, Ventana.ActualizaLookupDe);
    }
    throw data::Abort();
}

void TReglasInvFisico::TDInvFisicoAfterPost(data::ClientDataSet&) {
    m_global.GrabarLog({}, QStringLiteral("Editar Artículo en Inventario No.") +
                               m_datos.TInvFisico.value(u"NUMERO").toString().trimmed());
    m_datos.TInvFisico.refresh();
}

// The count's number is taken now so that TDInvFisicoAfterDelete can name it in the audit row,
// which is written only once the deletion has gone through.
void TReglasInvFisico::TDInvFisicoBeforeDelete(data::ClientDataSet&) {
    if (!interaction::service().confirm(QStringLiteral("Eliminar Artículo de Inv. Físico"), interaction::Button::No))
        throw data::Abort();
    m_numeroBorrado = m_datos.TInvFisico.value(u"NUMERO").toString().trimmed();
}

void TReglasInvFisico::TDInvFisicoAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog({}, QStringLiteral("Borrar Artículo en Inv. Fisico No. ") + m_numeroBorrado);
}

void TReglasInvFisico::TDInvFisicoUpdateError(data::ClientDataSet&, data::UpdateError&) {
    // The dataset then cancels the pending change and reads the lines again.
    interaction::service().warning(kOtroUsuario);
}

// Runs for the lines only while the window shows one count. In list mode, or without a window, the
// calculated fields are left unset and no article is looked up.
void TReglasInvFisico::TDInvFisicoCalcFields(data::ClientDataSet& ds) {
    if (!Ventana.Vista || !Ventana.EnDocumento || !Ventana.EnDocumento())
        return;
    NombrarArticulo(m_global, ds, ds.value(u"MATID"), "codarticulo", "nomarticulo");
    ds.setValue(u"nomestado", NombreEstado(ds.value(u"ESTADO").toString()));
}
