#include "register/U_EntradasBien.h"
#include "tests/register/DialogosBienPrueba.h"

#include <QPushButton>

namespace {

const QString kAuditoria =
    QStringLiteral("Se actualizaron campos número de documento, fecha inicial y fecha final del activo A100 ");
const QString kExito = QStringLiteral("La información del Comodato fue Actualizada Exitosamente");

class ComodatoTest : public DialogosBienPrueba {
protected:
    // Types the three fields over and accepts with Return from each, as the user does.
    interaction::ModalResult grabar(const QVariantMap& propuestos, const QString& documento, const QString& inicial,
                                    const QString& final_) {
        return mostrar("TInformacionComodato", propuestos, [&](QWidget& v) {
            const std::pair<const char*, QString> campos[] = {
                {"EdDocumento", documento}, {"MEFechaIni", inicial}, {"MEFechaFin", final_}};
            for (const auto& [caja, texto] : campos)
                reemplazar(v, caja, texto);
            Hijo<QLineEdit>(v, "EdDocumento")->setFocus();
            for (const auto& [caja, texto] : campos)
                QTest::keyClick(Hijo<QLineEdit>(v, caja), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), Hijo<QPushButton>(v, "BtnAceptar"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (v.isVisible())
                QTest::keyClick(Hijo<QLineEdit>(v, "EdDocumento"), Qt::Key_Escape);
        });
    }
    QStringList guardados() {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT NUMDOCSM, FECHAINISM, FECHAFINSM FROM MATERIAL WHERE MATID = ?"));
        q.bind(m_matId);
        q.execute();
        EXPECT_TRUE(q.next());
        QStringList r;
        for (int i = 0; i < 3; ++i)
            r << (q.isNull(i) ? QStringLiteral("NULL")
                  : i == 0    ? q.asString(0)
                              : q.asDateTime(i).date().toString(Qt::ISODate));
        q.close();
        return r;
    }
    void guardar(const char* documento, const char* inicial, const char* final_) {
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE MATERIAL SET NUMDOCSM = ?, FECHAINISM = ?, FECHAFINSM = ? WHERE MATID = ?"),
            {QString::fromLatin1(documento), QString::fromLatin1(inicial), QString::fromLatin1(final_), m_matId});
    }
};

TEST_F(ComodatoTest, TheContractIsStoredWithTheDocumentInUpperCase) {
    EXPECT_TRUE(
        grabar({}, QStringLiteral("res-12 b"), QStringLiteral("01022024"), QStringLiteral("31122025")).accepted);
    EXPECT_EQ(guardados(), (QStringList{"RES-12 B", "2024-02-01", "2025-12-31"}));
    EXPECT_EQ(auditoria(), QStringList{kAuditoria});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kExito});
}

TEST_F(ComodatoTest, EmptyFieldsClearTheStoredContractAndStillWriteTheAuditRow) {
    guardar("D-1", "2024-01-01", "2024-12-31");
    EXPECT_TRUE(grabar({{QStringLiteral("documento"), QStringLiteral("D-1")},
                        {QStringLiteral("fechaini"), QStringLiteral("01/01/2024")},
                        {QStringLiteral("fechafin"), QStringLiteral("31/12/2024")}},
                       QString(), QString(), QString())
                    .accepted);
    EXPECT_EQ(guardados(), (QStringList{"NULL", "NULL", "NULL"}));
    EXPECT_EQ(auditoria(), QStringList{kAuditoria});
}

// Nothing is written: the dialog stays open, no audit row, no success.
TEST_F(ComodatoTest, AnInvalidDateOrARefusedUpdateWritesNothing) {
    guardar("D-1", "2024-01-01", "2024-12-31");
    struct Caso {
        const char* inicial;
        const char* final_;
        const char* mensaje;
    } casos[] = {{"31022024", "", "'31/02/2024' no es una fecha válida"},
                 {"01012024", "1513", "'15/13/' no es una fecha válida"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        EXPECT_FALSE(
            grabar({}, QStringLiteral("X"), QString::fromLatin1(c.inicial), QString::fromLatin1(c.final_)).accepted);
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
        EXPECT_EQ(m_ui.messages()[0].text, QString::fromUtf8(c.mensaje));
    }
    m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'activo bloqueado'"));
    m_datos.BDActual.execute(
        QStringLiteral("CREATE TRIGGER MATERIAL_PRUEBA FOR MATERIAL BEFORE UPDATE AS BEGIN EXCEPTION E_PRUEBA; END"));
    m_ui.clearCalls();
    EXPECT_FALSE(grabar({}, QStringLiteral("X"), QString(), QString()).accepted);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("activo bloqueado")));
    EXPECT_EQ(guardados(), (QStringList{"D-1", "2024-01-01", "2024-12-31"}));
    EXPECT_EQ(auditoria(), QStringList());
}

} // namespace
