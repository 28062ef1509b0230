// Showing an accounting group's record as its window does (every stored id turned into its code
// and the posted-entries test of the inventory accounts) in a company with 100,000 assets whose
// balance rows of the working month all name the group, entered by a document not yet posted,
// against a bare fetch of those balance rows: five rounds of twenty each, the median ratio (at most
// 2).
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "catalogs/U_ReglasGcmat.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Client.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <memory>

namespace banco_gcmat {

namespace {

constexpr int kActivos = 100000;

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    std::unique_ptr<TDatosAc> datosAc;
    TReglasGcmat* reglas = nullptr;
    QVariant grupo;

    explicit Empresa(const QTemporaryDir& dir) {
        crear(datos.BDActual, dir.filePath(QStringLiteral("EMPRESA.GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(QStringLiteral("EMPRESA.LOG")), schema::Database::Log);
        global.AnoTrabajo = QStringLiteral("2024");
        global.MesTrabajo = QStringLiteral("03");
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1635', 'EQUIPO')"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP, CTA_INV, CTA_INV_BO, CTA_DEPEDB) SELECT 'G1', "
                                 "'MUEBLES', PUCID, PUCID, PUCID FROM PLANCUENTAS WHERE CODIGO = '1635'"));
        grupo = b.scalar(QStringLiteral("SELECT GCMATID FROM GCMAT WHERE CODIGO = 'G1'"));
        b.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO) VALUES ('03/01/2024', 'EN', '1')"));
        const QVariant transa = b.scalar(QStringLiteral("SELECT TRANSAID FROM TRANSA"));
        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (?, ?)"));
        db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID) VALUES (?, 2024, "
                                              "'03', ?)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) VALUES (?, ?)"));
        // Ids clear of the system's own assets.
        for (int i = 1000; i < 1000 + kActivos; ++i) {
            activo.bind(i, QStringLiteral("A%1").arg(i));
            activo.execute(tr);
            saldo.bind(i, grupo);
            saldo.execute(tr);
            linea.bind(transa, i);
            linea.execute(tr);
        }
        tr.commit();
        datosAc = std::make_unique<TDatosAc>(datos);
        reglas = &InstalarReglasGcmat(*datosAc, global);
        reglas->Abrir();
        datosAc->TGcmat.locate(QStringLiteral("CODIGO"), {QStringLiteral("G1")});
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }

    // What the record shows: the code of every stored id, then the posted-entries test.
    void Registro() {
        const data::ClientDataSet& ds = datosAc->TGcmat;
        for (const TCuentaGcmat& c : CuentasGcmat()) {
            const QString id = ds.value(QString::fromLatin1(c.columna)).toString();
            if (!id.isEmpty())
                (void)(global.BuscarCampo(id, QStringLiteral("PLANCUENTAS"), QStringLiteral("CODIGO"),
                                          QStringLiteral("PUCID")));
        }
        (void)reglas->TieneEntradas(grupo);
    }

    // The balance rows of the month that name the group, every one fetched.
    void Lectura() {
        db::Statement q(datos.BDActual, QStringLiteral("SELECT MATID FROM SALAJUSTES WHERE GCMATID = ? AND ANO = ? "
                                                       "AND MES = ?"));
        q.bind(grupo, 2024, QStringLiteral("03"));
        q.execute();
        int filas = 0;
        while (q.next())
            ++filas;
        (void)filas;
    }
};

std::unique_ptr<Empresa> g_empresa;

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    g_empresa = std::make_unique<Empresa>(dir);
    // Each round times twenty of each.
    const auto veces = [](const std::function<void()>& f) {
        return benchsupport::Segundos([&] {
            for (int v = 0; v < 20; ++v)
                f();
        });
    };
    std::cout << "the group's record against a bare fetch of " << kActivos << " balance rows" << std::endl;
    benchsupport::RondasContra(
        5, "record shown", 2, [&] { return veces([&] { g_empresa->Lectura(); }); },
        [&] { return veces([&] { g_empresa->Registro(); }); });
    std::cout << "messages shown: " << entorno.ui.messageTexts().size() << "\n";
    g_empresa.reset();
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("gcmat", Ejecutar);

} // namespace banco_gcmat
