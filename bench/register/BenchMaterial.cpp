// Saving one new asset with its serial through the asset record rules (both books, 24 months of
// rows) into a company of 50,000 assets with 24 months of rows each, against the same save into a
// company that holds one other asset over the same months, measured in the same run. The months of
// the new asset are looked up month by month through the months' index and its serial through the
// serials' index, so the large company should cost at most 1.5 times the small one: five rounds
// of three saves in each, the median ratio.
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/StubView.h"
#include "register/U_DatosMaterial.h"
#include "register/U_ReglasMaterial.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <memory>

namespace banco_material {

namespace {

constexpr int kGuardados = 15;

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    std::unique_ptr<TDatosAc> datosAc;
    std::unique_ptr<TReglasMaterial> reglas;
    interaction::StubView vista;
    int siguiente = 0;

    Empresa(const QTemporaryDir& dir, const QString& nombre, int activos) {
        crear(datos.BDActual, dir.filePath(nombre + QStringLiteral(".GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(nombre + QStringLiteral(".LOG")), schema::Database::Log);
        global.AnoTrabajo = QStringLiteral("2023");
        global.MesTrabajo = QStringLiteral("01");
        global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
        global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("12"));
        global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2024"));
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G1', 'MUEBLES')"));
        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (?, ?)"));
        db::Statement local(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (?, ?, ?)"));
        db::Statement niif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES) VALUES (?, ?, ?)"));
        for (int i = 1000; i < 1000 + activos; ++i) {
            activo.bind(i, QStringLiteral("A%1").arg(i));
            activo.execute(tr);
            for (int mes = 0; mes < 24; ++mes)
                for (db::Statement* s : {&local, &niif}) {
                    s->bind(i, 2023 + mes / 12, QStringLiteral("%1").arg(mes % 12 + 1, 2, 10, QLatin1Char('0')));
                    s->execute(tr);
                }
        }
        tr.commit();
        datosAc = std::make_unique<TDatosAc>(datos);
        reglas = std::make_unique<TReglasMaterial>(*datosAc, global);
        for (const char* caja :
             {"edvutil",     "edvutilNIIF",   "edSalvamento", "edSalvamentoNIIF", "Edservicio",     "EdGrupmat",
              "EdGcmat",     "EdGcmatNIIF",   "EdNitTer",     "Edproveedor",      "EdAdminstrador", "cmbtipo",
              "Edubicacion", "Edubicacion2",  "cmbestado",    "CMBDEPRE",         "CmbMatricula",   "Edajustexinf",
              "EdAumento",   "EdDisminucion", "EdAjusteaDep", "Eddepreciacion",   "cmbTipoHV",      "edTipoEquipo"})
            vista.addBox(QString::fromLatin1(caja));
        vista.setText(QStringLiteral("edvutil"), QStringLiteral("60"));
        vista.setText(QStringLiteral("edvutilNIIF"), QStringLiteral("60"));
        vista.setText(QStringLiteral("EdGcmat"), QStringLiteral("G1"));
        vista.setText(QStringLiteral("cmbtipo"), QStringLiteral("Bien Mueble"));
        reglas->VentanaMaterial.Vista = &vista;
        AbrirConsulta(datosAc->TMaterial, ConsultaMaterial(2023, QStringLiteral("01"), QStringLiteral("M.MATID = 0")));
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }

    double Guardar() {
        data::ClientDataSet& ds = datosAc->TMaterial;
        ds.append();
        ds.setValue(u"CODIGO", QStringLiteral("N%1").arg(++siguiente));
        ds.setValue(u"DESMAT", QStringLiteral("NUEVO"));
        ds.setValue(u"SERIAL", QStringLiteral("S-%1").arg(siguiente));
        const auto t0 = std::chrono::steady_clock::now();
        ds.post();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    Empresa grande(dir, QStringLiteral("GRANDE"), 50000);
    Empresa pequena(dir, QStringLiteral("PEQUENA"), 1);
    // Each round times a few saves of a new asset in each company, the small one first.
    const auto guardar = [](Empresa& e) {
        double t = 0;
        for (int i = 0; i < kGuardados / 5; ++i)
            t += e.Guardar();
        return t;
    };
    std::cout << "saving a new asset with 50,000 assets against with one" << std::endl;
    const benchsupport::Medianas m = benchsupport::RondasContra(
        5, "save", 1.5, [&] { return guardar(pequena); }, [&] { return guardar(grande); });
    return m.razon <= 1.5 ? 0 : 1;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("material", Ejecutar);

} // namespace banco_material
