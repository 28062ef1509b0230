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
    TGLobalAC m_ac;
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

} // namespace
