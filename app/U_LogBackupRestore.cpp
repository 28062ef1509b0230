#include "app/U_LogBackupRestore.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Services.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

#include <QFile>
#include <QTextStream>

namespace ULogBackupRestore {

namespace {

db::Services servicios(const TGlobalC& global) {
    return db::Services(global.Servidor, global.Datos().Credenciales());
}

// The flag is "S" for the whole process, also when it fails.
class Bloqueo {
public:
    explicit Bloqueo(const TGlobalC& global) : m_global(global) { EscribirBloqueo(m_global, true); }
    ~Bloqueo() {
        try {
            EscribirBloqueo(m_global, false);
        } catch (...) {
        }
    }
    Bloqueo(const Bloqueo&) = delete;
    Bloqueo& operator=(const Bloqueo&) = delete;

private:
    const TGlobalC& m_global;
};

// The lines, each ended by a line break, put in the file's place once whole; throws files::Error
// (the file then keeps what it held before).
void EscribirLineas(const QString& nombre, const QStringList& lineas) {
    QByteArray texto;
    for (const QString& linea : lineas)
        texto += linea.toUtf8() + '\n';
    files::writeReplacing(nombre, texto);
}

} // namespace

QString NombreRestaurada(const QString& base, const QDateTime& ahora) {
    // The case is kept: the folders of this file system are case-sensitive.
    QString nombre = base;
    const qsizetype punto = nombre.lastIndexOf(QStringLiteral(".GDB"), -1, Qt::CaseInsensitive);
    if (punto >= 0)
        nombre.truncate(punto);
    return nombre + QStringLiteral("REC-") + ahora.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
           ahora.toString(QStringLiteral("HHmm")) + QStringLiteral(".GDB");
}

void EscribirBloqueo(const TGlobalC& global, bool bloqueado) {
    QFile archivo(TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("ADMINBD.inf")));
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        interaction::service().error(QStringLiteral("No se encontró el archivo ADMINBD.inf"));
        return;
    }
    QStringList lineas;
    QTextStream lector(&archivo);
    while (!lector.atEnd())
        lineas << lector.readLine();
    archivo.close();
    const QString marca = QStringLiteral("BLOQENTRADA=");
    for (QString& linea : lineas)
        if (linea.left(marca.size()).toUpper() == marca)
            linea = marca + (bloqueado ? QStringLiteral("S") : QStringLiteral("N"));
    // A new copy takes the old one's name only once it is whole.
    try {
        EscribirLineas(archivo.fileName(), lineas);
    } catch (const files::Error& e) {
        interaction::service().error(QStringLiteral("No se pudo guardar el archivo ADMINBD.inf: ") + e.reason());
    }
}

bool CopiaAutomatica(TGlobalC& global, const Linea& linea) {
    interaction::Service& ui = interaction::service();
    Bloqueo bloqueo(global);
    try {
        servicios(global).backup(global.OrigenCopia, global.DestinoCopia, 0, true, linea);
    } catch (const db::Error& e) {
        ui.error(e.message());
        if (linea)
            linea(e.message());
        ui.error(
            QStringLiteral("No se pudo Sacar Copia de seguridad Automática.\n\n Verifique la Ruta de Copias de "
                           "seguridad en Log y Configuracion-Generales o realice la Copia manualmente en la opción "
                           "Base de Datos - Backup-Restore"));
        global.CopiaAutomatica = true;
        return false;
    }
    ui.information(QStringLiteral("Backup Terminado"));
    global.CopiaAutomatica = false;
    return true;
}

bool Backup(TGlobalC& global, const QString& base, const QString& copia, unsigned opciones, const Linea& linea) {
    interaction::Service& ui = interaction::service();
    Bloqueo bloqueo(global);
    try {
        servicios(global).backup(base, copia, opciones, static_cast<bool>(linea), linea);
    } catch (const db::Error& e) {
        ui.error(e.message());
        if (linea)
            linea(e.message());
        return false;
    }
    ui.information(QStringLiteral("Backup Terminado"));
    return true;
}

QString Restaurar(TGlobalC& global, const QString& copia, const QString& base, unsigned opciones, const Linea& linea) {
    interaction::Service& ui = interaction::service();
    const QString destino = NombreRestaurada(base, QDateTime::currentDateTime());
    Bloqueo bloqueo(global);
    try {
        // Never over an existing file, whatever the options say.
        servicios(global).restore(copia, destino, 8192, opciones & ~unsigned(db::Services::Replace), true, linea);
    } catch (const db::Error& e) {
        ui.error(e.message());
        if (linea)
            linea(e.message());
        return QString();
    }
    ui.information(QStringLiteral("Restore Terminado. La base de datos se recuperó en ") + destino);
    return destino;
}

void AlCerrar(TGlobalC& global) {
    if (global.TipoBackup != QStringLiteral("G"))
        return;
    try {
        global.ReconectarEmpresa();
        if (!global.CopiaAutomatica)
            global.GrabaVariable(QStringLiteral("GFECULCOP"), TLib::TextoFecha(QDate::currentDate()));
    } catch (const db::Error&) {
    }
}

void GuardarLog(const QStringList& lineas) {
    interaction::Service& ui = interaction::service();
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Save;
    pedido.title = QStringLiteral("Save As");
    pedido.filters = {QStringLiteral("Archivos de Log (*.txt)"), QStringLiteral("Todos los Archivos (*.*)")};
    pedido.defaultExtension = QStringLiteral("txt");
    const std::optional<QString> elegido = ui.chooseFile(pedido);
    if (!elegido || elegido->trimmed().isEmpty())
        return;
    const QString nombre = elegido->trimmed();
    try {
        EscribirLineas(nombre, lineas);
    } catch (const files::Error& e) {
        ui.error(QStringLiteral("No se pudo escribir el Archivo ") + nombre + QStringLiteral(": ") + e.reason());
        return;
    }
    ui.information(QStringLiteral("Archivo generado con Exito"));
}

} // namespace ULogBackupRestore
