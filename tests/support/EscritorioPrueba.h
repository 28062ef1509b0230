#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testsupport {

// While it lives the desktop's file associations are read from a folder of its own, so the
// desktop knows a program for the type given (for none when none is given) and for no other.
class EscritorioPrueba {
public:
    explicit EscritorioPrueba(const QString& tipoConocido = {}) {
        const QString base = m_dir.path();
        QDir(base).mkpath(QStringLiteral("datos/applications"));
        // The file types themselves stay the system's.
        QFile::link(QStringLiteral("/usr/share/mime"), base + QStringLiteral("/datos/mime"));
        cambiar("XDG_CONFIG_HOME", base);
        cambiar("XDG_CONFIG_DIRS", base);
        cambiar("XDG_DATA_HOME", base + QStringLiteral("/datos"));
        cambiar("XDG_DATA_DIRS", base + QStringLiteral("/datos"));
        for (const char* nombre :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            quitar(nombre);
        if (!tipoConocido.isEmpty())
            Asociar(tipoConocido);
    }
    ~EscritorioPrueba() {
        for (auto it = m_antes.crbegin(); it != m_antes.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    EscritorioPrueba(const EscritorioPrueba&) = delete;
    EscritorioPrueba& operator=(const EscritorioPrueba&) = delete;

    // Makes a program of the desktop the default for the file type.
    void Asociar(const QString& tipo) {
        const QString base = m_dir.path();
        QFile lista(base + QStringLiteral("/mimeapps.list"));
        lista.open(QIODevice::WriteOnly | QIODevice::Truncate);
        lista.write(QStringLiteral("[Default Applications]\n%1=prueba.desktop\n").arg(tipo).toUtf8());
        QFile programa(base + QStringLiteral("/datos/applications/prueba.desktop"));
        programa.open(QIODevice::WriteOnly | QIODevice::Truncate);
        programa.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Prueba\nExec=true %f\nMimeType=%1;\n")
                           .arg(tipo)
                           .toUtf8());
    }

private:
    void guardar(const char* nombre) {
        m_antes.append({QByteArray(nombre), qEnvironmentVariableIsSet(nombre) ? qgetenv(nombre) : QByteArray()});
    }
    void cambiar(const char* nombre, const QString& valor) {
        guardar(nombre);
        qputenv(nombre, QFile::encodeName(valor));
    }
    void quitar(const char* nombre) {
        guardar(nombre);
        qunsetenv(nombre);
    }

    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_antes;
};

} // namespace testsupport
