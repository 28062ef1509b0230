#include "catalogs/U_Construcciones.h"
#include "platform/data/ClientDataSet.h"
#include "tests/support/CatalogoPrueba.h"
#include "tests/support/Registradas.h"

#include <QLabel>
#include <QToolButton>

namespace {

// The accounting database of the working year with two accounts and three constructions, C2
// without an account; the company's catalogue of constructions shown over it.
class ConstruccionesTest : public CatalogoPrueba {
protected:
    void SetUp() override {
        CatalogoPrueba::SetUp();
        m_ruta = crearContable();
        ASSERT_TRUE(m_global.ConectarContable());
        db::Attachment& conta = m_datos.BDContable;
        conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1, '1615', 'OBRAS')"));
        conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (2, '1640', 'EDIF')"));
        construccion("C1", "PUENTE", 1, {}, "01");
        construccion("C2", "SIN CUENTA", {}, {}, "02");
        construccion("C3", "COLEGIO", 2, QDateTime(QDate(2024, 6, 30), QTime(0, 0)), "03");
    }
    void TearDown() override {
        m_construcciones.reset();
        CatalogoPrueba::TearDown();
    }
    void construccion(const char* codigo, const char* nombre, const QVariant& pucid, const QVariant& liquidada,
                      const char* prefijo) {
        m_datos.BDContable.execute(
            QStringLiteral("INSERT INTO CONSTRUCCIONES (CODIGO, NOMBRE, PUCID, FECHA, CODPREFIJO, FEC_LIQUI) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(nombre), pucid,
             QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QString::fromLatin1(prefijo), liquidada});
    }
    TConstrucciones& mostrarLista() {
        if (!m_construcciones)
            m_construcciones = std::make_unique<TConstrucciones>(m_global);
        m_construcciones->show();
        m_construcciones->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_construcciones.get()));
        return *m_construcciones;
    }
    data::ClientDataSet& lista() { return m_datos.QContable1; }
    QStringList filasContables() {
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT CODIGO || '|' || COALESCE(NOMBRE, '') || '|' || "
                                       "COALESCE(CODPREFIJO, '') FROM CONSTRUCCIONES ORDER BY CODIGO"));
        q.execute();
        QStringList filas;
        while (q.next())
            filas << q.asString(0);
        q.close();
        return filas;
    }

    QString m_ruta;
    std::unique_ptr<TConstrucciones> m_construcciones;
    interaction::ModalWindows m_ventanas;
};

TEST_F(ConstruccionesTest, ListsOnlyConstructionsWithAnAccount) {
    TConstrucciones& v = mostrarLista();
    EXPECT_EQ(Columna(lista(), "CODIGO"), (QStringList{QStringLiteral("C1"), QStringLiteral("C3")}));
    EXPECT_EQ(Columna(lista(), "CUENTA"), (QStringList{QStringLiteral("1615"), QStringLiteral("1640")}));
    // The record panel of the second row.
    lista().next();
    v.btnLista->click();
    EXPECT_EQ(v.EdCuenta->text(), QStringLiteral("1640"));
    EXPECT_EQ(v.LbCuenta->text(), QStringLiteral("EDIF"));
    EXPECT_EQ(v.DBNOMBRE->text(), QStringLiteral("COLEGIO"));
    EXPECT_EQ(v.DBCODPREFIJO->text(), QStringLiteral("03"));
    EXPECT_EQ(v.LbFec_liqui->text(), QStringLiteral("30/06/2024"));
    EXPECT_TRUE(v.LbAsentad->text().isEmpty());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
}

TEST_F(ConstruccionesTest, ReadsTheRowsAgainAtEveryShowing) {
    TConstrucciones& v = mostrarLista();
    construccion("C4", "HOSPITAL", 1, {}, "04");
    v.hide();
    mostrarLista();
    EXPECT_EQ(Columna(lista(), "CODIGO"),
              (QStringList{QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C4")}));
}

TEST_F(ConstruccionesTest, TheChangingKeysChangeNothing) {
    TConstrucciones& v = mostrarLista();
    const QStringList antes = filasContables();
    EXPECT_TRUE(lista().isReadOnly());
    EXPECT_FALSE(v.DBNavigator->isEnabled());
    const Qt::Key teclas[] = {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F11};
    for (bool registro : {false, true}) {
        if (registro)
            v.btnLista->click();
        for (Qt::Key k : teclas) {
            SCOPED_TRACE(QStringLiteral("key %1, record %2").arg(k).arg(registro).toStdString());
            tecla(k);
            EXPECT_EQ(lista().state(), data::State::Browse);
        }
    }
    // Typing into the shown record starts no edit either.
    v.DBNOMBRE->setFocus();
    escribir(QStringLiteral("X"));
    v.EdCampo1->setFocus();
    escribir(QStringLiteral("Z"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(lista().state(), data::State::Browse);
    EXPECT_EQ(Columna(lista(), "CODIGO"), (QStringList{QStringLiteral("C1"), QStringLiteral("C3")}));
    EXPECT_EQ(filasContables(), antes);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
}

TEST_F(ConstruccionesTest, AnUnreachableAccountingDatabaseIsWarnedOfAndNothingRead) {
    const QString falta = m_folder.file(QStringLiteral("NOESTA.GDB"));
    m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), falta);
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORCONTA"), QString());
    mostrarLista();
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Base de Datos: :") + falta + QStringLiteral(" de Oficial NO EXISTE!!!")}));
    EXPECT_FALSE(lista().isActive());
    EXPECT_FALSE(m_datos.BDAnterior.isOpen());
}

TEST_F(ConstruccionesTest, ThePrefixPickerShowsItsChoiceAndStoresNothing) {
    TConstrucciones& v = mostrarLista();
    v.btnLista->click();
    const QStringList antes = filasContables();
    m_ui.answerModal(QStringLiteral("TPrefijo"), {true, {{QStringLiteral("codigo"), QStringLiteral("07")}}});
    v.BtnPrefijo1->click();
    EXPECT_EQ(v.DBCODPREFIJO->text(), QStringLiteral("07"));
    // Closed without a choice, the prefix shown stays.
    m_ui.answerModal(QStringLiteral("TPrefijo"), {false, {{QStringLiteral("codigo"), QString()}}});
    v.BtnPrefijo1->click();
    EXPECT_EQ(v.DBCODPREFIJO->text(), QStringLiteral("07"));
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
    EXPECT_EQ(filasContables(), antes);
    EXPECT_EQ(lista().state(), data::State::Browse);
}

TEST_F(ConstruccionesTest, AsAPickerItAnswersTheChosenCodeAndItsMenuItemIsEnabled) {
    RegistrarConstrucciones(m_ventanas, m_global);
    const interaction::ModalResult r = elegir(m_ventanas, QStringLiteral("TConstrucciones"), QStringLiteral("C3"));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QStringLiteral("C3"));
    EXPECT_TRUE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TConstrucciones")));
}

} // namespace
