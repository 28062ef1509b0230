// The computer life sheet's list of every asset ("*") in a company of 20,000 assets with 20 items
// each: the sheet's dataset opened on its statement with every row fetched, against fetching the
// same MATERIAL and HOJAVIDA rows with two plain statements through platform/db. Run by hand; it
// prints the median times and the median ratio (at most 1.5).
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "register/U_ReglasHojaVida.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <limits>

namespace banco_hoja_vida_pc {

namespace {

constexpr int kActivos = 20000;
constexpr int kItems = 20;

void Crear(TDatosC& datos, const QTemporaryDir& dir) {
    db::Attachment& b = datos.BDActual;
    benchsupport::CrearBase(b, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.GDB")),
                            schema::Database::Company);
    db::Transaction tr(b);
    db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT) VALUES (?, ?, ?)"));
    db::Statement item(b, QStringLiteral("INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (?, ?, ?)"));
    const QStringList& codigos = CodigosHojaVidaPC();
    for (int i = 1000; i < 1000 + kActivos; ++i) {
        activo.bind(i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("EQUIPO %1").arg(i));
        activo.execute(tr);
        for (int k = 0; k < kItems; ++k) {
            item.bind(i, codigos.at(k * 3), QStringLiteral("VALOR %1 DEL ITEM %2").arg(i).arg(k));
            item.execute(tr);
        }
    }
    tr.commit();
}

// Every row fetched and visited, as the list shows them, with its attribute fields.
double Lista(TDatosAc& datosAc, TReglasHojaVidaPC& reglas) {
    return benchsupport::Segundos([&] {
        reglas.Abrir({});
        data::ClientDataSet& ds = datosAc.THojaVidaPC;
        ds.fetchAll();
        int llenos = 0;
        for (ds.first(); !ds.eof(); ds.next())
            llenos += ds.value(u"C0104").isNull() ? 0 : 1;
        if (ds.recordCount() < kActivos || llenos < kActivos)
            std::cerr << "rows missing\n";
    });
}

double Piso(TDatosC& datos) {
    return benchsupport::Segundos([&] {
        db::Transaction tr(datos.BDActual);
        for (const char* sql : {"SELECT MATID, CODIGO, DESMAT FROM MATERIAL ORDER BY CODIGO",
                                "SELECT MATID, CODIGO, DESCRIPCION FROM HOJAVIDA"}) {
            db::Statement q(datos.BDActual, QString::fromLatin1(sql));
            q.execute(tr);
            while (q.next())
                for (int c = 0; c < q.columnCount(); ++c)
                    (void)q.value(c);
        }
    });
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    TDatosC datos;
    Crear(datos, dir);
    TGlobalC global(datos);
    TDatosAc datosAc(datos);
    TReglasHojaVidaPC reglas(global, datosAc);
    std::cout << "life-sheet list of " << kActivos << " assets against two plain reads" << std::endl;
    benchsupport::RondasContra(
        5, "list", 1.5, [&] { return Piso(datos); }, [&] { return Lista(datosAc, reglas); }, true);
    std::cout << "items read: " << benchsupport::Segundos([&] { (void)UHojaVida::LeerAtributos(datos.BDActual, {}); })
              << " s\n";
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("hoja_vida_pc", Ejecutar);

} // namespace banco_hoja_vida_pc
