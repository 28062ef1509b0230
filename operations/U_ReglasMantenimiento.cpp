/*
 * Applies one set of rules to two kinds of maintenance document, programmes and executions, which
 * share their tables and differ by TIPOMOV. A constant descriptor for each kind names its
 * datasets, window and texts; the handlers pass it to the shared steps. A new header or line is
 * inserted here and the dataset's post is then aborted, while changes and deletions are written by
 * the dataset and finished in its after or error handlers. An execution also carries an image,
 * prepared before the save and applied or discarded by its outcome. Numbers and article codes
 * needed by the audit rows are kept in members between the before and after handlers.
 */
#include "operations/U_ReglasMantenimiento.h"

#include "app/U_Adjuntos.h"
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

#include <QDate>
#include <QDateTime>

// The messages and the box used by the attachment step when the image of an execution is prepared.
const TTextosArchivo kTextosArchivoEjecucion{
    .usado = "El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Ejecución.",
    .sinCarpeta = "La Carpeta de Imagenes de Ejecución No se Encuentra Creada",
    .cajaCarpeta = "EdCodPrefijo",
};

// Describes what differs between the two kinds. Datasets and window are pointers to members, so
// one constant descriptor works with any instance of the rules; they are resolved with .* on the
// data module and ->* on this. A step that needs a new difference should take it from here.
struct TReglasMantenimiento::TTipo {
    const char* tipoMov;
    bool ejecucion;
    data::ClientDataSet TDatosAc::*cabecera;
    data::ClientDataSet TDatosAc::*lineas;
    TVentanaMantenimiento TReglasMantenimiento::*ventana;
    const char* insertado;
    const char* editado;
    const char* borrado;
    const char* lineaInsertada;
    const char* lineaBorrada;
    const char* preguntaBorrar;
};

namespace {

using V = TVentanaMantenimiento;
using T = TReglasMantenimiento::TTipo;

// The descriptor must outlive the rules, because the update error handler keeps a reference to it.
// Being a constant at namespace scope, it does.
const T kProgramacion{
    .tipoMov = "PR",
    .ejecucion = false,
    .cabecera = &TDatosAc::TProgMnto,
    .lineas = &TDatosAc::TDprogMnto,
    .ventana = &TReglasMantenimiento::VentanaProg,
    .insertado = "Insertar Programación de Mantenimiento No. ",
    .editado = "Editar Programación de Mantenimiento No.",
    .borrado = "Borrar Programación de Mantenimiento No. ",
    .lineaInsertada = "Inserta detalle Programación de Mantenimiento ",
    .lineaBorrada = "Borrar detalle Programación de Mantenimiento No. ",
    .preguntaBorrar = "Desea eliminar la Programación de Mantenimiento?",
};

// Setting ejecucion turns on the checks of reviser, novelty and image folder, the copy of the
// image, and the same-date rule for lines.
const T kEjecucion{
    .tipoMov = "EJ",
    .ejecucion = true,
    .cabecera = &TDatosAc::TEjecMnto,
    .lineas = &TDatosAc::TDejecMnto,
    .ventana = &TReglasMantenimiento::VentanaEjec,
    .insertado = "Insertar Ejecución de Mantenimiento No. ",
    .editado = "Editar Ejecución de Mantenimiento No.",
    .borrado = "Borrar Ejecución de Mantenimiento No. ",
    .lineaInsertada = "Inserta detalle Ejecución de Mantenimiento ",
    .lineaBorrada = "Borrar detalle Ejecución de Mantenimiento No. ",
    .preguntaBorrar = "Desea eliminar la Ejecución de Mantenimiento?",
};

// The literals hold accented letters, so they are decoded as UTF-8; decoding them as Latin-1 would
// garble the audit texts and questions.
QString Texto(const char* texto) {
    return QString::fromUtf8(texto);
}

// Callbacks run only while the window's view is set, so those left over without a view are not
// called.
void Llamar(const TVentanaMantenimiento& v, const std::function<void()>& llamada) {
    if (v.Vista && llamada)
        llamada();
}

// Gives the day at midnight, so that dates bound to the line queries carry no time of day that
// would upset the equality and range comparisons.
QVariant Fecha(const QDate& dia) {
    return QDateTime(dia, QTime(0, 0));
}

} // namespace

TReglasMantenimiento::TReglasMantenimiento(TDatosAc& datos, TGlobalC& global) : m_datos(datos), m_global(global) {
    Instalar(kProgramacion);
    Instalar(kEjecucion);
}

// Empties the events of all four datasets, since their handlers point to this object and would
// otherwise be called after it is gone.
TReglasMantenimiento::~TReglasMantenimiento() {
    for (const T* tipo : {&kProgramacion, &kEjecucion}) {
        (m_datos.*tipo->cabecera).on = {};
        (m_datos.*tipo->lineas).on = {};
    }
}

// Connects the header and line datasets of one kind. The flag e is copied into the lambdas and
// selects the named method of that kind, which in turn calls the shared step with its descriptor.
// Insert refusals do not arrive at the error handlers, because inserts are done by the steps
// themselves.
void TReglasMantenimiento::Instalar(const TTipo& tipo) {
    const bool e = tipo.ejecucion;
    data::Events& c = (m_datos.*tipo.cabecera).on;
    c.onNewRecord = [this, e](data::ClientDataSet& ds) { e ? TEjecMntoNewRecord(ds) : TProgMntoNewRecord(ds); };
    c.beforePost = [this, e](data::ClientDataSet& ds) { e ? TEjecMntoBeforePost(ds) : TProgMntoBeforePost(ds); };
    c.afterPost = [this, e](data::ClientDataSet& ds) { e ? TEjecMntoAfterPost(ds) : TProgMntoAfterPost(ds); };
    c.beforeDelete = [this, e](data::ClientDataSet& ds) { e ? TEjecMntoBeforeDelete(ds) : TProgMntoBeforeDelete(ds); };
    c.afterDelete = [this, e](data::ClientDataSet& ds) { e ? TEjecMntoAfterDelete(ds) : TProgMntoAfterDelete(ds); };
    c.afterScroll = [this, e](data::ClientDataSet& ds) { e ? TEjecMntoAfterScroll(ds) : TProgMntoAfterScroll(ds); };
    c.onUpdateError = [this, &tipo](data::ClientDataSet&, data::UpdateError& error) { CabeceraRechazada(tipo, error); };
    data::Events& l = (m_datos.*tipo.lineas).on;
    l.beforePost = [this, e](data::ClientDataSet& ds) { e ? TDejecMntoBeforePost(ds) : TDprogMntoBeforePost(ds); };
    l.afterPost = [this, e](data::ClientDataSet& ds) { e ? TDejecMntoAfterPost(ds) : TDprogMntoAfterPost(ds); };
    l.beforeDelete = [this, e](data::ClientDataSet& ds) {
        e ? TDejecMntoBeforeDelete(ds) : TDprogMntoBeforeDelete(ds);
    };
    l.afterDelete = [this, e](data::ClientDataSet& ds) { e ? TDejecMntoAfterDelete(ds) : TDprogMntoAfterDelete(ds); };
    l.onCalcFields = [this, e](data::ClientDataSet& ds) { e ? TDejecMntoCalcFields(ds) : TDprogMntoCalcFields(ds); };
    // A change or deletion of a line that the database refuses: the dataset then cancels it and
    // reads the lines again.
    l.onUpdateError = [](data::ClientDataSet&, data::UpdateError&) {
        interaction::service().warning(data::kDatosModificados.toString());
    };
}

// The programme's handlers. Each one only adds its descriptor to the shared step, so a change of
// behaviour for both kinds belongs in that step.
void TReglasMantenimiento::TProgMntoNewRecord(data::ClientDataSet& ds) {
    NuevaCabecera(kProgramacion, ds);
}
void TReglasMantenimiento::TProgMntoBeforePost(data::ClientDataSet& ds) {
    CabeceraAntesDeGrabar(kProgramacion, ds);
}
void TReglasMantenimiento::TProgMntoAfterPost(data::ClientDataSet& ds) {
    CabeceraGrabada(kProgramacion, ds);
}
void TReglasMantenimiento::TProgMntoBeforeDelete(data::ClientDataSet& ds) {
    CabeceraAntesDeBorrar(kProgramacion, ds);
}
void TReglasMantenimiento::TProgMntoAfterDelete(data::ClientDataSet&) {
    CabeceraBorrada(kProgramacion);
}
void TReglasMantenimiento::TProgMntoAfterScroll(data::ClientDataSet&) {
    CabeceraDesplazada(kProgramacion);
}
void TReglasMantenimiento::TDprogMntoBeforePost(data::ClientDataSet& ds) {
    LineaAntesDeGrabar(kProgramacion, ds);
}
void TReglasMantenimiento::TDprogMntoAfterPost(data::ClientDataSet&) {
    LineaGrabada(kProgramacion);
}
void TReglasMantenimiento::TDprogMntoBeforeDelete(data::ClientDataSet& ds) {
    LineaAntesDeBorrar(kProgramacion, ds);
}
void TReglasMantenimiento::TDprogMntoAfterDelete(data::ClientDataSet& ds) {
    LineaBorrada(kProgramacion, ds);
}
void TReglasMantenimiento::TDprogMntoCalcFields(data::ClientDataSet& ds) {
    CalcularLinea(kProgramacion, ds);
}

// The same handlers for executions, passing the other descriptor. They must stay in line with the
// programme's, since Instalar pairs them one by one.
void TReglasMantenimiento::TEjecMntoNewRecord(data::ClientDataSet& ds) {
    NuevaCabecera(kEjecucion, ds);
}
void TReglasMantenimiento::TEjecMntoBeforePost(data::ClientDataSet& ds) {
    CabeceraAntesDeGrabar(kEjecucion, ds);
}
void TReglasMantenimiento::TEjecMntoAfterPost(data::ClientDataSet& ds) {
    CabeceraGrabada(kEjecucion, ds);
}
void TReglasMantenimiento::TEjecMntoBeforeDelete(data::ClientDataSet& ds) {
    CabeceraAntesDeBorrar(kEjecucion, ds);
}
void TReglasMantenimiento::TEjecMntoAfterDelete(data::ClientDataSet&) {
    CabeceraBorrada(kEjecucion);
}
void TReglasMantenimiento::TEjecMntoAfterScroll(data::ClientDataSet&) {
    CabeceraDesplazada(kEjecucion);
}
void TReglasMantenimiento::TDejecMntoBeforePost(data::ClientDataSet& ds) {
    LineaAntesDeGrabar(kEjecucion, ds);
}
void TReglasMantenimiento::TDejecMntoAfterPost(data::ClientDataSet&) {
    LineaGrabada(kEjecucion);
}
void TReglasMantenimiento::TDejecMntoBeforeDelete(data::ClientDataSet& ds) {
    LineaAntesDeBorrar(kEjecucion, ds);
}
void TReglasMantenimiento::TDejecMntoAfterDelete(data::ClientDataSet& ds) {
    LineaBorrada(kEjecucion, ds);
}
void TReglasMantenimiento::TDejecMntoCalcFields(data::ClientDataSet& ds) {
    CalcularLinea(kEjecucion, ds);
}

TVentanaMantenimiento& TReglasMantenimiento::Ventana(const TTipo& tipo) {
    return this->*tipo.ventana;
}

// Ends the current save with a message about the given box. The callers go on to use the checked
// value straight after it, without an else branch.
void TReglasMantenimiento::Rechazar(const TTipo& tipo, const QString& mensaje, const QString& caja) {
    RechazarEn(Ventana(tipo).Vista, mensaje, caja);
}

QString TReglasMantenimiento::Caja(const TTipo& tipo, const QString& caja) {
    return TextoCaja(Ventana(tipo).Vista, caja);
}

// The date in the box wins over the one in the record, which may not have received the typed text
// yet. A text that is no valid dd/MM/yyyy date, such as 31/02/2024, falls back to the field; a
// null field then gives a null date, which the callers refuse.
QDate TReglasMantenimiento::FechaMostrada(const TTipo& tipo, const QString& caja, const data::ClientDataSet& ds,
                                          const char* campo) {
    const QString mostrada = Caja(tipo, caja).trimmed();
    const QDate dia = QDate::fromString(mostrada, QStringLiteral("dd/MM/yyyy"));
    if (dia.isValid())
        return dia;
    const QVariant valor = ds.value(QString::fromLatin1(campo));
    return valor.isNull() ? QDate() : valor.toDateTime().date();
}

// The kind has to be set on every new header, because the line queries tell programmes from
// executions by TIPOMOV alone. The prefix starts as 00 and is also the one under which the counter
// is written.
void TReglasMantenimiento::NuevaCabecera(const TTipo& tipo, data::ClientDataSet& ds) {
    ds.setValue(u"TIPOMOV", QString::fromLatin1(tipo.tipoMov));
    ds.setValue(u"CODPREFIJO", QStringLiteral("00"));
}

// Checks a header and replaces the typed codes with ids. The checks come first and the image is
// prepared last, so a refused document leaves no image change pending. A new header then goes to
// InsertarCabecera, which aborts the post; for a changed one this returns normally and the dataset
// writes it.
void TReglasMantenimiento::CabeceraAntesDeGrabar(const TTipo& tipo, data::ClientDataSet& ds) {
    db::Attachment& base = m_global.Datos().BDActual;
    if (ds.value(u"NUMERO").toString().trimmed().isEmpty())
        Rechazar(tipo, QStringLiteral("Debe asignar un Número al documento"), V::CajaNumero);
    const QDate fecha = FechaMostrada(tipo, V::CajaFecha, ds, "FECHA");
    if (fecha.isNull())
        Rechazar(tipo, QStringLiteral("Debe asignar la fecha al documento"), V::CajaFecha);
    const QString responsable = Caja(tipo, V::CajaResponsable).trimmed();
    if (responsable.isEmpty())
        Rechazar(tipo, QStringLiteral("Debe asignar el Responsable al documento"), V::CajaResponsable);
    // The responsible is searched by NIT first and by NITTRI only when that finds nothing, so a
    // match on NIT takes precedence. The reviser below is searched by NIT alone.
    QVariant terId = base.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {responsable});
    if (terId.isNull())
        terId = base.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NITTRI = ?"), {responsable});
    if (terId.isNull())
        Rechazar(tipo, QStringLiteral("El Responsable no existe!! "), V::CajaResponsable);
    ds.setValue(u"RESPONSABLE", terId.toInt());
    if (tipo.ejecucion) {
        const QString revisa = Caja(tipo, V::CajaRevisa).trimmed();
        if (revisa.isEmpty())
            Rechazar(tipo, QStringLiteral("Debe digitar el código del que Revisa !"), V::CajaRevisa);
        const QVariant revisaId = base.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {revisa});
        if (revisaId.isNull())
            Rechazar(tipo, QStringLiteral("Tercero No existe!"), V::CajaRevisa);
        // No message is shown here for a reviser who is not active: the focus goes to the box and
        // the post is aborted.
        if (!m_global.TerceroActivo(revisaId)) {
            if (Ventana(tipo).Vista)
                Ventana(tipo).Vista->focus(V::CajaRevisa);
            throw data::Abort();
        }
        ds.setValue(u"REVISADO", revisaId.toInt());
        const QString novedad = Caja(tipo, V::CajaTipoNovedad).trimmed();
        if (novedad.isEmpty())
            Rechazar(tipo, QStringLiteral("Debe asignar la Novedad al documento"), V::CajaTipoNovedad);
        const QVariant tipoId =
            base.scalar(QStringLiteral("SELECT TIPONOVEDADID FROM TIPONOVEDAD WHERE CODIGO = ?"), {novedad});
        if (tipoId.isNull())
            Rechazar(tipo, QStringLiteral("Novedad no existe!! "), V::CajaTipoNovedad);
        ds.setValue(u"TIPONOVEDADID", tipoId.toInt());
        if (m_global.LeeVariable(TAdjuntos::Ajuste).trimmed().isEmpty())
            Rechazar(tipo,
                     QStringLiteral("Debe Configurar la Ruta de la Carpeta Imagenes de Ejecución en Configuraciones "
                                    "Generales"),
                     V::CajaArchivo);
    }
    // Both month and year must match the selected period. With period 3 of 2024, 15/03/2024 passes
    // while 01/04/2024 and 15/03/2023 are refused. A period or year that is not a number converts
    // to 0 and matches no date.
    if (fecha.month() != m_global.PeriodoActual().toInt() || fecha.year() != m_global.AnoTrabajo.toInt())
        Rechazar(tipo, QStringLiteral("La fecha asignada al documento no corresponde al año y periodo seleccionados"),
                 V::CajaFecha);
    if (tipo.ejecucion)
        CopiarImagenEjecucion(ds);
    if (ds.state() == data::State::Insert)
        InsertarCabecera(tipo, ds);
}

// Prepares the change of image without finishing it: Aplicar follows a successful save and
// Descartar a refused one. Every path after this call has to end in one of the two.
void TReglasMantenimiento::CopiarImagenEjecucion(data::ClientDataSet& ds) {
    const QVariant id = ds.state() == data::State::Insert ? QVariant() : ds.value(u"MANTENIMIENTOID");
    // The name stored before the edit is read from the database, because the record already holds
    // the new one. A new document has no id yet, so its stored name is empty.
    const QString almacenado =
        id.isNull()
            ? QString()
            : m_global.Datos()
                  .BDActual.scalar(QStringLiteral("SELECT IMAGEN FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {id})
                  .toString();
    const QString nombre = ds.value(u"IMAGEN").toString();
    m_cambioImagen = TArchivoAdjunto::Preparar(m_global, VentanaEjec.Vista, kTextosArchivoEjecucion, nombre, almacenado,
                                               VentanaEjec.ArchivoOrigen, QVariant(), QVariant(), id);
    // The name is kept trimmed and in capitals, so " foto1.jpg " is stored as FOTO1.JPG. A blank
    // name is stored as null and not as an empty text.
    const QString mayusculas = nombre.trimmed().toUpper();
    ds.setValue(u"IMAGEN", mayusculas.isEmpty() ? QVariant() : QVariant(mayusculas));
}

// Inserts a new header and always ends in an abort, so the dataset does not post the row again.
// Number and prefix are copied first, because the dataset is later reloaded and the number is
// still needed for the counter and the audit row.
void TReglasMantenimiento::InsertarCabecera(const TTipo& tipo, data::ClientDataSet& ds) {
    const QString numero = ds.value(u"NUMERO").toString().trimmed();
    const QString prefijo = ds.value(u"CODPREFIJO").toString();
    TInsertado insertado;
    try {
        // The header and its counter go in together: a refusal of either leaves both as they were.
        // The counter takes the number stored, lower than its own or not.
        db::Transaction t(m_global.Datos().BDActual, m_global.Transaccion);
        insertado = InsertarDesdeDatasetEn(t, ds, 3);
        // The current counter value is passed to the function but ignored: the document's own
        // number is written in its place.
        m_global.EscribeConsecutivo(t, QString::fromLatin1(tipo.tipoMov), prefijo,
                                    [&](const std::optional<QString>&) { return numero; });
        t.commit();
    } catch (const db::Error& e) {
        // Nothing was stored, so the pending image change is dropped, the reason shown and the new
        // record cancelled. The abort leaves the steps below to the committed case alone.
        m_cambioImagen.Descartar();
        MostrarFalloInsertar(e);
        ds.cancel();
        throw data::Abort();
    }
    TVentanaMantenimiento& v = Ventana(tipo);
    // Done only after the commit, so that the image never changes for a document that was refused.
    // The source path is then cleared; otherwise the next save would pass the same file to
    // Preparar again.
    m_cambioImagen.Aplicar();
    v.ArchivoOrigen.clear();
    m_global.GrabarLog({}, Texto(tipo.insertado) + numero);
    // The header dataset shows the new document alone (its prefix, number and kind).
    MostrarInsertado(ds, insertado);
    Llamar(v, v.ActualizaLookup);
    // The focus goes to the lines grid so that lines can be entered next. If the window reports
    // the grid as hidden, it goes to the lines' search box; without a Visible callback the grid is
    // taken as shown.
    if (v.Vista)
        v.Vista->focus(!v.Visible || v.Visible(V::GrillaLineas) ? V::GrillaLineas : V::BuscarLineas);
    throw data::Abort();
}

// Follows changed headers only, since new ones end in the abort of InsertarCabecera. The database
// has accepted the change by now, so the image can be applied and the audit row written.
void TReglasMantenimiento::CabeceraGrabada(const TTipo& tipo, data::ClientDataSet& ds) {
    TVentanaMantenimiento& v = Ventana(tipo);
    if (tipo.ejecucion) {
        m_cambioImagen.Aplicar();
        v.ArchivoOrigen.clear();
    }
    m_global.GrabarLog({}, Texto(tipo.editado) + ds.value(u"NUMERO").toString().trimmed());
    Llamar(v, v.ActualizaLookup);
}

// Handles the dataset's own writes, which are changes and deletions. A pending image change is
// discarded first, before the user is told. A refused deletion is reported as a document that has
// movements, any other refusal as data modified meanwhile.
void TReglasMantenimiento::CabeceraRechazada(const TTipo& tipo, data::UpdateError& e) {
    if (tipo.ejecucion)
        m_cambioImagen.Descartar();
    // The dataset then cancels the pending change and reads the headers again.
    if (e.change == data::Change::Delete)
        interaction::service().warning(QStringLiteral("El documento tiene movimiento. No se puede eliminar !!"));
    else
        interaction::service().warning(data::kDatosModificados.toString());
}

void TReglasMantenimiento::CabeceraAntesDeBorrar(const TTipo& tipo, data::ClientDataSet& ds) {
    if (!interaction::service().confirm(Texto(tipo.preguntaBorrar), interaction::Button::No))
        throw data::Abort();
    // Kept for CabeceraBorrada, which runs when the deleted record is no longer the current one.
    // Both kinds share this member, so it holds only the latest deletion.
    m_numeroBorrado = ds.value(u"NUMERO").toString().trimmed();
}

void TReglasMantenimiento::CabeceraBorrada(const TTipo& tipo) {
    m_global.GrabarLog({}, Texto(tipo.borrado) + m_numeroBorrado);
    const TVentanaMantenimiento& v = Ventana(tipo);
    Llamar(v, v.ActualizaLookup);
}

// Acts only while the header list shows and has not been focused yet. The flag is raised before
// the focus moves, so scrolls set off by it do not repeat the step. Focus passes through the
// search box and ends on the list.
void TReglasMantenimiento::CabeceraDesplazada(const TTipo& tipo) {
    TVentanaMantenimiento& v = Ventana(tipo);
    if (!v.Vista || !v.ListaVisible || !v.ListaVisible() || m_global.GrillaEnfocada)
        return;
    m_global.GrillaEnfocada = true;
    v.Vista->focus(V::BuscarCabecera);
    v.Vista->focus(V::ListaCabecera);
}

// Checks a line, puts the article's id in it and looks for clashing dates. Programmes are compared
// by responsible and periodicity, executions by date alone. A new line is then inserted here and
// the post aborted; a changed one is left for the dataset to write.
void TReglasMantenimiento::LineaAntesDeGrabar(const TTipo& tipo, data::ClientDataSet& ds) {
    db::Attachment& base = m_global.Datos().BDActual;
    const QString codigo = Caja(tipo, V::CajaArticulo).trimmed();
    if (codigo.isEmpty())
        Rechazar(tipo, QStringLiteral("Debe digitar el código del Artículo "), V::CajaArticulo);
    db::Statement q(base, QStringLiteral("SELECT MATID, PERIODICIDAD FROM MATERIAL WHERE CODIGO = ?"));
    q.bind(codigo);
    q.execute();
    // Everything needed is copied out before the statement is closed, and the refusal comes after
    // that. A null periodicity counts as 0.
    const bool existe = q.next();
    const QVariant matId = existe ? q.value(0) : QVariant();
    const int periodicidad = existe && !q.isNull(1) ? q.asInt(1) : 0;
    q.close();
    if (!existe)
        Rechazar(tipo, QStringLiteral("El Artículo no existe!! "), V::CajaArticulo);
    if (!EnGruposPermitidos(m_global, matId.toString()))
        Rechazar(tipo, QStringLiteral("El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! "),
                 V::CajaArticulo);
    ds.setValue(u"MATID", matId.toInt());
    const QDate fecha = FechaMostrada(tipo, V::CajaFechaMnto, ds, "FECHAMNTO");
    if (fecha.isNull())
        Rechazar(tipo, QStringLiteral("Debe asignar la fecha de mantenimiento"), V::CajaFechaMnto);
    // The line itself is left out of the comparisons when it is being changed (ids are never
    // negative).
    const QVariant propia = ds.state() == data::State::Insert || ds.value(u"DEMANTENIMIENTOID").isNull()
                                ? QVariant(-1)
                                : ds.value(u"DEMANTENIMIENTOID");
    if (!tipo.ejecucion) {
        // A line may be planned for any month of the working year, whereas the header's date must
        // also fall in the selected month.
        if (fecha.year() != m_global.AnoTrabajo.toInt())
            Rechazar(tipo, QStringLiteral("Fecha no Pertenece al Año Seleccionado!!"), V::CajaFechaMnto);
        // Another programme line of the asset for the same responsible closer than its periodicity
        // (both bounds strict), or on the same date; without periodicity only the same date.
        const QVariant responsable = (m_datos.*tipo.cabecera).value(u"RESPONSABLE");
        // With a periodicity of 30 and the date 15/06/2024, the bounds are 16/05/2024 and
        // 15/07/2024: another line on 14/07 is refused and one on 15/07 is accepted. With 0 both
        // bounds are the date itself, the range is empty and only the equality can match.
        const QVariant cercana = base.scalar(
            QStringLiteral("SELECT FIRST 1 d.DEMANTENIMIENTOID FROM DEMANTENIMIENTO d INNER JOIN MANTENIMIENTO m ON "
                           "m.MANTENIMIENTOID = d.MANTENIMIENTOID WHERE m.TIPOMOV = 'PR' AND m.RESPONSABLE = ? AND "
                           "d.MATID = ? AND d.DEMANTENIMIENTOID <> ? AND (d.FECHAMNTO = ? OR "
                           "(d.FECHAMNTO > ? AND d.FECHAMNTO < ?))"),
            {responsable, matId, propia, Fecha(fecha), Fecha(fecha.addDays(-periodicidad)),
             Fecha(fecha.addDays(periodicidad))});
        if (!cercana.isNull())
            Rechazar(tipo,
                     QStringLiteral("Material ") + codigo +
                         QStringLiteral(" tiene Programación asignada entre esas Fechas!!"),
                     V::CajaFechaMnto);
    } else {
        // An asset can have one execution per date, whoever is responsible. Lines of the same
        // document count as well, apart from the one being changed. The prefix and number found
        // are named in the message.
        db::Statement otra(base, QStringLiteral("SELECT FIRST 1 m.CODPREFIJO, m.NUMERO FROM DEMANTENIMIENTO d INNER "
                                                "JOIN MANTENIMIENTO m ON m.MANTENIMIENTOID = d.MANTENIMIENTOID WHERE "
                                                "m.TIPOMOV = 'EJ' AND d.MATID = ? AND d.FECHAMNTO = ? "
                                                "AND d.DEMANTENIMIENTOID <> ?"));
        otra.bind(matId, Fecha(fecha), propia);
        otra.execute();
        if (otra.next()) {
            // Built before the close, while the statement still stands on the row found.
            const QString ejecucion = otra.asString(0) + u' ' + otra.asString(1);
            otra.close();
            Rechazar(tipo,
                     QStringLiteral("Material ") + codigo + QStringLiteral(" tiene Ejecución ") + ejecucion +
                         QStringLiteral(", asignada en esta Fecha "),
                     V::CajaFechaMnto);
        }
        otra.close();
    }
    // Kept for LineaGrabada, which writes the audit row of a changed line once the database has
    // accepted it. New lines are logged below with the code at hand.
    m_articuloLinea = codigo;
    if (ds.state() != data::State::Insert)
        return;
    const TVentanaMantenimiento& v = Ventana(tipo);
    // Only an accepted insert is logged; otherwise the new record is cancelled. The line boxes are
    // refilled in both cases, and the abort keeps the dataset from inserting the line again.
    if (InsertarDesdeDatasetEn(base, ds, 0))
        m_global.GrabarLog({}, Texto(tipo.lineaInsertada) + codigo);
    else
        ds.cancel();
    Llamar(v, v.ActualizaLookupDe);
    throw data::Abort();
}

void TReglasMantenimiento::LineaGrabada(const TTipo&) {
    m_global.GrabarLog({}, QStringLiteral("Edita Detalle artículo ") + m_articuloLinea);
}

// Looks up the article's code while the line still exists, because LineaBorrada needs it for the
// audit row and the line itself holds only the id.
void TReglasMantenimiento::LineaAntesDeBorrar(const TTipo&, data::ClientDataSet& ds) {
    if (!interaction::service().confirm(QStringLiteral("Eliminar Artículo ?"), interaction::Button::No))
        throw data::Abort();
    m_articuloLinea = NombrePorId(m_global, "SELECT CODIGO FROM MATERIAL WHERE MATID = ?", ds.value(u"MATID"));
}

// Written after the deletion was accepted; the lines are then read again from the database.
void TReglasMantenimiento::LineaBorrada(const TTipo& tipo, data::ClientDataSet& ds) {
    m_global.GrabarLog({}, Texto(tipo.lineaBorrada) + m_articuloLinea.trimmed());
    ds.refresh();
}

// Fills the article's code and name for display. Nothing is calculated without a window or while
// the header list shows; a window that gives no ListaVisible callback is treated as showing the
// document, so its lines are named.
void TReglasMantenimiento::CalcularLinea(const TTipo& tipo, data::ClientDataSet& ds) {
    const TVentanaMantenimiento& v = Ventana(tipo);
    if (!v.Vista || (v.ListaVisible && v.ListaVisible()))
        return;
    NombrarArticulo(m_global, ds, ds.value(u"MATID"), "codmat", "desmat");
}
