// The connections module's openings and checks of its shared datasets, run without windows.
#include "platform/data/Errors.h"
#include "tests/support/EmpresaPrueba.h"

namespace {

using ReglasDatosCTest = EmpresaPrueba;

TEST_F(ReglasDatosCTest, TheSayingsOpenOrderedByTheirCode) {
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM PIENSA"));
    // The codes go in out of order, so the sorted list checked below must come from the opening
    // itself and not from the order of insertion.
    for (const char* codigo : {"000007", "000002", "000005"})
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO PIENSA (CODPEN, AUTOR, DESPEN) VALUES (?, 'A', 'B')"),
                                 {QString::fromLatin1(codigo)});
    // The rules are installed before the opening; the code given by append and the refusal by post
    // further down both depend on them.
    m_datos.InstalarReglasPiensa();
    m_datos.AbrirPiensa();
    EXPECT_EQ(Columna(m_datos.TPiensa, "CODPEN"), (QStringList{"000002", "000005", "000007"}));

    // Without a window the rules still refuse, and a new saying takes the next code.
    m_datos.TPiensa.append();
    // The next code follows the highest one stored, not the number of rows: 000007 gives 000008,
    // where counting three rows would give 000004. The zeros on the left keep it at six digits.
    EXPECT_EQ(m_datos.TPiensa.value(u"CODPEN").toString(), QStringLiteral("000008"));
    EXPECT_THROW(m_datos.TPiensa.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe asignar un Autor al pensamiento")});
}

TEST_F(ReglasDatosCTest, TheCountersOpenOnEveryRowAndAreReadAgainWhenOpen) {
    const auto contador = [this](const char* documento) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES (?, '00', '001')"),
            {QString::fromLatin1(documento)});
    };
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM CONSECUTIVO"));
    contador("TR");
    contador("SA");
    m_datos.InstalarReglasConsecutivo(m_global);
    m_datos.AbrirConsecutivos();
    QStringList documentos = Columna(m_datos.TConsecutivo, "DOCUMENTO");
    // Both lists are compared in sorted order because this test fixes which rows are seen, not the
    // order in which the dataset gives them.
    documentos.sort();
    EXPECT_EQ(documentos, (QStringList{"SA", "TR"}));

    // This row is inserted by SQL while the dataset is already open, so EN can only show up if the
    // second AbrirConsecutivos reads the table again.
    contador("EN");
    m_datos.AbrirConsecutivos();
    documentos = Columna(m_datos.TConsecutivo, "DOCUMENTO");
    documentos.sort();
    EXPECT_EQ(documentos, (QStringList{"EN", "SA", "TR"}));
}

TEST_F(ReglasDatosCTest, ACounterIsNeitherAddedNorDeletedThroughItsDataset) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES ('SA', '00', '005')"));
    m_datos.InstalarReglasConsecutivo(m_global);
    m_datos.AbrirConsecutivos();
    // The count is taken here because this test does not empty the table first. The same number
    // must hold afterwards in the dataset and in the table.
    const int filas = m_datos.TConsecutivo.recordCount();
    EXPECT_THROW(m_datos.TConsecutivo.insert(), data::Abort);
    EXPECT_THROW(m_datos.TConsecutivo.append(), data::Abort);
    EXPECT_THROW(m_datos.TConsecutivo.remove(), data::Abort);
    // A refused insert or append must not leave a half-made record behind, so the dataset has to
    // be back in Browse.
    EXPECT_EQ(m_datos.TConsecutivo.state(), data::State::Browse);
    EXPECT_EQ(m_datos.TConsecutivo.recordCount(), filas);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM CONSECUTIVO")).toInt(), filas);
    EXPECT_TRUE(m_ui.calls().empty()) << "refused without a word";
}

} // namespace
