/*
 * Keeps the attachments folder in step with the database in two phases, and opens attached files
 * by extension. Preparar checks the name and copies the picked file in under a temporary name
 * before the row is saved; Aplicar gives it the final name after the save. A TCambioArchivo
 * dropped in between removes that copy in its destructor, so a refused save leaves the existing
 * files alone. Whoever holds the change must therefore keep it alive until the save has succeeded
 * and then call Aplicar.
 */
#include "documents/U_ArchivosAdjuntos.h"

#include "documents/U_Rechazo.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Transaction.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

const TTextosArchivo kTextosArchivoDocumento{
    .usado = "El Nombre del Archivo Seleccionado ya fue Utilizado en Otro Movimiento.",
    .sinCarpeta = "La Carpeta Compartida No se Encuentra Creada",
    .cajaCarpeta = "EdCodPrefijo",
};
const TTextosArchivo kTextosArchivoNovedad{
    .usado = "El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Novedad.",
    .sinCarpeta = "La Carpeta de Imagenes de Novedades No se Encuentra Creada",
    .cajaCarpeta = "EdCodPrefijo",
};

namespace {

const QString kCajaArchivo = QStringLiteral("DBArchivo");

// The path of the folder's file of that name whatever the case of its letters; empty when none.
QString Existente(const TAdjuntos& carpeta, const QString& nombre) {
    const QString ruta = carpeta.Ruta(nombre);
    // An exact match avoids listing the folder, and an empty path is returned as no file.
    if (ruta.isEmpty() || QFileInfo(ruta).isFile())
        return ruta;
    // QDir matches name filters without regard to case by default, so "FOTO.JPG" also finds
    // "foto.jpg" on a file system that tells them apart.
    const QStringList iguales = QDir(carpeta.Carpeta()).entryList({nombre}, QDir::Files | QDir::Hidden);
    return iguales.isEmpty() ? QString() : carpeta.Ruta(iguales.first());
}

// The file takes the name in one step, replacing a file of that name: until then the old one stays
// whole, and a failure leaves it as it was.
bool Reemplazar(const QString& origen, const QString& destino) {
    // The error becomes a result because the row is already saved when this runs: the caller can
    // warn, but not undo.
    try {
        files::moveReplacing(origen, destino);
    } catch (const files::Error&) {
        return false;
    }
    return true;
}

void Avisar(const QString& nombre) {
    interaction::service().warning(QStringLiteral("No se Pudo Actualizar el Archivo ") + nombre +
                                   QStringLiteral(" en la Carpeta Compartida"));
}

} // namespace

TCambioArchivo::~TCambioArchivo() {
    Descartar();
}

TCambioArchivo::TCambioArchivo(TCambioArchivo&& otro) noexcept
    : m_carpeta(std::move(otro.m_carpeta)), m_copia(std::move(otro.m_copia)), m_nombre(std::move(otro.m_nombre)),
      m_anterior(std::move(otro.m_anterior)) {
    // A moved-from optional still holds a value, so it is reset; otherwise the source could still
    // act on a folder and copy that now belong to the new object.
    otro.m_carpeta.reset();
    otro.m_copia.clear();
}

TCambioArchivo& TCambioArchivo::operator=(TCambioArchivo&& otro) noexcept {
    // On self-assignment Descartar would delete the very copy that is to be kept. For another
    // object, this one's own pending copy goes before the new one is taken over.
    if (this != &otro) {
        Descartar();
        m_carpeta = std::move(otro.m_carpeta);
        m_copia = std::move(otro.m_copia);
        m_nombre = std::move(otro.m_nombre);
        m_anterior = std::move(otro.m_anterior);
        otro.m_carpeta.reset();
        otro.m_copia.clear();
    }
    return *this;
}

void TCambioArchivo::Descartar() noexcept {
    // Only the temporary copy is deleted. Clearing both members afterwards makes a second call,
    // such as the destructor's, do nothing.
    if (m_carpeta && !m_copia.isEmpty())
        m_carpeta->Eliminar(m_copia);
    m_carpeta.reset();
    m_copia.clear();
}

void TCambioArchivo::Aplicar() {
    // No folder means there is nothing to do: Preparar found no change, or the change was already
    // applied or dropped.
    if (!m_carpeta)
        return;
    const TAdjuntos carpeta = *m_carpeta;
    // An empty result means the old file is not there, and the steps below then skip it without a
    // warning.
    const QString anterior = Existente(carpeta, m_anterior);
    if (!m_copia.isEmpty()) {
        // The copy takes the name over the file it replaces; only then do the file of the name
        // left and one of the same name in other letters go.
        const QString copia = carpeta.Ruta(m_copia);
        // From here the local path answers for the copy, which is either moved or removed below,
        // so Descartar must no longer know it.
        m_copia.clear();
        const QString destino = carpeta.Ruta(m_nombre);
        // Looked up before the move: afterwards the exact name would be found first, and an old
        // file in other letters would be missed.
        const QString viejo = Existente(carpeta, m_nombre);
        if (!Reemplazar(copia, destino)) {
            QFile::remove(copia);
            Avisar(m_nombre);
        } else {
            // With the name "A.PDF" and an old "a.pdf", a case-sensitive file system now holds
            // both and the old one goes. Where case is ignored, the lookup already returned the
            // destination, and the comparison keeps the new file from being deleted.
            if (!viejo.isEmpty() && viejo != destino && !QFile::remove(viejo))
                Avisar(m_nombre);
            // Going from "B.PDF" to "A.PDF" deletes "B.PDF". The comparisons spare the file just
            // placed and one already dealt with above.
            if (!anterior.isEmpty() && anterior != destino && anterior != viejo && !QFile::remove(anterior))
                Avisar(m_anterior);
        }
    } else if (!anterior.isEmpty()) {
        // A file of the new name is never written over.
        const QString nuevo = m_nombre.isEmpty() ? QString() : carpeta.Ruta(m_nombre);
        // With no new file picked, a cleared name deletes the old file and a changed name renames
        // it, provided the new name is free.
        const bool hecho =
            nuevo.isEmpty() ? QFile::remove(anterior) : !QFileInfo::exists(nuevo) && Reemplazar(anterior, nuevo);
        if (!hecho)
            Avisar(m_anterior);
    }
    m_carpeta.reset();
}

TCambioArchivo TArchivoAdjunto::Preparar(const TGlobalC& global, interaction::View* vista, const TTextosArchivo& textos,
                                         const QString& nombreRegistro, const QString& almacenadoRegistro,
                                         const QString& elegido, const QVariant& documento, const QVariant& novedad,
                                         const QVariant& mantenimiento) {
    // Both names are brought to one form, so " foto.jpg" and "FOTO.JPG" count as the same name and
    // cause no file work.
    const QString nombre = nombreRegistro.trimmed().toUpper();
    const QString almacenado = almacenadoRegistro.trimmed().toUpper();
    TCambioArchivo cambio;
    // A picked file counts only while the record still has a name; if the name was cleared, the
    // pick is ignored and the stored file is left for deletion.
    const bool otroArchivo = !elegido.isEmpty() && !nombre.isEmpty();
    if (!otroArchivo && nombre == almacenado)
        return cambio; // the stored file stays as it is
    TAdjuntos carpeta(global);
    if (!nombre.isEmpty()) {
        if (!TAdjuntos::NombreSimple(nombre))
            RechazarEn(vista, QStringLiteral("El Nombre del Archivo Seleccionado no es Valido."), kCajaArchivo);
        {
            // The block ends the transaction before the folder is touched, so it does not stay
            // open during a long copy.
            db::Transaction t(global.Datos().BDActual);
            if (TReservaAdjunto::NombreUsado(t, nombre, documento, novedad, mantenimiento))
                RechazarEn(vista, QString::fromUtf8(textos.usado), kCajaArchivo);
        }
        // Only the folder's last level is made.
        if (!QFileInfo(carpeta.Carpeta()).isDir())
            QDir().mkdir(carpeta.Carpeta());
        // The folder is tested again instead of relying on mkdir's result, so one created
        // meanwhile by somebody else is accepted too.
        if (!QFileInfo(carpeta.Carpeta()).isDir())
            RechazarEn(vista, QString::fromUtf8(textos.sinCarpeta), QString::fromLatin1(textos.cajaCarpeta));
    }
    if (otroArchivo) {
        // A fresh UUID, 32 hexadecimal digits plus ".tmp", keeps simultaneous saves from meeting
        // on one name.
        const QString copia = QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
        if (carpeta.CopiarSinReemplazar(elegido, copia) != TAdjuntos::Copia::Hecha)
            RechazarEn(vista,
                       QStringLiteral("No se Pudo Copiar el Archivo ") + elegido +
                           QStringLiteral(" a la Carpeta Compartida"),
                       kCajaArchivo);
        cambio.m_copia = copia;
    }
    // Setting the folder arms the change: without it both Aplicar and Descartar do nothing.
    cambio.m_carpeta = carpeta;
    cambio.m_nombre = nombre;
    // A new file picked under the unchanged name "A.PDF" still records "A.PDF" as the old name, so
    // a copy stored in other letters is found and removed.
    cambio.m_anterior = almacenado == nombre && !otroArchivo ? QString() : almacenado;
    return cambio;
}

// Extensions must be listed in capitals, since AbrirPorExtension compares them in capitals.
const TAperturaArchivo kAperturaNovedad{
    .programas = {{{QStringLiteral("PDF")}, interaction::ProgramRole::PdfReader},
                  {{QStringLiteral("XLS"), QStringLiteral("XLSX"), QStringLiteral("ODS"), QStringLiteral("CSV")},
                   interaction::ProgramRole::Spreadsheet},
                  {{QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"), QStringLiteral("PNG"),
                    QStringLiteral("GIF"), QStringLiteral("XPM"), QStringLiteral("ICO"), QStringLiteral("TIF"),
                    QStringLiteral("TIFF")},
                   interaction::ProgramRole::ImageViewer}},
    .otro = std::nullopt,
    .fallo = TAperturaArchivo::Fallo::Advertencia,
};

// DOC and DOCX are listed with no program on purpose: left out, they would fall to the image
// viewer in `otro`.
const TAperturaArchivo kAperturaEntrada{
    .programas = {{{QStringLiteral("XLS"), QStringLiteral("XLSX")}, interaction::ProgramRole::Spreadsheet},
                  {{QStringLiteral("PDF")}, interaction::ProgramRole::PdfReader},
                  {{QStringLiteral("DOC"), QStringLiteral("DOCX")}, std::nullopt}},
    .otro = interaction::ProgramRole::ImageViewer,
    .fallo = TAperturaArchivo::Fallo::Callado,
};

// The lists are shorter than those of novelties: GIF, TIF, ODS or CSV files go to the system's
// program here.
const TAperturaArchivo kAperturaSalida{
    .programas = {{{QStringLiteral("PDF")}, interaction::ProgramRole::PdfReader},
                  {{QStringLiteral("XLS"), QStringLiteral("XLSX")}, interaction::ProgramRole::Spreadsheet},
                  {{QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"), QStringLiteral("PNG"),
                    QStringLiteral("ICO")},
                   interaction::ProgramRole::ImageViewer}},
    .otro = std::nullopt,
    .fallo = TAperturaArchivo::Fallo::Error,
};

void AbrirPorExtension(const QString& ruta, const TAperturaArchivo& apertura) {
    const QString extension = QFileInfo(ruta).suffix().toUpper();
    // The fallback stands unless a list matches; a matching entry replaces it even when its
    // program is empty. A file without an extension gets the fallback.
    std::optional<interaction::ProgramRole> programa = apertura.otro;
    for (const TAperturaArchivo::Programa& p : apertura.programas)
        if (p.extensiones.contains(extension)) {
            programa = p.programa;
            break;
        }
    interaction::Service& ui = interaction::service();
    try {
        if (programa)
            ui.open(*programa, ruta);
        else
            ui.open(ruta);
    } catch (const interaction::StartError& e) {
        // Callado matches neither branch, so the failure ends here without a message. Exceptions
        // other than StartError pass to the caller.
        if (apertura.fallo == TAperturaArchivo::Fallo::Advertencia)
            ui.warning(e.message());
        else if (apertura.fallo == TAperturaArchivo::Fallo::Error)
            ui.error(e.message());
    }
}
