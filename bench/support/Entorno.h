#pragma once

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Disco.h"
#include "bench/support/Rondas.h"
#include "platform/db/Attachment.h"
#include "platform/db/Client.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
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
// `base`, made as the connections' user, who then owns its tables; its writes do not wait for the
// disk.
inline void CrearBase(db::Attachment& base, const db::Credentials& credenciales, const QString& ruta,
                      schema::Database tipo) {
    base.setCredentials(credenciales);
    base.setLocation(ruta);
    schema::createDatabase(base, schema::builtInScript(tipo));
    SinEsperarDisco(base);
}

// The company database and its log of a process benchmark, made in `dir` and left open on the
// connections, with the working month given.
inline void CrearBasesEmpresa(TDatosC& datos, TGlobalC& global, const QTemporaryDir& dir, const QString& mes) {
    for (const auto& [base, nombre, tipo] : {std::tuple{&datos.BDActual, "EMPRESA.GDB", schema::Database::Company},
                                             std::tuple{&datos.BDLog, "EMPRESA.LOG", schema::Database::Log}}) {
        const QString ruta = dir.filePath(QString::fromLatin1(nombre));
        CrearBase(*base, datos.Credenciales(), ruta, tipo);
    }
    global.AnoTrabajo = QStringLiteral("2024");
    global.MesTrabajo = mes;
}

// The company of a process benchmark in a temporary folder of its own, working month March 2024: `auto& [dir, datos,
// global] = empresa;` names its parts.
struct EmpresaProceso {
    QTemporaryDir dir;
    TDatosC datos;
    TGlobalC global{datos};
    EmpresaProceso() { CrearBasesEmpresa(datos, global, dir, QStringLiteral("03")); }
};

// The company, accounting and accounting-log databases of a posting benchmark, made in `dir` and
// left open on the connections; they live as long as the run. The
// working month is March of `ano`, the accounting database connected.
inline void CrearBasesAsiento(TDatosC& datos, TGlobalC& global, const QTemporaryDir& dir, int ano) {
    const auto crear = [&](db::Attachment& b, const char* nombre, schema::Database tipo) {
        CrearBase(b, datos.Credenciales(), dir.filePath(QString::fromLatin1(nombre)), tipo);
    };
    crear(datos.BDActual, "EMPRESA.GDB", schema::Database::Company);
    crear(datos.BDContable, "CONTA2024.GDB", schema::Database::Accounting);
    crear(datos.BDLogCont, "CONTA2024.LOG", schema::Database::Log);
    global.AnoTrabajo = QString::number(ano);
    global.MesTrabajo = QStringLiteral("03");
    global.AnoFiscal = ano;
    global.ContaConectada = true;
}

// The company and accounting databases of a voucher benchmark, made in `dir` and left open on the
// connections; the working month `mes` of 2024, the accounting integrated and connected.
inline void CrearBasesComprobante(TDatosC& datos, TGlobalC& global, const QTemporaryDir& dir, const QString& mes) {
    CrearBase(datos.BDActual, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.GDB")),
              schema::Database::Company);
    CrearBase(datos.BDContable, datos.Credenciales(), dir.filePath(QStringLiteral("CONTA2024.GDB")),
              schema::Database::Accounting);
    global.AnoTrabajo = QStringLiteral("2024");
    global.MesTrabajo = mes;
    global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S"));
    global.ContaConectada = true;
}

// The accounting group G1 (id 21) whose account columns hold accounts coded after them ("CTA_INV"
// gives "INV"): company chart ids from 100 on, the same codes in the accounting chart.
template <class Columnas>
void GrupoConCuentas(db::Attachment& empresa, db::Attachment& conta, const Columnas& cuentas) {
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

// The seconds a posting (or its reversal) takes; std::runtime_error "the <que> was not posted"
// when it did not complete.
inline double SegundosAsiento(const char* que, const std::function<bool()>& completado) {
    return Segundos([&] {
        if (!completado())
            throw std::runtime_error(std::string("the ") + que + " was not posted");
    });
}

// The seconds the posting (or reversal) of the document takes as the batch posting runs it, through
// the engine's routine of its kind (true: not completed), not interactive. The routine may be a member
// of one of the engine's parts: the engine alone sets the type.
template <class Motor>
double SegundosAsientoDocumento(const char* que, const Motor& motor,
                                bool (std::type_identity_t<Motor>::*rutina)(const QString&, bool, bool) const,
                                int documento, bool asentar) {
    return SegundosAsiento(que, [&] { return !(motor.*rutina)(QString::number(documento), asentar, false); });
}

// The old record versions of every table of the company's and the accounting databases read away
// (not timed), so that a timed part starts on the rows as they stand and does not pay for the
// versions the part before it left.
inline void LeerBasura(TDatosC& datos) {
    for (db::Attachment* base : {&datos.BDActual, &datos.BDContable}) {
        if (!base->isOpen())
            continue;
        QStringList tablas;
        db::Transaction tr(*base);
        db::Statement q(*base, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                              "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
        q.execute(tr);
        while (q.next())
            tablas << q.asString(0);
        q.close();
        for (const QString& tabla : tablas) {
            db::Statement cuenta(*base, QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
            cuenta.execute(tr);
            cuenta.next();
        }
        tr.commit();
    }
}

// The rounds of a posting benchmark: each runs the floor, then the posting, then the reversal
// that puts the data back (not timed); the floor and the posting each start on the tables of
// `datos` with their old record versions read away.
inline void RondasContraPiso(int rondas, TDatosC& datos, const std::function<double()>& piso,
                             const std::function<double(bool)>& asentar) {
    RondasContra(
        rondas, "posting", 1.6,
        [&] {
            LeerBasura(datos);
            return piso();
        },
        [&] {
            LeerBasura(datos);
            const double a = asentar(true);
            asentar(false);
            return a;
        });
}

// Reads the open cursor's rows to the end, every value taken, as a floor that reads them does; their
// number.
inline int LeerValores(db::Statement& q) {
    int filas = 0;
    while (q.next()) {
        for (int i = 0; i < q.columnCount(); ++i)
            (void)q.value(i);
        ++filas;
    }
    return filas;
}

// The reads by key a posting cannot avoid in a floor: before it changes a row the posting reads it,
// so the floor reads the rows it writes, each statement given the first values of the key its
// markers take and its rows read to the end, in the floor's transaction.
class LecturasPorClave {
public:
    LecturasPorClave(db::Attachment& base, const QStringList& consultas) {
        for (const QString& consulta : consultas)
            m_consultas.push_back(std::make_unique<db::Statement>(base, consulta));
    }
    void leer(db::Transaction& tr, std::initializer_list<QVariant> clave) {
        for (const auto& q : m_consultas) {
            int i = 0;
            for (const QVariant& valor : clave)
                if (i < q->paramCount())
                    q->set(i++, valor);
            q->execute(tr);
            LeerValores(*q);
        }
    }

private:
    std::vector<std::unique_ptr<db::Statement>> m_consultas;
};

// The reads by key of the assets a posting changes: each one's MATERIAL row and its balance rows of
// both books from the month on, keyed by MATID, year and month ("03").
inline LecturasPorClave LecturasActivo(db::Attachment& base) {
    return LecturasPorClave(
        base, {QStringLiteral("SELECT CODIGO, DESMAT, VALORCOMP, FEC_BAJA, BAJA_VAL, FECEXCLUSION, REINTEGRADO FROM "
                              "MATERIAL WHERE MATID = ?"),
               QStringLiteral("SELECT MES, GCMATID, SERVICIOID, RESPONSABLE, VALORCOMP, DEPRECIACION FROM SALAJUSTES "
                              "WHERE MATID = ? AND ANO = ? AND MES >= ?"),
               QStringLiteral("SELECT MES, GCMATID, SERVICIOID, RESPONSABLE, VALORCOMPNIIF, DEPRECIACION FROM "
                              "SALAJUSTESNIIF WHERE MATID = ? AND ANO = ? AND MES >= ?")});
}

// The reads by key of the document lines a posting changes, keyed by DETRANSAID.
inline LecturasPorClave LecturasLinea(db::Attachment& base) {
    return LecturasPorClave(
        base, {QStringLiteral("SELECT MATID, COSTOU, CONTABILIZADO, REINTEGRADO FROM DETRANSA WHERE DETRANSAID = ?")});
}

// The voucher header a floor writes in the accounting database, inside its transaction; its MOVID.
inline int CabeceraPiso(db::Attachment& conta, db::Transaction& tr, const char* codComp, const char* numero,
                        const QDate& fecha) {
    db::Statement cabecera(conta,
                           QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, "
                                          "SUCID, AREADID, IMPORTADO) VALUES (?, '01', ?, ?, 'piso', '03', 1, 1, "
                                          "'S') RETURNING MOVID"));
    cabecera.bind(QString::fromLatin1(codComp), QString::fromLatin1(numero), fecha).execute(tr);
    return cabecera.asInt(0);
}

// A row of the month's movement summary by account (IMPUTACI) that a posting writes: its income and
// expenses.
struct FilaImputacion {
    int pucId;
    double ingresos = 0;
    double egresos = 0;
};

// The movement summary rows of March of `ano` a floor writes inside its transaction, with the
// values the posting leaves in them.
inline void ImputacionPiso(db::Attachment& empresa, db::Transaction& tr, int ano,
                           const std::vector<FilaImputacion>& filas) {
    if (filas.empty())
        return;
    db::Statement fila(empresa,
                       QStringLiteral("UPDATE OR INSERT INTO IMPUTACI (PUCID, MES, ANO, SALANTERIOR, INGRESOS, "
                                      "EGRESOS, SALACTUAL) VALUES (?, '03', ?, 0, ?, ?, ?) MATCHING (PUCID, "
                                      "ANO, MES)"));
    for (const FilaImputacion& f : filas)
        fila.bind(f.pucId, ano, f.ingresos, f.egresos, f.ingresos - f.egresos).execute(tr);
}

// The movement summary of March of `ano` back at nothing, as the reversal leaves it (not timed),
// for the posting to write it as the floor did.
inline void ImputacionEnCero(db::Attachment& empresa, int ano) {
    empresa.execute(QStringLiteral("UPDATE IMPUTACI SET INGRESOS = 0, EGRESOS = 0, SALACTUAL = 0 WHERE ANO = ? AND "
                                   "MES = '03'"),
                    {ano});
}

// The program of a posting benchmark: its company made in a temporary folder, then the rounds of
// its floor (piso()) against its posting (asentar(bool)).
template <class Empresa> int CorrerContraPiso(int argc, char** argv, int rondas) {
    QCoreApplication app(argc, argv);
    Entorno entorno;
    QTemporaryDir dir;
    Empresa empresa(dir);
    RondasContraPiso(
        rondas, empresa.datos, [&] { return empresa.piso(); }, [&](bool a) { return empresa.asentar(a); });
    return 0;
}

} // namespace benchsupport
