/*
 * Drives the card's navigator by keyboard and checks when inserting, editing and deleting are
 * refused, which controls are open in each mode, and what saving does. Tests load assets, grant
 * the user rights, bring an asset up by a search and then press a key on the grid. Results are
 * read from the messages shown, from the dataset's state and directly from the database, so a
 * change that reached only the screen or only the table is noticed. The month can be changed
 * between the search and the key press, since the guards look at the working month at that moment.
 */
#include "tests/register/MaterialPrueba.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {

using I = TItemBusqueda;

const QString kNoBorrado =
    QStringLiteral("Material no Puede Ser Borrado, No Existe para el Periodo y Año Seleccionados");
const QString kNoEditado =
    QStringLiteral("Material no Puede Ser Editado, No Existe para el Periodo y Año Seleccionados");
const QString kSistema = QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!");

// The card's navigator as the user presses it from the list: Insert, F9 and Delete on the current
// asset, which the test chooses by a search (none for the system asset the card opens on).
class MaterialNavegadorTest : public MaterialPrueba {
protected:
    // The asset has to be visible in the current working month, or the search misses and the
    // assertion fails. "00" needs no search, because the card opens on it.
    void elegir(const char* codigo) {
        if (QString::fromLatin1(codigo) != u"00") {
            buscar(I::Codigo, QString::fromLatin1(codigo));
            ASSERT_EQ(codigos(), QStringList{QString::fromLatin1(codigo)});
        } else {
            card();
        }
    }
    void pulsar(Qt::Key k) { QTest::keyClick(hijo<QWidget>("DBGdDatos"), k); }
    // Reads the table directly and not the card's dataset, so it shows what was really saved.
    QString desmat(const char* codigo) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT DESMAT FROM MATERIAL WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
            .toString();
    }
};

// One refused key press. The rights are those granted before the key, and mensajes is the whole
// list of expected messages, so a second message after the first refusal also fails the case.
struct CasoGuarda {
    const char* nombre;
    Qt::Key tecla;
    const char* codigo; // the asset the key acts on
    const char* mes;    // the working month when the key is pressed
    std::vector<const char*> permisos;
    bool cerrado;
    QStringList mensajes;
};

class Guardas : public MaterialNavegadorTest, public ::testing::WithParamInterface<CasoGuarda> {};

// A refusal must leave no trace: same row count, same name in the table, dataset still browsing
// and the card still in list mode. The checks are the same for the three keys, so a new guard
// needs only a new row in the table.
TEST_P(Guardas, RefuseInTheirOrderLeavingTheRecordServer) {
    const CasoGuarda& c = GetParam();
    // The three assets cover the three reasons: A001 starts in 02 and is older than month 03, A004
    // starts in 04 and is later than it, and A009 carries the system flag.
    agregar({.codigo = "A001", .nombre = "SILLA", .mesini = "02", .meses = {"02", "03", "04"}});
    agregar({.codigo = "A004", .nombre = "MESA", .mesini = "04", .meses = {"04"}});
    agregar({.codigo = "A009", .nombre = "SISTEMA", .meses = {"03"}});
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET DELSISTEMA = 'S' WHERE CODIGO = 'A009'"));
    for (const char* p : c.permisos)
        conceder({p});
    if (c.cerrado) {
        m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
        m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    }
    // The asset is found in a month it has rows in (the one created in April in April), then the
    // working period changes to the case's.
    m_global.MesTrabajo = QString::fromLatin1(std::string_view(c.codigo) == "A004" ? "04" : "03");
    elegir(c.codigo);
    // Changing the month here doesn't search again, so the asset found stays current even when the
    // new month has no rows for it. That is how A004 can be edited at in month 03.
    m_global.MesTrabajo = QString::fromLatin1(c.mes);
    // Drops what the search left behind, so that the comparison below sees only what the key
    // produced.
    m_ui.clearCalls();
    const int filas = ds().recordCount();
    const QString nombre = desmat(c.codigo);
    pulsar(c.tecla);
    EXPECT_EQ(m_ui.messageTexts(), c.mensajes);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(ds().recordCount(), filas);
    EXPECT_TRUE(card().ModoLista());
    EXPECT_EQ(desmat(c.codigo), nombre);
    // Three assets added above plus the system asset "00": an insert or a delete that slipped
    // through would change the count.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIAL")).toInt(), 4);
}

// Built from the two variables the closed cases store: period "03" becomes "Marzo" and the year
// follows it.
const QString cerrado = QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024");
const QString sinInsertar = QStringLiteral("Operación de Insertar Articulos No Válida para el Usuario");
const QString sinModificar = QStringLiteral("Operación de Modificar Articulos No Válida para el Usuario");
const QString sinBorrar = QStringLiteral("Operación de Borrar Articulos No Válida para el Usuario");

// The closed cases grant the matching right, so the lock alone explains the refusal; the "NoRight"
// cases grant rights for other operations, which shows that 041, 042 and 044 don't stand in for
// one another. Deleting A001, which starts in 02, is refused in month 03 and also in month "00",
// read as January: a month later than the start and one before it. Editing A004 is refused in 03
// and in "00", both before its start in 04.
INSTANTIATE_TEST_SUITE_P(
    Casos, Guardas,
    ::testing::Values(CasoGuarda{"InsertLocked", Qt::Key_Insert, "A001", "03", {"041"}, true, {cerrado}},
                      CasoGuarda{"InsertNoRight", Qt::Key_Insert, "A001", "03", {"042", "044"}, false, {sinInsertar}},
                      CasoGuarda{"EditLocked", Qt::Key_F9, "A001", "03", {"042"}, true, {cerrado}},
                      CasoGuarda{"EditNoRight", Qt::Key_F9, "A001", "03", {"041", "044"}, false, {sinModificar}},
                      CasoGuarda{"EditStartedLater", Qt::Key_F9, "A004", "03", {"042"}, false, {kNoEditado}},
                      CasoGuarda{"EditStartedLaterInMonthZero", Qt::Key_F9, "A004", "00", {"042"}, false, {kNoEditado}},
                      CasoGuarda{"EditSystemCode", Qt::Key_F9, "00", "03", {"042"}, false, {kSistema}},
                      CasoGuarda{"EditSystemFlag",
                                 Qt::Key_F9,
                                 "A009",
                                 "03",
                                 {"042"},
                                 false,
                                 {QStringLiteral("Material del sistema, no se puede modificar")}},
                      CasoGuarda{"DeleteLocked", Qt::Key_Delete, "A001", "03", {"044"}, true, {cerrado}},
                      CasoGuarda{"DeleteNoRight", Qt::Key_Delete, "A001", "03", {"041", "042"}, false, {sinBorrar}},
                      CasoGuarda{"DeleteEarlierMonth", Qt::Key_Delete, "A001", "03", {"044"}, false, {kNoBorrado}},
                      CasoGuarda{
                          "DeleteMonthZeroIsJanuary", Qt::Key_Delete, "A001", "00", {"044"}, false, {kNoBorrado}},
                      CasoGuarda{"DeleteSystemFlag",
                                 Qt::Key_Delete,
                                 "A009",
                                 "03",
                                 {"044"},
                                 false,
                                 {QStringLiteral("Material del sistema, no se puede modificar")}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The edit allowed by the month guards: "00" read as "01" for an asset started in January, "13"
// as "12" for one started in December.
TEST_F(MaterialNavegadorTest, EditIsAllowedFromTheStartMonthAsReadServer) {
    conceder({"042"});
    agregar({.codigo = "E01", .nombre = "ENERO", .mesini = "01", .meses = {"01"}});
    agregar({.codigo = "E12", .nombre = "DICIEMBRE", .mesini = "12", .meses = {"12"}});
    // Both pairs sit exactly on the boundary: "00" is read as 01 and equals E01's start, "13" is
    // read as 12 and equals E12's. Comparing the raw text would refuse the first, since "00" is
    // less than "01".
    for (const auto& [mes, codigo] : {std::pair{"00", "E01"}, std::pair{"13", "E12"}}) {
        SCOPED_TRACE(mes);
        m_global.MesTrabajo = QString::fromLatin1(mes);
        elegir(codigo);
        pulsar(Qt::Key_F9);
        EXPECT_EQ(ds().state(), data::State::Edit);
        // Escape goes to whichever control has the focus, because entering edit moves the focus
        // away from the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(ds().state(), data::State::Browse);
        QTest::keyClick(hijo<QWidget>("EdBuscar"), Qt::Key_Escape);
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
}

struct CasoEstados {
    const char* usuario;
    std::vector<const char*> permisos;
    bool servicio;  // the service code and its button enabled in edit
    bool atributos; // useful life, salvage, accounting group and condition changeable in edit
};

class EstadosEdicion : public MaterialNavegadorTest, public ::testing::WithParamInterface<CasoEstados> {};

// Goes through edit, cancel and insert on one card, so it also checks that the state left by one
// mode doesn't carry over into the next. Insert is expected to open the same controls for the
// three users, whatever was locked for them in edit.
TEST_P(EstadosEdicion, ControlsOfInsertAndEditServer) {
    const CasoEstados& c = GetParam();
    m_global.UsuarioNombre = QString::fromLatin1(c.usuario);
    // Both rights are granted in each case, so the differences come from the user name and X04
    // alone.
    conceder({"041", "042"});
    for (const char* p : c.permisos)
        conceder({p});
    agregar({.codigo = "A001", .nombre = "SILLA"});
    elegir("A001");
    pulsar(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    EXPECT_TRUE(hijo<QLineEdit>("Edservicio")->isReadOnly());
    // Read-only and enabled are separate here: the service code can't be typed in any case, but
    // for ADMIN the field stays enabled and so can still take the focus.
    EXPECT_EQ(hijo<QLineEdit>("Edservicio")->isEnabled(), c.servicio);
    EXPECT_EQ(hijo<QToolButton>("btnservcio")->isEnabled(), c.servicio);
    EXPECT_TRUE(hijo<QLineEdit>("EdNitTer")->isReadOnly());
    for (const char* n : {"Edubicacion", "Edubicacion2"})
        EXPECT_TRUE(hijo<QLineEdit>(n)->isReadOnly()) << n;
    EXPECT_FALSE(hijo<QToolButton>("btnubicacion")->isEnabled());
    EXPECT_TRUE(hijo<QComboBox>("cmbtipo")->isEnabled());
    EXPECT_TRUE(hijo<QComboBox>("cmbTipoHV")->isEnabled());
    EXPECT_TRUE(hijo<QComboBox>("CMBDEPRE")->isEnabled()) << "no depreciation yet";
    EXPECT_EQ(hijo<QComboBox>("cmbestado")->isEnabled(), c.atributos);
    // The flag is inverted because the table says "changeable" and the control says "read-only".
    // Text fields are locked this way so that their contents stay readable, while the lists have
    // to be disabled.
    for (const char* n : {"edvutil", "edvutilNIIF", "edSalvamento", "edSalvamentoNIIF", "EdGcmat"})
        EXPECT_EQ(hijo<QLineEdit>(n)->isReadOnly(), !c.atributos) << n;
    EXPECT_EQ(hijo<QToolButton>("BtnGcmat")->isEnabled(), c.atributos);
    // The update date is already in the record on entering edit, before anything is saved.
    EXPECT_EQ(ds().value(QStringLiteral("FECACTUALIZA")).toDate(), QDate::currentDate());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(ds().state(), data::State::Browse);
    // Cancelling must close the lists again, or a choice could be made while the dataset is only
    // browsing.
    for (const char* n : {"cmbtipo", "cmbestado", "cmbTipoHV", "CMBDEPRE"})
        EXPECT_FALSE(hijo<QComboBox>(n)->isEnabled()) << n;

    QTest::keyClick(hijo<QWidget>("EdBuscar"), Qt::Key_Insert);
    ASSERT_EQ(ds().state(), data::State::Insert);
    // A new asset starts with "00" as both service and responsible person, but only the
    // responsible person can be changed here; the service code stays read-only.
    EXPECT_EQ(caja("Edservicio"), QStringLiteral("00"));
    EXPECT_TRUE(hijo<QLineEdit>("Edservicio")->isReadOnly());
    EXPECT_EQ(caja("EdNitTer"), QStringLiteral("00"));
    EXPECT_FALSE(hijo<QLineEdit>("EdNitTer")->isReadOnly());
    EXPECT_TRUE(hijo<QToolButton>("btnNitTer")->isEnabled());
    EXPECT_FALSE(hijo<QLineEdit>("Edubicacion")->isReadOnly());
    EXPECT_TRUE(hijo<QToolButton>("btnubicacion2")->isEnabled());
    EXPECT_EQ(etiqueta("lblTenencia"), QString());
    for (const char* n : {"cmbtipo", "cmbestado", "cmbTipoHV", "CMBDEPRE"})
        EXPECT_TRUE(hijo<QComboBox>(n)->isEnabled()) << n;
    for (const char* n : {"edvutil", "EdGcmat", "Edajustexinf", "DBValorcomp"})
        EXPECT_FALSE(hijo<QLineEdit>(n)->isReadOnly()) << n;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// ADMIN has both permissions without X04, while ANA with X04 gains the attributes and still not
// the service. The service therefore depends on the user and can't be had through that right.
INSTANTIATE_TEST_SUITE_P(Usuarios, EstadosEdicion,
                         ::testing::Values(CasoEstados{"ADMIN", {}, true, true},
                                           CasoEstados{"ANA", {"X04"}, false, true},
                                           CasoEstados{"ANA", {}, false, false}),
                         [](const auto& info) {
                             // Gives the test names ADMIN, ANAX04 and ANA. The suffix is needed
                             // because two cases share a user and gtest requires unique names.
                             return std::string(info.param.usuario) + (info.param.permisos.empty() ? "" : "X04");
                         });

// A single month with depreciation is enough to lock the method: the 5 is put in month 02,
// although the asset has a row for 03 as well. The other edit tests leave depreciation alone and
// find the list enabled.
TEST_F(MaterialNavegadorTest, MethodListIsLockedOnceTheAssetDepreciatedServer) {
    conceder({"042"});
    const int matId = agregar({.codigo = "A001", .nombre = "SILLA", .meses = {"02", "03"}});
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 5 WHERE MATID = ? AND MES = '02'"),
                             {matId});
    elegir("A001");
    pulsar(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    EXPECT_FALSE(hijo<QComboBox>("CMBDEPRE")->isEnabled());
}

// Saves twice: first over a row that was changed after the edit began, then again from a fresh
// edit. Events must follow a successful write, so the first attempt leaves the list empty and the
// second adds exactly two.
TEST_F(MaterialNavegadorTest, SaveRunsTheEditEventWithTheAssetServer) {
    conceder({"042"});
    const int matId = agregar({.codigo = "A001", .nombre = "SILLA"});
    QStringList eventos;
    // The parameter is copied at the moment of the call, as it is shared global state that a later
    // event could overwrite. Both events are expected to find the asset's MATID in it.
    m_global.AsignarEjecutorEventos([this, &eventos](const QString& nombre) {
        eventos << nombre + u' ' + m_global.Parametro1;
        return true;
    });
    elegir("A001");
    pulsar(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    // Another user changes the asset first: the save is refused and no event runs.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET DESMAT = 'OTRO' WHERE MATID = ?"), {matId});
    auto* nombre = hijo<QLineEdit>("DBDesmat");
    nombre->setFocus();
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("SILLA NUEVA"));
    QTest::keyClick(nombre, Qt::Key_F11);
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(desmat("A001"), QStringLiteral("OTRO"));

    // After a refused save the dataset may still be in edit, so Escape is sent only in that case.
    // The next F9 has to start from the row as the other user left it, or the second save would
    // clash in the same way.
    if (ds().state() != data::State::Browse)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(hijo<QWidget>("EdBuscar"), Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    nombre->setFocus();
    // Selecting everything first makes the typed text replace the old name and not add to it.
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("SILLA NUEVA"));
    QTest::keyClick(nombre, Qt::Key_F11);
    EXPECT_EQ(ds().state(), data::State::Browse);
    // The record rules' own event first, then the card's.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("EDIT_ARTADIC ") + QString::number(matId),
                                    QStringLiteral("EDIT_ACTBIEN ") + QString::number(matId)}));
    EXPECT_EQ(desmat("A001"), QStringLiteral("SILLA NUEVA"));
}

// The answer for the picker is queued before Insert, since the modal call is answered at once and
// no window opens. What is checked is the argument "empleados", then that the returned code 222 is
// written to the field and resolved to a name on the label.
TEST_F(MaterialNavegadorTest, ResponsiblePickerOffersEmployeesOnlyServer) {
    conceder({"041"});
    card();
    m_ui.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("222")}}});
    pulsar(Qt::Key_Insert);
    ASSERT_EQ(ds().state(), data::State::Insert);
    auto* responsable = hijo<QLineEdit>("EdNitTer");
    responsable->setFocus();
    QTest::keyClick(responsable, Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls()[0].name, QStringLiteral("TTerceros"));
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("terceros")).toString(), QStringLiteral("empleados"));
    EXPECT_EQ(responsable->text(), QStringLiteral("222"));
    EXPECT_EQ(etiqueta("lblNomTer"), QStringLiteral("GOMEZ ANA"));
    // The service button does nothing.
    hijo<QToolButton>("btnservcio")->click();
    // Still one call in total, so the click on the service button opened no picker, even during an
    // insert.
    EXPECT_EQ(m_ui.calls().size(), 1u);
    QTest::keyClick(responsable, Qt::Key_Escape);
}

// Return moves from field to field in the header, but in the warranty field it saves the record
// and moves on to the tab named "Saldos Iniciales Acum".
TEST_F(MaterialNavegadorTest, ReturnWalksTheHeaderAndTheWarrantySavesServer) {
    conceder({"042"});
    agregar({.codigo = "A001", .nombre = "SILLA"});
    elegir("A001");
    pulsar(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    hijo<QWidget>("EdCampo1")->setFocus();
    QStringList recorrido;
    // Each press goes to whatever has the focus at that moment, so the walk follows the card's own
    // order. Six presses give five distinct stops: the last one finds the next control disabled
    // and stays on EdGcmat.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        recorrido << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(recorrido, (QStringList{"DBDesmat", "cmbtipo", "DBDescrip", "EdGrupmat", "EdGcmat", "EdGcmat"}))
        << "the service is disabled for a user other than ADMIN: the focus stays";
    auto* garantia = hijo<QLineEdit>("DBTgarantia");
    garantia->setFocus();
    QTest::keyClicks(garantia, QStringLiteral("12"));
    QTest::keyClick(garantia, Qt::Key_Return);
    EXPECT_EQ(ds().state(), data::State::Browse) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(hijo<QTabWidget>("pcDatos")->currentWidget()->objectName(), QStringLiteral("Saldos Iniciales Acum"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT TGARANTIA FROM MATERIAL WHERE CODIGO = 'A001'")).toInt(),
              12);
}

} // namespace

namespace {

// The operations registered for the card, shown in their fixed order whatever the order of
// registration, and run on the current asset.
TEST_F(MaterialNavegadorTest, RegisteredEntriesShowInTheirOrderServer) {
    QStringList hechos;
    // Makes one entry that notes its name and the code of the asset it was given. The inner
    // function runs long after this one has returned, so it copies the pointer to the name and
    // refers only to the list, which lives as long as the test.
    const auto accion = [&hechos](const char* nombre) {
        return TAccionEntrada{.Ejecutar = [&hechos, nombre](const TActivoActual& a) {
            hechos << QString::fromLatin1(nombre) + u' ' + a.Valor(QStringLiteral("CODIGO")).toString();
        }};
    };
    // Registered out of order on purpose and before elegir opens the card, so the order seen in
    // the menu can't come from the order of these calls.
    m_entradas.Registrar(TEntradaMaterial::InfComodato, accion("comodato"));
    m_entradas.Registrar(TEntradaMaterial::RecalcularSaldos, accion("saldos"));
    m_entradas.Registrar(TEntradaMaterial::RecalcularAjustes, accion("depreciacion"));
    m_entradas.Registrar(TEntradaMaterial::HojaVida, accion("hoja"));
    m_entradas.Registrar(TEntradaMaterial::Script, accion("script"));
    agregar({.codigo = "A001", .nombre = "SILLA"});
    elegir("A001");
    QStringList menu;
    // Of the five entries three reach the menu; HojaVida and Script appear as tool buttons
    // instead. Separators are written as "-" so that their place is compared too.
    for (const QAction* a : hijo<QMenu>("popMenu")->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Recalcular Depreciación"), QStringLiteral("-"),
                                 QStringLiteral("Recalcular Saldos"), QStringLiteral("Información Comodato")}));
    auto* hoja = hijo<QToolButton>("btnHojaVida");
    EXPECT_EQ(hoja->toolTip(), QStringLiteral("Hoja de Vida"));
    EXPECT_FALSE(hijo<QWidget>("pnOpciones")->isHidden());
    EXPECT_EQ(card().findChild<QToolButton*>(QStringLiteral("btnDepreciacion")), nullptr) << "not registered";
    // The three operations are run by two buttons and the last menu item, "Información Comodato".
    // The notes must appear in click order, each with A001, which shows that they receive the
    // asset chosen in the list and not the one the card opened on.
    hoja->click();
    hijo<QToolButton>("BtnScript")->click();
    hijo<QMenu>("popMenu")->actions().last()->trigger();
    EXPECT_EQ(hechos, (QStringList{QStringLiteral("hoja A001"), QStringLiteral("script A001"),
                                   QStringLiteral("comodato A001")}));
}

} // namespace
