/*
 * Checks the voucher writer TComprobante on both databases, and at compile time the structs that
 * configure it. A voucher takes one path: a transaction over the two databases, Abrir, Linea with
 * account ids obtained from PucIdContable, Cerrar, and commit only after Cerrar has succeeded.
 * Settings and rows changed between vouchers stay in force for the later steps of the same test,
 * so those steps depend on their order. The by-name test uses no fixture and no database.
 */
#include "posting/U_Comprobante.h"
#include "posting/U_Reactivaciones.h"
#include "posting/U_ReglasSalida.h"
#include "tests/posting/ExclusionPrueba.h"

#include <type_traits>

namespace {

// The common writer with a builder that uses every third-party rule.
class ComprobanteTest : public ExclusionPrueba {
protected:
    // Opens the exclusion's voucher, writes one line and closes it; the voucher's third party, or
    // empty when refused.
    QString escribir(const TDefComprobante& definicion = {.codComp = QStringLiteral("EN"),
                                                          .textoFijo = QStringLiteral("Entrada ")}) {
        // One transaction covers both databases. The early returns below leave before the commit,
        // and the refusal case relies on this when it expects the voucher count to stay the same.
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable);
        TComprobante c(m_global, tr, definicion, true);
        if (!c.Abrir(QString::number(Documento)))
            return {};
        // The third argument is the side, true for debit, so this debit of 10 and the credit of 10
        // below balance.
        c.Linea(c.PucIdContable(QStringLiteral("1635.01")), 10, true, c.Tercero(), {}, QStringLiteral("1"));
        c.Linea(c.PucIdContable(QStringLiteral("5805.01")), 10, false, c.Tercero(), {}, QStringLiteral("1"));
        if (!c.Cerrar())
            return {};
        tr.commit();
        return c.Tercero();
    }
};

TEST_F(ComprobanteTest, TheVoucherThirdPartyComesFromTheFirstRuleThatApplies) {
    // Row 6 in the accounting database and row 41 in the other one share the NIT 900 but not the
    // id. A result of 6 therefore shows that the third party is matched by number and not by
    // TERID.
    conta(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (6, '900', 'T900', 'SERVICIO')"));
    sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (41, '900', '900', 'SERVICIO')"));
    sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (42, '777', '777', 'NADIE')"));
    variable("GAF_TERCOMPROBANTE", "T900");
    variable("GINCTERMOVCONTA", "S");
    sql(QStringLiteral("UPDATE SERVICIO SET TERIDCOM = 41"));
    sql(QStringLiteral("UPDATE TRANSA SET DESTINO = ?, RECIBE = ?"), {Servicio, Responsable});
    EXPECT_EQ(escribir(), QStringLiteral("6"));
    // The service's third party missing in the accounting database gives 1.
    sql(QStringLiteral("UPDATE SERVICIO SET TERIDCOM = 42"));
    // The receiver would give 5 and the setting 6, so 1 shows that a service third party that is
    // set but unknown ends the search instead of passing to the next rule.
    EXPECT_EQ(escribir(), QStringLiteral("1"));
    // No service third party: the receiver's.
    sql(QStringLiteral("UPDATE SERVICIO SET TERIDCOM = NULL"));
    EXPECT_EQ(escribir(), QStringLiteral("5"));
    // The receiver missing refuses, in a plain box, and leaves no voucher.
    const int antes = comprobantes();
    sql(QStringLiteral("UPDATE TRANSA SET RECIBE = 42"));
    // Drops earlier messages so that the list compared below holds the refusal alone.
    m_ui.clearCalls();
    EXPECT_EQ(escribir(), QString());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Tercero nit = 777, No existe en contabilidad")});
    EXPECT_EQ(comprobantes(), antes);
    // Without the receiver rule: the voucher setting, by tax-office number.
    variable("GINCTERMOVCONTA", "N");
    // RECIBE still points to the unknown 777, so getting 6 also shows that the receiver is no
    // longer consulted. T900 is the NITTRI of row 6, whose NIT is 900.
    EXPECT_EQ(escribir(), QStringLiteral("6"));
    variable("GAF_TERCOMPROBANTE", "");
    EXPECT_EQ(escribir(), QStringLiteral("1"));
}

TEST_F(ComprobanteTest, ConsolidationLeavesOneLinePerOrdinaryAccountAndNettingThenDropsTheZeroOnes) {
    // RETTIPO sets this account apart from the ordinary ones: its two credits of 10 stay two rows
    // even when consolidating.
    conta(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, RETTIPO) VALUES ('2365.01', 'R')"));
    const QString retencion = m_datos.BDContable
                                  .scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = "
                                                         "'2365.01'"))
                                  .toString();
    variable("GAGRUPARMOVSAL", "S");
    const auto escribirConsolidado = [&] {
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable);
        TComprobante c(m_global, tr,
                       {.codComp = QStringLiteral("SC"), .textoFijo = QStringLiteral("Salida "), .consolidar = true},
                       true);
        // A failed ASSERT leaves only the lambda, before its commit; the test itself goes on to
        // the comparisons.
        ASSERT_TRUE(c.Abrir(QString::number(Documento)));
        const QString inv = c.PucIdContable(QStringLiteral("1635.01"));
        const QString exc = c.PucIdContable(QStringLiteral("5805.01"));
        // The paired lines differ in their fifth argument, a or b, which does not keep them apart.
        // Account 1635.01 nets 100 - 100 = 0 and still leaves a row, on the credit side; 5805.01
        // adds 50 + 25.5 = 75.5 on the debit side.
        c.Linea(inv, 100, true, QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"));
        c.Linea(inv, 100, false, QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("1"));
        c.Linea(exc, 50, true, QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"));
        c.Linea(exc, 25.5, true, QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("1"));
        c.Linea(retencion, 10, false, QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1"));
        c.Linea(retencion, 10, false, QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("1"));
        ASSERT_TRUE(c.Cerrar());
        tr.commit();
    };
    escribirConsolidado();
    QStringList filas = lineas();
    // Sorted because the order of the rows is not part of what is checked.
    filas.sort();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1635.01 C 0 1 1"), QStringLiteral("2365.01 C 10 1 1"),
                                  QStringLiteral("2365.01 C 10 1 1"), QStringLiteral("5805.01 D 75.5 1 1")}));
    EXPECT_EQ(PrimeraColumna(m_datos.BDContable, QStringLiteral("SELECT DISTINCT TIPDOCUM || NRODOCUM FROM DEMOVI")),
              QStringList{QStringLiteral("SC010007")});

    // Without this the rows of the first voucher would be mixed into the second comparison, where
    // the zero row of 1635.01 must be gone.
    conta(QStringLiteral("DELETE FROM DEMOVI"));
    variable("GVERIFICARCOMPROB", "S");
    escribirConsolidado();
    filas = lineas();
    filas.sort();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("2365.01 C 10 1 1"), QStringLiteral("2365.01 C 10 1 1"),
                                  QStringLiteral("5805.01 D 75.5 1 1")}));
}

// The definitions and headers of a voucher are filled by field name only: one filled by position
// does not compile, in braces or in parentheses, so that a field added to them can never shift
// the values of the fillers written before it.
template <class T, class... TValores>
concept PorPosicion = requires(TValores... valores) {
    // An initialization that does not compile only makes this requirement false. Parentheses need
    // the separate trait below, since C++20 also lets them fill an aggregate.
    T{valores...};
}
|| std::is_constructible_v<T, TValores...>;

// A struct without the leading member, which the check must see filled by position.
struct TSinEtiqueta {
    QString codComp;
    bool netear = true;
};

// Row type for instantiating the table templates in the checks below, which call neither member.
struct TFilaPrueba {
    QVariant Cuenta(const char*) const { return {}; }
    QString Grupo() const { return {}; }
};

TEST(ComprobantePorNombreTest, AVoucherDefinitionFilledByPositionDoesNotCompile) {
    // The positive control: a concept that was false for everything would pass all the negative
    // checks that follow.
    static_assert(PorPosicion<TSinEtiqueta, QString, bool>);
    // A negative check says something only while its argument types fit the fields in order,
    // because a type that does not convert makes it hold too. Keep the lists in step with the
    // structs.
    static_assert(!PorPosicion<TDefComprobante, QString>);
    static_assert(!PorPosicion<TDefComprobante, QString, QString>);
    static_assert(!PorPosicion<TReglasTercero, bool>);
    static_assert(!PorPosicion<TReglasTercero, bool, bool, bool>);
    static_assert(!PorPosicion<TComprobante::TCabecera, QString>);
    static_assert(!PorPosicion<TComprobante::TLineaDocumento, QString, double>);
    static_assert(!PorPosicion<TLineaTabla<TFilaPrueba>, const char*>);
    static_assert(!PorPosicion<TBloqueTabla<TFilaPrueba>, bool (*)(const TFilaPrueba&)>);
    static_assert(!PorPosicion<TDestinoLinea, QString, QString, QString>);
    static_assert(!PorPosicion<TParCostoSalida, const char*, const char*, bool>);
    static_assert(!PorPosicion<TCuentaNetoSalida, const char*, const char*>);
    static_assert(!PorPosicion<TParMemorandoSalida, const char*, const char*>);
    static_assert(!PorPosicion<TParCuentas, const char*, const char*>);
    static_assert(!PorPosicion<TParTipo, const char*>);
    // By field name they are filled as before.
    const TDefComprobante definicion{.codComp = QStringLiteral("EX"), .netear = false};
    EXPECT_EQ(definicion.codComp, QStringLiteral("EX"));
    EXPECT_TRUE(definicion.entregar);
    EXPECT_FALSE(definicion.netear);
    const TReglasTercero reglas{.receptor = false, .entrega = true};
    EXPECT_TRUE(reglas.servicio);
    EXPECT_FALSE(reglas.receptor);
    EXPECT_TRUE(reglas.entrega);
}

} // namespace
