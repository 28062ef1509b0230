// The third parties' reopenings, search and action checks on the connections module's dataset,
// run without windows.
#include "catalogs/U_ReglasTerceros.h"
#include "platform/data/Errors.h"
#include "tests/support/EmpresaPrueba.h"

#include <stdexcept>
#include <string_view>

namespace {

// Third parties of each type besides the system's "00" (which has none), stored out of NIT order,
// the rules installed and the user ANA holding the rights of insert, edit and delete.
class ReglasTercerosTest : public EmpresaPrueba {
protected:
    // The base set-up runs first because the rows below go into the database it leaves ready.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // Each row is code, type and name. RUIZ has a null type, bound as SQL NULL rather than as
        // an empty text, so a filter on the type has to deal with a row that has none.
        const char* filas[][3] = {{"300", "E", "PEREZ"},    {"120", "P", "O'BRIEN"}, {"250", "E", "GOMEZ"},
                                  {"410", nullptr, "RUIZ"}, {"130", "E", "ORTIZ"},   {"500", "C", "DIAZ"}};
        for (const auto& f : filas)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, TIPOT) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(f[0]), QString::fromLatin1(f[0]), QString::fromLatin1(f[2]),
                 f[1] ? QVariant(QString::fromLatin1(f[1])) : QVariant()});
        // The rights go to the user id 7. The id 8, which the action cases also use, is given
        // none.
        for (const char* derecho : {"021", "022", "024"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                     {QString::fromLatin1(derecho)});
    }
    data::ClientDataSet& ds() { return m_datos.TTerceros; }
    QStringList nits() { return Columna(ds(), "NIT"); }

    TReglasTerceros m_reglas{m_datos, m_global};
};

// The cases run on the same dataset one after another, so each must replace the rows of the one
// before. The index by name left before the first case matters: by name the employees would come
// 250, 130, 300, by NIT they come 130, 250, 300.
TEST_F(ReglasTercerosTest, APickerReopensOnTheThirdPartiesItAsksForOrderedByNit) {
    using O = TReglasTerceros::TTercerosOfrecidos;
    // Otros is everything but the employees, with the null types included: 410 must appear,
    // although in SQL a plain comparison of NULL with 'E' is not true and would drop it.
    const struct {
        O ofrecidos;
        QStringList nits;
    } casos[] = {
        {O::Empleados, {"130", "250", "300"}},
        {O::Otros, {"00", "120", "410", "500"}},
        {O::Todos, {"00", "120", "130", "250", "300", "410", "500"}},
    };
    m_reglas.AbrirTercerosInicial();
    ASSERT_EQ(nits(), QStringList{QStringLiteral("00")}) << "the window starts on the id 1";
    ds().setIndexFieldNames(QStringLiteral("NOMBRE")); // as the window's search by name leaves it
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nits.join(u' ').toStdString());
        m_reglas.AbrirTerceros(c.ofrecidos);
        EXPECT_EQ(nits(), c.nits);
        EXPECT_FALSE(ds().commandText().contains(QStringLiteral("'E'"))) << "the type goes in as a parameter";
    }
}

TEST_F(ReglasTercerosTest, ASearchReopensOnTheRowsBeginningWithTheTextOrBringsThePreviousRowsBack) {
    // A hit is expected in the order of the column searched and across all types: "1" finds 120,
    // of type P, although only employees were shown. A "%" inside the text works as a wildcard, so
    // "%EZ" finds GOMEZ and PEREZ, and "*" brings all seven rows. A quote is plain text: "O'B"
    // finds O'BRIEN.
    const struct {
        const char* columna;
        QString texto;
        QStringList nits; // empty: none found
    } casos[] = {
        {"NIT", QStringLiteral("1"), {"120", "130"}},
        {"NOMBRE", QStringLiteral("O"), {"120", "130"}},
        {"NOMBRE", QStringLiteral("O'B"), {"120"}},
        {"NOMBRE", QStringLiteral("%EZ"), {"250", "300"}},
        {"NITTRI", QStringLiteral("*"), {"00", "120", "130", "250", "300", "410", "500"}},
        {"NOMBRE", QStringLiteral("' OR ''='"), {}},
        {"NIT", QStringLiteral("9"), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Reopening on the employees gives each case the same rows to fall back on when nothing is
        // found.
        m_reglas.AbrirTerceros(TReglasTerceros::TTercerosOfrecidos::Empleados);
        const bool hay = m_reglas.BuscarTerceros(QString::fromLatin1(c.columna), c.texto);
        EXPECT_EQ(hay, !c.nits.isEmpty());
        if (hay) {
            EXPECT_EQ(nits(), c.nits);
        } else {
            // The employees shown before are back, in the order of the column searched.
            const QStringList empleados = c.columna == std::string_view("NIT") ? QStringList{"130", "250", "300"}
                                                                               : QStringList{"250", "130", "300"};
            EXPECT_EQ(nits(), empleados);
            // The refresh runs the statement again, so the rows brought back must come with a
            // statement and a parameter that still agree, not just with the old rows in memory.
            ds().refresh();
            EXPECT_EQ(nits(), empleados) << "with the statement's parameter";
        }
        EXPECT_FALSE(ds().commandText().contains(u'\'')) << "the text goes in as a parameter";
    }
}

// A column name cannot be bound as a parameter the way the text is, so it has to be checked before
// it reaches the statement.
TEST_F(ReglasTercerosTest, ASearchByAColumnThatIsNotOneOfTheListsIsRefused) {
    m_reglas.AbrirTerceros(TReglasTerceros::TTercerosOfrecidos::Todos);
    EXPECT_THROW(m_reglas.BuscarTerceros(QStringLiteral("NOMBRE FROM TERCEROS --"), QStringLiteral("A")),
                 std::invalid_argument);
    EXPECT_EQ(nits().size(), 7) << "the rows are left as they were";
}

TEST_F(ReglasTercerosTest, TheSystemRowIsNotDeletedAndEachActionNeedsItsRight) {
    using A = TReglasCatalogo::Accion;
    const QString sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    // The user 8 deleting "00" gets the system row's message, not the one about rights, so that
    // check comes first. Editing "00" is allowed to whoever has the right, and Otra needs none.
    const struct {
        const char* nit;
        const char* usuario;
        A accion;
        QString mensaje; // empty: the action goes on
        interaction::MessageKind tipo;
    } casos[] = {
        {"00", "7", A::Borrar, sistema, interaction::MessageKind::Information},
        {"00", "8", A::Borrar, sistema, interaction::MessageKind::Information},
        {"00", "7", A::Editar, {}, {}},
        {"120", "7", A::Borrar, {}, {}},
        {"120", "8", A::Insertar, QStringLiteral("Operación de Insertar Terceros No Válida para el Usuario"),
         interaction::MessageKind::Warning},
        {"120", "8", A::Editar, QStringLiteral("Operación de Modificar Terceros No Válida para el Usuario"),
         interaction::MessageKind::Warning},
        {"120", "8", A::Borrar, QStringLiteral("Operación de Borrar Terceros No Válida para el Usuario"),
         interaction::MessageKind::Warning},
        {"120", "8", A::Otra, {}, {}},
    };
    m_reglas.AbrirTerceros(TReglasTerceros::TTercerosOfrecidos::Todos);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nit) + " user " + c.usuario + " " + c.mensaje.toStdString());
        m_ui.clearCalls();
        // The rules were built before the loop, so they must read the user at the moment of the
        // action.
        m_global.UsuarioId = QString::fromLatin1(c.usuario);
        // The check looks at the current row, so the cursor has to stand on the case's third party
        // first.
        ASSERT_TRUE(ds().locate(QStringLiteral("NIT"), {QString::fromLatin1(c.nit)}));
        if (c.mensaje.isEmpty()) {
            EXPECT_NO_THROW(m_reglas.TTercerosAntesDeAccion(c.accion));
            EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
        } else {
            EXPECT_THROW(m_reglas.TTercerosAntesDeAccion(c.accion), data::Abort);
            ASSERT_EQ(m_ui.messages().size(), 1u);
            EXPECT_EQ(m_ui.messages()[0].text, c.mensaje);
            EXPECT_EQ(m_ui.messages()[0].kind, c.tipo);
        }
    }
}

} // namespace
