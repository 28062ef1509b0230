/*
 * Fills an open company database with a fixed, repeatable load of assets and monthly balances,
 * using prepared statements in one transaction, and writes whole files for the benchmarks that
 * need them on disk.
 */
#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QFile>

#include <stdexcept>

namespace benchconsola {

constexpr int kActivos = 5000;
constexpr int kMeses = 20; // 100,000 balance rows

inline void EscribirArchivo(const QString& ruta, const QByteArray& texto) {
    QFile f(ruta);
    // A short write throws just as a failed open does; an empty text passes, since 0 bytes match,
    // and leaves an empty file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size())
        throw std::runtime_error("cannot write " + ruta.toStdString());
}

// ADMIN (id 9) and 5,000 assets with 20 monthly balance rows each in the first books, the second
// books empty.
inline void PoblarSaldos(db::Attachment& b) {
    b.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, 'ADMIN')"));
    db::Transaction tr(b);
    db::Statement activo(
        b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, VALORCOMP, VALORCOMPNIIF) VALUES (?, ?, 1000, 1000)"));
    db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, DEPRECIACION, SADEPRECIACION, "
                                          "VUTIL, SALVAMENTO) VALUES (?, ?, ?, 10, 100, 60, 0)"));
    for (int a = 0; a < kActivos; ++a) {
        const int id = 1001 + a;
        // The ids run from 1001 to 6000, and the code pads them to six digits: 1001 gives A001001.
        activo.bind(id, QStringLiteral("A%1").arg(id, 6, 10, QLatin1Char('0'))).execute(tr);
        // Months run on across the year: m = 0 is 2023 "01", m = 12 is 2024 "01" and the last, m =
        // 19, is 2024 "08".
        for (int m = 0; m < kMeses; ++m)
            saldo.bind(id, 2023 + m / 12, QStringLiteral("%1").arg(m % 12 + 1, 2, 10, QLatin1Char('0'))).execute(tr);
    }
    tr.commit();
}

} // namespace benchconsola
