#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace interaction {

// Qt keeps its run-time files in the user's run-time folder. A machine without a desktop session
// (a build machine, a bare X server) has none, and Qt would say so on the terminal at every start:
// such a run gets a folder of the user's own under the temporary folder instead. Called before the
// application object is made.
inline void provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString carpeta = QDir::tempPath() + QStringLiteral("/bienor-xdg-") + qEnvironmentVariable("USER");
    QDir().mkpath(carpeta);
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", carpeta.toLocal8Bit());
}

} // namespace interaction
