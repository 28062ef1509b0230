// Every window and dialog the program registers, shown at its default size on the demonstration
// company: no two visible controls overlap, every text fits its control, no bound field is shown
// twice and every bound box takes its column's characters. The windows are read from the
// registries the program fills, so a window registered later is checked without a line here.
#include "app/U_DatosAc.h"
#include "app/U_Maestra.h"
#include "app/U_MaestraMD.h"
#include "app/U_PrincipalAc.h"
#include "app/U_RegistroAplicacion.h"
#include "app/U_Reporte.h"
#include "catalogs/U_RegistroCatalogos.h"
#include "documents/U_RegistroDocumentos.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_RegistroAsentamiento.h"
#include "purchases/U_Compras.h"
#include "purchases/U_ConfBaseCompra.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_ImpArtxPed.h"
#include "purchases/U_ImportarArt.h"
#include "purchases/U_RegistroCompras.h"
#include "register/U_RegistroActivos.h"
#include "reports/U_RegistroReportes.h"
#include "tests/support/DemoPrueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <QDialog>

#include <memory>

namespace {

const QString kClaveAdmin = QStringLiteral("Demo-2024*");

// The program's objects in the order its main creates them, registered as it registers them, on
// a fresh demonstration installation with ADMIN on the current month.
class VentanasProgramaTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbrirDemo(m_global, m_inst, m_layouts, kClaveAdmin);
        if (HasFatalFailure())
            return;
        m_asentamiento = std::make_unique<TRegistroAsentamiento>(m_global);
        m_catalogos = std::make_unique<TRegistroCatalogos>(m_datos, m_global);
        m_principal = std::make_unique<TPrincipalAc>(m_global, m_asentamiento->Motor(), m_gi);
        PrincipalAc = m_principal.get();
        m_documentos = std::make_unique<TRegistroDocumentos>(m_global, m_asentamiento->Motor());
        m_activos = std::make_unique<TRegistroActivos>(m_global, m_datosAc);
        const TPrograma programa{
            .global = m_global, .datosAc = m_datosAc, .principal = *m_principal, .ventanas = m_ventanas};
        RegistrarAplicacion(programa, m_asentamiento->Motor(), m_gi);
        m_catalogos->Registrar(programa, m_asentamiento->Motor());
        m_documentos->Registrar(programa);
        m_asentamiento->Registrar(programa);
        m_activos->Registrar(programa, m_asentamiento->Motor());
        RegistrarCatalogosCompras(programa.ventanas, m_global, m_datosAc);
        RegistrarConfBaseCompra(programa.ventanas, m_global, m_gi);
        // The purchase datasets, the invoice window and the windows of the asset coding and the
        // additional costs.
        m_compras = std::make_unique<TDatosCompras>(m_global, m_gi);
        RegistrarCompras(m_principal->Ventanas(), m_global, m_asentamiento->Motor(), m_gi, *m_compras);
        RegistrarCodificacionCompras(programa.ventanas, m_global, m_compras->Codificacion);
        // The import of order lines into an invoice.
        RegistrarImportarArt(programa.ventanas, m_global, m_gi, *m_compras);
        RegistrarImpArtxPed(programa.ventanas, m_global, m_gi);
        m_pedidos = RegistrarPedidosCompras(programa, m_gi);
        RegistrarReportes(programa.ventanas, m_global);
        m_principal->AbrirArchivos(true);
        MostrarActiva(*m_principal);
    }
    void TearDown() override {
        m_principal.reset();
        m_pedidos.reset();
        PrincipalAc = nullptr;
        qunsetenv(TInstalacionDemo::VariableClave);
    }

    QStringList revisar(QWidget& ventana, const QString& nombre) { return revision::Ventana(ventana, nombre); }

    testsupport::TempFolder m_folder;
    QString m_inst = m_folder.file(QStringLiteral("Bienor"));
    QString m_layouts = m_folder.file(QStringLiteral("layouts"));
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    TGlobalI m_gi;
    std::unique_ptr<TDatosCompras> m_compras;
    TDatosAc m_datosAc{m_datos};
    std::unique_ptr<TRegistroAsentamiento> m_asentamiento;
    std::unique_ptr<TRegistroCatalogos> m_catalogos;
    std::unique_ptr<TPrincipalAc> m_principal;
    std::unique_ptr<TRegistroDocumentos> m_documentos;
    std::unique_ptr<TRegistroActivos> m_activos;
    std::unique_ptr<TDatosPedidos> m_pedidos;
    // The dialogs end before the objects they show.
    interaction::ModalWindows m_ventanas;
    ConVentanas m_ui{m_ventanas};
    interaction::ScopedService m_scope{m_ui};
};

TEST_F(VentanasProgramaTest, EveryRegisteredWindowShowsEveryControlWhole) {
    QStringList faltas = revisar(*m_principal, QStringLiteral("TPrincipalAc"));
    ComoPantallaPequena(*m_principal);
    TVentanas& ventanas = m_principal->Ventanas();
    const QStringList clases = ventanas.Clases();
    ASSERT_FALSE(clases.isEmpty());
    for (const QString& clase : clases) {
        SCOPED_TRACE(clase.toStdString());
        // Opened as the menu opens it where an item names it, else on its own.
        if (QAction* accion = m_principal->Accion(clase))
            accion->trigger();
        QWidget* ventana = ventanas.Existente(clase);
        if (!ventana) {
            ventana = ventanas.Ventana(clase, nullptr);
            if (ventana && !ventana->isWindow())
                ventana->setWindowFlag(Qt::Window);
        }
        ASSERT_NE(ventana, nullptr);
        faltas << revisar(*ventana, clase);
        ventana->close();
    }
    EXPECT_EQ(faltas, QStringList());
}

TEST_F(VentanasProgramaTest, EveryRegisteredDialogShowsEveryControlWhole) {
    const auto [revisados, faltas] = revision::Registrados(m_ventanas);
    EXPECT_GT(revisados, 0);
    EXPECT_EQ(faltas, QStringList());
}

// The dialogs built anew at each showing (start-up's windows, the about window, the checklists),
// as the program puts them up when asked for them with no arguments.
TEST_F(VentanasProgramaTest, EveryDialogBuiltWhenShownShowsEveryControlWhole) {
    const revision::Construidos r = revision::Construidas(m_ventanas);
    EXPECT_GT(r.revisados, 0);
    EXPECT_EQ(r.faltas, QStringList());
    // Only the report preview needs what it shows.
    EXPECT_EQ(r.sinVentana, QStringList{kVistaPrevia});
}

} // namespace
