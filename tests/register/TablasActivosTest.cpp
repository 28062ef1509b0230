// The asset tables as the schema makes them: an asset's own rows go with it, the rows that name it
// elsewhere keep it, and its code names one asset.
#include "platform/db/Error.h"
#include "tests/support/EmpresaPrueba.h"

namespace {

// These tests run plain SQL, with no dataset or rules in between, so what they prove comes from
// the keys and constraints of the schema.
class TablasActivosTest : public EmpresaPrueba {
protected:
    // Creates an asset with rows in the four tables of kPropias and returns its MATID. The tests
    // rely on all four being filled: an empty table would make the "rows stay" checks fail.
    int activo(const char* codigo) {
        db::Attachment& e = m_datos.BDActual;
        e.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES (?, 'SILLA')"),
                  {QString::fromLatin1(codigo)});
        // The id is assigned by the database and is read back by code, so a test must use a
        // different code for each asset.
        const int matId =
            e.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {QString::fromLatin1(codigo)})
                .toInt();
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            for (const char* mes : {"00", "01", "02"})
                e.execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                              QStringLiteral(" (MATID, ANO, MES) VALUES (?, 2024, ?)"),
                          {matId, QString::fromLatin1(mes)});
        e.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, CODIDENTIF) VALUES (?, 'X')"), {matId});
        e.execute(QStringLiteral("INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (?, '0101', 'CPU')"),
                  {matId});
        return matId;
    }
    // A table name cannot be a statement parameter, so it is joined into the text; the id is
    // bound.
    int filas(const QString& tabla, int matId) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE MATID = ?"), {matId})
            .toInt();
    }
};

// Keep this list in step with the inserts in activo().
const char* const kPropias[] = {"SALAJUSTES", "SALAJUSTESNIIF", "MATERIALSELF", "HOJAVIDA"};

TEST_F(TablasActivosTest, AnAssetNamedOnlyByItsOwnRowsIsDeletedWithThem) {
    const int matId = activo("A1");
    // The second asset shows that the deletion is limited to the rows of the first.
    const int otro = activo("A2");
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM MATERIAL WHERE MATID = ?"), {matId});
    for (const char* tabla : kPropias) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(filas(QString::fromLatin1(tabla), matId), 0);
        EXPECT_GT(filas(QString::fromLatin1(tabla), otro), 0) << "another asset's rows stay";
    }
}

TEST_F(TablasActivosTest, AnAssetInADocumentOrANoveltyIsNotDeleted) {
    db::Attachment& e = m_datos.BDActual;
    const int enDocumento = activo("A1");
    const int conNovedad = activo("A2");
    // One asset is named by a document line and the other by a novelty, so each of the two foreign
    // keys is tested on its own.
    e.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO) VALUES (CURRENT_TIMESTAMP, 'EN', '0001')"));
    e.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) SELECT MAX(TRANSAID), ? FROM TRANSA"),
              {enDocumento});
    e.execute(QStringLiteral("INSERT INTO TIPONOVEDAD (CODIGO) VALUES ('01')"));
    e.execute(QStringLiteral("INSERT INTO NOVEDAD (NUMERO, FECHA, TIPONOVEDADID, MATID, TERID) SELECT '1', "
                             "CURRENT_TIMESTAMP, MAX(TIPONOVEDADID), ?, 1 FROM TIPONOVEDAD"),
              {conNovedad});
    for (int matId : {enDocumento, conNovedad}) {
        SCOPED_TRACE(matId);
        try {
            e.execute(QStringLiteral("DELETE FROM MATERIAL WHERE MATID = ?"), {matId});
            // Reached just when the deletion went through, which is the failure here. The catch
            // then makes sure the error is the foreign key and not some other one.
            ADD_FAILURE() << "deleted";
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.isForeignKeyViolation()) << error.message().toStdString();
        }
        // The refused deletion must be undone whole, including the asset's own rows that would
        // have gone with it.
        for (const char* tabla : kPropias)
            EXPECT_GT(filas(QString::fromLatin1(tabla), matId), 0) << tabla << ": the asset's rows stay";
    }
}

TEST_F(TablasActivosTest, AnAssetCodeNamesOneAsset) {
    activo("A1");
    try {
        // The table is written directly, so it is the unique key that has to refuse the code,
        // without help from the card's checks.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES ('A1')"));
        ADD_FAILURE() << "a second A1";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.isUniqueViolation()) << error.message().toStdString();
    }
}

} // namespace
