#include "posting/U_Comprobante.h"
#include "tests/posting/SalidaPrueba.h"

namespace {

using TConstructor = bool (TGLobalAC::*)(db::Transaction&, const QString&, bool, bool) const;

// Every voucher kind written from its table, each on the same asset of the exit fixture: cost 1000,
// depreciation 100 in each of January to March and an increase of 60 in February, in service.
class ComprobantesTablaTest : public SalidaPrueba {
protected:
    void SetUp() override {
        SalidaPrueba::SetUp();
        // The accounts of the other kinds, each in both charts under the column's name.
        int pucId = 2000;
        for (const char* columna :
             {"CTA_EXCR", "CTA_DEPEDB", "CTA_EXORDDB", "CTA_EXORDCR", "CTA_INGRESOVTA", "CTA_ENTRADADONACR"}) {
            sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {pucId, codigo(columna)});
            cuenta(codigo(columna));
            // The donation entry's column has no "CTA_" of its own.
            const QString enGrupo =
                QString::fromLatin1(columna).replace(QStringLiteral("CTA_ENTRADA"), QStringLiteral("ENTRADA"));
            sql(QStringLiteral("UPDATE GCMAT SET ") + enGrupo + QStringLiteral(" = ?"), {pucId});
            ++pucId;
        }
        // The reclassifications' destination group G2 (22): the accounts they move, each in both
        // charts under "2" and the column's name.
        sql(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO) VALUES (?, 'G2')"), {DestinoReclasificacion});
        for (const char* columna :
             {"CTA_INV", "CTA_INV_BO", "CTA_DEPEDB", "CTA_DEPECR", "CTA_VALCR", "CTA_VALDB", "CTA_DISDB", "CTA_DISCR",
              "CTA_MEJORADB", "CTA_MEJORACR", "CTA_DISMICR", "CTA_DISMIDB", "CTA_INGRESOVTA"}) {
            const QString enG2 = QStringLiteral("2") + codigo(columna);
            sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {pucId, enG2});
            cuenta(enG2);
            sql(QStringLiteral("UPDATE GCMAT SET ") + QString::fromLatin1(columna) +
                    QStringLiteral(" = ? WHERE GCMATID = ?"),
                {pucId, DestinoReclasificacion});
            ++pucId;
        }
    }
    static constexpr int DestinoReclasificacion = 22;
    bool generar(TConstructor constructor) {
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable, db::Isolation::RepeatableRead);
        const bool hecho = (m_ac.*constructor)(tr, QString::number(Documento), true, true);
        if (hecho)
            tr.commit();
        return hecho;
    }
    // The header's totals: local debits and credits, NIIF debits and credits.
    QVariantList totales() {
        db::Statement q(m_datos.BDContable, QStringLiteral("SELECT TOTDB, TOTCR, TOTDBNIIF, TOTCRNIIF FROM MOVI"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        QVariantList r;
        if (q.next())
            for (int i = 0; i < 4; ++i)
                r << (q.isNull(i) ? 0.0 : q.asDouble(i));
        return r;
    }
    TGLobalAC m_ac{m_global};
};

TEST_F(ComprobantesTablaTest, EachKindWritesItsLinesSidesAndTotalsInBothBooks) {
    const struct {
        const char* caso;
        const char* tipo;
        TConstructor constructor;
        QStringList lineas; // code, side, local amount, NIIF amount
        QVariantList totales;
        const char* preparar = nullptr; // what the kind's line needs besides the asset
        bool reclasificacion = false;   // the document moves its assets from G1 to G2
    } casos[] = {
        {"write-off",
         "BJ",
         &TGLobalAC::GenerarComprobanteSalida,
         {"INV C 1000 0", "DEPECR D 300 0", "BAJDB D 700 0", "VALDB C 60 0", "VALCR D 60 0", "BNINSDB D 700 0",
          "BNINSCR C 700 0"},
         {1760.0, 1760.0, 0.0, 0.0}},
        {"donation",
         "DO",
         &TGLobalAC::GenerarComprobanteSalida,
         {"INV C 1000 0", "DONADB D 1000 0", "DEPECR D 300 0", "DONACR C 300 0", "VALDB C 60 0", "VALCR D 60 0",
          "ORDENDONADB D 700 0", "ORDENDONACR C 700 0"},
         {2060.0, 2060.0, 0.0, 0.0}},
        {"leasing",
         "LS",
         &TGLobalAC::GenerarComprobanteSalida,
         {"INV C 1000 0", "INV_LE D 1000 0", "DEPECR D 200 0", "DEPLCR C 200 0"},
         {1200.0, 1200.0, 0.0, 0.0}},
        {"responsibility",
         "RE",
         &TGLobalAC::GenerarComprobanteSalidaResponsabilidad,
         {"INV C 1000 0", "DEPECR D 300 0", "SINIESDB D 700 0", "VALCR D 60 0", "VALDB C 60 0", "ORDSINIESDB D 700 0",
          "ORDSINIESCR C 700 0"},
         {1760.0, 1760.0, 0.0, 0.0}},
        {"comodato given as memorandum accounts",
         "CO",
         &TGLobalAC::GenerarComprobanteSalidaComodato,
         {"INV C 1000 0", "DEPECR D 300 0", "BAJPDB D 700 0", "VALCR D 60 0", "VALDB C 60 0", "INV_CO D 700 0",
          "ORDENTCOCR C 700 0"},
         {1760.0, 1760.0, 0.0, 0.0}},
        // The exclusion reads the balance row's in-service mark, which the fixture leaves unset: the
        // asset leaves the warehouse's inventory.
        {"exclusion",
         "BJ",
         &TGLobalAC::GenerarComprobanteExclusion,
         {"INV_BO C 1000 0", "EXCR D 1000 0", "DEPECR D 300 0", "DEPEDB C 300 0", "EXORDDB D 1000 0",
          "EXORDCR C 1000 0"},
         {2300.0, 2300.0, 0.0, 0.0}},
        {"sale",
         "PV",
         &TGLobalAC::GenerarComprobanteSalidaVenta,
         {"BAJDB D 1000 0", "INGRESOVTA C 1000 0"},
         {1000.0, 1000.0, 0.0, 0.0},
         "UPDATE DETRANSA SET CTADB = 1008"},
        {"into service from the warehouse",
         "ES",
         &TGLobalAC::GenerarComprobanteSalidaServicio,
         {"INV_BO C 1000 0", "INV D 1000 0"},
         {1000.0, 1000.0, 0.0, 0.0}},
        // The group keeps the warehouse account of the assets not exploited: the return goes there.
        {"return of an own asset",
         "BJ",
         &TGLobalAC::GenerarComprobanteReintegro,
         {"INV_BONE D 1000 0", "INV C 1000 0"},
         {1000.0, 1000.0, 0.0, 0.0}},
        {"donation entry",
         "DO",
         &TGLobalAC::GenerarComprobanteEntrada,
         {"INV_BO D 1000 0", "ENTRADADONACR C 1000 0"},
         {1000.0, 1000.0, 0.0, 0.0}},
        {"impairment",
         "BJ",
         &TGLobalAC::GenerarComprobanteDeterioro,
         {"DETECR C 25 0", "DETEDB D 25 0"},
         {25.0, 25.0, 0.0, 0.0},
         "UPDATE DETRANSA SET VALDETE = 25"},
        {"confirmation of a write-off",
         "BJ",
         &TGLobalAC::GenerarComprobanteConfirmacionSalida,
         {"BNINSDB C 700 0", "BNINSCR D 700 0"},
         {700.0, 700.0, 0.0, 0.0},
         "UPDATE MATERIAL SET BAJA_VAL = 700"},
        // Back into the warehouse of returned assets, which the group keeps: the cost against the
        // depreciation and the net value, the increase undone and the memorandum pair closed.
        {"reactivation of a write-off",
         "BJ",
         &TGLobalAC::GenerarComprobanteReactivacionSalida,
         {"INV_BONE D 1000 0", "DEPECR C 300 0", "BAJDB C 700 0", "VALDB D 60 0", "VALCR C 60 0", "BNINSCR D 700 0",
          "BNINSDB C 700 0"},
         {1760.0, 1760.0, 0.0, 0.0},
         "UPDATE SALAJUSTES SET VALORCOMP = 1000"},
        // Between the groups, the month's balance row worth 1000: the cost and the month's
        // depreciation pass from each G1 account to its G2 account on the other side.
        {"reclassification between groups",
         "BJ",
         &TGLobalAC::GenerarComprobanteReclasificacionGrupos,
         {"INV C 1000 0", "2INV D 1000 0", "DEPEDB C 100 0", "2DEPEDB D 100 0", "DEPECR D 100 0", "2DEPECR C 100 0"},
         {1200.0, 1200.0, 0.0, 0.0},
         "UPDATE SALAJUSTES SET VALORCOMP = 1000",
         true},
        // For sale: the cost, the accumulated depreciation of every month (307) and the increase leave
        // G1 for the net value in G2's sale income, and the month's depreciation is booked.
        {"reclassification for sale",
         "BJ",
         &TGLobalAC::GenerarComprobanteReclasificacionVenta,
         {"INV C 1000 0", "DEPECR D 307 0", "VALDB C 60 0", "2INGRESOVTA D 753 0", "DEPEDB D 100 0", "DEPECR C 100 0"},
         {1160.0, 1160.0, 0.0, 0.0},
         "UPDATE SALAJUSTES SET VALORCOMP = 1000",
         true},
        // Back into service: the card's cost from G1's sale income into G2's inventory.
        {"reclassification into service",
         "BJ",
         &TGLobalAC::GenerarComprobanteReclasificacionServicio,
         {"2INV D 1000 0", "INGRESOVTA C 1000 0"},
         {1000.0, 1000.0, 0.0, 0.0},
         "UPDATE MATERIAL SET VALORCOMP = 1000",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sinSalida();
        tipo(c.tipo);
        activo({.costo = 1000, .depreciacion = 100, .aumento = 60});
        if (c.preparar)
            sql(QString::fromLatin1(c.preparar));
        sql(QStringLiteral("UPDATE TRANSA SET ORIGENGC = ?, DESTINOGC = ?"),
            {c.reclasificacion ? QVariant(Grupo) : QVariant(),
             c.reclasificacion ? QVariant(DestinoReclasificacion) : QVariant()});
        ASSERT_TRUE(generar(c.constructor)) << m_ui.messageTexts().join(u'|').toStdString();
        QStringList esperadas;
        for (const QString& l : c.lineas)
            esperadas << l;
        EXPECT_EQ(lineasComprobante({"VALORTRANIIF"}), esperadas);
        EXPECT_EQ(totales(), c.totales);
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// The valuation's voucher in both directions, on the same asset: the local change on the case's
// two accounts, the NIIF lines by the company type on the case's accounts and its NIIF account.
TEST_F(ComprobantesTablaTest, TheValuationWritesEachDirectionsLinesSidesAndTotalsInBothBooks) {
    int pucId = 2100;
    for (const char* columna : {"CTA_VALNIIFDB", "CTA_DISNIIFCR"}) {
        sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {pucId, codigo(columna)});
        cuenta(codigo(columna));
        sql(QStringLiteral("UPDATE GCMAT SET ") + QLatin1String(columna) + QStringLiteral(" = ?"), {pucId++});
    }
    const struct {
        const char* caso;
        const char* tipoEmpresa;
        double costoU, costoNiif;
        QStringList lineas; // code, side, local amount, NIIF amount
        QVariantList totales;
    } casos[] = {
        {"increase of a private company",
         "P",
         60,
         80,
         {"VALCR C 60 0", "VALDB D 60 0", "VALDB C 0 60", "VALCR C 0 20", "VALNIIFDB D 0 80"},
         {60.0, 60.0, 80.0, 80.0}},
        {"decrease of a private company",
         "P",
         -60,
         -80,
         {"DISCR C 60 0", "DISDB D 60 0", "DISCR D 0 60", "DISDB D 0 20", "DISNIIFCR C 0 80"},
         {60.0, 60.0, 80.0, 80.0}},
        {"increase of a state-owned company",
         "E",
         60,
         80,
         {"VALCR C 60 0", "VALDB D 60 0", "VALDB D 0 20", "VALCR C 0 20"},
         {60.0, 60.0, 20.0, 20.0}},
        {"decrease of a state-owned company",
         "E",
         -60,
         -80,
         {"DISCR C 60 0", "DISDB D 60 0", "DISDB D 0 20", "DISCR C 0 20"},
         {60.0, 60.0, 20.0, 20.0}},
        {"NIIF books alone of a private company",
         "P",
         0,
         -80,
         {"DISDB D 0 80", "DISNIIFCR C 0 80"},
         {0.0, 0.0, 80.0, 80.0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sinSalida();
        variable("GAF_GTIPOEMPRESA", c.tipoEmpresa);
        activo({.costo = 1000, .depreciacion = 100, .aumento = 60});
        sql(QStringLiteral("UPDATE DETRANSA SET COSTOU = ?, COSTOUNIIF = ?"), {c.costoU, c.costoNiif});
        ASSERT_TRUE(generar(&TGLobalAC::GenerarComprobanteAumentoDisminucion))
            << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(lineasComprobante({"VALORTRANIIF"}), c.lineas);
        EXPECT_EQ(totales(), c.totales);
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// The month's depreciation voucher in its three variants, on the same asset's March row and its
// NIIF row of 80: the own debit and credit accounts, the NIIF credit account of the group, and the
// second book's lines as each variant writes them.
TEST_F(ComprobantesTablaTest, TheMonthsDepreciationWritesEachVariantsLinesSidesAndTotalsInBothBooks) {
    sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (2200, ?)"), {codigo("CTA_DEPENIIFCR")});
    cuenta(codigo("CTA_DEPENIIFCR"));
    sql(QStringLiteral("UPDATE GCMAT SET CTA_DEPENIIFCR = 2200"));
    using TVoucherMes = bool (TGLobalAC::*)(db::Transaction&, const QString&, const QString&, const QString&) const;
    const struct {
        const char* caso;
        TVoucherMes constructor;
        QStringList lineas; // code, side, local amount, NIIF amount
        QVariantList totales;
    } casos[] = {
        {"government entity",
         &TGLobalAC::GenerarComprobanteDepreciacion,
         {"DEPEDB D 100 0", "DEPECR C 100 0", "DEPENIIFCR C 0 100", "DEPECR D 0 100"},
         {100.0, 100.0, 100.0, 100.0}},
        {"private company",
         &TGLobalAC::GenerarComprobanteDepreciacionNIIF,
         {"DEPEDB D 100 0", "DEPEDB C 0 20", "DEPECR C 100 0", "DEPENIIFCR C 0 80", "DEPECR D 0 100"},
         {100.0, 100.0, 100.0, 100.0}},
        {"state-owned company",
         &TGLobalAC::GenerarComprobanteDepreciacionUso,
         {"DEPEDB D 100 0", "DEPEDB C 0 20", "DEPECR C 100 0", "DEPECR D 0 20"},
         {100.0, 100.0, 20.0, 20.0}},
    };
    abrirAdvertencias();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sinSalida();
        activo({.costo = 1000, .depreciacion = 100, .aumento = 60});
        sql(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, DEPRECIACION) VALUES (101, 2024, "
                           "'03', ?, 80)"),
            {Grupo});
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable);
        ASSERT_TRUE((m_ac.*c.constructor)(tr, QStringLiteral("00"), QStringLiteral("ACTDEP03"), QStringLiteral("03")))
            << m_ui.messageTexts().join(u'|').toStdString();
        tr.commit();
        EXPECT_EQ(lineasComprobante({"VALORTRANIIF"}), c.lineas);
        EXPECT_EQ(totales(), c.totales);
        sql(QStringLiteral("DELETE FROM SALAJUSTESNIIF"));
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// By use, the state-owned company's debit goes to the shares of the asset's posted use, each line
// on the share's own account and centre with the use's columns and no second-book amount; the
// credit lines are the table's as without use.
TEST_F(ComprobantesTablaTest, TheMonthsDepreciationByUseWritesEachShareWithItsUseColumns) {
    variable("GMANCOSTOXUSO", "S");
    const int gasto1 = cuenta(QStringLiteral("USO1")), gasto2 = cuenta(QStringLiteral("USO2"));
    conta(QStringLiteral("INSERT INTO USO (USOID, CODMAT, TIPO, FECASENTAD) VALUES (7, 'A1', 'EQ', '2024-03-01')"));
    conta(QStringLiteral("INSERT INTO DUSO (DUSOID, USOID, PUCID, CENID, PORCENTAJE, CODIGODIR) "
                         "VALUES (1, 7, ?, 1, 60, 'DIR1')"),
          {gasto1});
    conta(QStringLiteral("INSERT INTO DUSO (DUSOID, USOID, PUCID, PORCENTAJE) VALUES (2, 7, ?, 40)"), {gasto2});
    abrirAdvertencias();
    activo({.costo = 1000, .depreciacion = 100});
    sql(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, DEPRECIACION) VALUES (101, 2024, '03', "
                       "?, 80)"),
        {Grupo});
    db::Transaction tr(m_datos.BDActual, m_datos.BDContable);
    ASSERT_TRUE(m_ac.GenerarComprobanteDepreciacionUso(tr, QStringLiteral("00"), QStringLiteral("ACTDEP03"),
                                                       QStringLiteral("03")))
        << m_ui.messageTexts().join(u'|').toStdString() << advertencias().join(u'|').toStdString();
    tr.commit();
    EXPECT_EQ(lineasComprobante({"VALORTRANIIF", "CENID", "USOID", "CODIGODIRECTO", "CODRECURSO", "PORCDUSO",
                                 "TIPDOCUM", "NRODOCUM"}),
              (QStringList{"USO1 D 60  1 7 DIR1 A1 60 CC 00ACTDEP03", "USO2 D 40   7  A1 40 CC 00ACTDEP03",
                           "DEPECR C 100 0 1     CC 00ACTDEP03", "DEPECR D 0 20 1     CC 00ACTDEP03"}));
    EXPECT_EQ(totales().mid(0, 2), (QVariantList{100.0, 100.0}));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// A valuation line missing what it needs in several places is refused for the first the voucher
// checks: every account set in the group before any is looked up in the accounting chart, the
// local ones looked up before the line's third party, the NIIF ones after it.
TEST_F(ComprobantesTablaTest, AValuationLineIsRefusedForTheFirstMissingPieceInTheVouchersOrder) {
    sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (2300, 'VALNIIFDB')"));
    // The assets' responsible, whom the accounting database does not know.
    sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (41, '900', '900', 'LUIS')"));
    const struct {
        const char* caso;
        bool niifEnGrupo;         // the group has its NIIF account
        const char* fueraDelPlan; // an account code the accounting chart lacks
        bool terceroFaltante;     // the line's third party is required and the accounting database lacks it
        const char* rechazo;
    } casos[] = {
        {"NIIF account not set, local debit not in the chart", false, "VALDB", false,
         "Debe parametrizar en la pestaña niif la Cuenta de valorizacion/mejora del grupo G1"},
        {"local credit not in the chart, third party missing", true, "VALCR", true,
         "No Existe la Cuenta de Valorizacion o Desvalorizacion Credito en la Base de Datos Contable VALCR\n\n"},
        {"third party missing, NIIF account not in the chart", true, "VALNIIFDB", true,
         "Tercero nit = 900, No existe en contabilidad"},
        {"NIIF account not in the chart", true, "VALNIIFDB", false,
         "No Existe la Cuenta de Valorizacion o Desvalorizacion niif en la Base de Datos Contable VALNIIFDB\n\n"},
    };
    variable("GAF_GTIPOEMPRESA", "P");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sinSalida();
        m_ui.clearCalls();
        activo({.costo = 1000, .depreciacion = 100, .aumento = 60});
        sql(QStringLiteral("UPDATE DETRANSA SET COSTOU = 60, COSTOUNIIF = 80"));
        sql(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = 41"));
        sql(QStringLiteral("UPDATE GCMAT SET CTA_VALNIIFDB = ?"), {c.niifEnGrupo ? QVariant(2300) : QVariant()});
        variable("GINCTERMOVCONTA", c.terceroFaltante ? "S" : "N");
        const QString fuera = QString::fromLatin1(c.fueraDelPlan);
        conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = ?"), {fuera});
        if (fuera != u"VALNIIFDB")
            cuenta(QStringLiteral("VALNIIFDB"));
        EXPECT_FALSE(generar(&TGLobalAC::GenerarComprobanteAumentoDisminucion));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.rechazo)});
        conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = 'VALNIIFDB'"));
        cuenta(fuera);
    }
}

} // namespace
