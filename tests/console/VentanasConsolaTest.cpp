// Every window and dialog of the console, shown at its default size over a company: no two visible
// controls overlap, every text fits its control, no bound field is shown twice and every bound box
// takes its column's characters. The dialogs the console registers are read from its registry, so
// one registered later is checked without a line here; the windows the console creates for each
// use are listed.
#include "console/U_BaseDatos.h"
#include "console/U_CambiarClave.h"
#include "console/U_ClaveSv.h"
#include "console/U_Consola.h"
#include "console/U_ConsultaSQL.h"
#include "console/U_CopiarUsuario.h"
#include "console/U_Datos.h"
#include "console/U_HacerCopia.h"
#include "console/U_MenuAuditoria.h"
#include "console/U_OCopia.h"
#include "console/U_Principal.h"
#include "console/U_RecuperarCopia.h"
#include "console/U_RegistroConsola.h"
#include "console/U_Usuario.h"
#include "tests/support/DemoPrueba.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/RevisarVentana.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace {

// The console's objects as its program creates them, registered as it registers them, over a
// company with ADMIN.
class VentanasConsolaTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, DESCRIPCION) VALUES "
                                                "(5, 'ADMIN', 'ADMINISTRADOR DEL SISTEMA')"));
        RegistrarConsola(m_ventanas, m_global, m_consolaDatos, m_consola);
        TDatos::Abrir(m_consolaDatos.TUsuarios);
    }

    bool m_supervisor = false;
    TDatos m_consolaDatos{m_datos};
    TConsola m_consola{m_global, m_consolaDatos};
    interaction::ModalWindows m_ventanas;
    ConVentanas m_conVentanas{m_ventanas};
    interaction::ScopedService m_alcance{m_conVentanas};
};

TEST_F(VentanasConsolaTest, EveryWindowTheConsoleCreatesShowsEveryControlWhole) {
    const struct {
        const char* nombre;
        std::function<std::unique_ptr<QWidget>()> crear;
    } ventanas[] = {
        {"TPrincipal", [&] { return std::make_unique<TPrincipal>(m_global, m_consola); }},
        {"TBaseDatos", [&] { return std::make_unique<TBaseDatos>(m_global); }},
        {"TOCopia", [&] { return std::make_unique<TOCopia>(m_global); }},
        {"THacerCopia", [&] { return std::make_unique<THacerCopia>(m_global); }},
        {"TRecuperarCopia", [&] { return std::make_unique<TRecuperarCopia>(m_global); }},
        {"TAuditoria", [] { return std::make_unique<TAuditoria>(); }},
        {"TUsuario", [&] { return std::make_unique<TUsuario>(m_global, m_consolaDatos); }},
        {"TClaveSv",
         [&] { return std::make_unique<TClaveSv>(m_global, m_supervisor, QStringLiteral("A18"), QDate(2024, 3, 1)); }},
        {"TCambiarClave", [&] { return std::make_unique<TCambiarClave>(m_global); }},
        {"TCopiarUsuario", [] { return std::make_unique<TCopiarUsuario>(QStringLiteral("ADMINISTRA")); }},
        {"TConsultaSQL", [&] { return std::make_unique<TConsultaSQL>(m_global, m_consolaDatos); }},
    };
    QStringList faltas;
    for (const auto& v : ventanas) {
        SCOPED_TRACE(v.nombre);
        std::unique_ptr<QWidget> ventana = v.crear();
        faltas << revision::Ventana(*ventana, QString::fromLatin1(v.nombre));
        ventana->close();
    }
    EXPECT_EQ(faltas, QStringList());
}

TEST_F(VentanasConsolaTest, EveryRegisteredDialogShowsEveryControlWhole) {
    const auto [revisados, faltas] = revision::Registrados(m_ventanas);
    EXPECT_GT(revisados, 0);
    EXPECT_EQ(faltas, QStringList());
}

} // namespace
