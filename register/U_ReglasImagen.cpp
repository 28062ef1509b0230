/*
 * Keeps the images and documents attached to an asset: it lists them, previews, searches, exports
 * and opens them, and turns a post of the TImagen dataset into a database write plus a file copy.
 * The constructor hangs the record rules on the dataset's events, so an edit, post or delete made
 * anywhere on TImagen passes through them. A chosen file lives in m_numero and m_extension until
 * the save: a non-empty m_numero means that a new file waits to be copied. Abrir has to come
 * first, because it sets the asset that searches and saves use. The save does the work itself in
 * before post, inside its own transaction.
 */
#include "register/U_ReglasImagen.h"

#include "app/U_Adjuntos.h"
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTitulo = QStringLiteral("DBTitulo");
const QString kDescripcion = QStringLiteral("DBDescripcion");
const QString kNoGuardar = QStringLiteral("No se puede guardar archivo, verifique ruta ");
const QString kNoAbrir = QStringLiteral("No se puede abrir archivo");

// Written in capitals with the dot, because they are compared with what Extension returns. A
// format added here also needs a branch in Contenido and AbrirArchivo, or it would be accepted and
// then neither shown nor opened.
const QStringList kExtensiones = {QStringLiteral(".BMP"), QStringLiteral(".JPG"), QStringLiteral(".JPEG"),
                                  QStringLiteral(".PDF"), QStringLiteral(".DOC"), QStringLiteral(".DOCX")};

// The final extension of a file name in capitals, with its dot; empty when it has none.
QString Extension(const QString& archivo) {
    // Only the part after the last dot counts: "plano.v2.pdf" gives ".PDF", and "plano" gives an
    // empty text, which ElegirArchivo then refuses as an invalid format.
    const QString sufijo = QFileInfo(archivo).suffix();
    return sufijo.isEmpty() ? QString() : u'.' + sufijo.toUpper();
}

// Expects the extension in capitals with its dot; ".jpg" would not match.
bool EsImagen(const QString& extension) {
    return extension == u".BMP" || extension == u".JPG" || extension == u".JPEG";
}
bool EsWord(const QString& extension) {
    return extension == u".DOC" || extension == u".DOCX";
}

QString Texto(const data::ClientDataSet& ds, const char* campo) {
    return ds.value(QString::fromLatin1(campo)).toString();
}

// The current row's extension in capitals; empty when there is no row or it has none.
QString ExtensionDeFila(const data::ClientDataSet& ds) {
    // Tested first so that Exportar and AbrirArchivo can use the empty result as their single test
    // for having nothing to work on.
    if (!ds.isActive() || ds.isEmpty())
        return QString();
    return Texto(ds, "EXTENSION").trimmed().toUpper();
}

// Starts an outside program; one that cannot be started is told in an error box.
void Lanzar(const std::function<void()>& lanzar) {
    try {
        // Only a failed start is handled here; any other exception goes on to the caller.
        lanzar();
    } catch (const interaction::StartError& e) {
        interaction::service().error(e.message());
    }
}

} // namespace

TReglasImagen::TReglasImagen(TDatosAc& datosAc, TGlobalC& global) : m_datosAc(datosAc), m_global(global) {
    // The handlers capture this object, so it must outlive their use; the destructor takes them
    // off again.
    data::Events& on = m_datosAc.TImagen.on;
    on.beforeEdit = [this](data::ClientDataSet&) { AntesDeEditar(); };
    on.beforePost = [this](data::ClientDataSet&) { AntesDeGrabar(); };
    on.afterPost = [this](data::ClientDataSet&) { DespuesDeGrabar(); };
    on.beforeDelete = [this](data::ClientDataSet&) { AntesDeBorrar(); };
    on.afterDelete = [this](data::ClientDataSet&) { DespuesDeBorrar(); };
    on.onCalcFields = [this](data::ClientDataSet&) { Calcular(); };
    on.onUpdateError = [this](data::ClientDataSet&, data::UpdateError& e) { AlRechazar(e); };
}

TReglasImagen::~TReglasImagen() {
    // Replaces the whole set of events, so that the dataset, which lives on, cannot call into a
    // destroyed object.
    m_datosAc.TImagen.on = {};
}

data::ClientDataSet& TReglasImagen::DataSet() const noexcept {
    return m_datosAc.TImagen;
}

void TReglasImagen::Abrir(const QVariant& matId) {
    // Kept for later: Buscar filters by it and AntesDeGrabar writes it into the row.
    m_matId = matId;
    m_filtro.clear();
    DataSet().setIndexFieldNames(QStringLiteral("NOMBRE"));
    try {
        m_datosAc.AbrirImagenes(matId);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

void TReglasImagen::NuevaImagen() {
    // No insert event is handled here, so this is what clears the previous file. Contenido also
    // leaves the extension of the row it showed in m_extension, and with that left over the save
    // would accept a new image without any file chosen.
    m_extension.clear();
    m_numero.clear();
}

bool TReglasImagen::ElegirArchivo() {
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Open;
    pedido.title = QStringLiteral("Abrir Archivo Plano");
    pedido.folder = m_global.Rutas.Ruta(QStringLiteral("c:\\"));
    pedido.filters = {QStringLiteral("Todos (*.BMP; *.JPG; *.JPEG; *.PDF; *.DOC; *.DOCX)")};
    const std::optional<QString> archivo = interaction::service().chooseFile(pedido);
    if (!archivo)
        return false;
    // The format is checked before a number is drawn, so a refused file changes neither the number
    // nor the record.
    const QString extension = Extension(*archivo);
    if (!kExtensiones.contains(extension)) {
        interaction::service().warning(QStringLiteral("Formato de archivo no valido"));
        return false;
    }
    m_numero = m_global.SiguienteConsecutivo(Documento, Prefijo);
    data::ClientDataSet& ds = DataSet();
    // With number "125" and the file "plano.pdf" the proposed name is "125.PDF"; RUTA keeps the
    // full source path, from which the preview and the save read.
    ds.setValue(QStringLiteral("NOMBREARCHIVO"), QString(m_numero + extension));
    ds.setValue(QStringLiteral("RUTA"), *archivo);
    m_extension = extension;
    return true;
}

QString TReglasImagen::Marcador(const QString& archivo) const {
    return TRutas::Unir(m_global.Rutas.Instalacion(), archivo);
}

TContenidoImagen TReglasImagen::Contenido() {
    const data::ClientDataSet& ds = DataSet();
    TContenidoImagen c;
    if (!ds.isActive() || ds.isEmpty())
        return c;
    // A file counts as chosen only while the record is being inserted or edited. Its bytes then
    // come from RUTA, since the copy is made only at the save; otherwise they come from the
    // attachments under NOMBREARCHIVO.
    const bool elegido = !m_numero.isEmpty() && (ds.state() == data::State::Insert || ds.state() == data::State::Edit);
    const QString extension = elegido ? m_extension : Texto(ds, "EXTENSION").trimmed().toUpper();
    const QString nombre = Texto(ds, "NOMBREARCHIVO").trimmed();
    if (!elegido && (nombre.isEmpty() || extension.isEmpty()))
        return c;
    if (!elegido)
        m_extension = extension;
    // PDF and Word files are not read at all: an icon from the installation folder stands for
    // them.
    if (extension == u".PDF" || EsWord(extension)) {
        c.tipo = TContenidoImagen::Tipo::Marcador;
        c.marcador = Marcador(extension == u".PDF" ? QStringLiteral("pdf.ico") : QStringLiteral("pictures.png"));
        return c;
    }
    // ".ICO" cannot be chosen in ElegirArchivo, but a row that already has it is still shown as an
    // image.
    if (!EsImagen(extension) && extension != u".ICO")
        return c;
    try {
        if (elegido) {
            QFile archivo(Texto(ds, "RUTA"));
            if (!archivo.open(QIODevice::ReadOnly))
                throw TFalloAdjunto(archivo.fileName() + QStringLiteral(": ") + archivo.errorString());
            c.bytes = archivo.readAll();
        } else {
            c.bytes = TAdjuntos(m_global).Leer(nombre);
        }
        // Set only once the bytes are read, so after a failure the caller gets the content without
        // the image type.
        c.tipo = TContenidoImagen::Tipo::Imagen;
    } catch (const TFalloAdjunto& e) {
        interaction::service().error(e.Texto());
    }
    return c;
}

bool TReglasImagen::Buscar(const QString& campo, const QString& texto) {
    data::ClientDataSet& ds = DataSet();
    // The current statement, its values and the filter are kept so that a search that finds
    // nothing or fails can put the earlier list back.
    const QString sentencia = ds.commandText();
    const QVariantList parametros = ds.params();
    const QString filtro = m_filtro;
    m_filtro = campo + u'=' + texto;
    // The column comes from the window's own list of search columns.
    const QString columna = campo == u"NOMBRE" ? campo : QStringLiteral("NOMBRE");
    try {
        ds.close();
        // "*" lists every image of the asset; any other text is a beginning, so "PLA" searches
        // with LIKE 'PLA%'. The text travels as a parameter, while the column is joined into the
        // statement and so must be a fixed name.
        if (texto == u"*")
            ds.setCommandText(QStringLiteral("SELECT * FROM IMAGEN WHERE MATID = ? ORDER BY ") + columna, {m_matId});
        else
            ds.setCommandText(QStringLiteral("SELECT * FROM IMAGEN WHERE MATID = ? AND ") + columna +
                                  QStringLiteral(" LIKE ? ORDER BY ") + columna,
                              QVariantList{m_matId, QString(texto + u'%')});
        ds.open();
        if (!ds.isEmpty())
            return true;
        interaction::service().warning(QStringLiteral("Dato no Encontrado!!!"));
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    // Reached only without a result or after a database error; a successful search has already
    // returned and keeps its own statement.
    m_filtro = filtro;
    ds.close();
    ds.setCommandText(sentencia, parametros);
    ds.open();
    return false;
}

void TReglasImagen::Exportar() {
    const data::ClientDataSet& ds = DataSet();
    const QString extension = ExtensionDeFila(ds);
    if (extension.isEmpty())
        return;
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Save;
    pedido.title = QStringLiteral("Exportar Archivo");
    pedido.folder = m_global.Rutas.Ruta(QStringLiteral("c:\\"));
    pedido.filters = {QStringLiteral("Extension (*") + extension + u')'};
    const std::optional<QString> nombre = interaction::service().chooseFile(pedido);
    if (!nombre || nombre->isEmpty())
        return;
    // The row's extension is added to the name given: "foto" for a ".JPG" row becomes "foto.JPG".
    // A name containing ".PDF", in capitals or not, is used as it is.
    const QString destino =
        nombre->contains(QStringLiteral(".PDF"), Qt::CaseInsensitive) ? *nombre : *nombre + extension;
    if (!TAdjuntos(m_global).CopiarFuera(Texto(ds, "NOMBREARCHIVO").trimmed(), destino)) {
        interaction::service().warning(kNoGuardar);
        return;
    }
    if (extension == u".PDF")
        Lanzar([&] { interaction::service().open(interaction::ProgramRole::PdfReader, destino); });
    interaction::service().warning(QStringLiteral("Proceso finalizado"));
}

void TReglasImagen::AbrirArchivo() {
    const data::ClientDataSet& ds = DataSet();
    if (ExtensionDeFila(ds).isEmpty())
        return;
    const QString nombre = Texto(ds, "NOMBREARCHIVO").trimmed();
    const QString temporal = TAdjuntos::CarpetaTemporal();
    // The name must pass NombreSimple before it is joined to the temporary folder; the order of
    // the conditions ensures that no copy is tried with a name that fails it.
    if (temporal.isEmpty() || !TAdjuntos::NombreSimple(nombre) ||
        !TAdjuntos(m_global).CopiarFuera(nombre, temporal + nombre)) {
        interaction::service().warning(kNoAbrir);
        return;
    }
    const QString destino = temporal + nombre;
    // The program is chosen by the extension of the stored file name, not by the EXTENSION field
    // tested above.
    const QString final = Extension(nombre);
    interaction::Service& ui = interaction::service();
    if (final == u".PDF")
        Lanzar([&] { ui.open(interaction::ProgramRole::PdfReader, destino); });
    else if (EsImagen(final))
        Lanzar([&] { ui.open(interaction::ProgramRole::ImageViewer, destino); });
    else if (EsWord(final))
        Lanzar([&] { ui.open(destino); });
}

void TReglasImagen::Enfocar(const QString& caja) const {
    if (m_vista)
        m_vista->focus(caja);
}

// Never returns: the exception leaves the calling rule at once, which is why AntesDeGrabar has no
// return after its calls.
void TReglasImagen::Rechazar(const QString& mensaje, const QString& caja) const {
    interaction::service().warning(mensaje);
    Enfocar(caja);
    throw data::Abort();
}

void TReglasImagen::AntesDeEditar() {
    const data::ClientDataSet& ds = DataSet();
    // The title before the change, which the log entry of the edit names even if the user retitles
    // the image.
    m_tituloAnterior = Texto(ds, "NOMBRE");
    // An edit starts without a new file; the row's own extension is loaded so that the save does
    // not ask for one again.
    m_numero.clear();
    m_extension = Texto(ds, "EXTENSION").trimmed().toUpper();
}

void TReglasImagen::AntesDeGrabar() {
    data::ClientDataSet& ds = DataSet();
    const bool insertando = ds.state() == data::State::Insert;
    if (Texto(ds, "NOMBRE").trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe asignar Titulo a la Imagen"), kTitulo);
    if (Texto(ds, "OBSERVA").trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe asignar Descripcion a la Imagen"), kDescripcion);
    // Either content in ARCHIVO or a known extension is enough; the extension comes from a chosen
    // file or from the row being edited.
    if (ds.value(QStringLiteral("ARCHIVO")).toByteArray().isEmpty() && m_extension.isEmpty())
        Rechazar(QStringLiteral("Debe seleccionar el archivo que desea subir"), kDescripcion);
    ds.setValue(QStringLiteral("FECHA"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    if (!m_extension.isEmpty())
        ds.setValue(QStringLiteral("EXTENSION"), m_extension);
    ds.setValue(QStringLiteral("MATID"), m_matId);
    const TAdjuntos carpeta(m_global);
    if (!carpeta.Configurada())
        Rechazar(QStringLiteral("Debe asignar ruta carpeta de imagenes en Configuracion/Generales"), kDescripcion);

    // One transaction takes the number, makes the copy and stores the row; a failure at any step
    // rolls it back and the reservation removes the copy it made.
    db::Transaction transaccion(m_global.Datos().BDActual);
    // Declared after the transaction, so on an exception it is destroyed first, while the
    // transaction still exists.
    std::unique_ptr<TReservaAdjunto> reserva;
    try {
        if (!m_numero.isEmpty()) {
            // The number drawn at the choice is only a proposal: the save takes the one it may use.
            reserva = std::make_unique<TReservaAdjunto>(transaccion, m_global, carpeta, Documento, Prefijo, m_numero,
                                                        m_extension, Texto(ds, "RUTA"));
            ds.setValue(QStringLiteral("NOMBREARCHIVO"), reserva->Nombre());
        } else {
            // Without a newly chosen file the name stays. A copy is tried from RUTA only when the
            // folder lacks that file, and only the result Fallida stops the save.
            const QString nombre = Texto(ds, "NOMBREARCHIVO").trimmed();
            if (!carpeta.Existe(nombre) &&
                carpeta.CopiarSinReemplazar(Texto(ds, "RUTA"), nombre) == TAdjuntos::Copia::Fallida)
                throw TFalloAdjunto(nombre);
        }
    } catch (const TFalloAdjunto&) {
        Rechazar(kNoGuardar, kDescripcion);
    }
    // Read now because the cancel after an insert drops the record before the log needs the title.
    const QString titulo = Texto(ds, "NOMBRE");
    QVariant id = ds.value(QStringLiteral("IMAGENID"));
    try {
        if (insertando)
            id = InsertarDesdeDatasetEn(transaccion, ds, 1).id;
        else
            ds.applyPending(transaccion);
        transaccion.commit();
    } catch (const db::Error& e) {
        // Unlike the refusal below, this branch does not cancel, so the typed values are not
        // discarded here.
        MostrarFalloInsertar(e);
        Enfocar(kTitulo);
        throw data::Abort();
    } catch (const data::ApplyRefused& e) {
        // Another user changed the row first, or the database refused the change: nothing of the
        // save stays, the pending change is dropped and the row read again.
        interaction::service().error(e.isConflict() || e.message().isEmpty() ? data::kDatosModificados.toString()
                                                                             : e.message());
        ds.cancel();
        ds.refresh();
        throw data::Abort();
    }
    // Only after the commit: kept earlier, the copy would remain in the folder if the commit
    // failed.
    if (reserva)
        reserva->Conservar();
    if (insertando) {
        // The row is already stored through the transaction, so the pending record is dropped and
        // Terminar selects the image by the id the insert returned.
        ds.cancel();
        m_global.GrabarLog(QStringLiteral("371"), QStringLiteral("Insertar imagen ") + titulo);
        Terminar(id);
    }
    // An edit is stored in the rows by the post going on, written already; after post ends it.
}

void TReglasImagen::DespuesDeGrabar() {
    m_global.GrabarLog(QStringLiteral("372"), QStringLiteral("Edita Imagen ") + m_tituloAnterior);
    Terminar(DataSet().value(QStringLiteral("IMAGENID")));
}

void TReglasImagen::AlRechazar(data::UpdateError& error) {
    // Only deletions are told here; a refused edit is reported by AntesDeGrabar where it applies
    // the change.
    if (error.change == data::Change::Delete)
        interaction::service().warning(
            QStringLiteral("Imagen no se puede Eliminar. Posiblemente otro usuario la tenga Abierta!!!"));
}

void TReglasImagen::Terminar(const QVariant& imagenId) {
    // Cleared so that the next save does not take the number just used as a newly chosen file.
    m_numero.clear();
    m_filtro.clear();
    try {
        m_datosAc.selectImagen(imagenId);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

void TReglasImagen::AntesDeBorrar() {
    if (!interaction::service().confirm(QStringLiteral("Eliminar Imagen"), interaction::Button::No))
        throw data::Abort();
    // Kept before the deletion because the log entry is written afterwards, when the row is gone.
    m_tituloBorrado = Texto(DataSet(), "NOMBRE");
}

void TReglasImagen::DespuesDeBorrar() {
    m_global.GrabarLog(QStringLiteral("374"), QStringLiteral("Borrar Imagen No. ") + m_tituloBorrado);
}

void TReglasImagen::Calcular() {
    data::ClientDataSet& ds = DataSet();
    // A row without an id gets no summary; for the others Descrip holds at most the first 100
    // characters of OBSERVA.
    if (!ds.value(QStringLiteral("IMAGENID")).isNull())
        ds.setValue(QStringLiteral("Descrip"), Texto(ds, "OBSERVA").left(100));
}
