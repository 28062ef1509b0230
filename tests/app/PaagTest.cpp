/*
 * Drives the inflation adjustment window from the keyboard and compares what the window shows with
 * what the PAAG table and the audit trail hold. The fixture adds its own data module to the
 * catalogue fixture it builds on, and the window is built on that module. Rights and rows are
 * written straight to the database, in each case before the window opens, so that the opening list
 * already has them. Most tests then press keys and read the data set, the focus, the messages and
 * the stored rows.
 */
#include "app/U_DatosAc.h"
#include "app/U_Paag.h"
#include "tests/support/CatalogoPrueba.h"
#include "tests/support/Registradas.h"

#include <QComboBox>
#include <QToolButton>

namespace {

using interaction::Result;

class PaagTest : public CatalogoPrueba {
protected:
    // The window goes first: m_datosAc, on which it was built, is a member of this class and is
    // destroyed before the inherited members.
    void TearDown() override { m_ventana.reset(); }

    void abrirPaag() { abrir(std::make_unique<TPaag>(m_global, m_datosAc)); }
    // Gives user 7 one right for each code in OPERACION, so no refusal can hide what a test is
    // after.
    void concederTodo() {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT 7, CODIGO FROM "
                                                "OPERACION"));
    }
    // Inserts behind the window's back, so the row leaves no entry among the audit texts that the
    // tests compare in full.
    void agregar(int ano, const char* mes, double factor) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO PAAG (MES, ANO, FACTOR) VALUES (?, ?, ?)"),
                                 {QString::fromLatin1(mes), ano, factor});
    }
    // Reads the text of the list box and not the MES column, so a list that lags behind the row is
    // noticed.
    QString mes() const { return m_ventana->findChild<QComboBox*>(QStringLiteral("cmbmes"))->currentText(); }
    // A failed ASSERT returns from this helper only; the calling test goes on, on whatever row is
    // current.
    void ir(const char* mes) { ASSERT_TRUE(ds().locate(QStringLiteral("MES"), {QString::fromLatin1(mes)}, {})); }
    void buscar(const QString& texto) {
        caja("DBGdDatos")->setFocus();
        escribir(texto);
        tecla(Qt::Key_Return);
    }

    TDatosAc m_datosAc{m_datos};
};

// With "00" as working month the new row holds "00" while the list shows Enero, and saving stores
// "01"; "13" likewise becomes "12". The row keeps the raw month until it is posted.
TEST_F(PaagTest, ANewRowInAMonthOutsideTheYearIsStoredWithTheListsMonth) {
    concederTodo();
    const struct {
        const char* trabajo;
        const char* lista;
        const char* guardado;
    } casos[] = {{"00", "Enero", "01"}, {"13", "Diciembre", "12"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trabajo);
        m_global.MesTrabajo = QString::fromLatin1(c.trabajo);
        abrirPaag();
        tecla(Qt::Key_Insert);
        EXPECT_EQ(ds().value(u"MES").toString(), QString::fromLatin1(c.trabajo)) << "the working month as held";
        EXPECT_EQ(ds().value(u"ANO").toInt(), 2024);
        EXPECT_EQ(ds().value(u"FACTOR").toDouble(), 0.0);
        EXPECT_EQ(mes(), QString::fromLatin1(c.lista));
        EXPECT_EQ(foco(), caja("DBano")) << "the id passes the focus to the year";
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), caja("cmbmes"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), caja("DBFactor"));
        escribir(QStringLiteral("2.5"));
        tecla(Qt::Key_Return);
        ASSERT_EQ(ds().state(), data::State::Browse) << "Return in the factor saves";
        EXPECT_EQ(m_datos.BDActual
                      .scalar(QStringLiteral("SELECT MES FROM PAAG WHERE ANO = 2024 AND MES = ?"),
                              {QString::fromLatin1(c.guardado)})
                      .toString(),
                  QString::fromLatin1(c.guardado));
        // Closed here so that the next round opens a window under its own working month.
        m_ventana.reset();
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM PAAG WHERE MES IN ('00', '13')")), 0);
    QStringList filasAuditoria = auditoria();
    // Sorted so that the comparison does not depend on the order in which the audit rows are read.
    filasAuditoria.sort();
    EXPECT_EQ(filasAuditoria, (QStringList{QStringLiteral("Insertar Ajuste por Inflación del 01/2024"),
                                           QStringLiteral("Insertar Ajuste por Inflación del 12/2024")}));
}

// Two rows are needed: the list is first moved to Noviembre and then back to Mayo, so a month left
// over from the other row would show up in the save.
TEST_F(PaagTest, AnEditedFactorKeepsItsMonth) {
    concederTodo();
    agregar(2024, "05", 1);
    agregar(2024, "11", 1);
    abrirPaag();
    ir("11");
    EXPECT_EQ(mes(), QStringLiteral("Noviembre"));
    ir("05");
    EXPECT_EQ(mes(), QStringLiteral("Mayo")) << "the list follows the row in hand";
    caja("DBGdDatos")->setFocus();
    tecla(Qt::Key_Return);
    m_ui.clearCalls();
    tecla(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    reemplazar("DBFactor", QStringLiteral("3"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM PAAG WHERE MES = '05' AND FACTOR = 3")), 1);
    // The other row must keep its factor of 1, or the edit reached more than the row in hand.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM PAAG WHERE MES = '11' AND FACTOR = 1")), 1);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Ajuste por Inflación de 05/2024")});
}

// The text matches the start of the month: "1" finds 10 and 12 but not 01, and "0" finds 01 but
// not 10. The row 11 of 2023 also starts with 1 and would make three if the year were not applied.
TEST_F(PaagTest, SearchesByAMonthsLeadingDigitStayInTheWorkingYear) {
    agregar(2024, "01", 1);
    agregar(2024, "10", 1);
    agregar(2024, "12", 1);
    agregar(2023, "11", 1);
    abrirPaag();
    EXPECT_EQ(ds().recordCount(), 3);
    m_ui.clearCalls();
    const struct {
        const char* texto;
        int filas;
    } casos[] = {{"1", 2}, {"0", 1}, {"*", 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        buscar(QString::fromLatin1(c.texto));
        EXPECT_EQ(ds().recordCount(), c.filas);
        for (ds().first(); !ds().eof(); ds().next())
            EXPECT_EQ(ds().value(u"ANO").toInt(), 2024);
    }
    // Runs after "*", whose three rows are the ones that must remain when nothing is found.
    buscar(QStringLiteral("9"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Ajuste no Encontrado!!!")});
    EXPECT_EQ(ds().recordCount(), 3) << "the previous rows stay";
    ir("12");
    EXPECT_EQ(ds().value(u"nommes").toString(), QStringLiteral("Diciembre"));
}

TEST_F(PaagTest, ABlankYearIsRefused) {
    concederTodo();
    abrirPaag();
    m_ui.clearCalls();
    tecla(Qt::Key_Insert);
    reemplazar("DBano", QString());
    // Replacing with an empty text may type nothing, so Backspace makes sure that the box is
    // blank.
    QTest::keyClick(caja("DBano"), Qt::Key_Backspace);
    tecla(Qt::Key_F11);
    // The refusal leaves the insertion open with the focus on the year, ready to be corrected, and
    // neither a row nor an audit entry is written. The message is compared whole, its trailing
    // space included.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe digitar el Año!! ")});
    EXPECT_EQ(ds().state(), data::State::Insert);
    EXPECT_EQ(foco(), caja("DBano"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM PAAG")), 0);
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(PaagTest, AUserWithoutTheEditRightCannotStartAnEdit) {
    conceder({"121", "124"});
    agregar(2024, "03", 1);
    abrirPaag();
    caja("DBGdDatos")->setFocus();
    tecla(Qt::Key_Return);
    m_ui.clearCalls();
    tecla(Qt::Key_F9);
    // Asks the data set directly, without the key, and must be stopped by the same check; hence
    // the refusal is expected twice below, once for F9 and once for this call.
    EXPECT_THROW(ds().edit(), data::Abort) << "nor a bound box";
    EXPECT_EQ(ds().state(), data::State::Browse);
    const QString rechazo = QStringLiteral("Operación de Modificar Ajustes x Inflación No Válida para el Usuario");
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{rechazo, rechazo}));
    EXPECT_EQ(auditoria(), QStringList());
}

// The value handed back under "codigo" is the factor of the chosen month, 4.5 for 03, not the
// month itself; the row of 04 with 7 shows that the choice was followed.
TEST_F(PaagTest, ThePickerReturnsTheFactorAndTheMenuItemIsEnabled) {
    agregar(2024, "03", 4.5);
    agregar(2024, "04", 7);
    interaction::ModalWindows ventanas;
    RegistrarPaag(ventanas, m_global, m_datosAc);
    const auto r = elegir(ventanas, QStringLiteral("TPaag"), QStringLiteral("03"));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values, (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("4.5")}}));

    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TPaag")));
}

} // namespace
