/*
 * Checks how grouped depreciation sums become accounting lines and how those lines become a
 * fixed-width text file, without a database. Lineas turns each grouped row into a first-book line
 * plus the second-book lines its variant calls for, and Totales adds both books up so that
 * Balanceado can compare them. RepartoUso splits one asset's depreciation over its shares of use.
 * The record functions then lay out header and detail, and ContenidoArchivo joins them into the
 * file's text.
 */
#include "posting/U_LineasDepreciacion.h"

#include <gtest/gtest.h>

namespace {

using namespace ULineasDepreciacion;

const QString kObs = QStringLiteral("Depreciacion desde Dozaviv Izuvi Numero ACTDEP05");

// Debits get account 516005 and credits 168505, so the side of a row can be told from its account
// in the expected texts. An empty cuentaNiif means the row has no second-book account.
TFilaAgrupada Fila(TBloque bloque, bool debito, double suma, double sumaNiif = 0, const char* cuentaNiif = "") {
    TFilaAgrupada f;
    f.bloque = bloque;
    f.debito = debito;
    f.cuenta = debito ? QStringLiteral("516005") : QStringLiteral("168505");
    f.cuentaNiif = QString::fromLatin1(cuentaNiif);
    f.centro = QStringLiteral("00");
    f.suma = suma;
    f.sumaNiif = sumaNiif;
    return f;
}

// "account side amount niif-amount" per line, "*" marking a second-book line.
QStringList Texto(const QList<TLinea>& lineas) {
    QStringList l;
    for (const TLinea& x : lineas)
        l << QStringLiteral("%1%2 %3 %4 %5")
                 .arg(x.niif ? QStringLiteral("*") : QString(), x.cuenta,
                      x.debito ? QStringLiteral("D") : QStringLiteral("C"))
                 .arg(x.valor, 0, 'f', 2)
                 .arg(x.valorNiif, 0, 'f', 2);
    return l;
}

// Variant O adds second-book lines to a credit with its own second-book account: it credits that
// account and debits the first one. P does the same for credits, using the NIIF sum for the own
// block's credit (800 against 1000), and books the difference of an own debit: 1000 against 800
// gives a credit of 200. E books the difference for own debits and credits alike on the first
// account, ignoring the second-book one, and writes nothing when the NIIF sum is 0, where P books
// the full 500.
TEST(LineasDepreciacion, EachVariantWritesItsSecondBookLines) {
    const struct {
        const char* caso;
        TVariante variante;
        TFilaAgrupada fila;
        QStringList esperado;
    } casos[] = {
        {"O own debit", TVariante::O, Fila(TBloque::Propio, true, 150.5), {"516005 D 150.50 0.00"}},
        {"O credit with a second-book account",
         TVariante::O,
         Fila(TBloque::Propio, false, 1500.25, 0, "168599"),
         {"168505 C 1500.25 0.00", "*168599 C 0.00 1500.25", "*168505 D 0.00 1500.25"}},
        {"O leasing credit without one", TVariante::O, Fila(TBloque::Leasing, false, 20), {"168505 C 20.00 0.00"}},
        {"P own debit, first books above",
         TVariante::P,
         Fila(TBloque::Propio, true, 1000, 800),
         {"516005 D 1000.00 0.00", "*516005 C 0.00 200.00"}},
        {"P own debit, second books above",
         TVariante::P,
         Fila(TBloque::Propio, true, 800, 1000),
         {"516005 D 800.00 0.00", "*516005 D 0.00 200.00"}},
        {"P own debit, NIIF 0",
         TVariante::P,
         Fila(TBloque::Propio, true, 500, 0),
         {"516005 D 500.00 0.00", "*516005 C 0.00 500.00"}},
        {"P own debit, equal", TVariante::P, Fila(TBloque::Propio, true, 500, 500), {"516005 D 500.00 0.00"}},
        {"P own credit with NIIF account",
         TVariante::P,
         Fila(TBloque::Propio, false, 1000, 800, "168599"),
         {"168505 C 1000.00 0.00", "*168599 C 0.00 800.00", "*168505 D 0.00 1000.00"}},
        {"P own credit without NIIF account",
         TVariante::P,
         Fila(TBloque::Propio, false, 1000, 800),
         {"168505 C 1000.00 0.00"}},
        {"P comodato credit",
         TVariante::P,
         Fila(TBloque::Comodato, false, 70, 0, "168598"),
         {"168505 C 70.00 0.00", "*168598 C 0.00 70.00", "*168505 D 0.00 70.00"}},
        {"P leasing debit", TVariante::P, Fila(TBloque::Leasing, true, 70, 90), {"516005 D 70.00 0.00"}},
        {"E own debit, NIIF 0", TVariante::E, Fila(TBloque::Propio, true, 500, 0), {"516005 D 500.00 0.00"}},
        {"E own credit, NIIF above",
         TVariante::E,
         Fila(TBloque::Propio, false, 300, 350, "168599"),
         {"168505 C 300.00 0.00", "*168505 C 0.00 50.00"}},
        {"E own credit, NIIF below",
         TVariante::E,
         Fila(TBloque::Propio, false, 300, 250),
         {"168505 C 300.00 0.00", "*168505 D 0.00 50.00"}},
        {"E own debit, NIIF below",
         TVariante::E,
         Fila(TBloque::Propio, true, 300, 250),
         {"516005 D 300.00 0.00", "*516005 C 0.00 50.00"}},
        {"E leasing credit",
         TVariante::E,
         Fila(TBloque::Leasing, false, 40, 0, "168597"),
         {"168505 C 40.00 0.00", "*168597 C 0.00 40.00", "*168505 D 0.00 40.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Texto(Lineas(c.variante, {c.fila}, kObs)), c.esperado);
    }
}

TEST(LineasDepreciacion, SumsAreRoundedToCentsAndEachBlockCarriesItsText) {
    // 150.504 becomes 150.5, and 0.1 + 0.2, which is slightly above 0.3 in binary, becomes 0.3.
    // The exact comparisons below hold only because Lineas rounds. Own lines carry the text passed
    // in, while leasing and comodato lines have fixed texts.
    const QList<TLinea> l = Lineas(TVariante::O,
                                   {Fila(TBloque::Propio, true, 100.004 + 50.5),
                                    Fila(TBloque::Leasing, false, 0.1 + 0.2), Fila(TBloque::Comodato, true, 7)},
                                   kObs);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].valor, 150.5);
    EXPECT_EQ(l[1].valor, 0.3);
    EXPECT_EQ(l[0].texto, kObs);
    EXPECT_EQ(l[1].texto, QStringLiteral("Depreciacion de Materiales en Leasing"));
    EXPECT_EQ(l[2].texto, QStringLiteral("Depreciacion de Materiales en Comodato"));
}

TEST(LineasDepreciacion, TheTotalsOfAPrivateCompanysOwnBlock) {
    const QList<TLinea> l =
        Lineas(TVariante::P,
               {Fila(TBloque::Propio, true, 1000, 800), Fila(TBloque::Propio, false, 1000, 800, "168599")}, kObs);
    // The second book balances only over both rows together: the debit row gives a credit of 200
    // and the credit row a credit of 800 and a debit of 1000, so 200 + 800 meets 1000.
    const TTotales t = Totales(l);
    EXPECT_EQ(t.db, 1000);
    EXPECT_EQ(t.cr, 1000);
    EXPECT_EQ(t.dbNiif, 1000);
    EXPECT_EQ(t.crNiif, 1000);
    EXPECT_TRUE(Balanceado(t));
}

TEST(LineasDepreciacion, TheSharesOfAUseAddUpToTheDepreciation) {
    // Numbers the shares from 1 and names them D1, D2 and so on. Values in braces are evaluated
    // left to right, so n has already been raised when the name is built.
    const auto partes = [](std::initializer_list<double> porcentajes) {
        QList<TParteUso> p;
        int n = 0;
        for (double x : porcentajes)
            p << TParteUso{++n, 1, x, QStringLiteral("D%1").arg(n)};
        return p;
    };
    // A percentage is first rounded to a whole hundredth of the depreciation, and the last share
    // takes what is left. With 33.33, 33.33 and 33.34 the first two get 330 each and the last 1000
    // - 660 = 340; a lone 60 gets the full 1000, and 12.4 counts as 12. Without depreciation the
    // lines are still written, with amount 0.
    const struct {
        const char* caso;
        double depreciacion;
        QList<TParteUso> partes;
        QList<double> esperado;
    } casos[] = {
        {"three shares", 1000, partes({33.33, 33.33, 33.34}), {330, 330, 340}},
        {"a single share takes all", 1000, partes({60}), {1000}},
        {"a share rounded to hundredths", 1000, partes({12.4, 87.6}), {120, 880}},
        {"no depreciation", 0, partes({50, 50}), {0, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QList<TLinea> l = RepartoUso(c.depreciacion, c.partes, 9, QStringLiteral("A100"), kObs);
        ASSERT_EQ(l.size(), c.esperado.size());
        double suma = 0;
        for (int i = 0; i < l.size(); ++i) {
            EXPECT_NEAR(l[i].valor, c.esperado[i], 1e-9);
            EXPECT_TRUE(l[i].debito && l[i].uso);
            EXPECT_EQ(l[i].codRecurso.toString(), QStringLiteral("A100"));
            EXPECT_EQ(l[i].usoId.toInt(), 9);
            suma += l[i].valor;
        }
        EXPECT_NEAR(suma, c.depreciacion, 1e-9);
    }
}

TEST(LineasDepreciacion, TheRecordsHaveTheirWidthsAndAreNeverCut) {
    const QString e = RegistroEncabezado(QStringLiteral("00"), QStringLiteral("ACTDEP05"), QStringLiteral("31/05/2024"),
                                         MarcadoresTotales(), QStringLiteral("05"), kObs + QStringLiteral("\r\n"));
    EXPECT_EQ(e.size(), 276);
    EXPECT_EQ(e.left(25), QStringLiteral("*CC00ACTDEP05  31/05/2024"));
    // The header is built with markers where the totals belong, padded to 18 places like an
    // amount, so the columns behind them keep their positions.
    EXPECT_EQ(e.mid(25, 18), QStringLiteral("vtotdb1").rightJustified(18));
    EXPECT_EQ(e.mid(109, 2), QStringLiteral("05"));
    EXPECT_EQ(e.mid(111, 15), QStringLiteral("          1 1 N"));
    // The trailing CR LF of the text is dropped, since a line break inside a record would split
    // it, and the text ends flush with the record.
    EXPECT_TRUE(e.endsWith(kObs));

    const QString d = RegistroDetalle(QStringLiteral("516005"), true, Importe(1500.25), QStringLiteral("0"), QString(),
                                      QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"),
                                      QStringLiteral("CC"), QStringLiteral("00"), QStringLiteral("ACTDEP05"),
                                      QStringLiteral("Texto \"con\" 'comillas'\r\n"));
    EXPECT_EQ(d.size(), 309);
    EXPECT_EQ(d.left(16), QStringLiteral("          516005"));
    EXPECT_EQ(d.mid(16, 20), QString(20, u' ')) << "an empty third party";
    EXPECT_EQ(d.mid(36, 8), QStringLiteral("      00"));
    EXPECT_EQ(d.mid(61, 18), QStringLiteral("1500.25").rightJustified(18));
    EXPECT_EQ(d.mid(79, 1), QStringLiteral("D"));
    EXPECT_EQ(d.mid(80, 14), QStringLiteral("CC  00ACTDEP05"));
    // Quotes and line breaks are removed from the text. The comparison is trimmed, so it says
    // nothing about the side on which the field is padded.
    EXPECT_EQ(d.mid(130, 130).trimmed(), QStringLiteral("Texto con comillas"));
    EXPECT_EQ(d.mid(285, 18), QStringLiteral("0").rightJustified(18));

    // An account of 20 digits in a field of 16 widens the record from 309 to 313 and shifts the
    // later columns by four. Cutting it would name a different account.
    const QString largo = RegistroDetalle(QString(20, u'9'), false, QStringLiteral("1"), QStringLiteral("0"), QString(),
                                          QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"),
                                          QStringLiteral("CC"), QStringLiteral("00"), QStringLiteral("ACTDEP05"), kObs);
    EXPECT_EQ(largo.size(), 313);
    EXPECT_TRUE(largo.startsWith(QString(20, u'9')));
}

TEST(LineasDepreciacion, AmountsAndFileNames) {
    // Amounts are written without sign, because the side is a field of its own, without trailing
    // zeros and without an exponent for large values.
    EXPECT_EQ(Importe(1500.25), QStringLiteral("1500.25"));
    EXPECT_EQ(Importe(-0.5), QStringLiteral("0.5"));
    EXPECT_EQ(Importe(0), QStringLiteral("0"));
    EXPECT_EQ(Importe(123456789012.34), QStringLiteral("123456789012.34"));
    // A CR follows the header and each detail, and a final CR LF closes the file, hence the two
    // CRs in a row at the end.
    EXPECT_EQ(ContenidoArchivo(QStringLiteral("H"), {QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("H\rA\rB\r\r\n"));
    for (const char* bueno : {"ACTDEP05", "A", "a-b_1"})
        EXPECT_TRUE(NumeroValidoArchivo(QString::fromLatin1(bueno))) << bueno;
    // The limit is eight characters, so the nine of ACTDEP051 fail, as do the empty number and
    // those with a blank, a dot, a colon or a slash.
    for (const char* malo : {"", "ACTDEP051", "../x", "a b", "C:x", "a/b"})
        EXPECT_FALSE(NumeroValidoArchivo(QString::fromLatin1(malo))) << malo;
}

} // namespace
