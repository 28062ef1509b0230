// A newcomer's month on the demonstration companies, from a fresh installation: an asset, an entry,
// the month's depreciation, an exit into service and the period lock with its voucher, and the turn
// of the year, each through the program's own windows, menu and processes, with no database
// touched by the test.
#include "app/U_AsesoresZarn.h"
#include "app/U_CatalogoDemo.h"
#include "app/U_DatosAc.h"
#include "app/U_InstalacionDemo.h"
#include "app/U_Lib.h"
#include "app/U_Periodo.h"
#include "app/U_PrincipalAc.h"
#include "app/U_VerTexto.h"
#include "documents/U_DatosDocumentos.h"
#include "documents/U_Entradas.h"
#include "documents/U_Salidas.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/StubView.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_Asientos.h"
#include "posting/U_CierrePeriodo.h"
#include "posting/U_ComprobanDepre.h"
#include "posting/U_DepreciacionLineal.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_Imputacion.h"
#include "purchases/U_GlobalI.h"
#include "register/U_DatosMaterial.h"
#include "register/U_ReglasMaterial.h"
#include "tests/support/DemoPrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

using B = ui::NavigateButton;
const QString kClave = QStringLiteral("Demo-2024*");

// A fresh machine: the demonstration installation made unattended, its company opened, ADMIN
// logged in on the current month, the main window shown with the month's windows and processes
// registered as the program registers them.
class MesDemoTest : public ::testing::Test {
protected:
    // The day the installation is made and the company worked on (the proposed one when empty).
    virtual QDate Dia() const { return QDate::currentDate(); }
    virtual QString Empresa() const { return {}; }

    void SetUp() override {
        m_hoy = Dia();
        ConectarAsientos(m_global);
        AbrirDemo(m_global, m_inst, m_layouts, kClave, m_hoy, Empresa());
        if (HasFatalFailure())
            return;
        m_documentos = std::make_unique<TDatosDocumentos>(m_global, &m_ac);
        m_principal = std::make_unique<TPrincipalAc>(m_global, m_ac, m_gi);
        RegistrarEntradas(m_principal->Ventanas(), m_global, m_ac, *m_documentos);
        RegistrarSalidas(m_principal->Ventanas(), m_global, m_ac, *m_documentos);
        m_principal->Ventanas().RegistrarProceso(QStringLiteral("DepreciacionLineal"),
                                                 [this] { DepreciacionLineal(m_global, m_ac); });
        RegistrarComprobanDepre(m_ventanas, m_comprobante);
        m_principal->Ventanas().RegistrarProceso(QStringLiteral("BloquearPeriodo"), [this] {
            BloquearPeriodo(
                m_global, m_ac, m_comprobante, [] { interaction::service().showModal(QStringLiteral("Tcomprodepre")); },
                [this] { m_principal->MostrarPeriodo(); });
        });
        m_principal->AbrirArchivos(true);
        m_principal->MostrarPeriodo();
        MostrarActiva(*m_principal);
    }
    void TearDown() override {
        m_principal.reset();
        qunsetenv(TInstalacionDemo::VariableClave);
    }

    // The document window of the menu item, opened from the main window.
    template <class V> V& documento(const char* clase) {
        m_principal->Accion(QString::fromLatin1(clase))->trigger();
        auto* v = qobject_cast<V*>(m_principal->Ventanas().Existente(QString::fromLatin1(clase)));
        EXPECT_NE(v, nullptr) << clase;
        MostrarActiva(*v);
        return *v;
    }
    QString mensajes() const { return m_ui.messageTexts().join(QStringLiteral(" | ")); }
    // Those and the warnings file of the last process.
    QString conAdvertencias() const {
        QFile archivo(m_global.ArchivoAdvertencias());
        return mensajes() + QStringLiteral(" || ") +
               (archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.readAll()) : QString());
    }
    QVariant empresa(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(sql, valores);
    }
    // A value of the accounting database of a year (the working one when 0) of the company.
    QVariant contable(const QString& sql, std::initializer_list<QVariant> valores = {}, int ano = 0) {
        const int a = ano == 0 ? m_hoy.year() : ano;
        const QString archivo = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P"
                                    ? TInstalacionDemo::ArchivoContablePrivada(a)
                                    : TInstalacionDemo::ArchivoContable(a);
        db::Attachment conta(TRutas::Unir(m_inst, QStringLiteral("datos/") + archivo), m_datos.Credenciales());
        conta.open();
        return conta.scalar(sql, valores);
    }

    int nuevoActivo();
    void entrada();
    void salida(int activo);
    double depreciar();
    void bloquear();

    QDate m_hoy;
    testsupport::TempFolder m_folder;
    QString m_inst = m_folder.file(QStringLiteral("Bienor"));
    QString m_layouts = m_folder.file(QStringLiteral("layouts"));
    interaction::ModalWindows m_ventanas;
    ConVentanas m_ui{m_ventanas};
    interaction::ScopedService m_scope{m_ui};
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    TGLobalAC m_ac{m_global};
    TGlobalI m_gi;
    TDatosAc m_datosAc{m_datos};
    TReglasMaterial m_reglas{m_datosAc, m_global};
    TComprobanteDepreciacion m_comprobante{m_global, TGeneradoresComprobante::DelMotor(m_ac)};
    std::unique_ptr<TDatosDocumentos> m_documentos;
    std::unique_ptr<TPrincipalAc> m_principal;
};

// A new asset saved on the card's record: a second chair, not yet in service, bought today.
int MesDemoTest::nuevoActivo() {
    interaction::StubView tarjeta;
    for (const char* caja :
         {"edvutil",      "edvutilNIIF",    "edSalvamento", "edSalvamentoNIIF", "Edservicio",     "EdGrupmat",
          "EdGcmat",      "EdGcmatNIIF",    "EdNitTer",     "Edproveedor",      "EdAdminstrador", "cmbtipo",
          "Edubicacion",  "Edubicacion2",   "cmbestado",    "CMBDEPRE",         "CmbMatricula",   "Edajustexinf",
          "EdAumento",    "EdDisminucion",  "EdAjusteaDep", "Eddepreciacion",   "cmbTipoHV",      "edTipoEquipo",
          "Edcodidentif", "Edescritura",    "Ednotaria",    "Edmatricula",      "Edarea",         "Edcedula",
          "Edmunicipio",  "Eddepartamento", "Edmunicipio2", "Eddepartamento2",  "EdCampo1",       "DBDesmat",
          "DBSerial"})
        tarjeta.addBox(QString::fromLatin1(caja));
    tarjeta.addPage(TVentanaMaterial::PaginaCompra).addPage(TVentanaMaterial::PaginaGenerales);
    m_reglas.VentanaMaterial = {&tarjeta, [] {}};
    data::ClientDataSet& activos = m_datosAc.TMaterial;
    AbrirConsulta(activos, ConsultaMaterial(m_hoy.year(), TLib::CerosIzq(m_hoy.month(), 2),
                                            QStringLiteral("M.MATID > 1"), {}, QStringLiteral("M.CODIGO")));
    activos.append();
    activos.setValue(u"CODIGO", QStringLiteral("000004"));
    activos.setValue(u"DESMAT", QStringLiteral("SILLA INTERLOCUTORA"));
    activos.setValue(u"VALORCOMP", 300000.0);
    activos.setValue(u"FECCOMPRA", QDateTime(m_hoy, QTime(0, 0)));
    for (const auto& [caja, texto] :
         {std::pair{"edvutil", "60"}, std::pair{"edvutilNIIF", "60"}, std::pair{"EdGcmat", "1665"},
          std::pair{"EdGcmatNIIF", "1665"}, std::pair{"EdGrupmat", "01"}, std::pair{"cmbtipo", "Bien Mueble"},
          std::pair{"cmbestado", "Bueno"}, std::pair{"Edubicacion", "01"}, std::pair{"Edproveedor", "900123456"}})
        tarjeta.setText(QString::fromLatin1(caja), QString::fromUtf8(texto));
    activos.post();
    m_reglas.VentanaMaterial = {};
    EXPECT_EQ(mensajes(), QString());
    const int nuevo = empresa(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = '000004'")).toInt();
    EXPECT_GT(nuevo, 0);
    return nuevo;
}

// The entry of the donation into the main warehouse, its line imported, posted with its voucher.
void MesDemoTest::entrada() {
    TEntradas& v = documento<TEntradas>("TEntradas");
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(v.DataSet()->state(), data::State::Insert) << mensajes().toStdString();
    QTest::keyClicks(v.DBPrefijo, QStringLiteral("00"));
    QTest::keyClick(v.DBPrefijo, Qt::Key_Return);
    v.Recibido->Caja->setText(QStringLiteral("79123456"));
    v.cmbtipo->setCurrentText(QStringLiteral("Donaciones"));
    v.DBNavigator->btnClick(B::Post);
    ASSERT_EQ(v.DataSet()->state(), data::State::Browse) << mensajes().toStdString();
    v.BtnImportar->click();
    ASSERT_EQ(v.DataSetDe()->recordCount(), 1) << mensajes().toStdString();
    // The purchase value of the line, typed.
    if (v.ModoListaDe())
        v.btnListaDe->click();
    v.DBNavigatorDe->btnClick(B::Edit);
    ASSERT_EQ(v.DataSetDe()->state(), data::State::Edit) << mensajes().toStdString();
    v.DBCostou->setFocus();
    v.DBCostou->selectAll();
    QTest::keyClicks(v.DBCostou, QStringLiteral("300000"));
    v.DBNavigatorDe->btnClick(B::Post);
    ASSERT_EQ(v.DataSetDe()->state(), data::State::Browse) << mensajes().toStdString();
    EXPECT_EQ(v.DataSetDe()->value(u"COSTOU").toDouble(), 300000.0);
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << mensajes().toStdString();
    v.close();
}

// The asset goes from the warehouse into the administrative service, posted with its voucher.
void MesDemoTest::salida(int activo) {
    TSalidas& v = documento<TSalidas>("TSalidas");
    v.DBNavigator->btnClick(B::Insert);
    ASSERT_EQ(v.DataSet()->state(), data::State::Insert) << mensajes().toStdString();
    QTest::keyClicks(v.DBPrefijo, QStringLiteral("00"));
    QTest::keyClick(v.DBPrefijo, Qt::Key_Return);
    v.cmbtiposal->setCurrentText(QStringLiteral("A Servicio"));
    v.Servicio->Caja->setText(UCatalogoDemo::ServicioAdministracion);
    v.Recibido->Caja->setText(QStringLiteral("79123456"));
    v.DBNavigator->btnClick(B::Post);
    ASSERT_EQ(v.DataSet()->state(), data::State::Browse) << mensajes().toStdString();
    v.DBNavigatorDe->btnClick(B::Insert);
    QTest::keyClicks(v.EdArticulo, QStringLiteral("000004"));
    QTest::keyClick(v.EdArticulo, Qt::Key_Return);
    v.DBNavigatorDe->btnClick(B::Post);
    ASSERT_EQ(v.DataSetDe()->recordCount(), 1) << mensajes().toStdString();
    m_ui.clearCalls();
    v.btnAsentar->click();
    EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << mensajes().toStdString();
    v.close();
    EXPECT_EQ(empresa(QStringLiteral("SELECT S.CODSERVI FROM SALAJUSTES A JOIN SERVICIO S ON S.SERVICIOID = "
                                     "A.SERVICIOID WHERE A.MATID = ? AND A.ANO = ? AND A.MES = ?"),
                      {activo, m_global.AnoTrabajo.toInt(), m_global.MesTrabajo})
                  .toString()
                  .trimmed(),
              UCatalogoDemo::ServicioAdministracion);
}

// The month's depreciation from the menu; the sum of the month's depreciation.
double MesDemoTest::depreciar() {
    m_ui.clearCalls();
    m_ui.answer(interaction::Result::Yes);
    m_principal->Accion(QStringLiteral("DepreciacionLineal"))->trigger();
    EXPECT_TRUE(m_ui.messageTexts().contains(QStringLiteral("Operación Exitosa!!"))) << mensajes().toStdString();
    return empresa(QStringLiteral("SELECT SUM(DEPRECIACION) FROM SALAJUSTES WHERE ANO = ? AND MES = ?"),
                   {m_global.AnoTrabajo.toInt(), m_global.MesTrabajo})
        .toDouble();
}

// The lock with its voucher; the next month is created.
void MesDemoTest::bloquear() {
    const QString mes = m_global.MesTrabajo;
    m_ui.clearCalls();
    m_ui.answer(interaction::Result::Yes);
    AlMostrarModal([](QWidget& dialogo) {
        Hijo<QPushButton>(dialogo, "BtnAceptar")->click();
        // A refused voucher leaves the dialog open: it is closed so that the test goes on.
        if (dialogo.isVisible())
            qobject_cast<QDialog*>(&dialogo)->reject();
    });
    m_ui.answer(interaction::Result::Yes);
    m_principal->Accion(QStringLiteral("BloquearPeriodo"))->trigger();
    EXPECT_TRUE(m_ui.messageTexts().contains(QStringLiteral("Operacion Terminada con Exito")))
        << conAdvertencias().toStdString();
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_PERIODOCERRADO")), mes);
    EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE CODCOMP = 'CC' AND NUMERO = ?"),
                       {QString(QStringLiteral("ACTDEP") + mes)})
                  .toInt(),
              1);
    EXPECT_TRUE(m_ui.messageTexts().contains(QStringLiteral("Periodo Creado Con Exito!!"))) << mensajes().toStdString();
}

// Each demonstration company as start-up opens it.
class EmpresaDemoTest : public MesDemoTest, public ::testing::WithParamInterface<const char*> {
protected:
    QString Empresa() const override { return QString::fromLatin1(GetParam()); }
    bool Publica() { return m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"O"; }
};

// The month on each demonstration company: the public entity's exit into service has its voucher,
// the private company's none.
TEST_P(EmpresaDemoTest, TheWholeMonthRunsWithoutEditingADatabase) {
    const QString mes = TLib::CerosIzq(m_hoy.month(), 2);
    const int nuevo = nuevoActivo();
    ASSERT_GT(nuevo, 0);
    entrada();
    EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt(), 1) << "the entry's voucher";
    salida(nuevo);
    EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt(), Publica() ? 2 : 1) << "the exit's voucher";

    // 1,800,000, 600,000 and 900,000 over 120 months, and the new chair's 300,000 over 60 months
    // for the days from its purchase on (the 31st counted as the 30th).
    const int dias = 31 - std::min(m_hoy.day(), 30);
    const double depreciacion = depreciar();
    EXPECT_NEAR(depreciacion, 15000 + 5000 + 7500 + std::round(5000.0 * dias / 30 * 100) / 100, 0.005);

    bloquear();
    EXPECT_NEAR(contable(QStringLiteral("SELECT SUM(D.VALORTRA) FROM DEMOVI D JOIN MOVI M ON M.MOVID = D.MOVID JOIN "
                                        "PLANCUENTAS P ON P.PUCID = D.PUCID WHERE M.NUMERO = ? AND P.CODIGO = ? AND "
                                        "D.TIPOCD = 'D'"),
                         {QString(QStringLiteral("ACTDEP") + mes), UCatalogoDemo::CuentaDepreciacionGasto})
                    .toDouble(),
                depreciacion, 0.005);
}

// The turn of the year on each demonstration company, installed in December: an asset come in,
// the month's depreciation, the December lock with the creation of January of the next year, and
// an exit posted in January with its voucher in the next year's accounting database.
class VueltaAnoDemoTest : public MesDemoTest, public ::testing::WithParamInterface<const char*> {
protected:
    QDate Dia() const override { return QDate(QDate::currentDate().year() - 1, 12, 15); }
    QString Empresa() const override { return QString::fromLatin1(GetParam()); }
    void SetUp() override {
        MesDemoTest::SetUp();
        // Opened a year after the installation was made.
        EXPECT_EQ(mensajes(), QStringLiteral("Recuerde Hacer copia de seguridad!!!\nUltima Copia Diciembre 15 de ") +
                                  QString::number(m_hoy.year()));
        m_ui.clearCalls();
    }
};

TEST_P(VueltaAnoDemoTest, AnExitIsPostedInJanuaryAfterTheDecemberLock) {
    ASSERT_FALSE(HasFatalFailure());
    const int nuevo = nuevoActivo();
    ASSERT_GT(nuevo, 0);
    entrada();
    EXPECT_GT(depreciar(), 0);
    bloquear();
    const int siguiente = m_hoy.year() + 1;
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")), QStringLiteral("01"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")), QString::number(siguiente));

    m_ui.clearCalls();
    ASSERT_TRUE(UPeriodo::AceptarSelPeriodo(m_global, QString::number(siguiente), 1)) << mensajes().toStdString();
    m_principal->MostrarPeriodo();
    const int antes = contable(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt();
    salida(nuevo);
    EXPECT_FALSE(mensajes().contains(QStringLiteral("Configure correctamente"))) << mensajes().toStdString();
    // A private company's exit into service makes no voucher; the public entity's goes into the
    // next year's database, none into the year before.
    const bool publica = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"O";
    EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE CODCOMP = 'SC'"), {}, siguiente).toInt(),
              publica ? 1 : 0)
        << "the exit's voucher, in the next year's database";
    EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt(), antes);
}

INSTANTIATE_TEST_SUITE_P(Empresas, VueltaAnoDemoTest, ::testing::Values("0001", "0002"));

// The purchase menu items are shown on the private company only.
TEST_P(EmpresaDemoTest, ThePurchaseMenuItemsShowOnThePrivateCompanyOnly) {
    const bool privada = Empresa() == TInstalacionDemo::CodigoEmpresaPrivada;
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")), privada ? u"P" : u"O");
    for (const char* clase : {"TCompras", "TPedidosCompras", "TArticulos", "TFormaPago", "TConceptos"}) {
        QAction* accion = m_principal->Accion(QString::fromLatin1(clase));
        ASSERT_NE(accion, nullptr) << clase;
        EXPECT_EQ(accion->isVisible(), privada) << clase;
    }
}

INSTANTIATE_TEST_SUITE_P(Empresas, EmpresaDemoTest, ::testing::Values("0001", "0002"));

// Shows the window at its default size and gives what a user would see wrong in it. With
// BIENOR_CAPTURAS set, the window is also saved there as a PNG picture.
QStringList revisar(QWidget& ventana, const QString& nombre) {
    if (!ventana.isVisible())
        MostrarActiva(ventana);
    return disposicion::Revisar(ventana, nombre);
}

// The windows of the month, at their default size on the demonstration company: no control cut,
// overlapping or shown twice, every bound box as long as its column.
TEST_F(MesDemoTest, TheMonthsWindowsShowEveryControlWhole) {
    EXPECT_EQ(revisar(*m_principal, QStringLiteral("TPrincipalAc")), QStringList());
    ComoPantallaPequena(*m_principal);
    std::vector<std::pair<QString, QWidget*>> ventanas;
    for (const char* clase : {"TEntradas", "TSalidas"}) {
        m_principal->Accion(QString::fromLatin1(clase))->trigger();
        ventanas.emplace_back(QString::fromLatin1(clase),
                              m_principal->Ventanas().Existente(QString::fromLatin1(clase)));
    }
    Tcomprodepre comprobante(m_comprobante);
    comprobante.FormShow();
    TVerTexto texto;
    texto.Mostrar(m_global.ArchivoAdvertencias());
    TAsesoresZarn asesores;
    ventanas.emplace_back(QStringLiteral("Tcomprodepre"), &comprobante);
    ventanas.emplace_back(QStringLiteral("TVerTexto"), &texto);
    ventanas.emplace_back(QStringLiteral("TAsesoresZarn"), &asesores);
    for (const auto& [nombre, ventana] : ventanas) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_NE(ventana, nullptr);
        EXPECT_EQ(revisar(*ventana, nombre), QStringList());
        if (auto* documento = qobject_cast<TfrmDocumento*>(ventana)) {
            // The record panels of both parts.
            if (documento->ModoLista())
                documento->btnLista->click();
            if (documento->ModoListaDe())
                documento->btnListaDe->click();
            EXPECT_EQ(revisar(*ventana, nombre + QStringLiteral("-registro")), QStringList());
        }
        ventana->close();
    }
}

// The month's movement by account opens on what the demonstration assets cost, as the asset
// balance rows of the month say, and the month's rebuild of the summary keeps it.
TEST_F(MesDemoTest, TheAssetAccountOpensTheMonthOnTheAssetsCost) {
    const QString mes = TLib::CerosIzq(m_hoy.month(), 2);
    const double costo =
        empresa(QStringLiteral("SELECT SUM(S.VALORCOMP) FROM SALAJUSTES S JOIN GCMAT G ON G.GCMATID = S.GCMATID JOIN "
                               "PLANCUENTAS P ON P.PUCID = G.CTA_INV WHERE S.ANO = ? AND S.MES = ? AND P.CODIGO = ? "
                               "AND S.ENSERVICIO = 'S'"),
                {m_hoy.year(), mes, UCatalogoDemo::CuentaActivo})
            .toDouble();
    ASSERT_GT(costo, 0);
    // The account's row of the month: previous balance, increases, decreases, balance.
    const auto resumen = [&] {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT I.SALANTERIOR, I.INGRESOS, I.EGRESOS, I.SALACTUAL FROM IMPUTACI I JOIN "
                                       "PLANCUENTAS P ON P.PUCID = I.PUCID WHERE I.ANO = ? AND I.MES = ? AND "
                                       "P.CODIGO = ?"));
        q.bind(m_hoy.year(), mes, UCatalogoDemo::CuentaActivo);
        q.execute();
        std::vector<double> fila;
        if (q.next())
            for (int i = 0; i < 4; ++i)
                fila.push_back(q.asDouble(i));
        return fila;
    };
    const std::vector<double> esperado{costo, 0, 0, costo};
    EXPECT_EQ(resumen(), esperado);
    {
        db::Transaction t(m_datos.BDActual);
        TImputacion(t, m_global).Recalcular(QStringLiteral("0"), QStringLiteral("asentar"));
        t.commit();
    }
    EXPECT_EQ(resumen(), esperado);
}

// Every account column of the demonstration group names an account that both charts hold.
TEST_F(MesDemoTest, TheDemoGroupNamesAnAccountOfBothChartsInEveryColumn) {
    db::Statement columnas(
        m_datos.BDActual, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME "
                                         "= 'GCMAT' AND (RDB$FIELD_NAME STARTING WITH 'CTA_' OR RDB$FIELD_NAME = "
                                         "'ENTRADADONACR')"));
    columnas.execute();
    int vistas = 0;
    while (columnas.next()) {
        const QString columna = columnas.asString(0);
        SCOPED_TRACE(columna.toStdString());
        ++vistas;
        const QString codigo =
            empresa(QStringLiteral("SELECT P.CODIGO FROM GCMAT G JOIN PLANCUENTAS P ON P.PUCID = G.") + columna +
                        QStringLiteral(" WHERE G.CODIGO = ?"),
                    {UCatalogoDemo::GrupoContable})
                .toString();
        ASSERT_FALSE(codigo.isEmpty());
        EXPECT_EQ(contable(QStringLiteral("SELECT COUNT(*) FROM PLANCUENTAS WHERE CODIGO = ?"), {codigo}).toInt(), 1);
    }
    EXPECT_GT(vistas, 70);
}

} // namespace
