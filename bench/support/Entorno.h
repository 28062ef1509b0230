#pragma once

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Services.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <tuple>
#include <vector>

namespace benchsupport {

// What a benchmark program sets up before its databases: the embedded engine's root and the
// scripted interaction service, current while the object lives (its messages can be read in ui).
struct Entorno {
    Entorno() { db::Client::setRoot(QStringLiteral(BIENOR_FIREBIRD_ROOT)); }
    interaction::ScriptedService ui;
    interaction::ScopedService alcance{ui};
};

// Creates a database of the kind from the structure scripts at `ruta` and leaves it open on
// `base`, made as the connections' user, who then owns its tables.
inline void CrearBase(db::Attachment& base, const db::Credentials& credenciales, const QString& ruta,
                      schema::Database tipo) {
    base.setCredentials(credenciales);
    base.setLocation(ruta);
    schema::createDatabase(base, schema::builtInScript(tipo));
}

// The company database and its log of a process benchmark, made in `dir` and left open on the
// connections, with the working month given. With `sinEsperarDisco` their writes need not wait for
// the disk, as in CrearBasesAsiento.
inline void CrearBasesEmpresa(TDatosC& datos, TGlobalC& global, const QTemporaryDir& dir, const QString& mes,
                              bool sinEsperarDisco = false) {
    for (const auto& [base, nombre, tipo] :
         {std::tuple{&datos.BDActual, "EMPRESA.GDB", schema::Database::Company},
          std::tuple{&datos.BDLog, "EMPRESA.LOG", schema::Database::Log}}) {
        const QString ruta = dir.filePath(QString::fromLatin1(nombre));
        CrearBase(*base, datos.Credenciales(), ruta, tipo);
        if (sinEsperarDisco) {
            base->close();
            db::Services(QString(), datos.Credenciales()).setForcedWrites(ruta, false);
            base->open();
        }
    }
    global.AnoTrabajo = QStringLiteral("2024");
    global.MesTrabajo = mes;
}

// The company, accounting and accounting-log databases of a posting benchmark, made in `dir` and
// left open on the connections. They live as long as the run: their writes need not wait for the
// disk, which the machine shares, so that the floor and the posting are measured alike. The
// working month is March of `ano`, the accounting database connected.
inline void CrearBasesAsiento(TDatosC& datos, TGlobalC& global, const QTemporaryDir& dir, int ano) {
    const auto crear = [&](db::Attachment& b, const char* nombre, schema::Database tipo) {
        const QString ruta = dir.filePath(QString::fromLatin1(nombre));
        CrearBase(b, datos.Credenciales(), ruta, tipo);
        b.close();
        db::Services(QString(), datos.Credenciales()).setForcedWrites(ruta, false);
        b.open();
    };
    crear(datos.BDActual, "EMPRESA.GDB", schema::Database::Company);
    crear(datos.BDContable, "CONTA2024.GDB", schema::Database::Accounting);
    crear(datos.BDLogCont, "CONTA2024.LOG", schema::Database::Log);
    global.AnoTrabajo = QString::number(ano);
    global.MesTrabajo = QStringLiteral("03");
    global.AnoFiscal = ano;
    global.ContaConectada = true;
}

// The accounting group G1 (id 21) whose account columns hold accounts coded after them ("CTA_INV"
// gives "INV"): company chart ids from 100 on, the same codes in the accounting chart.
template <class Columnas> void GrupoConCuentas(db::Attachment& empresa, db::Attachment& conta, const Columnas& cuentas) {
    QStringList columnas, ids;
    int i = 0;
    for (const char* cuenta : cuentas) {
        const QString codigo = QString::fromLatin1(cuenta).mid(4);
        empresa.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {100 + i, codigo});
        conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"), {codigo, codigo});
        columnas << QString::fromLatin1(cuenta);
        ids << QString::number(100 + i);
        ++i;
    }
    empresa.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, ") + columnas.join(u',') +
                    QStringLiteral(") VALUES (21, 'G1', ") + ids.join(u',') + QStringLiteral(")"));
}

// The seconds the work takes, by the steady clock.
inline double Segundos(const std::function<void()>& trabajo) {
    const auto t0 = std::chrono::steady_clock::now();
    trabajo();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The median of the rounds' times.
inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace benchsupport
