/*
 * Checks, saves and logs novelties and novelty types through handlers hung on two datasets.
 * Instalar ties the rules to a TNovedades, which also carries the state that passes from one event
 * to the next: the picked image, the prepared file change and what a deletion must remember. An
 * insert is carried out inside beforePost and ends in data::Abort, while an edit goes on through
 * the dataset and is logged in afterPost. The beforeDelete handlers have to run before their
 * afterDelete partners, which read what was kept there.
 */
#include "documents/U_Novedades.h"

#include "documents/U_PasosDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDate>

namespace {

// Both tests are needed: a null view means no form to answer, and calling an empty std::function
// would throw std::bad_function_call.
void Llamar(const interaction::View* vista, const std::function<void()>& llamada) {
    if (vista && llamada)
        llamada();
}

// A refused apply: a change says so, a deletion comes back silently; the dataset is read again.
void RechazoAplicado(data::ClientDataSet&, data::UpdateError& e) {
    if (e.change != data::Change::Delete)
        interaction::service().message(data::kDatosModificados.toString());
}

} // namespace

TNovedades::TNovedades(db::Attachment& base) : TNovedad(base), TTiponovedad(base) {
    // The size goes with the left(300) in onCalcFields; change the two together.
    TNovedad.addField(data::FieldDef{.name = QStringLiteral("descrip"),
                                     .kind = data::FieldKind::Text,
                                     .size = 300,
                                     .role = data::FieldRole::Calculated});
}

TReglasNovedades::TReglasNovedades(TGlobalC& global) : m_global(global) {}

// The handlers hold this and n without owning them, so both must outlive the datasets' events, and
// n must not move once installed.
void TReglasNovedades::Instalar(TNovedades& n) const {
    auto& e = n.TNovedad.on;
    e.onNewRecord = [](data::ClientDataSet& ds) { ds.setValue(u"CODPREFIJO", QStringLiteral("00")); };
    e.beforePost = [this, &n](data::ClientDataSet& ds) { TNovedadBeforePost(n, ds); };
    e.afterPost = [this, &n](data::ClientDataSet& ds) { TNovedadAfterPost(n, ds); };
    e.beforeDelete = [this, &n](data::ClientDataSet& ds) { TNovedadBeforeDelete(n, ds); };
    e.afterDelete = [this, &n](data::ClientDataSet& ds) { TNovedadAfterDelete(n, ds); };
    // A row without NOVEDADID gets no descrip; a NOVEDAD text of 450 characters shows its first
    // 300.
    e.onCalcFields = [](data::ClientDataSet& ds) {
        if (!ds.value(u"NOVEDADID").isNull())
            ds.setValue(u"descrip", ds.value(u"NOVEDAD").toString().left(300));
    };
    e.onUpdateError = [&n](data::ClientDataSet& ds, data::UpdateError& error) {
        // The row was refused, so its prepared file change is dropped first and cannot be carried
        // out for data the database does not hold.
        n.CambioImagen.Descartar();
        RechazoAplicado(ds, error);
    };
    auto& t = n.TTiponovedad.on;
    t.beforePost = [this, &n](data::ClientDataSet& ds) { TTiponovedadBeforePost(n, ds); };
    // Logs edits: an insert has already left beforePost with an Abort and written its own log row.
    t.afterPost = [this](data::ClientDataSet& ds) {
        m_global.GrabarLog({}, QStringLiteral("Editar Tipo de Novedad ") + ds.value(u"CODIGO").toString());
    };
    t.beforeDelete = [this, &n](data::ClientDataSet& ds) { TTiponovedadBeforeDelete(n, ds); };
    // Uses the code kept by beforeDelete, because the deleted row can no longer be read from the
    // dataset.
    t.afterDelete = [this, &n](data::ClientDataSet&) {
        m_global.GrabarLog({}, QStringLiteral("Borrar Tipo de Novedad No. ") + n.TipoBorrado);
    };
    t.onUpdateError = RechazoAplicado;
}

// No return follows a RechazarEn, so each step counts on a refusal leaving the method. The image
// comes after every check, and before the insert, which needs n.CambioImagen.
void TReglasNovedades::TNovedadBeforePost(TNovedades& n, data::ClientDataSet& ds) const {
    interaction::View* v = n.Vista;
    if (ds.value(u"NUMERO").toString().trimmed().isEmpty())
        RechazarEn(v, QString::fromUtf8("Debe asignar un número a la Novedad  "), QStringLiteral("EdCampo1"));
    const QVariant fecha = ds.value(u"FECHA");
    if (fecha.isNull())
        RechazarEn(v, QString::fromUtf8("Debe asignar la fecha al documento"), QStringLiteral("DBFecha"));
    const QDate dia = fecha.toDateTime().date();
    // Two digits, as text, for the comparison and for MES: a date in March gives "03".
    const QString mes = QStringLiteral("%1").arg(dia.month(), 2, 10, QLatin1Char('0'));
    if (mes != m_global.PeriodoActual() || dia.year() != m_global.AnoDeTrabajo())
        RechazarEn(v, QString::fromUtf8("La fecha asignada al documento no corresponde al año y periodo seleccionados"),
                   QStringLiteral("DBFecha"));
    ds.setValue(u"MES", mes);
    // An inactive third party is refused by its own message alone, the focus left where it is.
    const TModoTercero sinFoco{.enfocarInactivo = false};
    // The ids come from the codes typed in the form's boxes, not from the dataset, and are stored
    // as integers.
    ds.setValue(u"TERID",
                TerceroDeCaja(m_global, v, QStringLiteral("Edtercero"), "Debe digitar el código del tercero !", sinFoco)
                    .toInt());
    ds.setValue(u"REVISADO", TerceroDeCaja(m_global, v, QStringLiteral("Edrevisa"),
                                           "Debe digitar el código del que Revisa !", sinFoco)
                                 .toInt());
    const QString articulo = QStringLiteral("EdArticulo");
    const QString matId = IdDeCaja(m_global, v, articulo, "MATERIAL", "MATID", "CODIGO",
                                   "Debe digitar el código del Bien ", "El Bien no existe!! ");
    // Works on the id, so it can only follow the lookup of the typed code.
    if (!EnGruposPermitidos(m_global, matId))
        RechazarEn(v, QString::fromUtf8("El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! "),
                   articulo);
    ds.setValue(u"MATID", matId.toInt());
    ds.setValue(u"TIPONOVEDADID",
                IdDeCaja(m_global, v, QStringLiteral("edtiponovedad"), "TIPONOVEDAD", "TIPONOVEDADID", "CODIGO",
                         "Debe digitar el código del Tipo de Novedad !", "Tipo de Novedad No existe!")
                    .toInt());
    // Required for every novelty, with or without an image.
    if (m_global.LeeVariable(TAdjuntos::Ajuste).trimmed().isEmpty())
        RechazarEn(v,
                   QString::fromUtf8(
                       "Debe Configurar la Ruta de la Carpeta Imagenes de Novedades en Configuraciones Generales"),
                   QStringLiteral("DBArchivo"));
    CopiarImagenNovedad(n, ds);
    // An edit is applied by the dataset, its image's file work after it.
    if (ds.state() == data::State::Insert)
        InsertarNovedad(n, ds);
}

void TReglasNovedades::CopiarImagenNovedad(TNovedades& n, data::ClientDataSet& ds) const {
    const QVariant id = ds.value(u"NOVEDADID");
    // Read from the database because the dataset already holds the new name; a row without an id
    // has no stored name.
    const QString almacenada =
        id.isNull() ? QString()
                    : m_global.Datos()
                          .BDActual.scalar(QStringLiteral("SELECT IMAGEN FROM NOVEDAD WHERE NOVEDADID = ?"), {id})
                          .toString();
    const QString nombre = ds.value(u"IMAGEN").toString();
    // Replaced at every save, so nothing prepared for an earlier record is left in it.
    n.CambioImagen = TArchivoAdjunto::Preparar(m_global, n.Vista, kTextosArchivoNovedad, nombre, almacenada,
                                               n.ImagenElegida, QVariant(), id);
    const QString mayusculas = nombre.trimmed().toUpper();
    // A blank name is stored as null, not as an empty text.
    ds.setValue(u"IMAGEN", mayusculas.isEmpty() ? QVariant() : QVariant(mayusculas));
}

// Ends in Abort whether or not a number came back: on success the row is already inserted and the
// dataset must not insert it again; on failure there is no log and no refresh.
void TReglasNovedades::InsertarNovedad(TNovedades& n, data::ClientDataSet& ds) const {
    const std::optional<QString> numero =
        InsertarNumerado(m_global, ds, QStringLiteral("NV"), n.CambioImagen, [&n] { n.ImagenElegida.clear(); });
    if (numero) {
        m_global.GrabarLog({}, QStringLiteral("Insertar Novedad ") + *numero);
        Llamar(n.Vista, n.ActualizaLookup);
    }
    throw data::Abort();
}

void TReglasNovedades::TNovedadAfterPost(TNovedades& n, data::ClientDataSet& ds) const {
    // The file work waits until here because the edit has now been accepted; the picked path is
    // then cleared so that the next edit starts without one.
    n.CambioImagen.Aplicar();
    n.ImagenElegida.clear();
    m_global.GrabarLog({}, QStringLiteral("Editar Novedad ") + ds.value(u"NUMERO").toString());
}

void TReglasNovedades::TNovedadBeforeDelete(TNovedades& n, data::ClientDataSet& ds) const {
    const bool si = interaction::service().confirm(QStringLiteral("Eliminar la Novedad "), interaction::Button::No);
    // Before the test of the answer, so the focus returns to the form after a No as well.
    Llamar(n.Vista, n.Enfocar);
    if (!si)
        throw data::Abort();
    // Kept now, since afterDelete runs when the row is gone.
    n.NumeroBorrado = ds.value(u"NUMERO").toString().trimmed();
    n.ImagenBorrada = ds.value(u"IMAGEN").toString().trimmed();
}

void TReglasNovedades::TNovedadAfterDelete(TNovedades& n, data::ClientDataSet&) const {
    // The file goes once its row is gone.
    const TAdjuntos carpeta(m_global);
    // The order of the tests matters: a novelty without image never touches the folder, a file
    // already missing passes in silence, and only a failed removal warns. The deletion is logged
    // in each case.
    if (!n.ImagenBorrada.isEmpty() && carpeta.Existe(n.ImagenBorrada) && !carpeta.Eliminar(n.ImagenBorrada))
        interaction::service().warning(QStringLiteral("No se Pudo Actualizar el Archivo ") + n.ImagenBorrada +
                                       QStringLiteral(" en la Carpeta Compartida"));
    m_global.GrabarLog({}, QStringLiteral("Borrar Novedad No. ") + n.NumeroBorrado);
}

void TReglasNovedades::TTiponovedadBeforePost(TNovedades& n, data::ClientDataSet& ds) const {
    const QString codigo = ds.value(u"CODIGO").toString();
    if (codigo.trimmed().isEmpty())
        RechazarEn(n.VistaTipos, QString::fromUtf8("Debe asignar un código al Tipo de Novedad  "),
                   QStringLiteral("EdCampo1"));
    if (ds.value(u"DESCRIPCION").toString().trimmed().isEmpty())
        RechazarEn(n.VistaTipos, QString::fromUtf8("Debe asignar un nombre al Tipo de Novedad  "),
                   QStringLiteral("DBdescripcion"));
    // An edit needs only the two checks above; the dataset applies it.
    if (ds.state() != data::State::Insert)
        return;
    if (InsertarDesdeDatasetEn(m_global.Datos().BDActual, ds, 1))
        m_global.GrabarLog({}, QStringLiteral("Insertar Tipo de Novedad ") + codigo);
    // Reached by inserts alone, done or not, to keep the dataset from posting the row a second
    // time.
    throw data::Abort();
}

// Same order as for a novelty: ask, give back the focus, then abort or keep the code for the log.
void TReglasNovedades::TTiponovedadBeforeDelete(TNovedades& n, data::ClientDataSet& ds) const {
    const bool si =
        interaction::service().confirm(QStringLiteral("Eliminar Tipo de Novedad "), interaction::Button::No);
    Llamar(n.VistaTipos, n.EnfocarTipos);
    if (!si)
        throw data::Abort();
    n.TipoBorrado = ds.value(u"CODIGO").toString().trimmed();
}
