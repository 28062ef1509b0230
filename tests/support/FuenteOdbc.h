#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

// An ODBC data source of the test's own: a SQLite database file made with the given statements, a
// driver entry for the SQLite ODBC driver in a test-local odbcinst.ini and the source in a
// test-local odbc.ini, the driver manager pointed at both (ODBCSYSINI, ODBCINI).
inline void CrearFuenteOdbc(const QString& carpeta, const QString& fuente, const QString& driver,
                            const char* sentencias) {
    const QString base = carpeta + QStringLiteral("/fuente.sqlite");
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(base).constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sentencias, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot make the ODBC fixture database");
    }
    sqlite3_close(db);
    const auto escribir = [](const QString& ruta, const QString& texto) {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
            throw std::runtime_error("cannot write the ODBC settings");
    };
    escribir(carpeta + QStringLiteral("/odbcinst.ini"),
             QStringLiteral("[SQLite3 Prueba]\nDescription=SQLite3\nDriver=%1\n").arg(driver));
    escribir(carpeta + QStringLiteral("/odbc.ini"),
             QStringLiteral("[%1]\nDriver=SQLite3 Prueba\nDatabase=%2\n").arg(fuente, base));
    setenv("ODBCSYSINI", QFile::encodeName(carpeta).constData(), 1);
    setenv("ODBCINI", QFile::encodeName(carpeta + QStringLiteral("/odbc.ini")).constData(), 1);
}

} // namespace testsupport
