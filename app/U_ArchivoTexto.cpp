#include "app/U_ArchivoTexto.h"

#include "platform/interaction/Service.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace UArchivoTexto {

namespace {

constexpr int kEsperaConsulta = 5000;

// The desktop's default program for a file type, or empty when it has none or cannot be asked.
QString predeterminadoPara(const QString& consulta, const QString& tipo) {
    QProcess proceso;
    proceso.start(consulta, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!proceso.waitForFinished(kEsperaConsulta)) {
        proceso.kill();
        proceso.waitForFinished();
        return {};
    }
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(proceso.readAllStandardOutput()).trimmed();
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
        if (!predeterminadoPara(consulta, t).isEmpty())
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
