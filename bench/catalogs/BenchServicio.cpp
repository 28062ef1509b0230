// Saving an edit of a service through its record rules (code boxes looked up, the warehouse check
// against the movement documents, the apply and its audit row) in a company with 200,000
// movement documents that name its services, against the same save in a company with none: five
// rounds of fifty saves each, the median ratio (at most 1.5).
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "catalogs/U_ReglasServicio.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Client.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/StubView.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

namespace banco_servicio {

namespace {

constexpr int kServicios = 50;
constexpr int kDocumentos = 200000;

// One company: its databases, the state module, the asset data module with the services' rules,
// and the boxes of the services window as the save reads them.
struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    std::unique_ptr<TDatosAc> datosAc;
    interaction::StubView vista;
    int vez = 0; // the saves made, each writing a name of its own

    Empresa(const QTemporaryDir& dir, const QString& nombre, int documentos) {
        crear(datos.BDActual, dir.filePath(nombre + QStringLiteral(".GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(nombre + QStringLiteral(".LOG")), schema::Database::Log);
        global.UsuarioNombre = QStringLiteral("ANA");
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO GRUPOSER (CODIGO, DESCRIPCION) VALUES ('G1', 'ADMINISTRATIVOS')"));
        b.execute(QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES ('U1', 'GERENCIA')"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, TIPODOCIDEN, NITTRI, NOMBRE) VALUES ('100', 'C', '900', "
                                 "'ANA PEREZ')"));
        db::Transaction tr(b);
        db::Statement servicio(b, QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, TERID, UNIDADFID, "
                                                 "GRUPOSERID, BODEGA) VALUES (?, ?, (SELECT TERID FROM TERCEROS "
                                                 "WHERE NIT = '100'), (SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = "
                                                 "'U1'), (SELECT GRUPOSERID FROM GRUPOSER WHERE CODIGO = 'G1'), 'S')"));
        for (int i = 1; i <= kServicios; ++i) {
            servicio.bind(QStringLiteral("S%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("SERVICIO %1").arg(i));
            servicio.execute(tr);
        }
        // The documents move assets between the services (the system's own "00" is id 1).
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, ORIGEN, DESTINO) "
                                                  "VALUES ('03/01/2024', 'TR', ?, ?, ?)"));
        for (int d = 0; d < documentos; ++d) {
            documento.bind(QString::number(d), 2 + d % kServicios, 2 + (d / kServicios) % kServicios);
            documento.execute(tr);
        }
        tr.commit();

        datosAc = std::make_unique<TDatosAc>(datos);
        TReglasServicio& reglas = InstalarReglasServicios(*datosAc, global).Servicio;
        vista.addBox(QStringLiteral("Edunidadf"), QStringLiteral("U1"))
            .addBox(QStringLiteral("Edcedservi"), QStringLiteral("900"))
            .addBox(QStringLiteral("EdTerComp"))
            .addBox(QStringLiteral("EdGrupoSer"), QStringLiteral("G1"))
            .addBox(QStringLiteral("EdExOrdDB"))
            .addBox(QStringLiteral("EdExOrdCR"));
        reglas.AsignarVista(&vista);
        reglas.Abrir();
        datosAc->TServicio.locate(QStringLiteral("CODSERVI"), {QStringLiteral("S025")});
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }

    // One edit of the service's name, saved.
    void Grabar(int vez) {
        data::ClientDataSet& ds = datosAc->TServicio;
        ds.edit();
        ds.setValue(u"NOMSERVI", QStringLiteral("SERVICIO EDITADO %1").arg(vez));
        ds.post();
    }
};

std::unique_ptr<Empresa> g_sin, g_con;

// The seconds of fifty saves of the service's edit.
double Guardar(Empresa& empresa) {
    return benchsupport::Segundos([&] {
        for (int v = 0; v < 50; ++v)
            empresa.Grabar(++empresa.vez);
    });
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    g_sin = std::make_unique<Empresa>(dir, QStringLiteral("SIN"), 0);
    g_con = std::make_unique<Empresa>(dir, QStringLiteral("CON"), kDocumentos);
    std::cout << "saving a service's edit with " << kDocumentos << " documents against none" << std::endl;
    benchsupport::RondasContra(
        5, "save with documents", 1.5, [&] { return Guardar(*g_sin); }, [&] { return Guardar(*g_con); });
    std::cout << "messages shown: " << entorno.ui.messageTexts().size() << "\n";
    g_con.reset();
    g_sin.reset();
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("servicio", Ejecutar);

} // namespace banco_servicio
