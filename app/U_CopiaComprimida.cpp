#include "app/U_CopiaComprimida.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Rutas.h"
#include "platform/db/Attachment.h"
#include "platform/db/Attachments.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

// A ZIP archive written with libzip; discarded unless closed.
class Archivo {
public:
    explicit Archivo(const QString& nombre) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(nombre).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    }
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
        if (!f.open(QIODevice::ReadOnly) || f.read(&byte, 1) < 0)
            return false;
        zip_source_t* fuente = zip_source_file(m_zip, QFile::encodeName(archivo).constData(), 0, -1);
        if (!fuente)
            return false;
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
        QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString archivo = it.next();
            if (!agregar(archivo, raiz + QLatin1Char('/') + base.relativeFilePath(archivo)))
                return archivo;
        }
        return {};
    }
    bool cerrar() {
        const bool bien = zip_close(m_zip) == 0;
        if (bien)
            m_zip = nullptr;
        return bien;
    }

private:
    zip_t* m_zip = nullptr;
};

} // namespace

namespace UCopiaComprimida {

TConexionCerrada::TConexionCerrada(db::Attachment& base) : m_base(base) {
    m_base.close();
}

TConexionCerrada::~TConexionCerrada() {
    try {
        m_base.open();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

QStringList Carpetas(TGlobalC& global) {
    QStringList carpetas;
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
    if (db::otherAttachments(empresa) > 0) {
        r.enUso = true;
        return r;
    }
    TConexionCerrada cerrada(empresa);
    Archivo zip(nombre);
    r.baseCopiada = zip.abierto() && zip.agregar(contenido.base, QStringLiteral("Copia.ZARN"));
    if (!r.baseCopiada)
        return r;
    r.logCopiado = QFileInfo::exists(contenido.log) && zip.agregar(contenido.log, QStringLiteral("Copia.LOG"));
    for (const QString& carpeta : contenido.carpetas)
        if (r.faltante = zip.agregarCarpeta(carpeta); !r.faltante.isEmpty())
            return r;
    r.hecha = zip.cerrar();
    return r;
}

void AvisarNoEscrita(const TResultado& resultado, const QString& nombre, const QString& base) {
    if (!resultado.faltante.isEmpty())
        interaction::service().warning(QStringLiteral("No se pudo agregar el archivo ") + resultado.faltante +
                                       QStringLiteral(" a la copia ") + nombre +
                                       QStringLiteral(".\n\nLa copia no se generó; verifique el archivo e "
                                                      "inténtelo de nuevo."));
    else if (resultado.baseCopiada && !resultado.hecha)
        interaction::service().warning(QStringLiteral("No se pudo Sacar copia de ") + base + QStringLiteral(" a ") +
                                       nombre);
}

Extraccion Extraer(const QString& archivo, const QString& entrada, const QString& destino) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return Extraccion::Fallo;
    Extraccion r = Extraccion::Fallo;
    const zip_int64_t indice = zip_name_locate(zip, entrada.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (indice < 0) {
        r = Extraccion::SinEntrada;
    } else if (zip_file_t* leido = zip_fopen_index(zip, static_cast<zip_uint64_t>(indice), 0)) {
        QFile salida(destino);
        if (salida.open(QIODevice::NewOnly)) {
            char bloque[1 << 16];
            zip_int64_t n = 0;
            bool bien = true;
            while (bien && (n = zip_fread(leido, bloque, sizeof bloque)) > 0)
                bien = salida.write(bloque, n) == n;
            bien = bien && n == 0 && salida.flush();
            salida.close();
            if (bien)
                r = Extraccion::Hecha;
            else
                salida.remove();
        }
        zip_fclose(leido);
    }
    zip_discard(zip);
    return r;
}

} // namespace UCopiaComprimida
