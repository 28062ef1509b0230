// Merging a third party who is the responsible of 25,000 assets over twelve months (300,000
// balance rows in each of SALAJUSTES and SALAJUSTESNIIF) and of 20,000 document lines, through
// the merge rule (lookups, checks, the key replacement with its progress window, the audit row),
// against the same UPDATE and DELETE statements run bare in one transaction. The merges form a
// chain (T1 into T2 bare, T2 into T3 by the rule, ...), each moving the same rows, in five rounds
// of a bare merge then one by the rule; the median ratio (at most 1.2).
#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "catalogs/U_ReglasUnificar.h"
#include "platform/db/Client.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <vector>

namespace banco_unificar {

namespace {

constexpr int kActivos = 25000;
constexpr int kMeses = 12;
constexpr int kLineas = 20000;
constexpr int kRondas = 5;
constexpr int kTerceros = 2 * kRondas + 1;

QString Nit(int i) {
    return QStringLiteral("T%1").arg(i);
}

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};

    explicit Empresa(const QTemporaryDir& dir) {
        crear(datos.BDActual, dir.filePath(QStringLiteral("EMPRESA.GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(QStringLiteral("EMPRESA.LOG")), schema::Database::Log);
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (7, 'ANA')"));
        b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, 'A58')"));
        global.UsuarioId = QStringLiteral("7");
        global.UsuarioNombre = QStringLiteral("ANA");
        for (int t = 1; t <= kTerceros; ++t)
            b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, TIPODOCIDEN, NITTRI, NOMBRE) VALUES (?, 'C', ?, ?)"),
                      {Nit(t), Nit(t), QStringLiteral("TERCERO %1").arg(t)});
        const qint64 responsable = id(1);

        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT) VALUES (?, ?, 'ACTIVO')"));
        db::Statement saldo(
            b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, RESPONSABLE) VALUES (?, 2024, ?, ?)"));
        db::Statement niif(
            b, QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, RESPONSABLE) VALUES (?, 2024, ?, ?)"));
        for (int a = 1; a <= kActivos; ++a) {
            const int matId = 1000 + a;
            activo.bind(matId, QStringLiteral("A%1").arg(a));
            activo.execute(tr);
            for (int m = 1; m <= kMeses; ++m) {
                const QString mes = QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
                saldo.bind(matId, mes, responsable);
                saldo.execute(tr);
                niif.bind(matId, mes, responsable);
                niif.execute(tr);
            }
        }
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, ENTREGA) "
                                                  "VALUES (?, '03/01/2024', 'SA', ?, ?)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, RESPONS) VALUES (?, ?, ?)"));
        for (int l = 0; l < kLineas; ++l) {
            const int transaId = 100 + l / 20;
            if (l % 20 == 0) {
                documento.bind(transaId, QString::number(transaId), responsable);
                documento.execute(tr);
            }
            linea.bind(transaId, 1001 + l % kActivos, responsable);
            linea.execute(tr);
        }
        tr.commit();
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }
    qint64 id(int t) {
        return datos.BDActual.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {Nit(t)}).toLongLong();
    }

    // The merge as the dialog runs it.
    void PorLaRegla(int de) { Unificar(global, UnificacionTerceros(global), Nit(de), Nit(de + 1)); }

    // The same statements, prepared and run bare in one transaction; the columns are read before.
    void Desnudo(int de, const QList<QPair<QString, QString>>& referencias) {
        const qint64 viejo = id(de), nuevo = id(de + 1);
        db::Attachment& b = datos.BDActual;
        db::Transaction tr(b);
        for (const auto& [tabla, campo] : referencias) {
            db::Statement u(b, QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + campo +
                                   QStringLiteral(" = ? WHERE ") + campo + QStringLiteral(" = ?"));
            u.bind(nuevo, viejo);
            u.execute(tr);
        }
        db::Statement d(b, QStringLiteral("DELETE FROM TERCEROS WHERE TERID = ?"));
        d.bind(viejo);
        d.execute(tr);
        tr.commit();
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    Empresa empresa(dir);
    QList<QPair<QString, QString>> referencias;
    {
        db::Transaction tr(empresa.datos.BDActual);
        referencias = ReferenciasA(empresa.datos.BDActual, tr, QStringLiteral("TERCEROS"));
    }

    // Round r merges T(2r+1) into T(2r+2) bare, then T(2r+2) into T(2r+3) by the rule.
    int siguiente = 1;
    benchsupport::RondasContra(
        kRondas, "merge by the rule", 1.2,
        [&] { return benchsupport::Segundos([&] { empresa.Desnudo(siguiente++, referencias); }); },
        [&] { return benchsupport::Segundos([&] { empresa.PorLaRegla(siguiente++); }); });
    const qint64 movidas =
        empresa.datos.BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES WHERE RESPONSABLE = ?"), {empresa.id(kTerceros)})
            .toLongLong();
    std::cout << "balance rows on the last third party: " << movidas << " of " << kActivos * kMeses << "\n";
    std::cout << "messages shown: " << entorno.ui.messageTexts().join(QStringLiteral(" | ")).toStdString() << "\n";
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("unificar", Ejecutar);

} // namespace banco_unificar
