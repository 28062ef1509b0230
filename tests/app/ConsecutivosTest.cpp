/*
 * Drives the counter form with key events against a company database and checks what reaches the
 * list, the table, the audit log and the recorded message calls. The fixture stores three rows,
 * registers the window and then builds and shows the form, so the rows are in place when it first
 * appears. Keys go to the grid, the search box or the edit fields. The dataset tells what the form
 * holds, while separate queries tell what was stored, and comparing the two reveals a refused or
 * unsaved change.
 */
#include "app/U_Consecutivos.h"
#include "platform/db/Statement.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class ConsecutivosTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // Inserted in another order than the one the list must show, so SA/00, SA/01, TR/00 in the
        // first test comes from sorting and not from the order of insertion.
        const char* filas[][3] = {{"TR", "00", "010"}, {"SA", "00", "005"}, {"SA", "01", "002"}};
        for (const auto& f : filas)
            m_datos.BDActual.execute(
                QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES (?, ?, ?)"),
                {QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2])});
        RegistrarConsecutivos(m_ventanas, m_global);
        m_form = std::make_unique<TConsecutivos>(m_global);
        MostrarActiva(*m_form);
    }

    template <class W> W* find(const char* name) const { return Hijo<W>(*m_form, name); }
    QWidget* grid() const { return find<QWidget>("DBGdDatos"); }
    QLineEdit* busca() const { return find<QLineEdit>("EdBuscar"); }
    data::ClientDataSet& ds() { return m_datos.TConsecutivo; }
    // Reads the dataset's current rows as "SA/00", so the result reflects the filter and order in
    // force, not the whole table.
    QStringList filas() {
        QStringList f;
        for (int r = 0; r < ds().recordCount(); ++r)
            f << ds().valueAt(r, 0).toString() + u'/' + ds().valueAt(r, 1).toString();
        return f;
    }
    // Asks the table by its two key columns, past the dataset, so a value that was typed but not
    // saved is not taken for a stored one.
    QString almacenado(const char* documento, const char* prefijo) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = ? AND CODPREFIJO = ?"),
                    {QString::fromLatin1(documento), QString::fromLatin1(prefijo)})
            .toString();
    }
    // The audit rows live in the log database, not in the company's. The query sets no order,
    // which is enough while a test expects one row or none.
    QStringList auditoria() {
        QStringList textos;
        db::Statement q(m_datos.BDLog, QStringLiteral("SELECT USUARIO, DOCUMENTO FROM LOGAUDI"));
        q.execute();
        while (q.next())
            textos << q.asString(0).trimmed() + QStringLiteral(": ") + q.asString(1).trimmed();
        return textos;
    }

    // Declared before the form so that it outlives it: members are destroyed in reverse order.
    interaction::ModalWindows m_ventanas;
    std::unique_ptr<TConsecutivos> m_form;
};

TEST_F(ConsecutivosTest, EditsACounterFromItsFieldsAndWritesTheAuditRow) {
    EXPECT_TRUE(m_ventanas.contains(QStringLiteral("TConsecutivos")));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Consecutivos"));
    EXPECT_EQ(filas(), (QStringList{"SA/00", "SA/01", "TR/00"})) << "listed by document code";
    // End goes to the last of the three rows, TR/00. The ASSERT below stops the test if the edit
    // would fall on another row.
    QTest::keyClick(grid(), Qt::Key_End);
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_EQ(ds().value(u"DOCUMENTO").toString(), QStringLiteral("TR"));
    QTest::keyClick(busca(), Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    auto* tipo = find<QLineEdit>("EdCampo1");
    EXPECT_TRUE(tipo->hasFocus());
    EXPECT_TRUE(tipo->isReadOnly());
    EXPECT_TRUE(find<QLineEdit>("DBPrefijo")->isReadOnly());
    // Return walks through the fields, the two read-only key fields included, until it reaches the
    // counter.
    QTest::keyClick(tipo, Qt::Key_Return);
    QTest::keyClick(find<QLineEdit>("DBPrefijo"), Qt::Key_Return);
    auto* numero = find<QLineEdit>("DBConsecutivo");
    ASSERT_TRUE(numero->hasFocus());
    EXPECT_FALSE(numero->isReadOnly());
    // Selected first so that 011 replaces the stored 010 instead of being added to it.
    numero->selectAll();
    QTest::keyClicks(numero, QStringLiteral("011"));
    QTest::keyClick(numero, Qt::Key_Return);
    EXPECT_EQ(ds().state(), data::State::Browse) << "Return in the last field saves";
    EXPECT_EQ(almacenado("TR", "00"), QStringLiteral("011"));
    // The other counter with prefix 00 keeps its value: the update must match the document as well
    // as the prefix.
    EXPECT_EQ(almacenado("SA", "00"), QStringLiteral("005"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("ANA: Grabar Consecutivo del Tipo TR Prefijo 00")});
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(ConsecutivosTest, InsertAndDeleteAreRefusedSilently) {
    for (Qt::Key tecla : {Qt::Key_Insert, Qt::Key_Delete}) {
        SCOPED_TRACE(QTest::toString(tecla));
        QTest::keyClick(grid(), tecla);
        EXPECT_EQ(ds().state(), data::State::Browse);
        EXPECT_TRUE(m_form->ModoLista());
    }
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM CONSECUTIVO")).toInt(), 3);
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(ConsecutivosTest, ALowerCaseSearchListsTheCodesThatBeginWithItInCapitals) {
    QTest::keyClick(grid(), Qt::Key_S);
    EXPECT_EQ(busca()->text(), QStringLiteral("S"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(filas(), (QStringList{"SA/00", "SA/01"}));
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: TIPO=S"));

    // After F6 the search goes by prefix. The 0 typed on the grid starts the text and the 1
    // completes it in the box, giving 01.
    QTest::keyClick(grid(), Qt::Key_F6);
    QTest::keyClick(grid(), Qt::Key_0);
    QTest::keyClicks(busca(), QStringLiteral("1"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(filas(), QStringList{QStringLiteral("SA/01")});
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: PREFIJO=01"));

    // Queued before the keys, because the message appears while Return is being handled.
    m_ui.answer(interaction::Result::Ok);
    QTest::keyClicks(grid(), QStringLiteral("9"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Consecutivo no Encontrado!!!")});
    EXPECT_EQ(filas(), QStringList{QStringLiteral("SA/01")}) << "the previous list comes back";
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: PREFIJO=01"));

    QTest::keyClick(grid(), Qt::Key_Asterisk);
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(filas(), (QStringList{"TR/00", "SA/00", "SA/01"})) << "\"*\" lists every row, by prefix";
    EXPECT_EQ(find<QLabel>("lbltitulo")->text(), QStringLiteral("Consecutivos"));
}

TEST_F(ConsecutivosTest, AChangeAnotherUserMadeFirstIsRefusedWithItsMessageAndNoAuditRow) {
    QTest::keyClick(grid(), Qt::Key_Return);
    QTest::keyClick(busca(), Qt::Key_Up);
    ASSERT_EQ(ds().value(u"DOCUMENTO").toString() + ds().value(u"CODPREFIJO").toString(), QStringLiteral("SA00"));
    QTest::keyClick(busca(), Qt::Key_F9);
    auto* numero = find<QLineEdit>("DBConsecutivo");
    numero->setFocus();
    numero->selectAll();
    QTest::keyClicks(numero, QStringLiteral("006"));
    // Must come after F9 has read 005 and before F11 saves: the form then holds 006 over an old
    // 005 while the table already says 007.
    m_datos.BDActual.execute(
        QStringLiteral("UPDATE CONSECUTIVO SET CONSECUTIVO = '007' WHERE DOCUMENTO = 'SA' AND CODPREFIJO = '00'"));
    m_ui.answer(interaction::Result::Ok);
    QTest::keyClick(numero, Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Los datos han sido modificados por otro usuario")});
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(ds().value(u"CONSECUTIVO").toString(), QStringLiteral("007")) << "refreshed";
    EXPECT_EQ(almacenado("SA", "00"), QStringLiteral("007"));
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
