/*
 * Runs the four calculators of an asset's monthly depreciation against a test database and checks
 * the rows, marks, messages and audit texts they leave. The table kMiembros pairs each calculator
 * with its book and mark column, so one test body can serve both books. Tests insert assets and
 * balance rows through the fixture and mostly run a member with calcular, which commits before it
 * writes the audit texts. The calculators work in the caller's transaction and hand those texts
 * back, so the caller decides what is kept. The last test compares the many-asset form with the
 * single-asset members.
 */
#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <string>

namespace {

using Miembro = bool (TGLobalAC::*)(db::Transaction&, const QString&, const QString&, const QString&, const QString&,
                                    const QString&, QStringList&) const;

// The enumerator and the member pointer of a row must stand for the same calculator, because the
// last test runs one through the many-asset form and the other asset by asset and expects equal
// results. The table and mark column tell the fixture where to look, so a wrong pairing would
// check a book the member does not write.
const struct {
    TCalculador calculador;
    Miembro miembro;
    const char* nombre;
    const char* tabla;
    const char* marca;
} kMiembros[] = {
    {TCalculador::Activo, &TGLobalAC::CalcularDepreciacionActivo, "Activo", "SALAJUSTES", "FEC_DEPRE"},
    {TCalculador::ActivoNIIF, &TGLobalAC::CalcularDepreciacionActivoNIIF, "ActivoNIIF", "SALAJUSTESNIIF",
     "FEC_DEPRENIIF"},
    {TCalculador::ActivoP, &TGLobalAC::CalcularDepreciacionActivoP, "ActivoP", "SALAJUSTES", "FEC_DEPRE"},
    {TCalculador::ActivoNIIFP, &TGLobalAC::CalcularDepreciacionActivoNIIFP, "ActivoNIIFP", "SALAJUSTESNIIF",
     "FEC_DEPRENIIF"},
};

const QString kSinBodega =
    QStringLiteral("Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera Interrumpido");

QString textoDepreciacion(const char* s) {
    // Latin-1 suits the table, column and setting names passed here, which are plain ASCII. An
    // accented letter from a UTF-8 source would turn into two wrong characters, so texts with
    // accents use QStringLiteral instead.
    return QString::fromLatin1(s);
}

// A company with its warehouse service configured, assets and their balance rows in either book,
// and the calculators run in a transaction of the test's own, committed or rolled back.
class DepreciacionTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // The calculators refuse to run while this setting is empty, so it is written before each
        // test; the test of the refusal empties it again.
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("01"));
    }

    void activo(int matId, const QString& codigo, const QDate& compra, double depreciacion = 0,
                double depreciacionNiif = 0, const QVariant& exclusion = {}) {
        // The opening depreciation of each book is kept on the asset, apart from the monthly rows,
        // and counts as already taken: an opening of 950 on a value of 1,000 leaves 50 to
        // depreciate.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, FECCOMPRA, DEPRECIACION, "
                                                "DEPRECIACIONNIIF, FECEXCLUSION, EXISTENCIA) "
                                                "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                                 {matId, codigo, compra, depreciacion, depreciacionNiif, exclusion});
    }

    // The next asset, from 11 on (after the system's own), coded "A" and its id, bought in 2020.
    int nuevoActivo(double depreciacionNiif = 0) {
        // A counter gives each pass of a loop over the calculators its own asset, so what one
        // calculator wrote cannot affect the next one in the same database.
        ++m_ultimoActivo;
        activo(m_ultimoActivo, QStringLiteral("A%1").arg(m_ultimoActivo), QDate(2020, 1, 1), 0, depreciacionNiif);
        return m_ultimoActivo;
    }

    // A balance row of the book: purchase value, life, the month's depreciation, the accumulated
    // depreciation of the earlier months and the date of its classification for sale (local book).
    void fila(const char* tabla, int matId, int ano, const char* mes, double valor, double vutil, double depreciacion,
              double saDepreciacion = 0, const QVariant& fechaVenta = {}) {
        // The books name the purchase value differently, and the sale date is inserted in the
        // local one alone. Columns, question marks and values must change together: seven for the
        // second book, eight for the local one. A sale date passed for the second book is not
        // stored.
        const bool niif = textoDepreciacion(tabla) == u"SALAJUSTESNIIF";
        const QString columnas = niif ? QStringLiteral("VALORCOMPNIIF") : QStringLiteral("VALORCOMP, FECHABIEN_VTA");
        const QString marcas = niif ? QStringLiteral("?, ?, ?, ?, ?, ?, ?") : QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
        const QString sql = QStringLiteral("INSERT INTO ") + textoDepreciacion(tabla) +
                            QStringLiteral(" (MATID, ANO, MES, VUTIL, DEPRECIACION, SADEPRECIACION, ") + columnas +
                            QStringLiteral(") VALUES (") + marcas + u')';
        if (niif)
            m_datos.BDActual.execute(sql,
                                     {matId, ano, textoDepreciacion(mes), vutil, depreciacion, saDepreciacion, valor});
        else
            m_datos.BDActual.execute(
                sql, {matId, ano, textoDepreciacion(mes), vutil, depreciacion, saDepreciacion, valor, fechaVenta});
    }

    QVariant depreciacion(const char* tabla, int matId, int ano, const char* mes) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT DEPRECIACION FROM ") + textoDepreciacion(tabla) +
                                           QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"),
                                       {matId, ano, textoDepreciacion(mes)});
    }
    // A null mark comes back as an invalid QDate, which is how the tests recognise an asset that
    // is not marked.
    QDate marca(const char* columna, int matId) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT ") + textoDepreciacion(columna) +
                        QStringLiteral(" FROM MATERIAL WHERE MATID = ?"),
                    {matId})
            .toDateTime()
            .date();
    }
    QStringList auditoria() {
        // The order is by text and not by time of writing, so expected lists must be sorted the
        // same way. The rows are in the log database, outside the transaction the calculators use.
        db::Statement q(m_datos.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI ORDER BY DOCUMENTO"));
        q.execute();
        QStringList textos;
        while (q.next())
            textos << q.asString(0);
        return textos;
    }

    // Runs the member for March 2024 and commits, then writes its audit rows.
    bool calcular(Miembro miembro, int matId, const char* excluido = "NO", const char* metodo = "L") {
        db::Transaction transaccion(m_datos.BDActual);
        QStringList textos;
        const bool resultado =
            (m_ac.*miembro)(transaccion, QString::number(matId), QStringLiteral("2024"), QStringLiteral("03"),
                            textoDepreciacion(excluido), textoDepreciacion(metodo), textos);
        // The commit happens whatever the member returned, so a test of a refusal would see any
        // row the member had changed before giving up. The audit texts follow the commit, since
        // they report work that is already kept.
        transaccion.commit();
        m_ac.GrabarAuditoria(textos);
        return resultado;
    }

    TGLobalAC m_ac{m_global};
    // The last id handed out; starting at 10 makes the first asset 11.
    int m_ultimoActivo = 10;
};

TEST_F(DepreciacionTest, TheMonthAndLaterMonthsStartFromNothingAndTheTotalsTakeTheRowsUpToTheMonth) {
    // 1,000 over 10 months with 950 depreciated before March: March takes the 50 left and the
    // mark. The opening row, the earlier months and a negative later month stay as they were.
    for (const auto& m : kMiembros) {
        SCOPED_TRACE(m.nombre);
        const int matId = nuevoActivo();
        // The earlier months add up to 300 + 300 + 350 = 950. The 50 of month 00 is not part of
        // that sum; if it were, nothing would be left for March. The monthly share of 1,000 / 10 =
        // 100 is therefore cut to the 50 that remain.
        fila(m.tabla, matId, 2023, "12", 1000, 10, 300);
        fila(m.tabla, matId, 2024, "00", 1000, 10, 50);
        fila(m.tabla, matId, 2024, "01", 1000, 10, 300);
        fila(m.tabla, matId, 2024, "02", 1000, 10, 350);
        // The 999 in March and later must be cleared and not counted as depreciation, or the asset
        // would look used up. Afterwards April and the next January hold 0, while the -5 in May,
        // being negative, is left alone.
        fila(m.tabla, matId, 2024, "03", 1000, 10, 999);
        fila(m.tabla, matId, 2024, "04", 1000, 10, 999);
        fila(m.tabla, matId, 2024, "05", 1000, 10, -5);
        fila(m.tabla, matId, 2025, "01", 1000, 10, 999);
        EXPECT_TRUE(calcular(m.miembro, matId));
        const struct {
            int ano;
            const char* mes;
            double esperado;
        } filas[] = {{2023, "12", 300}, {2024, "00", 50}, {2024, "01", 300}, {2024, "02", 350},
                     {2024, "03", 50},  {2024, "04", 0},  {2024, "05", -5},  {2025, "01", 0}};
        for (const auto& f : filas) {
            SCOPED_TRACE(std::to_string(f.ano) + "/" + f.mes);
            EXPECT_DOUBLE_EQ(depreciacion(m.tabla, matId, f.ano, f.mes).toDouble(), f.esperado);
        }
        // 950 + 50 reaches the full 1,000, and the mark takes the first day of the month
        // calculated.
        EXPECT_EQ(marca(m.marca, matId), QDate(2024, 3, 1));
    }
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Calcular Depreciación de Artículo: A11 03/2024"),
                                        QStringLiteral("Calcular Depreciación de Artículo: A12 03/2024"),
                                        QStringLiteral("Calcular Depreciación de Artículo: A13 03/2024"),
                                        QStringLiteral("Calcular Depreciación de Artículo: A14 03/2024")}));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(DepreciacionTest, AnAssetWithoutAPeriodRowGetsNothingWrittenAndNoAuditRow) {
    for (const auto& m : kMiembros) {
        SCOPED_TRACE(m.nombre);
        const int matId = nuevoActivo();
        // The asset has a February row and none for March. The calculator treats this as nothing
        // to do and not as a failure: it returns true, adds no row and leaves February at 100.
        fila(m.tabla, matId, 2024, "02", 12000, 120, 100);
        EXPECT_TRUE(calcular(m.miembro, matId));
        EXPECT_DOUBLE_EQ(depreciacion(m.tabla, matId, 2024, "02").toDouble(), 100);
        EXPECT_FALSE(marca(m.marca, matId).isValid());
    }
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(DepreciacionTest, WithoutTheWarehouseServiceItSaysSoHidesTheProgressAndLeavesEveryRow) {
    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QString());
    for (const auto& m : kMiembros) {
        SCOPED_TRACE(m.nombre);
        // Earlier calls are dropped so that the message and progress compared below belong to this
        // calculator alone.
        m_ui.clearCalls();
        const int matId = nuevoActivo();
        fila(m.tabla, matId, 2024, "03", 12000, 120, 999);
        fila(m.tabla, matId, 2024, "04", 12000, 120, 999);
        EXPECT_FALSE(calcular(m.miembro, matId));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kSinBodega});
        EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Warning);
        EXPECT_EQ(m_ui.progress(), QStringList{QStringLiteral("progress hidden")});
        // March and April both keep 999, so the refusal must come before the step that clears the
        // month and the later ones.
        EXPECT_DOUBLE_EQ(depreciacion(m.tabla, matId, 2024, "03").toDouble(), 999);
        EXPECT_DOUBLE_EQ(depreciacion(m.tabla, matId, 2024, "04").toDouble(), 999);
    }
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(DepreciacionTest, EachBookReadsAndWritesOnlyItsOwnRowsOpeningAndMark) {
    // The local book: nothing depreciated, 100 a month. The second book: 950 depreciated at the
    // opening, 50 left.
    for (const auto& m : kMiembros) {
        SCOPED_TRACE(m.nombre);
        // The 950 is the opening of the second book alone. A calculator that read the wrong
        // opening would give 50 in the local book or 100 in the second.
        const int matId = nuevoActivo(950);
        fila("SALAJUSTES", matId, 2024, "03", 1000, 10, 77);
        fila("SALAJUSTESNIIF", matId, 2024, "03", 1000, 10, 77);
        EXPECT_TRUE(calcular(m.miembro, matId));
        // The 77 marks the book that should not be touched: each calculator changes one of the two
        // rows and must leave the other at 77.
        const bool niif = EsLibroNIIF(m.calculador);
        EXPECT_DOUBLE_EQ(depreciacion("SALAJUSTES", matId, 2024, "03").toDouble(), niif ? 77 : 100);
        EXPECT_DOUBLE_EQ(depreciacion("SALAJUSTESNIIF", matId, 2024, "03").toDouble(), niif ? 50 : 77);
        EXPECT_EQ(marca("FEC_DEPRENIIF", matId), niif ? QDate(2024, 3, 1) : QDate());
        // The local book has taken 100 of 1,000 and is far from finished, so this mark stays empty
        // whichever calculator ran.
        EXPECT_FALSE(marca("FEC_DEPRE", matId).isValid());
    }
}

TEST_F(DepreciacionTest, TheLocalBookOfPublicEntitiesTotalsOnlyTheRowsOfTheSameSaleClassification) {
    // 950 depreciated before the asset was classified for sale in February: the public local
    // book starts again from the classification, the private one counts every row.
    const QDate venta(2024, 2, 15);
    // Activo counts the rows with March's sale date, February and March, which hold 0, and so
    // gives the full 1,000 / 10 = 100. ActivoP also counts January's 950, gives the 50 left and
    // marks the asset as finished.
    const struct {
        Miembro miembro;
        const char* nombre;
        double esperado;
        bool marca;
    } casos[] = {
        {&TGLobalAC::CalcularDepreciacionActivo, "Activo", 100, false},
        {&TGLobalAC::CalcularDepreciacionActivoP, "ActivoP", 50, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int matId = nuevoActivo();
        fila("SALAJUSTES", matId, 2024, "01", 1000, 10, 950);
        fila("SALAJUSTES", matId, 2024, "02", 1000, 10, 0, 950, venta);
        fila("SALAJUSTES", matId, 2024, "03", 1000, 10, 0, 950, venta);
        EXPECT_TRUE(calcular(c.miembro, matId));
        EXPECT_DOUBLE_EQ(depreciacion("SALAJUSTES", matId, 2024, "03").toDouble(), c.esperado);
        EXPECT_EQ(marca("FEC_DEPRE", matId).isValid(), c.marca);
    }
}

TEST_F(DepreciacionTest, TheAuditRowsAreTheCallersToWriteOnceCommittedAndARollbackLeavesNothing) {
    activo(11, QStringLiteral("A1"), QDate(2020, 1, 1));
    fila("SALAJUSTES", 11, 2024, "03", 12000, 120, 7);
    {
        // The inner block ends the first transaction before the rows are read again. calcular is
        // not used here because it would commit.
        db::Transaction transaccion(m_datos.BDActual);
        QStringList textos;
        EXPECT_TRUE(m_ac.CalcularDepreciacionActivo(transaccion, QStringLiteral("11"), QStringLiteral("2024"),
                                                    QStringLiteral("03"), QStringLiteral("NO"), QStringLiteral("L"),
                                                    textos));
        EXPECT_EQ(textos, QStringList{QStringLiteral("Calcular Depreciación de Artículo: A1 03/2024")});
        // The text is already in the caller's list while the log is still empty, which shows that
        // the calculator itself writes no audit row.
        EXPECT_TRUE(auditoria().isEmpty());
        transaccion.rollback();
    }
    EXPECT_DOUBLE_EQ(depreciacion("SALAJUSTES", 11, 2024, "03").toDouble(), 7);
    EXPECT_TRUE(auditoria().isEmpty());

    EXPECT_TRUE(calcular(&TGLobalAC::CalcularDepreciacionActivo, 11));
    // After the rollback the same calculation starts from the stored 7 and gives 12,000 / 120 =
    // 100, with a single audit row for the two runs.
    EXPECT_DOUBLE_EQ(depreciacion("SALAJUSTES", 11, 2024, "03").toDouble(), 100);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Calcular Depreciación de Artículo: A1 03/2024")});
}

TEST_F(DepreciacionTest, TheNetCostSettingIsFollowedAtTheNextCalculation) {
    // 6,000 whose life went from 60 to 48 months in March after 2,000 depreciated.
    activo(11, QStringLiteral("A1"), QDate(2020, 1, 1));
    fila("SALAJUSTES", 11, 2024, "02", 6000, 60, 2000);
    fila("SALAJUSTES", 11, 2024, "03", 6000, 48, 0, 2000);
    // With N the whole value is spread over the new life: 6,000 / 48 = 125. With S the
    // undepreciated part is spread: (6,000 - 2,000) / 48 = 83.33. Returning to N shows that the
    // setting is read again and not remembered from the first calculation.
    const struct {
        const char* costoNeto;
        double esperado;
    } casos[] = {{"N", 125.00}, {"S", 83.33}, {"N", 125.00}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.costoNeto);
        // The flag is cleared before each run, so a true value afterwards comes from this
        // calculation and not from the S case before it.
        m_global.CambioVidaUtil = false;
        m_global.GrabaVariable(QStringLiteral("GDEPCOSTONETO"), textoDepreciacion(c.costoNeto));
        EXPECT_TRUE(calcular(&TGLobalAC::CalcularDepreciacionActivo, 11));
        EXPECT_DOUBLE_EQ(depreciacion("SALAJUSTES", 11, 2024, "03").toDouble(), c.esperado);
        EXPECT_EQ(m_global.CambioVidaUtil, c.costoNeto[0] == 'S');
    }
}

TEST_F(DepreciacionTest, TheRemainingLifeWalksTheBooksRowsUpToTheMonth) {
    activo(11, QStringLiteral("A1"), QDate(2020, 1, 1));
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        // The opening row has a life of 12 and April one of 36. Neither may count as a change: the
        // first is month 00, and the second lies after the months asked for.
        fila(tabla, 11, 2023, "00", 6000, 12, 500);
        fila(tabla, 11, 2023, "12", 6000, 60, 100);
        fila(tabla, 11, 2024, "01", 6000, 48, 100);
        fila(tabla, 11, 2024, "02", 6000, 48, 0);
        fila(tabla, 11, 2024, "03", 6000, 48, 100);
        fila(tabla, 11, 2024, "04", 6000, 36, 100);
    }
    // This gives the second book a life of 48 from December on, so the two books differ in whether
    // the life changed.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTESNIIF SET VUTIL = 48 WHERE MES = '12'"));
    // In the local book the life becomes 48 in January, and each month from there with
    // depreciation takes one off: 47 for January, still 47 for February, whose depreciation is 0,
    // and 46 for March. The second book has no change and returns its 48 whole. The code X gives
    // the local book's answer.
    const struct {
        const char* libro;
        const char* mes;
        double esperado;
        bool cambio;
    } casos[] = {
        {"L", "03", 46, true},
        {"N", "03", 48, false},
        {"L", "02", 47, true},
        {"X", "01", 47, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.libro) + " " + c.mes);
        // The flag starts at the opposite of what is expected, so the method has to set it both
        // ways, to true and to false.
        m_global.CambioVidaUtil = !c.cambio;
        EXPECT_DOUBLE_EQ(m_ac.VidaUtilRemanente(QStringLiteral("11"), textoDepreciacion(c.mes), QStringLiteral("2024"),
                                                textoDepreciacion(c.libro)),
                         c.esperado);
        EXPECT_EQ(m_global.CambioVidaUtil, c.cambio);
    }
}

// The book's rows and marks of every asset, as text, read inside the transaction.
QStringList estado(db::Transaction& transaccion, const char* tabla, const char* marca) {
    QStringList filas;
    db::Statement q(transaccion.attachment(), QStringLiteral("SELECT MATID, ANO, MES, DEPRECIACION FROM ") +
                                                  textoDepreciacion(tabla) +
                                                  QStringLiteral(" ORDER BY MATID, ANO, MES"));
    // The query runs in the caller's transaction because the changes to be compared are not
    // committed; another transaction would not see them.
    q.execute(transaccion);
    while (q.next())
        filas << q.asString(0) + u' ' + q.asString(1) + u'/' + q.asString(2) + u' ' +
                     QString::number(q.isNull(3) ? 0.0 : q.asDouble(3), 'f', 2);
    db::Statement m(transaccion.attachment(), QStringLiteral("SELECT MATID, ") + textoDepreciacion(marca) +
                                                  QStringLiteral(" FROM MATERIAL ORDER BY MATID"));
    m.execute(transaccion);
    while (m.next())
        filas << m.asString(0) + QStringLiteral(" mark ") +
                     (m.isNull(1) ? QString() : m.asDateTime(1).date().toString(u"dd/MM/yyyy"));
    return filas;
}

TEST_F(DepreciacionTest, TheManyAssetFormGivesWhatTheSingleAssetMembersGive) {
    // Bought before, in the middle of the month, excluded, at the end of its life, after the
    // month, without a period row, and with a change of life under the net-cost mode.
    m_global.GrabaVariable(QStringLiteral("GDEPCOSTONETO"), QStringLiteral("S"));
    activo(11, QStringLiteral("A1"), QDate(2020, 1, 1));
    activo(12, QStringLiteral("A2"), QDate(2024, 3, 15));
    activo(13, QStringLiteral("A3"), QDate(2020, 1, 1), 0, 0, QDate(2024, 5, 2));
    activo(14, QStringLiteral("A4"), QDate(2014, 1, 1), 11950, 11950);
    activo(15, QStringLiteral("A5"), QDate(2024, 4, 2));
    activo(16, QStringLiteral("A6"), QDate(2020, 1, 1));
    activo(17, QStringLiteral("A7"), QDate(2020, 1, 1));
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        fila(tabla, 11, 2024, "02", 12000, 120, 100);
        fila(tabla, 11, 2024, "03", 12000, 120, 5, 100);
        fila(tabla, 12, 2024, "03", 12000, 120, 0);
        fila(tabla, 13, 2024, "02", 12000, 120, 1000);
        fila(tabla, 13, 2024, "03", 12000, 120, 0, 1000);
        fila(tabla, 14, 2024, "03", 12000, 120, 0);
        fila(tabla, 15, 2024, "03", 12000, 120, 999);
        fila(tabla, 16, 2024, "02", 12000, 120, 100);
        fila(tabla, 17, 2024, "02", 6000, 60, 2000);
        fila(tabla, 17, 2024, "03", 6000, 48, 0, 2000);
        fila(tabla, 17, 2024, "04", 6000, 48, 83);
    }
    // The flag of asset 13 corresponds to the SI passed to the single-asset members below. The two
    // must agree, or the forms would be given different work.
    const std::vector<TActivoDepreciable> activos = {{11, false}, {12, false}, {13, true}, {14, false},
                                                     {15, false}, {16, false}, {17, false}};
    for (const auto& m : kMiembros) {
        SCOPED_TRACE(m.nombre);
        QStringList porForma, porMiembro, auditoriaForma, auditoriaMiembros;
        {
            // Neither block commits: the comparison is fair only if both forms and the next
            // calculator start from the rows inserted above. This is why estado is called before
            // the block ends.
            db::Transaction transaccion(m_datos.BDActual);
            EXPECT_TRUE(
                m_ac.CalcularDepreciacionActivos(transaccion, m.calculador, 2024, 3, activos, false, auditoriaForma));
            porForma = estado(transaccion, m.tabla, m.marca);
        }
        {
            db::Transaction transaccion(m_datos.BDActual);
            for (const TActivoDepreciable& a : activos)
                EXPECT_TRUE((m_ac.*m.miembro)(
                    transaccion, QString::number(a.matId), QStringLiteral("2024"), QStringLiteral("03"),
                    a.excluido ? QStringLiteral("SI") : QStringLiteral("NO"), QStringLiteral("L"), auditoriaMiembros));
            porMiembro = estado(transaccion, m.tabla, m.marca);
        }
        EXPECT_EQ(porForma, porMiembro);
        // The lists are compared unsorted, so both forms must also report the assets in the same
        // order.
        EXPECT_EQ(auditoriaForma, auditoriaMiembros);
        if (m.calculador == TCalculador::Activo) {
            // Asset 12, bought on the 15th, gets 16 of 30 days: 100 x 16 / 30 = 53.33. The
            // excluded 13 takes all that is left, 12,000 - 1,000 = 11,000, and 14 takes 12,000 -
            // 11,950 = 50; both are marked. Asset 15, bought in April, drops from 999 to 0. Asset
            // 17 spreads 4,000 over 48 months, 83.33, and its April row is cleared.
            EXPECT_EQ(porForma, (QStringList{
                                    "11 2024/02 100.00",
                                    "11 2024/03 100.00",
                                    "12 2024/03 53.33",
                                    "13 2024/02 1000.00",
                                    "13 2024/03 11000.00",
                                    "14 2024/03 50.00",
                                    "15 2024/03 0.00",
                                    "16 2024/02 100.00",
                                    "17 2024/02 2000.00",
                                    "17 2024/03 83.33",
                                    "17 2024/04 0.00",
                                    "1 mark ",
                                    "11 mark ",
                                    "12 mark ",
                                    "13 mark 01/03/2024",
                                    "14 mark 01/03/2024",
                                    "15 mark ",
                                    "16 mark ",
                                    "17 mark ",
                                }));
            // Six of the seven assets are reported: 16 has no March row, while 15 counts although
            // its result is 0.
            EXPECT_EQ(auditoriaForma.size(), 6);
        }
    }
}

} // namespace
