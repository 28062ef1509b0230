/*
 * Checks, against a test database, how opening NIIF balances and changes of estimated life are
 * posted and reversed. Each fixture prepares asset 1 and one document with one line, then the
 * tests call the posting object with a flag that is true to post and false to reverse. Results are
 * read back from the balance tables, the asset row and the document line, and compared with whole
 * lists of rows so that an unwanted change in another month also fails. The two operations report
 * in opposite ways: the opening balance call returns false when it succeeds, the change of
 * estimate call returns true.
 */
#include "tests/posting/AsientoPrueba.h"

#include <QFile>

#include <gtest/gtest.h>

using interaction::MessageKind;

class AsentarSaldosNiif : public AsientoPrueba {
protected:
    // A NIIF opening balance of asset 1: purchase value 1500, increase 20, decrease empty,
    // depreciation 300.
    void SetUp() override {
        AsientoPrueba::SetUp();
        activo(1);
        m_sn = documento({.tipo = "SN"});
        linea(m_sn, {.activo = 1});
        sql(QStringLiteral("UPDATE DETRANSA SET COSTOUNIIF = 1500, AUMENTO = 20, DEPRECIACIONNIIF = 300"));
    }
    QString sn() const { return QString::number(m_sn); }
    // Every NIIF row of the asset, its copied columns as text, in time order.
    QStringList filasNiif(const char* tabla = "SALAJUSTESNIIF", const char* valor = "VALORCOMPNIIF") {
        // The table and the value column are parameters so the same thirteen columns can be read
        // from either set of books and compared as equal text. A null becomes "-", which keeps it
        // distinct from a stored 0.
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, "
                                       "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, ") +
                            QString::fromLatin1(valor) + QStringLiteral(" FROM ") + QString::fromLatin1(tabla) +
                            QStringLiteral(" WHERE MATID = ? ORDER BY ANO, MES"));
        q.bind(matid(1)).execute();
        QStringList r;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < 13; ++i)
                v << (q.isNull(i) ? QStringLiteral("-") : q.asString(i).trimmed());
            r << v.join(u' ');
        }
        return r;
    }
    // Expects exactly six column names, since six fields are read by position. Two calls with
    // matching column orders can be compared directly; without an asset row the result is an empty
    // string.
    QString material(const char* columnas) {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ") + QString::fromLatin1(columnas) +
                                              QStringLiteral(" FROM MATERIAL WHERE MATID = ?"));
        q.bind(matid(1)).execute();
        QStringList v;
        if (q.next())
            for (int i = 0; i < 6; ++i)
                v << (q.isNull(i) ? QStringLiteral("-") : q.asString(i));
        q.close();
        return v.join(u' ');
    }
    int m_sn = 0;
};

TEST_F(AsentarSaldosNiif, PostingSetsEveryNiifRowToNoMovementWithTheOpeningValuesAccumulated) {
    // Taken before posting, to prove later that SALAJUSTES did not change.
    const QStringList libros = filasNiif("SALAJUSTES", "VALORCOMP");
    EXPECT_FALSE(m_ac.AsentarSaldosInicialesNIIF(sn(), true, true)) << m_ui.transcript().join(u'\n').toStdString();
    QStringList esperadas;
    // After year and month come five zero movements, then the accumulated values 0, 20, 0, 0 and
    // 300, then the value 1500. The decrease left empty in the document line is expected as 0, not
    // as null.
    for (const auto& [ano, mes] : Meses())
        esperadas << QStringLiteral("%1 %2 0 0 0 0 0 0 20 0 0 300 1500").arg(ano).arg(mes);
    EXPECT_EQ(filasNiif(), esperadas) << "the opening row and earlier years too";
    EXPECT_EQ(material("AUMENTONIIF, DISMINUCIONNIIF, DEPRECIACIONNIIF, VALORCOMPNIIF, AJUSTEXINFNIIF, "
                       "AJUSTEADEPNIIF"),
              QStringLiteral("20 0 300 1500 0 0"));
    EXPECT_EQ(filasNiif("SALAJUSTES", "VALORCOMP"), libros) << "the first books untouched";
    EXPECT_EQ(deLinea(m_sn, "CONTABILIZADO").toString(), QStringLiteral("N"));
    EXPECT_FALSE(pendiente(m_sn));
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(m_ui.progress().constFirst(), QStringLiteral("progress \"Asentando Saldo NIIF\" \"\" 0/1"));
}

TEST_F(AsentarSaldosNiif, ItsReversalMakesEachNiifRowItsFirstBooksTwin) {
    // A NIIF row without a twin in the first books.
    sql(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, SAAUMENTO, VALORCOMPNIIF) VALUES (?, 2025, '02', "
                       "4, 9)"),
        {matid(1)});
    // Posting has to succeed first, as the reversal works on a posted document; false means
    // success here.
    ASSERT_FALSE(m_ac.AsentarSaldosInicialesNIIF(sn(), true, true));
    EXPECT_FALSE(m_ac.AsentarSaldosInicialesNIIF(sn(), false, true)) << m_ui.transcript().join(u'\n').toStdString();
    // With no row to copy from, the 2025 row is expected to end with nulls in all eleven value
    // columns, losing even the 4 and 9 it was inserted with. It goes last because the rows are
    // sorted by year and month.
    QStringList gemelas = filasNiif("SALAJUSTES", "VALORCOMP");
    gemelas << QStringLiteral("2025 02 - - - - - - - - - - -");
    EXPECT_EQ(filasNiif(), gemelas);
    EXPECT_EQ(material("AUMENTONIIF, DISMINUCIONNIIF, DEPRECIACIONNIIF, VALORCOMPNIIF, AJUSTEXINFNIIF, "
                       "AJUSTEADEPNIIF"),
              material("AUMENTO, DISMINUCION, DEPRECIACION, VALORCOMP, AJUSTEXINF, AJUSTEADEP"));
    // Reversal returns the mark to null, whereas posting had set it to "N".
    EXPECT_TRUE(deLinea(m_sn, "CONTABILIZADO").isNull());
    EXPECT_TRUE(pendiente(m_sn));
}

TEST_F(AsentarSaldosNiif, AWrittenOffAssetIsNotReversedAndNothingChanges) {
    ASSERT_FALSE(m_ac.AsentarSaldosInicialesNIIF(sn(), true, true));
    // The write-off is set after posting, so only the reversal meets it.
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-20'"));
    const QStringList asentadas = filasNiif();
    const QString texto = QStringLiteral("Advertencia al actualizar el Material esta dado de baja : A1");
    m_ui.clearCalls();
    EXPECT_TRUE(m_ac.AsentarSaldosInicialesNIIF(sn(), false, true)) << "not completed";
    ASSERT_GE(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, MessageKind::Error);
    EXPECT_EQ(m_ui.messages().front().text, texto);
    EXPECT_EQ(filasNiif(), asentadas);
    // A refused reversal leaves the document posted.
    EXPECT_FALSE(pendiente(m_sn));

    // With the last argument false the same refusal shows no message, and its text goes to the
    // warnings file instead.
    m_ui.clearCalls();
    EXPECT_TRUE(m_ac.AsentarSaldosInicialesNIIF(sn(), false, false));
    EXPECT_TRUE(m_ui.messages().empty());
    m_global.CerrarAdvertencias();
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The whole file is compared, so it must hold this one line and nothing more, although the
    // reversal was tried twice.
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()), texto + QStringLiteral("\r\n"));
    EXPECT_EQ(filasNiif(), asentadas);
}

TEST_F(AsentarSaldosNiif, NiifRowsWithMovementsAreNotWiped) {
    // One month with a movement is enough to refuse the whole document, in both directions.
    sql(QStringLiteral("UPDATE SALAJUSTESNIIF SET DEPRECIACION = 12.5 WHERE MES = '02' AND ANO = 2024"));
    const QStringList antes = filasNiif();
    // The order matters: the refused posting leaves the document pending, and only then is it
    // marked as posted by SQL for the reversal.
    for (bool asentar : {true, false}) {
        SCOPED_TRACE(asentar ? "posting" : "reversal");
        // A reversal is of a posted document.
        if (!asentar)
            sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = '2024-03-20' WHERE TRANSAID = ?"), {m_sn});
        m_ui.clearCalls();
        EXPECT_TRUE(m_ac.AsentarSaldosInicialesNIIF(sn(), asentar, true));
        ASSERT_GE(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages().front().text,
                  QString::fromUtf8("El Material A1 tiene movimientos o depreciación en sus saldos NIIF; no se pueden "
                                    "reemplazar."));
        EXPECT_EQ(filasNiif(), antes);
        // Pending is expected in the posting pass and not in the reversal pass, which is the state
        // each one started from.
        EXPECT_EQ(pendiente(m_sn), asentar) << "as it was";
    }
}

class AsentarCambioEstimacion : public AsientoPrueba {
protected:
    void SetUp() override {
        AsientoPrueba::SetUp();
        activo(1);
        // A depreciation of 9 differs from the 25 expected in the first books, so a mix-up between
        // the two tables would show.
        sql(QStringLiteral("UPDATE SALAJUSTESNIIF SET DEPRECIACION = 9"));
        m_ce = documento({.tipo = "CE"});
        linea(m_ce, {.activo = 1});
        // The two new lives differ so the test can tell which one reached which books.
        sql(QStringLiteral("UPDATE DETRANSA SET VUTIL = 60, VUTILNICSP = 48"));
    }
    QString ce() const { return QString::number(m_ce); }
    int m_ce = 0;
};

TEST_F(AsentarCambioEstimacion, TheNewLifeRunsFromThePostingMonthAndDepreciationIsClearedInBothBooks) {
    // Company type "E" gives the second books their own life of 48, while "P" leaves them at 36.
    // Work month "13" has no later month to start from, so the change runs from "12".
    const struct {
        const char* tipoEmpresa;
        const char* mesTrabajo;
        const char* desde;
        const char* segundaVida;
    } casos[] = {{"P", "03", "03", "36"}, {"E", "03", "03", "48"}, {"E", "13", "12", "48"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipoEmpresa) + " " + c.mesTrabajo);
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipoEmpresa));
        m_global.MesTrabajo = QString::fromLatin1(c.mesTrabajo);
        EXPECT_TRUE(m_ac.AsentarCambioEstimacion(ce(), true, true)) << "completed";
        // Months before the starting one must keep 36, and those from it onwards take 60.
        EXPECT_EQ(columna(1, "VUTIL"), Esperada(2024, c.desde, QStringLiteral("36"), QStringLiteral("60")));
        EXPECT_EQ(columna(1, "DEPRECIACION"), Esperada(2024, c.desde, QStringLiteral("25"), QStringLiteral("0")));
        EXPECT_EQ(columna(1, "VUTIL", "SALAJUSTESNIIF"),
                  Esperada(2024, c.desde, QStringLiteral("36"), QString::fromLatin1(c.segundaVida)));
        EXPECT_EQ(columna(1, "DEPRECIACION", "SALAJUSTESNIIF"),
                  Esperada(2024, c.desde, QStringLiteral("9"), QStringLiteral("0")));
        EXPECT_FALSE(pendiente(m_ce));

        EXPECT_TRUE(m_ac.AsentarCambioEstimacion(ce(), false, true));
        EXPECT_EQ(columna(1, "VUTIL"), Esperada(2024, c.desde, QStringLiteral("36"), QStringLiteral("36")));
        EXPECT_EQ(columna(1, "VUTIL", "SALAJUSTESNIIF"),
                  Esperada(2024, c.desde, QStringLiteral("36"), QStringLiteral("36")));
        EXPECT_TRUE(pendiente(m_ce));
        // The depreciation is left for the period processes to compute again.
        sql(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 25"));
        // Both resets are needed before the next case: the third one expects 25 and 9 up to month
        // 12, but the second has cleared everything from month 03.
        sql(QStringLiteral("UPDATE SALAJUSTESNIIF SET DEPRECIACION = 9"));
    }
    EXPECT_TRUE(m_ui.messages().empty());
}

TEST_F(AsentarCambioEstimacion, WithoutAFormerLifeTheReversalSetsNone) {
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    // Without the month 03 rows there is no former life to keep at posting, so VUTILANT stays null
    // and the reversal has nothing to restore.
    sql(QStringLiteral("DELETE FROM SALAJUSTES WHERE MES = '03' AND ANO = 2024"));
    sql(QStringLiteral("DELETE FROM SALAJUSTESNIIF WHERE MES = '03' AND ANO = 2024"));
    EXPECT_TRUE(m_ac.AsentarCambioEstimacion(ce(), true, true));
    EXPECT_TRUE(deLinea(m_ce, "VUTILANT").isNull());
    EXPECT_TRUE(m_ac.AsentarCambioEstimacion(ce(), false, true));
    // Month 04 still exists and received the new life, so it shows the outcome: it reads 0 after
    // the reversal, neither the new life nor the earlier 36.
    EXPECT_EQ(uno(QStringLiteral("SELECT VUTIL FROM SALAJUSTES WHERE MES = '04' AND ANO = 2024")).toDouble(), 0.0);
    EXPECT_EQ(uno(QStringLiteral("SELECT VUTIL FROM SALAJUSTESNIIF WHERE MES = '04' AND ANO = 2024")).toDouble(), 0.0);
}
