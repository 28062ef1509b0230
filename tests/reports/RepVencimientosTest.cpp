/*
 * Tests three asset reports, on weapon permits, on vehicle SOAT and RTM expiries and on write-offs
 * by receiver, with due dates set relative to today so that the expected lists do not depend on
 * the day of the run. The fixture marks its assets as weapons, and the vehicle test turns some of
 * them into vehicles before it queries. The selection tests pass tables of options to
 * UDatosVencimientos::Abrir through codigosDe. The dialog tests then check focus, messages and
 * printed text in sequence, so what one step leaves in a box is input for the next.
 */
#include "reports/U_DatosVencimientos.h"
#include "reports/U_RepRelBajas.h"
#include "reports/U_RepVencimArmamento.h"
#include "reports/U_RepVencimSOATRTM.h"
#include "tests/reports/ActivosPrueba.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using UDatosVencimientos::TOpcionesActivos;
using UDatosVencimientos::TReporteActivo;

// Weapons: the desk without permit date, the van expired 3 days ago, the building expiring in 10
// days, the printer today; the archive written off, the lamp only in the first books.
// Vehicles: the desk without number nor dates, the van with SOAT expired and RTM in 10 days, the
// building with a SOAT number but no date and RTM expired, the fridge with SOAT in 10 days.
class RepVencimientosTest : public ActivosPrueba {
protected:
    void SetUp() override {
        ActivosPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(
            QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = 'AR' WHERE MATID IN (101, 102, 103, 105, 108, 111)"));
        // A permit number without a date: this weapon must still count as one without permit date.
        ficha(101, "NUMPORTE", QStringLiteral("P1"));
        ficha(102, "FECVENARM", DiaHoy(-3));
        ficha(103, "FECVENARM", DiaHoy(10));
        ficha(108, "FECVENARM", DiaHoy(0));
        // 105 and 111 expire today just like 108, so their absence from the lists cannot come from
        // their dates; it has to come from the write-off and the missing books.
        ficha(105, "FECVENARM", DiaHoy(0));
        ficha(111, "FECVENARM", DiaHoy(0));
        // Without its 03 adjustment 111 stays in MATERIAL as a weapon but drops out of the report.
        b.execute(QStringLiteral("DELETE FROM SALAJUSTESNIIF WHERE MATID = 111 AND MES = '03'"));
    }
    // Opens the query and returns its code column in row order, so callers check selection and
    // sorting together. The column name is in capitals for the weapon and write-off reports.
    // EXPECT is used because ASSERT needs a function that returns void.
    QStringList codigosDe(TReporteActivo reporte, const TOpcionesActivos& o) {
        EXPECT_TRUE(UDatosVencimientos::Abrir(m_global, reporte, o));
        return columna(reporte == TReporteActivo::VencimArmamento || reporte == TReporteActivo::RelBajas ? "CODIGO"
                                                                                                         : "codigo");
    }
    // Retypes 101, 102 and 103 from weapon to vehicle, so it has to run before a vehicle query,
    // and weapon lists no longer hold them afterwards.
    void vehiculos() {
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = 'VE' WHERE MATID IN (101, 102, 103, 112, 106)"));
        ficha(102, "NROSOAT", QStringLiteral("S-102"));
        ficha(102, "FECVENSOAT", DiaHoy(-3));
        ficha(102, "NRORTM", QStringLiteral("R-102"));
        ficha(102, "FECVENRTM", DiaHoy(10));
        // A SOAT number without a date: 103 counts neither as lacking data nor as expired, and the
        // SOAT cases leave it out.
        ficha(103, "NROSOAT", QStringLiteral("S-103"));
        ficha(103, "NRORTM", QStringLiteral("R-103"));
        ficha(103, "FECVENRTM", DiaHoy(-1));
        // 112 gets no RTM number, so it counts as lacking data for RTM although its SOAT is
        // complete.
        ficha(112, "NROSOAT", QStringLiteral("S-112"));
        ficha(112, "FECVENSOAT", DiaHoy(10));
        // This SOAT date expired yesterday, yet the expected lists leave 106 out even with both
        // boxes on.
        ficha(106, "FECVENSOAT", DiaHoy(-1));
    }
};

TEST_F(RepVencimientosTest, TheDaysOfAnExpiryAreToldByOneRoutine) {
    // The suffix serves future dates and brings its own leading space: 10 days ahead with " Días"
    // gives "10 Días". Today and past dates ignore it, and a null date gives an empty text.
    const struct {
        QVariant fecha;
        const char *futuro, *texto;
    } casos[] = {
        {DiaHoy(0), " Días", "Vence Hoy"}, {DiaHoy(-3), " Días", "Venció 3 Días"},
        {DiaHoy(10), " Días", "10 Días"},  {DiaHoy(10), " Días para Vencer", "10 Días para Vencer"},
        {QVariant(), " Días", ""},
    };
    // The texts hold accented letters, which fromLatin1 would split into two characters each.
    for (const auto& c : casos)
        EXPECT_EQ(UDatosVencimientos::TextoVence(c.fecha, QDate::currentDate(), QString::fromUtf8(c.futuro)),
                  QString::fromUtf8(c.texto));
}

// Each combination of the two boxes, with dates that hold only the building and reversed dates.
TEST_F(RepVencimientosTest, WeaponsFollowTheExpiryTableAndNeverAWrittenOffOrFirstBooksOnlyWeapon) {
    // The boxes add to the date range instead of narrowing it. From 5 to 15 days ahead the range
    // holds just A003, due in 10; sinFecha adds A001, and vencidos adds A002 and also A008, which
    // expires today. The reversed range 15 to 5 matches no date, but what the boxes add still
    // appears.
    const struct {
        bool sinFecha, vencidos;
        int desde, hasta;
        QStringList codigos;
    } casos[] = {
        {true, true, 5, 15, {"A001", "A002", "A008", "A003"}},
        {true, false, 5, 15, {"A001", "A003"}},
        {false, true, 5, 15, {"A002", "A008", "A003"}},
        {false, false, 5, 15, {"A003"}},
        {true, true, 15, 5, {"A001", "A002", "A008"}},
        {false, false, 15, 5, {}},
        {false, false, 0, 0, {"A008"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.sinFecha) + std::to_string(c.vencidos) + " " + std::to_string(c.desde));
        QStringList codigos = codigosDe(
            TReporteActivo::VencimArmamento,
            {.fechaInicial = Hoy(c.desde), .fechaFinal = Hoy(c.hasta), .sinFecha = c.sinFecha, .vencidos = c.vencidos});
        // Without permit date first, then by expiry.
        EXPECT_EQ(codigos, c.codigos);
    }
    // Both boxes keep their defaults here, and the lists expected below need them on: A001 has no
    // date and A002 is overdue.
    const TOpcionesActivos todos{.fechaInicial = Hoy(), .fechaFinal = Hoy()};
    TOpcionesActivos o = todos;
    // The third party also limits what the boxes add: 1002 gets an empty list, while 1001 gets
    // A001, A002 and A008.
    o.tercero = QStringLiteral("1002");
    EXPECT_EQ(codigosDe(TReporteActivo::VencimArmamento, o), QStringList());
    o.tercero = QStringLiteral("1001");
    EXPECT_EQ(codigosDe(TReporteActivo::VencimArmamento, o).size(), 3);
    o = todos;
    o.articuloIni = QStringLiteral(" A002 ");
    o.articuloFin = QStringLiteral("A002");
    EXPECT_EQ(codigosDe(TReporteActivo::VencimArmamento, o), QStringList{"A002"});
    // The restriction and the group change last for the rest of the test, so this check comes
    // after those that expect A002. Moving the van to group 102 puts it outside the restriction,
    // and the other two stay.
    restringir();
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = 102 WHERE MATID = 102"));
    EXPECT_EQ(codigosDe(TReporteActivo::VencimArmamento, todos), (QStringList{"A001", "A008"}));
}

TEST_F(RepVencimientosTest, WeaponCodesAreCheckedOnLeavingAndTheReportTellsItsDays) {
    TRepVencimArmamento dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("EdCodArtIni"));
    // Each code is unknown, so leaving its box must give one warning that names the kind of code,
    // and keep the focus there.
    const struct {
        const char *caja, *texto, *aviso;
    } casos[] = {{"EdCodArtIni", "XX", "El Articulo no Existe"},
                 {"EdCodArtFin", "XX", "El Articulo no Existe"},
                 {"EdGrupoIni", "G9", "El Grupo de Articulos no Existe"},
                 {"EdServFin", "S9", "El Servicio no Existe"},
                 {"EdResponsable", "77", "El Tercero no Existe"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        auto* caja = Hijo<QLineEdit>(dialogo, c.caja);
        caja->setFocus();
        caja->setText(QString::fromLatin1(c.texto));
        // Cleared after the bad text is set and before Return, so the list holds just what leaving
        // the box produces.
        m_vista.clearCalls();
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromLatin1(c.aviso)});
        EXPECT_EQ(foco(), QString::fromLatin1(c.caja));
        // An empty box may be left, so the focus can move on and the next case does not meet this
        // bad code again.
        caja->setText(QString());
        QTest::keyClick(caja, Qt::Key_Return);
    }
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdCodArtFin")->text(), QStringLiteral("ZZ")) << "an emptied end";
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdServFin")->text(), QStringLiteral("ZZ"));
    Hijo<QLineEdit>(dialogo, "EdResponsable")->setText(QStringLiteral("1001"));
    // The walk starts from the first box and leaves each one with a valid or empty value, so it
    // must raise no message.
    Hijo<QLineEdit>(dialogo, "EdCodArtIni")->setFocus();
    m_vista.clearCalls();
    EXPECT_EQ(recorridoHasta("BtnImprimir"),
              (QStringList{"EdCodArtIni", "EdCodArtFin", "EdGrupoIni", "EdGrupoFin", "EdServIni", "EdServFin",
                           "EdResponsable", "EdFecIni", "EdFecFin", "ChkSinFecha", "ChkArmVencido", "BtnImprimir"}));
    EXPECT_TRUE(m_vista.messageTexts().isEmpty());
    const QString texto = imprimir(dialogo, "BtnImprimir").simplified();
    guardarVista(QStringLiteral("VencimArmamento"));
    // The recorded name joins the report title and the template file, so this also checks which
    // template was chosen.
    EXPECT_EQ(m_vista.m_nombres.last(),
              QStringLiteral("Listado de Vencimiento Porte de Armamento - RepAF_VencimArmamento.fr3"));
    EXPECT_TRUE(texto.contains(QStringLiteral("VENCIMIENTO DEL PORTE DE ARMAS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Articulo(s): TODOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Responsable: 1001")));
    // No date was typed, so the period is the one the dialog opens with, starting today.
    EXPECT_TRUE(texto.contains(QStringLiteral("Periodo: Del ") + TLib::FechaLetras(QDate::currentDate())));
    EXPECT_TRUE(texto.contains(QStringLiteral("A002 CAMIONETA 1001 - ANA ENTREGA S01 - SISTEMAS ") + Hoy(-3) +
                               QStringLiteral(" Venció 3 Días")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Vence Hoy")));
    // A003 is due in 10 days, beyond the period, and neither box adds future dates.
    EXPECT_FALSE(texto.contains(QStringLiteral("A003")));
    // An invalid date is refused when left and before any statement.
    auto* fecha = Hijo<QLineEdit>(dialogo, "EdFecIni");
    fecha->setFocus();
    fecha->setText(QStringLiteral("31/02/2024"));
    m_vista.clearCalls();
    QTest::keyClick(fecha, Qt::Key_Return);
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha No Valido")});
    EXPECT_EQ(foco(), QStringLiteral("EdFecIni"));
    // The bad date is still in the box, so printing must check it again instead of relying on the
    // check made on leaving.
    EXPECT_TRUE(imprimir(dialogo, "BtnImprimir").isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha No Valido")});
}

TEST_F(RepVencimientosTest, VehiclesFollowTheirTableAndSOATAndRTMSelectDifferentRows) {
    vehiculos();
    // rtm chooses which number and date are tested: from 5 to 15 days ahead SOAT finds A012 and
    // RTM finds A002. sinInfo looks for a missing number, not a missing date, so it adds A001 in
    // both modes and A012 for RTM, but not A003 for SOAT.
    const struct {
        bool rtm, sinInfo, vencidos;
        int desde, hasta;
        QStringList codigos;
    } casos[] = {
        {false, true, true, 0, 0, {"A001", "A002"}},   {false, false, true, 5, 15, {"A002", "A012"}},
        {false, true, false, 5, 15, {"A001", "A012"}}, {false, false, false, 5, 15, {"A012"}},
        {false, true, true, 15, 5, {"A001", "A002"}},  {true, true, true, 0, 0, {"A001", "A003", "A012"}},
        {true, false, false, 5, 15, {"A002"}},         {true, false, true, 15, 5, {"A003"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.rtm) + std::to_string(c.sinInfo) + std::to_string(c.vencidos) + " " +
                     std::to_string(c.desde));
        EXPECT_EQ(codigosDe(TReporteActivo::VencimSOATRTM, {.fechaInicial = Hoy(c.desde),
                                                            .fechaFinal = Hoy(c.hasta),
                                                            .rtm = c.rtm,
                                                            .sinFecha = c.sinInfo,
                                                            .vencidos = c.vencidos}),
                  c.codigos);
    }

    TRepVencimSOATRTM dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(),
              (QStringList{"EdcodArtIni", "EdCodArtFin", "EdGrupoini", "Edgrupofin", "Edservini", "Edservfin",
                           "EdFecIni", "EdFecFin", "ChkActivos", "ChkVencidos", "OptSOAT", "OPTRTM", "Btnimprimir"}));
    // Today to 15 days ahead takes in the dates 10 days away. The expired rows checked below lie
    // before the range and come in through the box for expired ones, left as the dialog opened it.
    fechas(dialogo, "EdFecIni", "EdFecFin", Hoy(), Hoy(15));
    QString texto = imprimir(dialogo, "Btnimprimir").simplified();
    guardarVista(QStringLiteral("VencimSOAT"));
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Reporte de Vencimiento SOAT y RTM - RepAF_VencimSOATRTM.fr3"));
    EXPECT_TRUE(texto.contains(QStringLiteral("NRO SOAT"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Articulos: Todos Grupo de Articulos: Todos Servicios: Todos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("S-102 ") + Hoy(-3) + QStringLiteral(" Venció 3 Días")));
    EXPECT_TRUE(texto.contains(QStringLiteral("S-112 ") + Hoy(10) + QStringLiteral(" 10 Días para Vencer")));
    // The dates stay as they were, so the second print differs from the first by the chosen option
    // alone.
    Hijo<QRadioButton>(dialogo, "OPTRTM")->setChecked(true);
    texto = imprimir(dialogo, "Btnimprimir").simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("VENCIMIENTO RTM"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("R-102 ") + Hoy(10) + QStringLiteral(" 10 Días para Vencer")));
    // The past wording has no singular: one day prints as "Venció 1 Días".
    EXPECT_TRUE(texto.contains(QStringLiteral("R-103 ") + Hoy(-1) + QStringLiteral(" Venció 1 Días")));
    // S-102, S-103 and S-112 all start with S-1, so this one check keeps the SOAT numbers out of
    // the RTM listing.
    EXPECT_FALSE(texto.contains(QStringLiteral("S-1")));
}

TEST_F(RepVencimientosTest, WriteOffsByReceiverRefuseAMissingPartyAndListItsPostedBJLines) {
    const auto salida = [](int id, const char* tiposal, const QDate& fecha, bool asentado, int recibe) {
        return TDocumento{
            .id = id, .tipo = "SA", .fecha = fecha, .asentado = asentado, .recibe = recibe, .tiposal = tiposal};
    };
    // Read once, so the documents are all dated from the same day.
    const QDate hoy = QDate::currentDate();
    // The lines are entered with 102 before 101, so that sorting by code can be told apart from
    // the order of entry.
    movimiento(salida(30, "BJ", hoy, true, 202), {{.id = 301, .activo = 102}, {.id = 302, .activo = 101}});
    movimiento(salida(31, "BJ", hoy.addDays(-1), true, 202), {{.id = 311, .activo = 103}});
    // Each document from here to 35 misses on one condition: 32 is not posted, 33 was received by
    // 201, 34 is of type HU and 35 is dated tomorrow.
    movimiento(salida(32, "BJ", hoy, false, 202), {{.id = 321, .activo = 104}});
    movimiento(salida(33, "BJ", hoy, true, 201), {{.id = 331, .activo = 108}});
    movimiento(salida(34, "HU", hoy, true, 202), {{.id = 341, .activo = 112}});
    movimiento(salida(35, "BJ", hoy.addDays(1), true, 202), {{.id = 351, .activo = 111}});

    TRepRelBajas dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(), (QStringList{"EdTer", "EdFecIni", "EdFecFin", "ChkAgrupar", "Btnimprimir"}));
    const struct {
        // Two blanks count as no third party at all, which has a different message from a code
        // that does not exist.
        const char *nit, *aviso;
    } rechazos[] = {{"  ", "Debe Seleccionar un Tercero"}, {"9999", "El Tercero No Existe"}};
    for (const auto& r : rechazos) {
        Hijo<QLineEdit>(dialogo, "EdTer")->setText(QString::fromLatin1(r.nit));
        EXPECT_TRUE(imprimir(dialogo, "Btnimprimir").isEmpty());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromLatin1(r.aviso)});
        EXPECT_EQ(foco(), QStringLiteral("EdTer"));
    }
    // Here the blanks must be trimmed, as the code is valid. The range includes both its ends:
    // document 31 lies on the first day and 30 on the last.
    Hijo<QLineEdit>(dialogo, "EdTer")->setText(QStringLiteral(" 1002 "));
    fechas(dialogo, "EdFecIni", "EdFecFin", Hoy(-1), Hoy());
    const QString texto = imprimir(dialogo, "Btnimprimir").simplified();
    guardarVista(QStringLiteral("BajaBienes"));
    // Date goes before code: A003 left yesterday, then A001 and A002 today in code order.
    EXPECT_EQ(columna("CODIGO"), (QStringList{"A003", "A001", "A002"}));
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Reporte Baja de Bienes - RepAF_BajaBienes.fr3"));
    EXPECT_TRUE(texto.contains(QStringLiteral("FORMATO DE BAJA DE BIENES"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Del ") + Hoy(-1) + QStringLiteral(" Al ") + Hoy()));
    EXPECT_TRUE(texto.contains(QStringLiteral("1002 - LUIS RECIBE")));
    // Grouping changes the template and its headings, while the rows and their order stay the
    // same.
    Hijo<QCheckBox>(dialogo, "ChkAgrupar")->setChecked(true);
    const QString agrupado = imprimir(dialogo, "Btnimprimir").simplified();
    guardarVista(QStringLiteral("BajaBienesAgr"));
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Reporte Baja de Bienes - RepAF_BajaBienesAgr.fr3"));
    EXPECT_EQ(columna("CODIGO"), (QStringList{"A003", "A001", "A002"}));
    // The heading pads the document number to six digits: 30 becomes 000030.
    EXPECT_TRUE(agrupado.contains(QStringLiteral("SALIDA No: 000030"))) << agrupado.toStdString();
    // Reversed dates give an empty result. The previous print had three rows, so a count of zero
    // also shows that the query ran again.
    fechas(dialogo, "EdFecIni", "EdFecFin", Hoy(1), Hoy(-1));
    imprimir(dialogo, "Btnimprimir");
    EXPECT_EQ(m_datos.QGeneral.recordCount(), 0);
}

} // namespace
