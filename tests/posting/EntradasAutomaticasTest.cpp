/*
 * Runs GenerarEntradasAutomaticas on seeded assets and checks the entries it writes, the last
 * number used, the service marks, the messages and the audit. The tests create assets with bien()
 * and give some of them earlier documents with documento(); generar() then queues a Yes and runs
 * the routine, and entradas() reads the result back as text. Seeding has to be finished before the
 * run, because which entry an asset gets, if any, depends on the documents it already has.
 */
#include "posting/U_EntradasAutomaticas.h"
#include "tests/posting/ProcesosMesPrueba.h"

#include <QDate>

namespace {

using interaction::Result;

// The automatic entries of March 2024, the opening balances from January 2020.
class EntradasAutomaticasTest : public ProcesosMesPrueba {
protected:
    void SetUp() override {
        ProcesosMesPrueba::SetUp();
        // bien() stores 41 both as supplier and as responsible, which is why 41 appears twice in
        // each expected line.
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (41, '900', '900', 'PROVEEDOR')"));
    }
    // An asset with its row of the month in the service given (and a February row in the
    // warehouse), its purchase data and the responsible 41.
    int bien(const char* codigo, const char* tipo, int servicio = 32, QVariant baja = {}) {
        const int matId = activo(codigo, tipo, baja);
        sql(QStringLiteral("UPDATE MATERIAL SET NROCOMPRA = 'C-7', FECCOMPRA = ?, PROVEEDOR = 41 WHERE MATID = ?"),
            {QDate(2019, 5, 6), matId});
        // The value is 100 times the id, so the cost in an entry tells which asset it came from:
        // the first asset has id 11 and costs 1100, the second 1200.
        sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, SERVICIOID, RESPONSABLE) "
                           "VALUES (?, 2024, '03', ?, ?, 41)"),
            {matId, 100.0 * matId, servicio});
        // This row has value 1 and no responsible, so an entry built from the wrong month would
        // show a cost of 1 instead of, say, 1100.
        sql(QStringLiteral(
                "INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, SERVICIOID) VALUES (?, 2024, '02', 1, 31)"),
            {matId});
        return matId;
    }
    // A document of the kind with one line of the asset.
    void documento(int matId, const char* tipo, bool asentado = true) {
        // The first document gets id 101 and number X101. DELSISTEMA is not filled in, so
        // entradas() skips these documents even when their kind is EN.
        const int id = ++m_documentos;
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, FECHASENTAD) VALUES (?, ?, ?, ?, ?)"),
            {id, QDate(2024, 3, 2), QString::fromLatin1(tipo), QStringLiteral("X%1").arg(id),
             asentado ? QVariant(QDate(2024, 3, 2)) : QVariant()});
        sql(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) VALUES (?, ?, 1)"), {id, matId});
    }
    void generar() {
        // The answer is queued before the call because the routine asks for confirmation while it
        // runs.
        m_ui.answer(Result::Yes);
        GenerarEntradasAutomaticas(m_global, m_ac);
    }
    // The system's entries: "number date posted kind MES ANO destination receiver sub-kind own
    // detail total | codes of its lines".
    QStringList entradas() {
        QStringList r;
        for (const QString& e : tabla(
                 QStringLiteral("SELECT T.TRANSAID, T.NUMERO, T.CODPREFIJO, T.FECHA, T.FECHASENTAD, T.MES, T.ANO, "
                                "T.DESTINO, T.RECIBE, "
                                "T.TIPOSAL, T.DELSISTEMA, T.DETALLE, T.COSTOT FROM TRANSA T WHERE T.TIPOMOV = 'EN' AND "
                                "T.DELSISTEMA = 'S' ORDER BY T.TRANSAID"))) {
            // The id serves only to fetch the lines. It is cut from the text, so the expected
            // values do not depend on generated ids.
            const QString id = e.section(u'|', 0, 0);
            r << e.section(u'|', 1) + QStringLiteral(" : ") +
                     tabla(QStringLiteral("SELECT M.CODIGO, D.COSTOU, D.NROCOMPRA, D.FECCOMPRA, D.RESPONS, D.PROVEE, "
                                          "D.CONTABILIZADO FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                          "WHERE D.TRANSAID = ") +
                           id + QStringLiteral(" ORDER BY M.CODIGO"))
                         .join(QStringLiteral(", "));
        }
        return r;
    }
    int m_documentos = 100;
};

// The entries come out in a fixed order: immovables with other documents, immovables without, then
// movables with and without. An unposted document counts too, as M1 shows, and M3 is taken
// although it stands in the warehouse.
TEST_F(EntradasAutomaticasTest, EachKindOfAssetGetsAnEntryForThoseWithOtherDocumentsAndOneForThoseWithout) {
    const int inmuebleConTraslado = bien("I1", "I");
    documento(inmuebleConTraslado, "TR");
    bien("I2", "I");
    const int muebleConSalida = bien("M1", "M");
    documento(muebleConSalida, "SA", false);
    bien("M2", "M");
    bien("M3", "M", 31);
    generar();
    // The receiver is the system's third party of the schema, tax number "00".
    const QString sistema = valor(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '00'")).toString();
    // Both header dates and the month and year are those of the opening balances, not of the March
    // rows that supply the costs. The 31 is the destination, the warehouse.
    const QString cabecera = QStringLiteral("|00|01/01/2020 00:00:00|01/01/2020 00:00:00|01|2020|31|") + sistema +
                             QStringLiteral("|OT|S|Entrada automatica de bienes|");
    // After the purchase number and date come the responsible, the supplier and CONTABILIZADO,
    // which stays null.
    const QString linea = QStringLiteral("|C-7|06/05/2019 00:00:00|41|41|null");
    // M2 and M3 share the last entry, so its total is 1400 + 1500 = 2900; the other entries have
    // one line and a total equal to its cost.
    EXPECT_EQ(entradas(), (QStringList{QStringLiteral("001") + cabecera + QStringLiteral("1100 : I1|1100") + linea,
                                       QStringLiteral("002") + cabecera + QStringLiteral("1200 : I2|1200") + linea,
                                       QStringLiteral("003") + cabecera + QStringLiteral("1300 : M1|1300") + linea,
                                       QStringLiteral("004") + cabecera + QStringLiteral("2900 : M2|1400") + linea +
                                           QStringLiteral(", M3|1500") + linea}));
    // The counter holds the last number given out, not the next one.
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("EN"), QStringLiteral("00")), QStringLiteral("004"));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Está seguro de Generar Entradas Automáticas?"),
                                                QStringLiteral("Operación Exitosa!!")}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Generación de Entradas automáticas ") +
                                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});
}

// M2 and M3 show that an entry keeps its asset out whether it is posted or not. M4 is the fourth
// asset, id 14, hence the cost of 1400.
TEST_F(EntradasAutomaticasTest, WrittenOffAssetsAndAssetsWithAnyEntryAreLeftOutAndAnEmptySelectionUsesNoNumber) {
    bien("M1", "M", 32, QDate(2023, 1, 1));
    documento(bien("M2", "M"), "EN", false);
    documento(bien("M3", "M"), "EN");
    documento(bien("M4", "M"), "TR");
    generar();
    // Only the movable with a transfer: one document, the first number.
    const QStringList escritas = entradas();
    // This check is fatal because front() must not be called on an empty list.
    ASSERT_EQ(escritas.size(), 1);
    EXPECT_TRUE(escritas.front().startsWith(QStringLiteral("001|")));
    EXPECT_TRUE(escritas.front().endsWith(QStringLiteral(" : M4|1400|C-7|06/05/2019 00:00:00|41|41|null")));
    // The other three selections are empty here; if they took numbers, the counter would be past
    // 001.
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("EN"), QStringLiteral("00")), QStringLiteral("001"));
}

// The mark is decided row by row, not once per asset: asset 11 ends with N for services 31 and 1,
// and S for service 32 and for no service.
TEST_F(EntradasAutomaticasTest, TheAssetsRowsAreInServiceOutsideTheWarehouseAndServiceOne) {
    const int matId = bien("M1", "M");
    sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID) VALUES (?, 2024, '01', 1)"), {matId});
    // In SQL a comparison with a null service is neither true nor false, so a plain "not 31 and
    // not 1" would miss this row; S is expected.
    sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID) VALUES (?, 2023, '12', NULL)"), {matId});
    // This asset, id 12, has no March row. Its N must survive although service 32 gives S to asset
    // 11.
    const int otro = activo("X1", "M");
    sql(QStringLiteral(
            "INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, ENSERVICIO) VALUES (?, 2024, '02', 32, 'N')"),
        {otro});
    generar();
    EXPECT_EQ(
        tabla(QStringLiteral("SELECT MATID, ANO, MES, ENSERVICIO FROM SALAJUSTES ORDER BY MATID, ANO, MES")),
        (QStringList{QStringLiteral("11|2023|12|S"), QStringLiteral("11|2024|01|N"), QStringLiteral("11|2024|02|N"),
                     QStringLiteral("11|2024|03|S"), QStringLiteral("12|2024|02|N")}));
}

TEST_F(EntradasAutomaticasTest, ASecondRunWritesNothing) {
    bien("M1", "M");
    bien("I1", "I");
    generar();
    const QStringList antes = tabla(QStringLiteral("SELECT TRANSAID, NUMERO FROM TRANSA ORDER BY TRANSAID"));
    // Both assets now have an entry, so nothing is left to select and the counter stays at 002.
    generar();
    EXPECT_EQ(tabla(QStringLiteral("SELECT TRANSAID, NUMERO FROM TRANSA ORDER BY TRANSAID")), antes);
    // Makes sure the comparison above did not pass on two empty lists.
    EXPECT_EQ(antes.size(), 2);
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("EN"), QStringLiteral("00")), QStringLiteral("002"));
}

// Immovables are entered before movables, so the entry of I1 comes ahead of the failing line of M1
// and has to disappear with it.
TEST_F(EntradasAutomaticasTest, AFailingLineRollsBackEveryDocumentNumberAndMarkAndIsShown) {
    bien("I1", "I");
    const int fallido = bien("M1", "M");
    fallarAlEscribir("DETRANSA", "INSERT", fallido);
    generar();
    EXPECT_TRUE(entradas().isEmpty());
    // Empty means that no number is stored at all, not even the one for I1.
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("EN"), QStringLiteral("00")), QString());
    // bien() leaves ENSERVICIO out, so a value found here would be a mark that outlived the
    // rollback.
    EXPECT_EQ(tabla(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES WHERE ENSERVICIO IS NOT NULL")),
              QStringList{QStringLiteral("0")});
    // The two messages are the question and the error. The size is checked first because last()
    // needs a non-empty list.
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_TRUE(m_ui.messageTexts().last().contains(QStringLiteral("falla de prueba")));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(EntradasAutomaticasTest, AnsweredNoWritesNothing) {
    bien("M1", "M");
    // generar() cannot be used here, since it queues a Yes.
    m_ui.answer(Result::No);
    GenerarEntradasAutomaticas(m_global, m_ac);
    EXPECT_TRUE(entradas().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
