#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

// While it lives, HOME is the given folder (made if missing), so that a path written with a drive
// letter, which lands under the home folder, stays inside the test's own folder: tests running side
// by side then never share those files. The old HOME comes back on destruction.
class CasaPrueba {
public:
    explicit CasaPrueba(const QString& carpeta) : m_anterior(qgetenv("HOME")) {
        QDir().mkpath(carpeta);
        qputenv("HOME", QFile::encodeName(carpeta));
    }
    ~CasaPrueba() { qputenv("HOME", m_anterior); }
    CasaPrueba(const CasaPrueba&) = delete;
    CasaPrueba& operator=(const CasaPrueba&) = delete;

private:
    QByteArray m_anterior;
};

} // namespace testsupport
