/*
 * Checks which assets the card's search returns, for each search item, working month and user,
 * against six assets whose start and disposal dates fall around March 2024. The base fixture loads
 * the assets; a table of cases then runs one search each and compares the codes left in the list.
 * Separate tests cover a miss, a refused "*" search, quotes, restricted groups and ordering. The
 * last fixture opens the same card through the modal window registry, to check the service limits
 * a caller passes in and the values it gets back. Searches for "*" ask a question first, so their
 * answer must be queued before the search runs.
 */
#include "tests/register/MaterialPrueba.h"

namespace {

using I = TItemBusqueda;

// Six assets of the working month 03/2024 and the next: A003 disposed on the first day of the
// month and confirmed, A004 later in the month, A005 before it, A006 started in April.
class MaterialBusquedaTest : public MaterialPrueba {
protected:
    // The expected lists below depend on these rows, so a changed date, group or service here
    // moves results in many cases at once. Fields left out take the fixture's defaults, which put
    // A001, A003 and A004 in service S1 and group G1.
    void SetUp() override {
        MaterialPrueba::SetUp();
        const QStringList meses{QStringLiteral("03"), QStringLiteral("04")};
        agregar({.codigo = "A001",
                 .nombre = "SILLA ROJA",
                 .serial = "SR-1",
                 .barras = "7701",
                 .proveedor = "900",
                 .meses = meses});
        // A002 differs from the others in group, service, accounting group and responsible person,
        // so searches on those fields can single it out. Its id is kept for the registration row
        // added further down.
        const int mesa = agregar({.codigo = "A002",
                                  .nombre = "MESA AZUL",
                                  .grupo = "G2",
                                  .servicio = "B1",
                                  .gcmat = "GC2",
                                  .responsable = "222",
                                  .barras = "7702",
                                  .meses = meses});
        // The first day of the month is the boundary: disposed on 1 March, A003 is still listed in
        // month 03 and is gone in month 04. Its "S" also keeps it out of the unconfirmed
        // disposals, where A004 and A005 appear.
        agregar({.codigo = "A003", .nombre = "ARCHIVADOR", .baja = QDate(2024, 3, 1), .confirma = "S", .meses = meses});
        agregar({.codigo = "A004", .nombre = "ESCRITORIO", .baja = QDate(2024, 3, 20), .meses = meses});
        agregar({.codigo = "A005", .nombre = "LAMPARA", .baja = QDate(2024, 2, 10), .meses = meses});
        agregar({.codigo = "A006", .nombre = "VITRINA", .mesini = "04", .meses = meses});
        // The registration number is in a table of its own, keyed by MATID, so the Matricula
        // search finds A002 only through this row.
        m_datos.BDActual.execute(
            QStringLiteral(
                "UPDATE OR INSERT INTO MATERIALSELF (MATID, MATRICULA) VALUES (?, 'MAT-9') MATCHING (MATID)"),
            {mesa});
        m_global.UsuarioNombre = QStringLiteral("ADMIN");
    }
};

struct CasoBusqueda {
    const char* mes;
    I item;
    const char* texto;
    QStringList codigos;
};

class BusquedaPorItem : public MaterialBusquedaTest, public ::testing::WithParamInterface<CasoBusqueda> {};

// The month is set before the card is first asked for, so the card opens already in the case's
// month. The search then runs on the list it opened with, which is what a miss leaves behind.
TEST_P(BusquedaPorItem, FindsWhatTheItemComparesServer) {
    const CasoBusqueda& c = GetParam();
    m_global.MesTrabajo = QString::fromLatin1(c.mes);
    card();
    if (QString::fromLatin1(c.texto) == u"*")
        m_ui.answer(interaction::Result::Yes);
    buscar(c.item, QString::fromLatin1(c.texto));
    EXPECT_EQ(codigos(), c.codigos);
    // An answer still in the queue would mean that the "*" search ran without asking its question.
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

// Turns plain literals into the list type that codigos() returns, so the case table stays
// readable. The conversion is Latin-1, which is enough for the ASCII codes and messages passed
// here.
const QStringList L(std::initializer_list<const char*> c) {
    QStringList l;
    for (const char* x : c)
        l << QString::fromLatin1(x);
    return l;
}

// The month decides the ordinary results. For "A00" by Codigo, month 03 gives A001 to A004: A005
// was disposed in February and A006 starts in 04. Month 04 drops A003, A004 and A005 and brings in
// A006. IncluirBajas restores the disposed ones, but in month 03 it shows A006 for "*" and not for
// "A00". An expected "00" means that nothing was found and the opening list stayed.
INSTANTIATE_TEST_SUITE_P(
    Items, BusquedaPorItem,
    ::testing::Values(CasoBusqueda{"03", I::Codigo, "A00", L({"A001", "A002", "A003", "A004"})},
                      CasoBusqueda{"03", I::Nombre, "SILLA", L({"A001"})},
                      CasoBusqueda{"03", I::Nombre, "ILLA", L({"00"})} /* a prefix: not found, the list stays */,
                      CasoBusqueda{"03", I::Nombre, "%ILLA", L({"A001"})},
                      CasoBusqueda{"03", I::Cargo, "ESC", L({"A004"})} /* by the name, the order Nombre left */,
                      CasoBusqueda{"03", I::IncluirBajas, "A00", L({"A001", "A002", "A003", "A004", "A005"})},
                      CasoBusqueda{"03", I::IncluirBajas, "%CENTRAL", L({"A002"})},
                      CasoBusqueda{"03", I::IncluirBajas, "*", L({"A001", "A002", "A003", "A004", "A005", "A006"})},
                      CasoBusqueda{"03", I::NomServicio, "BODEGA", L({"A002"})},
                      CasoBusqueda{"03", I::CodServicio, "S1", L({"A001", "A003", "A004"})},
                      CasoBusqueda{"03", I::Responsable, "GOMEZ", L({"A002"})},
                      CasoBusqueda{"03", I::NomGrupoArticulo, "EQUI", L({"A002"})},
                      CasoBusqueda{"03", I::CodGrupoArticulo, "G1", L({"A001", "A003", "A004"})},
                      CasoBusqueda{"03", I::Serial, "SR", L({"A001"})},
                      CasoBusqueda{"03", I::CodGrupoContable, "GC2", L({"A002"})},
                      CasoBusqueda{"03", I::CodigoBarras, "7701", L({"A001"})},
                      CasoBusqueda{"03", I::BajasNoConfirmadas, "A00", L({"A004", "A005"})},
                      CasoBusqueda{"03", I::BajasNoConfirmadas, "*", L({"A004", "A005"})},
                      CasoBusqueda{"03", I::NomProveedor, "ANDINA", L({"A001"})},
                      CasoBusqueda{"03", I::Matricula, "MAT", L({"A002"})},
                      CasoBusqueda{"03", I::Todos, "%ASIGNADO%", L({"A001", "A004"})},
                      CasoBusqueda{"03", I::Todos, "%BAJA CONFIRMADA%", L({"A003"})},
                      CasoBusqueda{"03", I::Todos, "%ALMACEN%", L({"A002"})},
                      CasoBusqueda{"04", I::Codigo, "A00", L({"A001", "A002", "A006"})},
                      CasoBusqueda{"04", I::IncluirBajas, "A00", L({"A001", "A002", "A003", "A004", "A005", "A006"})},
                      CasoBusqueda{"04", I::BajasNoConfirmadas, "A00", L({"A004", "A005"})},
                      CasoBusqueda{"04", I::Todos, "%ASIGNADO%", L({"A001", "A006"})},
                      CasoBusqueda{"00", I::Codigo, "A00", L({"00"})} /* "00" is January: no rows */,
                      CasoBusqueda{"13", I::Codigo, "A00", L({"00"})} /* "13" is December: no rows */));

// This is the state that the miss cases in the table rely on: before a search the list holds just
// "00", so finding "00" afterwards shows that the list was put back.
TEST_F(MaterialBusquedaTest, OpensOnTheSystemAssetServer) {
    card();
    EXPECT_EQ(codigos(), L({"00"}));
    EXPECT_EQ(hijo<QComboBox>("cboxBuscar")->currentText(), QStringLiteral("Código"));
    EXPECT_EQ(etiqueta("lbltitulo"), QStringLiteral("Bienes Muebles e Inmuebles"));
}

// The first search has to succeed, so that there is a filter other than the opening one to go back
// to. List, title and stored filter text are checked separately because a miss must restore all
// three together.
TEST_F(MaterialBusquedaTest, AMissPutsBackTheListAndTheFilterServer) {
    card();
    buscar(I::Codigo, QStringLiteral("A001"));
    ASSERT_EQ(codigos(), L({"A001"}));
    EXPECT_EQ(etiqueta("lbltitulo"), QStringLiteral("Modo Filtrado: CODIGO=A001"));
    buscar(I::Codigo, QStringLiteral("ZZZ"));
    EXPECT_EQ(m_ui.messageTexts(), L({"Dato no Encontrado!!!"}));
    EXPECT_EQ(codigos(), L({"A001"}));
    EXPECT_EQ(etiqueta("lbltitulo"), QStringLiteral("Modo Filtrado: CODIGO=A001"));
    EXPECT_EQ(m_card->Datos().TextoFiltro, QStringLiteral("CODIGO=A001"));
}

// The refusal comes after a successful search by name, so the remaining A002 and "DESMAT=MESA"
// show that neither the rows nor the filter were touched before the question was answered.
TEST_F(MaterialBusquedaTest, EverythingAnsweredNoLeavesTheListServer) {
    card();
    buscar(I::Nombre, QStringLiteral("MESA"));
    ASSERT_EQ(codigos(), L({"A002"}));
    m_ui.answer(interaction::Result::No);
    buscar(I::Codigo, QStringLiteral("*"));
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Este Proceso Puede Tardar, Desea Realizarlo?"));
    // With No as the default, pressing Return without reading doesn't start the long search.
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(codigos(), L({"A002"}));
    EXPECT_EQ(m_card->Datos().TextoFiltro, QStringLiteral("DESMAT=MESA"));
}

// The name holds both a double and a single quote, so a search that pasted the text between either
// kind of delimiter would break or miss the row.
TEST_F(MaterialBusquedaTest, QuotesAreSearchedLiterallyServer) {
    agregar({.codigo = "Q1", .nombre = "SILLA \"O'HARA\""});
    card();
    buscar(I::Nombre, QStringLiteral("SILLA \"O'"));
    EXPECT_EQ(codigos(), L({"Q1"}));
}

// A007 belongs to G3, while ANA is granted G1 and G2. The restriction must hold on opening, in the
// search that includes disposals, by name and in the search over all fields, since each could
// reach the asset by a different route.
TEST_F(MaterialBusquedaTest, RestrictedGroupsAreNeverSeenServer) {
    agregar({.codigo = "A007", .nombre = "FUSIL", .grupo = "G3"});
    m_global.UsuarioNombre = QStringLiteral("ANA");
    // The grants are written for USUID 7, so the test depends on that being the id the card uses
    // for ANA. They must be in place before the card opens, because its first list is already
    // restricted.
    for (const char* g : {"G1", "G2"})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) VALUES (7, ?)"),
                                 {id("GRUPMAT", "GRUPMATID", "CODIGO", g)});
    card();
    EXPECT_EQ(codigos(), L({})) << "the system asset's group is not one of hers";
    m_ui.answer(interaction::Result::Yes);
    buscar(I::IncluirBajas, QStringLiteral("*"));
    EXPECT_EQ(codigos(), L({"A001", "A002", "A003", "A004", "A005", "A006"}));
    buscar(I::Nombre, QStringLiteral("FUSIL"));
    // To this user a forbidden asset looks the same as one that doesn't exist: the message is the
    // ordinary one for a miss.
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral("Dato no Encontrado!!!"));
    m_ui.answer(interaction::Result::Yes);
    buscar(I::Todos, QStringLiteral("*"));
    EXPECT_FALSE(codigos().contains(QStringLiteral("A007")));
}

// Changing the search item by key reorders the rows already shown without searching again. By name
// the order is ARCHIVADOR, ESCRITORIO, LAMPARA, MESA, SILLA, VITRINA, which gives A003, A004,
// A005, A002, A001, A006.
TEST_F(MaterialBusquedaTest, ChoosingAnItemOrdersTheListAndNamesTheFilter) {
    card();
    m_ui.answer(interaction::Result::Yes);
    buscar(I::IncluirBajas, QStringLiteral("*"));
    EXPECT_EQ(m_card->Datos().TextoFiltro, QStringLiteral("CODIGO=*"));
    QTest::keyClick(hijo<QWidget>("DBGdDatos"), Qt::Key_F6);
    EXPECT_EQ(hijo<QComboBox>("cboxBuscar")->currentText(), QStringLiteral("Nombre"));
    EXPECT_EQ(codigos(), L({"A003", "A004", "A005", "A002", "A001", "A006"})) << "ordered by name";
    QTest::keyClick(hijo<QWidget>("DBGdDatos"), Qt::Key_F5);
    EXPECT_EQ(codigos(), L({"A001", "A002", "A003", "A004", "A005", "A006"}));
    buscar(I::NomServicio, QStringLiteral("SAL"));
    // The filter text starts with the name of the compared field, not the item's caption, so a
    // search by service name is shown as NOMSERVI.
    EXPECT_EQ(m_card->Datos().TextoFiltro, QStringLiteral("NOMSERVI=SAL"));
}

// The card as a picker registered in the program, its search limited by the caller's services.
class MaterialSelectorTest : public MaterialBusquedaTest {
protected:
    // Runs a "*" search inside the picker and returns the codes it saw. The callback has to be
    // installed before show(), which doesn't return until the modal window closes; the callback
    // closes it with Esc once the codes are copied.
    QStringList todosEnModal(const QVariantMap& argumentos) {
        QStringList vistos;
        AlMostrarModal([this, &vistos](QWidget& ventana) {
            m_ui.answer(interaction::Result::Yes);
            buscarEn(ventana, I::Codigo, QStringLiteral("*"));
            vistos = codigos();
            QTest::keyClick(Hijo<QWidget>(ventana, "DBGdDatos"), Qt::Key_Escape);
        });
        const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TMaterial"), argumentos);
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QString()) << "Esc returns nothing";
        return vistos;
    }

    interaction::ModalWindows m_ventanas;
};

// servicioDesde alone selects that one service: B1 gives just A002. Together with servicioHasta it
// becomes a range, and B1 to S1 takes in all four assets of the month. The last call passes
// nothing and must give the same four, so a limit can't outlive the window it was given to.
TEST_F(MaterialSelectorTest, ServiceConditionLimitsEverySearchUntilClosedServer) {
    RegistrarMaterial(m_ventanas, m_global, m_datosAc, m_entradas, m_reglas);
    EXPECT_EQ(todosEnModal({{QStringLiteral("servicioDesde"), QStringLiteral("B1")}}), L({"A002"}));
    EXPECT_EQ(todosEnModal({{QStringLiteral("servicioDesde"), QStringLiteral("B1")},
                            {QStringLiteral("servicioHasta"), QStringLiteral("S1")}}),
              L({"A001", "A002", "A003", "A004"}));
    EXPECT_EQ(todosEnModal({}), L({"A001", "A002", "A003", "A004"})) << "gone once the card closed";
}

// Unlike servicioDesde, a lone minimum or maximum leaves the other side open. Codes compare as
// text: S1 comes after C and B1 before it, so a minimum of C gives the three S1 assets and a
// maximum of C gives A002.
TEST_F(MaterialSelectorTest, OneSidedServiceBoundsLimitTheSearchServer) {
    RegistrarMaterial(m_ventanas, m_global, m_datosAc, m_entradas, m_reglas);
    EXPECT_EQ(todosEnModal({{QStringLiteral("servicioMinimo"), QStringLiteral("C")}}), L({"A001", "A003", "A004"}))
        << "not below C";
    EXPECT_EQ(todosEnModal({{QStringLiteral("servicioMaximo"), QStringLiteral("C")}}), L({"A002"})) << "not above C";
    EXPECT_EQ(todosEnModal({{QStringLiteral("servicioMinimo"), QStringLiteral("B1")},
                            {QStringLiteral("servicioMaximo"), QStringLiteral("B1")}}),
              L({"A002"}))
        << "both bounds included";
}

// The returned value called "nombre" carries CODIGOCOMP, here "C-7", and not the asset's name,
// "MESA AZUL". A caller that shows it as a name would show the component code.
TEST_F(MaterialSelectorTest, TabReturnsTheCodeAndTheComponentCodeServer) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET CODIGOCOMP = 'C-7' WHERE CODIGO = 'A002'"));
    RegistrarMaterial(m_ventanas, m_global, m_datosAc, m_entradas, m_reglas);
    // An old selection is planted so that the check on the globals at the end proves they were
    // overwritten; the picker reports its choice both there and in the result.
    m_global.CodigoSeleccionado = QStringLiteral("VIEJO");
    AlMostrarModal([](QWidget& ventana) {
        buscarEn(ventana, I::Nombre, QStringLiteral("MESA"));
        QTest::keyClick(Hijo<QWidget>(ventana, "DBGdDatos"), Qt::Key_Tab);
    });
    const interaction::ModalResult r = m_ventanas.show(QStringLiteral("TMaterial"), {});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QStringLiteral("A002"));
    EXPECT_EQ(r.values.value(QStringLiteral("nombre")).toString(), QStringLiteral("C-7"));
    EXPECT_EQ(m_global.CodigoSeleccionado, QStringLiteral("A002"));
    EXPECT_EQ(m_global.NombreSeleccionado, QStringLiteral("C-7"));
}

} // namespace
