/*
 * Packs a company database, its log and a set of folders into one ZIP, and also checks a database
 * for damage and extracts single entries. Escribir closes the company connection and calls
 * Empacar, which fills an Archivo; libzip then writes through the callbacks of Salida. File
 * contents are read only when the archive is closed, so the sources must stay unchanged until
 * cerrar returns. The target is replaced as the last step, so a failure before that leaves an
 * earlier copy as it was. Results travel in TResultado, which AvisarNoEscrita turns into warnings.
 */
#include "app/U_CopiaComprimida.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Rutas.h"
#include "platform/db/Attachment.h"
#include "platform/db/Attachments.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <zip.h>

namespace {

// Where libzip writes an archive: a file of the target's folder that has no name while it is
// written (a failure or a kill leaves nothing behind), given a name beside the target only once
// the archive is whole and flushed. On a file system without unnamed files it is written under a
// hidden name beside the target from the start, removed on failure.
class Salida {
public:
    explicit Salida(QString destino) : m_destino(std::move(destino)) { zip_error_init(&m_error); }
    ~Salida() {
        descartar();
        zip_error_fini(&m_error);
    }
    Salida(const Salida&) = delete;
    Salida& operator=(const Salida&) = delete;

    // libzip calls back into this object through the pointer given here, so the object must stay
    // at its address and outlive the archive; that is why copying is disabled.
    zip_source_t* fuente() { return zip_source_function_create(&Salida::orden, this, nullptr); }
    bool completa() const noexcept { return m_completa; }
    // The whole archive under a name beside the target; empty when it could not be named.
    QString nombrar() {
        if (!m_completa)
            return {};
        // The file already has a name on the fallback path and is only handed over. Emptying
        // m_nombre keeps descartar from removing it; from here on the caller owns the file.
        if (!m_nombre.isEmpty()) {
            ::close(m_fd);
            m_fd = -1;
            return std::exchange(m_nombre, QString());
        }
        const QString lado = files::besideName(m_destino);
        // An unnamed file has no path to link from, so its descriptor's entry in /proc stands for
        // it. AT_SYMLINK_FOLLOW makes linkat link the open file instead of that symbolic link.
        const QByteArray enlace = "/proc/self/fd/" + QByteArray::number(m_fd);
        const bool hecho = ::linkat(AT_FDCWD, enlace.constData(), AT_FDCWD, QFile::encodeName(lado).constData(),
                                    AT_SYMLINK_FOLLOW) == 0;
        ::close(m_fd);
        m_fd = -1;
        return hecho ? lado : QString();
    }

private:
    // Answers each request libzip makes of the source. Failures go through falla, which records
    // the cause and returns -1; libzip then collects the cause with ZIP_SOURCE_ERROR.
    static zip_int64_t orden(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t cmd) {
        auto* s = static_cast<Salida*>(estado);
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT: // a new archive: nothing to read
            // This pair of codes tells libzip that no archive exists yet, so it starts a new one
            // instead of reporting an error.
            return s->falla(ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s->m_error, datos, largo);
        // Nothing is released for these requests: the descriptor belongs to Salida and is still
        // needed by nombrar after libzip has freed the source.
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_BEGIN_WRITE:
            return s->abrir();
        case ZIP_SOURCE_WRITE: {
            const ssize_t n = ::write(s->m_fd, datos, largo);
            // A partial write is a failure and is not continued: 4096 bytes written out of 8192 is
            // reported as a full disk.
            return n == static_cast<ssize_t>(largo) ? n : s->falla(ZIP_ER_WRITE, n < 0 ? errno : ENOSPC);
        }
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, datos, largo, &s->m_error);
            if (!a)
                return -1;
            return ::lseek(s->m_fd, a->offset, a->whence) < 0 ? s->falla(ZIP_ER_SEEK, errno) : 0;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t p = ::lseek(s->m_fd, 0, SEEK_CUR);
            return p < 0 ? s->falla(ZIP_ER_TELL, errno) : p;
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            // Flushed before the flag is set, because nombrar gives a name only to an archive
            // marked as complete.
            if (::fsync(s->m_fd) != 0)
                return s->falla(ZIP_ER_WRITE, errno);
            s->m_completa = true;
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            s->descartar();
            return 0;
        default:
            return s->falla(ZIP_ER_OPNOTSUPP, 0);
        }
    }
    zip_int64_t falla(int codigo, int sistema) {
        zip_error_set(&m_error, codigo, sistema);
        return -1;
    }
    zip_int64_t abrir() {
        descartar();
        const QByteArray carpeta = QFile::encodeName(QFileInfo(m_destino).absolutePath());
        m_fd = ::open(carpeta.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        // These codes are taken to mean that unnamed files are not supported here. Any other, such
        // as a denied permission, is reported without trying a named file. O_EXCL keeps the
        // fallback from writing over an existing file.
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            m_nombre = files::besideName(m_destino);
            m_fd = ::open(QFile::encodeName(m_nombre).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
            if (m_fd < 0)
                m_nombre.clear();
        }
        return m_fd < 0 ? falla(ZIP_ER_TMPOPEN, errno) : 0;
    }
    // Can be called at any stage and more than once, since it resets what it releases. After
    // nombrar there is neither descriptor nor name left, so the handed-over file is not touched.
    void descartar() noexcept {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_nombre.isEmpty())
            QFile::remove(std::exchange(m_nombre, QString()));
        m_completa = false;
    }

    QString m_destino;
    zip_error_t m_error;
    int m_fd = -1;
    QString m_nombre; // the file's name when it could not be written unnamed
    bool m_completa = false;
};

// A ZIP archive written with libzip into a Salida; discarded unless closed.
class Archivo {
public:
    explicit Archivo(const QString& nombre) : m_salida(nombre) {
        zip_source_t* fuente = m_salida.fuente();
        if (!fuente)
            return;
        // On success the archive owns the source; on failure it still has to be freed here, and
        // m_zip stays null, which abierto reports.
        m_zip = zip_open_from_source(fuente, ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        if (!m_zip)
            zip_source_free(fuente);
    }
    // Discarding comes before m_salida is destroyed, as it must, because libzip may still call
    // back into it.
    ~Archivo() {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archivo(const Archivo&) = delete;
    Archivo& operator=(const Archivo&) = delete;
    bool abierto() const noexcept { return m_zip != nullptr; }
    bool agregar(const QString& archivo, const QString& nombre) {
        // Read when the archive is closed: a file that cannot be read now is refused now.
        QFile f(archivo);
        char byte = 0;
        // An empty file reads 0 bytes and is accepted; only a negative result, a read error,
        // refuses it.
        if (!f.open(QIODevice::ReadOnly) || f.read(&byte, 1) < 0)
            return false;
        zip_source_t* fuente = zip_source_file(m_zip, QFile::encodeName(archivo).constData(), 0, -1);
        if (!fuente)
            return false;
        // The archive takes over the source only if the entry is added, so a refused one is freed
        // here. An entry that already has this name is replaced.
        if (zip_file_add(m_zip, nombre.toUtf8().constData(), fuente, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(fuente);
            return false;
        }
        return true;
    }
    // The folder's files under its own name; the first one that cannot be added, or empty.
    QString agregarCarpeta(const QString& carpeta) {
        const QDir base(carpeta);
        const QString raiz = base.dirName();
        // Hidden files are included and linked folders are not followed. Only files become
        // entries, so an empty folder leaves no trace in the archive.
        QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString archivo = it.next();
            // For the folder /x/Datos, the file /x/Datos/a/b.txt is stored as Datos/a/b.txt.
            if (!agregar(archivo, raiz + QLatin1Char('/') + base.relativeFilePath(archivo)))
                return archivo;
        }
        return {};
    }
    // The archive written whole and put in the place of `nombre` with the permissions given.
    bool cerrar(const QString& nombre, std::optional<QFileDevice::Permissions> permisos) {
        // The reading and writing happen in this call. When it fails the archive still exists and
        // the destructor discards it; when it succeeds libzip has freed it, so the pointer must be
        // cleared.
        if (zip_close(m_zip) != 0)
            return false;
        m_zip = nullptr;
        const QString lado = m_salida.nombrar();
        if (lado.isEmpty())
            return false;
        try {
            files::moveReplacing(lado, nombre, permisos);
        } catch (const files::Error&) {
            // The file beside the target belongs to this method once it has been named, so a
            // failed replacement has to remove it.
            QFile::remove(lado);
            return false;
        }
        return true;
    }

private:
    Salida m_salida;
    zip_t* m_zip = nullptr;
};

} // namespace

namespace UCopiaComprimida {

TConexionCerrada::TConexionCerrada(db::Attachment& base) : m_base(base) {
    m_base.close();
}

TConexionCerrada::~TConexionCerrada() {
    // An exception must not leave a destructor, so a failed reopening is shown to the user and the
    // connection stays closed.
    try {
        m_base.open();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

QStringList Carpetas(TGlobalC& global) {
    QStringList carpetas;
    // A missing main folder is announced but does not stop the copy; folders named in the settings
    // that are blank or do not exist are passed over silently.
    const QString especificos = TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("Especificos"));
    if (QFileInfo(especificos).isDir())
        carpetas << especificos;
    else
        interaction::service().warning(QStringLiteral("No se puede Sacar copia de la Carpeta ") + especificos);
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT CONTENIDO FROM VARIOS WHERE VARIAB LIKE 'GNOMESPECIFICOS%'"));
    q.execute();
    while (q.next()) {
        const QString valor = q.asString(0).trimmed();
        const QString carpeta = global.Rutas.Ruta(valor);
        if (!valor.isEmpty() && QFileInfo(carpeta).isDir())
            carpetas << carpeta;
    }
    q.close();
    return carpetas;
}

TResultado Escribir(db::Attachment& empresa, const QString& nombre, const TContenido& contenido) {
    TResultado r;
    // Other connections could change the database file while it is being read, so the copy is
    // refused and enUso tells the caller why.
    if (db::otherAttachments(empresa) > 0) {
        r.enUso = true;
        return r;
    }
    // Lives until Empacar has returned, which covers the moment the file is really read. The
    // connection is reopened on leaving, whether or not the copy succeeded.
    TConexionCerrada cerrada(empresa);
    return Empacar(nombre, contenido);
}

TResultado Empacar(const QString& nombre, const TContenido& contenido) {
    TResultado r;
    Archivo zip(nombre);
    r.baseCopiada = zip.abierto() && zip.agregar(contenido.base, QStringLiteral("Copia.ZARN"));
    if (!r.baseCopiada)
        return r;
    // The log is optional: when it is missing or cannot be read, logCopiado stays false and the
    // copy goes on.
    r.logCopiado = QFileInfo::exists(contenido.log) && zip.agregar(contenido.log, QStringLiteral("Copia.LOG"));
    // The first file that cannot be added ends the copy. Returning without cerrar makes the
    // archive's destructor discard it, and faltante names the file.
    for (const QString& carpeta : contenido.carpetas)
        if (r.faltante = zip.agregarCarpeta(carpeta); !r.faltante.isEmpty())
            return r;
    const QFileInfo base(contenido.base);
    // The copy receives the permissions of the database file, as it holds the same data.
    r.hecha = zip.cerrar(nombre, base.exists() ? std::optional(base.permissions()) : std::nullopt);
    return r;
}

void AvisarNoEscrita(const TResultado& resultado, const QString& nombre, const QString& base) {
    // Silent when the copy was made and also when the database itself was not added, which
    // includes enUso; the caller has to report those cases.
    if (!resultado.faltante.isEmpty())
        interaction::service().warning(QStringLiteral("No se pudo agregar el archivo ") + resultado.faltante +
                                       QStringLiteral(" a la copia ") + nombre +
                                       QStringLiteral(".\n\nLa copia no se generó; verifique el archivo e "
                                                      "inténtelo de nuevo."));
    else if (resultado.baseCopiada && !resultado.hecha)
        interaction::service().warning(QStringLiteral("No se pudo Sacar copia de ") + base + QStringLiteral(" a ") +
                                       nombre);
}

// Empty when nothing was found; otherwise the counts that are not zero, one a line, or the
// database's message if opening or validating failed.
QString DanoBase(const QString& archivo, const db::Credentials& credenciales) {
    QStringList hallazgos;
    try {
        db::Attachment base(archivo, credenciales);
        base.open();
        base.close();
        // The validation ends with its counts, one a line ("Number of … : n"); unused pages are
        // counted among the page warnings.
        db::Services(QString(), credenciales).validate(archivo, [&](const QString& linea) {
            // Collapsing the spaces makes the ending comparable: a line ending in ": 0" is
            // dropped, while one ending in ": 10" is kept.
            const QString t = linea.simplified();
            if (t.contains(QStringLiteral("Number of")) && !t.endsWith(QStringLiteral(": 0")) &&
                !t.contains(QStringLiteral("page warnings")))
                hallazgos << t;
        });
    } catch (const db::Error& e) {
        return e.message();
    }
    return hallazgos.join(u'\n');
}

Extraccion Extraer(const QString& archivo, const QString& entrada, const QString& destino) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return Extraccion::Fallo;
    Extraccion r = Extraccion::Fallo;
    // An archive without the entry is told apart from one that cannot be read, so the caller can
    // treat an optional entry differently.
    const zip_int64_t indice = zip_name_locate(zip, entrada.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (indice < 0) {
        r = Extraccion::SinEntrada;
    } else if (zip_file_t* leido = zip_fopen_index(zip, static_cast<zip_uint64_t>(indice), 0)) {
        QFile salida(destino);
        // NewOnly refuses a destination that already exists, so the removal further down can only
        // affect a file created here.
        if (salida.open(QIODevice::NewOnly)) {
            char bloque[1 << 16];
            zip_int64_t n = 0;
            bool bien = true;
            while (bien && (n = zip_fread(leido, bloque, sizeof bloque)) > 0)
                bien = salida.write(bloque, n) == n;
            // The loop also ends on a read error, with n negative; only n equal to 0 means the
            // entry was read to its end.
            bien = bien && n == 0 && salida.flush();
            salida.close();
            if (bien)
                r = Extraccion::Hecha;
            else
                salida.remove();
        }
        zip_fclose(leido);
    }
    // Closes the archive without writing anything to it, since it was only read.
    zip_discard(zip);
    return r;
}

} // namespace UCopiaComprimida
