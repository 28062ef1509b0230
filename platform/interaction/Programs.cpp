/*
 * Chooses the outside program for a role and starts it, either detached or waited for under a time
 * limit. The settings fill a table of roles, and a role missing there falls back to the opener or,
 * for the calculator, to a search of the path. A program that is empty or does not start ends in a
 * StartError, whose text is kept as UTF-8 so that message() can read it back.
 */
#include "platform/interaction/Programs.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace interaction {

StartError::StartError(const QString& program)
    : std::runtime_error(QStringLiteral("No se puede ejecutar el programa %1").arg(program).toStdString()),
      m_program(program) {}

StartError::StartError(const QString& program, const QString& file)
    : std::runtime_error(QStringLiteral("No se pudo abrir el archivo %1: no se puede ejecutar el programa %2")
                             .arg(file, program)
                             .toStdString()),
      m_program(program) {}

QString ExternalPrograms::settingKey(ProgramRole role) {
    switch (role) {
    case ProgramRole::TextEditor:
        return QStringLiteral("EditorTexto");
    case ProgramRole::Calculator:
        return QStringLiteral("Calculadora");
    case ProgramRole::PdfReader:
        return QStringLiteral("LectorPDF");
    case ProgramRole::Browser:
        return QStringLiteral("Navegador");
    case ProgramRole::Spreadsheet:
        return QStringLiteral("HojaCalculo");
    case ProgramRole::ImageViewer:
        break;
    }
    return QStringLiteral("VisorImagenes");
}

ExternalPrograms ExternalPrograms::fromSettings(QSettings& settings) {
    ExternalPrograms programs;
    settings.beginGroup(kSettingsGroup);
    // A key absent from the settings reads as an empty string, which setProgram takes as no
    // program for the role.
    for (ProgramRole role : {ProgramRole::TextEditor, ProgramRole::Calculator, ProgramRole::PdfReader,
                             ProgramRole::Browser, ProgramRole::Spreadsheet, ProgramRole::ImageViewer})
        programs.setProgram(role, settings.value(settingKey(role)).toString());
    const QString opener = settings.value(openerKey()).toString().trimmed();
    // An empty or blank value leaves the default opener in place; setOpener itself would store it.
    if (!opener.isEmpty())
        programs.setOpener(opener);
    settings.endGroup();
    return programs;
}

void ExternalPrograms::setProgram(ProgramRole role, const QString& program) {
    const QString trimmed = program.trimmed();
    if (trimmed.isEmpty())
        m_programs.remove(role);
    else
        m_programs.insert(role, trimmed);
}

QString ExternalPrograms::programFor(ProgramRole role) const {
    const auto it = m_programs.constFind(role);
    if (it != m_programs.cend())
        return *it;
    // The calculator gets no file, so the opener would have nothing to open; it goes on to the
    // path search instead.
    if (role != ProgramRole::Calculator)
        return m_opener;
    for (const QString& calculator : usualCalculators()) {
        const QString found = QStandardPaths::findExecutable(calculator);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QStringList ExternalPrograms::usualCalculators() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

void startDetached(const QString& program, const QStringList& arguments) {
    if (program.isEmpty() || !QProcess::startDetached(program, arguments))
        throw StartError(program);
}

std::optional<int> runToEnd(const QString& program, const QStringList& arguments, int timeoutMs) {
    if (program.isEmpty())
        throw StartError(program);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // With the null device as input, a program that reads its input meets the end of it at once
    // rather than waiting for text.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw StartError(program);
    // waitForFinished also returns false when the process has already ended, so the state is
    // checked before the run counts as timed out.
    if (!process.waitForFinished(timeoutMs) && process.state() != QProcess::NotRunning) {
        process.kill();
        // Waits for the killed process to go before the QProcess object is destroyed.
        process.waitForFinished();
        return std::nullopt;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace interaction
