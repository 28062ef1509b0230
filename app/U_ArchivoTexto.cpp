#include "app/U_ArchivoTexto.h"

#include "platform/interaction/Service.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace UArchivoTexto {

namespace {

constexpr int kEsperaConsulta = 5000;

// The desktop's default program for a file type, empty when it has none, or nothing when it
// cannot be asked.
std::optional<QString> predeterminadoPara(const QString& consulta, const QString& tipo) {
    QProcess proceso;
    proceso.start(consulta, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!proceso.waitForFinished(kEsperaConsulta)) {
        proceso.kill();
        proceso.waitForFinished();
        return std::nullopt;
    }
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(proceso.readAllStandardOutput()).trimmed();
}

// What the desktop answered, for the life of the program: each question runs a script that takes
// a good part of a second, and the associations it reads live in the folders the environment names,
// so an answer stands for as long as those stay the same. A question left unanswered is asked again
// the next time.
QString predeterminadoGuardado(const QString& consulta, const QString& tipo) {
    static QMutex guarda;
    static QHash<QString, QString> respuestas;
    QString clave = consulta + u'\n' + tipo;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                 "XDG_CURRENT_DESKTOP", "XDG_MENU_PREFIX"})
        clave += u'\n' + qEnvironmentVariable(variable);
    const QMutexLocker cerrada(&guarda);
    const auto hallada = respuestas.constFind(clave);
    if (hallada != respuestas.cend())
        return *hallada;
    const std::optional<QString> respuesta = predeterminadoPara(consulta, tipo);
    if (!respuesta)
        return {};
    respuestas.insert(clave, *respuesta);
    return *respuesta;
}

} // namespace

bool HayPrograma(interaction::ProgramRole role, const QString& archivo) {
    const interaction::ExternalPrograms& programas = interaction::service().programs();
    const QString programa = programas.programFor(role);
    if (programa.isEmpty())
        return false;
    if (programa != programas.opener() ||
        QFileInfo(programa).fileName() != interaction::ExternalPrograms::kDefaultOpener)
        return true;
    const QString consulta = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (consulta.isEmpty())
        return false;
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(archivo, QMimeDatabase::MatchExtension);
    QStringList tipos{tipo.name()};
    tipos += tipo.allAncestors();
    for (const QString& t : tipos)
        if (!predeterminadoGuardado(consulta, t).isEmpty())
            return true;
    return false;
}

QString MensajeUbicacion(const QString& archivo) {
    return QStringLiteral("El archivo se encuentra en:\n") + archivo;
}

void Mostrar(const QString& archivo) {
    interaction::Service& ui = interaction::service();
    if (HayPrograma(interaction::ProgramRole::TextEditor, archivo)) {
        try {
            ui.open(interaction::ProgramRole::TextEditor, archivo);
            return;
        } catch (const interaction::StartError&) {
            // Shown below, as where there is no program.
        }
    }
    if (ui.hasModal(Ventana))
        ui.showModal(Ventana, {{QStringLiteral("archivo"), archivo}});
    else
        ui.information(MensajeUbicacion(archivo));
}

} // namespace UArchivoTexto
