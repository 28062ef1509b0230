#pragma once

#include <QString>

namespace db {

// User and password of the database connections. They come from an installation settings file
// that only its owner can read, never from code, and are never logged or shown.
struct Credentials {
    QString user;
    QString password;

    // Reads lines "USUARIO=" and "CLAVE=" of `path`; what the file lacks (or a missing file)
    // keeps the value of `defaults`.
    static Credentials read(const QString& path, const Credentials& defaults);
    // Writes the file readable and writable by its owner only.
    void write(const QString& path) const;
};

} // namespace db
