/*
 * Checks three accounting reports on asset movements: the monthly summary, increases and decreases
 * by movement, and entries and exits by account code. Documents are inserted with known amounts,
 * then the rows are compared as short strings, either straight from UDatosMovimientosCuenta or
 * through the dialogs and their printed text. Printing leaves its text in m_vista, and the monthly
 * report leaves its rows in the shared QGeneral, so both are read right after the click. The
 * layouts copied in SetUp must be there before a dialog prints. Further tests cover the picker,
 * failures, report variables, layout and menu items.
 */
#include "reports/U_DatosMovimientosCuenta.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepACIngresosEgresosMov.h"
#include "reports/U_RepACMovMensual.h"
#include "reports/U_RepEntraSalidaxCodContable.h"
#include "tests/reports/DialogoInformePrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using UDatosMovimientosCuenta::TFilaMovimiento;

// The fixture's March with the movement summary and the posted lines of the month; GC01 also
// moves its exclusions to 1670, its valuations to 1655 and its decreases to 150501, its write-off
// memorandum pair to 8315 / 5360.
class RepMovimientosTest : public DialogoInformePrueba {
protected:
    // The base fixture goes first, since the copies, the new account and the group's accounts all
    // build on its database and folder. Account 130 has a code of three characters, '167', which
    // tests grouping by the first four when there are fewer.
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        for (const QString& l : {UDatosACMovMensual::kLayout, UDatosMovimientosCuenta::kLayoutMovimiento,
                                 UDatosMovimientosCuenta::kLayoutCodigo, UDatosMovimientosCuenta::kLayoutCodigoDetalle})
            copiarLayout(l);
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (130, '167', 'PROPIEDADES')"));
        // Expected rows below rest on these ids: exclusions land on 1670, valuations on 1655,
        // decreases on 150501, and a write-off enters 8315 and leaves 5360. Changing one moves
        // amounts between accounts in several tests.
        b.execute(QStringLiteral("UPDATE GCMAT SET CTA_EXCR = 108, CTA_VALDB = 123, CTA_DISCR = 127, CTA_BNINSDB = 112,"
                                 " CTA_BNINSCR = 109 WHERE GCMATID = 101"));
    }

    // A posted document (FECHASENTAD set unless `asentado` is false) and its lines.
    struct TLinea {
        // The asset has no default and should be named by each line. The other fields default to a
        // posted line of cost 0 with an origin, so a test spells out just what makes its line
        // different. Designated initializers must keep this declaration order.
        int activo;
        // A QVariant rather than a number so that a line can have a null cost, which has to count
        // as nothing in the sums. ORIGEN is a QVariant for the same reason: a line without it is a
        // case of its own.
        QVariant costo = 0;
        const char* contabilizado = "S";
        QVariant origen = 101;
        const char* leasing = "";
        const char* reintegrado = nullptr;
        const char* mejora = nullptr;
    };
    void movimiento(int id, const char* tipo, const QDate& fecha, std::initializer_list<TLinea> lineas,
                    const char* tiposal = nullptr, const char* detalle = nullptr, bool asentado = true) {
        db::Attachment& b = m_datos.BDActual;
        // The year is the literal 2024, so dates from another year would contradict it. The month
        // is padded to two digits, March being '03', the form the monthly tables use. The posting
        // date is the document date, or null for a document that is not posted.
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, ANO, MES,"
                                 " FECHASENTAD, TIPOSAL, DETALLE) VALUES (?, ?, ?, '00', ?, 2024, ?, ?, ?, ?)"),
                  {id, Fecha(fecha), QString::fromLatin1(tipo), QString::number(id),
                   QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')),
                   asentado ? Fecha(fecha) : QVariant(), Texto(tiposal), Texto(detalle)});
        int n = 0;
        for (const TLinea& l : lineas)
            b.execute(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, CONTABILIZADO, ORIGEN,"
                                     " LEASING, REINTEGRADO, MEJORA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {id * 100 + ++n, id, l.activo, l.costo, Texto(l.contabilizado), l.origen,
                       QString::fromLatin1(l.leasing), Texto(l.reintegrado), Texto(l.mejora)});
    }

    // The month of the increases and decreases report.
    void movimientosDelMes() {
        // Documents 1 to 5, 10 and 11 belong to the report. The 900s must stay out, each for its
        // own reason: 6 is a transfer kind the report does not take, 7 is not marked as accounted,
        // 8 is not posted and 9 is from February. Document 12, dated 1 April, is the first day
        // outside.
        const QDate marzo(2024, 3, 1);
        // Marking asset 104 as returned sends its cost to 163502 instead of 163501.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET REINTEGRADO = 'S' WHERE MATID = 104"));
        // Without its March row in SALAJUSTES asset 110 is not read, so its 500 in document 1
        // never reaches the sums.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = 110 AND MES = '03'"));
        movimiento(1, "EN", marzo.addDays(4), {{.activo = 101, .costo = 100}, {.activo = 110, .costo = 500}});
        movimiento(2, "SA", marzo.addDays(9),
                   {{.activo = 101, .costo = 200}, {.activo = 103, .costo = 300, .leasing = "EC"}}, "BJ");
        movimiento(3, "EX", marzo.addDays(11), {{.activo = 101, .costo = 50}});
        movimiento(4, "RE", marzo.addDays(14), {{.activo = 104, .costo = 70}});
        movimiento(5, "VD", marzo.addDays(19), {{.activo = 101, .costo = -40}, {.activo = 101, .costo = 25}});
        movimiento(6, "TR", marzo.addDays(20), {{.activo = 101, .costo = 900}});
        movimiento(7, "EN", marzo.addDays(21), {{.activo = 101, .costo = 900, .contabilizado = nullptr}});
        movimiento(8, "EN", marzo.addDays(22), {{.activo = 101, .costo = 900}}, nullptr, nullptr, false);
        movimiento(9, "EN", QDate(2024, 2, 20), {{.activo = 101, .costo = 900}});
        // The null cost must neither fail nor blank the sum: entries for 163501 add up to 100 + 0
        // + 1 = 101, the 1 coming from the last day of March.
        movimiento(10, "EN", marzo.addDays(23), {{.activo = 101, .costo = QVariant()}});
        movimiento(11, "EN", QDate(2024, 3, 31), {{.activo = 101, .costo = 1}});
        movimiento(12, "EN", QDate(2024, 4, 1), {{.activo = 101, .costo = 1000}});
    }

    // Writes a row as code, colon, entry, slash, exit, then movement and asset when present. A
    // missing amount prints nothing while a zero would print 0, so "5360:10/ CS0021" says there is
    // no exit at all, not an exit of zero.
    static QString Resumen(const TFilaMovimiento& f) {
        const auto m = [](const std::optional<double>& v) { return v ? QString::number(*v) : QString(); };
        QString t = f.codigo.trimmed() + u':' + m(f.ingreso) + u'/' + m(f.egreso);
        if (!f.movimiento.isEmpty())
            t += u' ' + f.movimiento;
        if (!f.codigoactivo.isEmpty())
            t += u' ' + f.codigoactivo;
        return t;
    }
    QStringList filas(const TOpcionesMovimiento& o, TInformeMovimientos informe) {
        // A failed reading turns into the row "fallo", so it cannot pass for a month without
        // movements in a comparison with an empty list.
        const auto f = UDatosMovimientosCuenta::Filas(m_global, o, informe);
        if (!f)
            return {QStringLiteral("fallo")};
        QStringList t;
        for (const TFilaMovimiento& fila : *f)
            t << Resumen(fila);
        return t;
    }
    // Old texts are dropped first, so an empty answer means this click previewed nothing and not
    // that an earlier text was returned.
    QString imprimir(QWidget& dialogo) {
        m_vista.m_textos.clear();
        Hijo<QPushButton>(dialogo, "BtnImprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
    // Reads the rows the last monthly print left in the shared query, by index and without moving
    // its cursor. Codes are trimmed because they may come padded.
    QStringList codigosGenerales() {
        QStringList c;
        for (int r = 0; r < m_datos.QGeneral.recordCount(); ++r)
            c << m_datos.QGeneral.valueAt(r, m_datos.QGeneral.fieldIndex(QStringLiteral("codigo")))
                     .toString()
                     .trimmed();
        return c;
    }
    static QStringList recorridoHasta(const char* fin) {
        // Follows the Return key from the focused control, which is the first name in the list.
        // The limit of ten names ends the walk when the wanted control is never reached; the
        // comparison then fails instead of looping for ever.
        QStringList orden{foco()};
        while (orden.last() != QString::fromLatin1(fin) && orden.size() < 10) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            orden << foco();
        }
        return orden;
    }
};

TEST_F(RepMovimientosTest, TheMonthlyMovementSumsTheSummaryPerAccountInGroupsOfFourCharacters) {
    db::Attachment& b = m_datos.BDActual;
    // The March rows give the totals checked below; the February row with 999s would spoil them if
    // the month were not filtered. The closing balance is derived on insertion, so account 124
    // ends at 1000 + 200 - 50 = 1150, printed as 1,150.00.
    const struct {
        int pucid;
        const char* mes;
        double anterior, ingresos, egresos;
    } resumen[] = {{124, "03", 1000, 200, 50}, {125, "03", 500, 0, 100}, {108, "03", 10, 5, 0},
                   {130, "03", 7, 0, 0},       {129, "03", 300, 30, 3},  {124, "02", 999, 999, 999}};
    for (const auto& r : resumen)
        b.execute(QStringLiteral("INSERT INTO IMPUTACI (PUCID, ANO, MES, SALANTERIOR, INGRESOS, EGRESOS, SALACTUAL)"
                                 " VALUES (?, 2024, ?, ?, ?, ?, ?)"),
                  {r.pucid, QString::fromLatin1(r.mes), r.anterior, r.ingresos, r.egresos,
                   r.anterior + r.ingresos - r.egresos});
    TRepACMovMensual dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorridoHasta("BtnImprimir"), QStringList({"Edctainicial", "Edctafinal", "cmbperiodo", "BtnImprimir"}));
    auto* periodo = Hijo<QComboBox>(dialogo, "cmbperiodo");
    EXPECT_EQ(periodo->currentText(), QStringLiteral("ENERO")) << "not the working month";
    // The index counts months from zero, so 2 is March.
    periodo->setCurrentIndex(2);
    bool visible = false;
    // The callback runs while the preview is being shown, the one moment when it can be seen
    // whether the dialog is still open beneath it.
    m_vista.m_alMostrar = [&] { visible = dialogo.isVisible(); };
    const QString texto = imprimir(dialogo);
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(visible) << "the dialog stays under its preview";
    EXPECT_EQ(codigosGenerales(), QStringList({"165501", "167", "1670", "167001", "167002"}));
    for (const char* parte :
         {"BALANCE DE ACTIVOS FIJOS POR CODIGOS CONTABLES", "PERIODO: Marzo 2024", "NIT: 890123456", "SALDO ANTERIOR",
          "167 PROPIEDADES", "1670 EQUIPOS DE COMPUTO", "1655 MAQUINARIA Y EQUIPO", "1,150.00", "TOTALES:"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(parte))) << parte << "\n" << texto.toStdString();
    // 1670's group: 1,510 before, 205 in, 150 out, 1,565 after.
    const QString grupo = texto.mid(texto.indexOf(QStringLiteral("EQUIPO EN LEASING")), 200);
    for (const char* valor : {"1,510.00", "205.00", "150.00", "1,565.00"})
        EXPECT_TRUE(grupo.contains(QString::fromLatin1(valor))) << valor << grupo.toStdString();
    // The grand total adds the other two groups to the 1,510: 7 of account 167 and 300 of 165501
    // make 1,817.
    const QString totales = texto.mid(texto.indexOf(QStringLiteral("TOTALES:")));
    EXPECT_TRUE(totales.contains(QStringLiteral("1,817.00"))) << totales.toStdString();

    const struct {
        const char *inicio, *fin;
        QStringList codigos;
    } rangos[] = {{"", "1670", {"165501", "167", "1670"}},
                  {"1670", "ZZ", {"1670", "167001", "167002"}},
                  {"167001", "167001", {"167001"}},
                  {"167", "1670", {"167", "1670"}}};
    for (const auto& r : rangos) {
        Hijo<QLineEdit>(dialogo, "Edctainicial")->setText(QString::fromLatin1(r.inicio));
        Hijo<QLineEdit>(dialogo, "Edctafinal")->setText(QString::fromLatin1(r.fin));
        imprimir(dialogo);
        EXPECT_EQ(codigosGenerales(), r.codigos) << r.inicio << " - " << r.fin;
    }
    // May has no summary rows. The report must still print with its headings and totals rather
    // than give up.
    periodo->setCurrentIndex(4);
    const QString vacio = imprimir(dialogo);
    EXPECT_TRUE(codigosGenerales().isEmpty());
    for (const char* parte : {"PERIODO: Mayo 2024", "SALDO ACTUAL", "TOTALES:"})
        EXPECT_TRUE(vacio.contains(QString::fromLatin1(parte))) << parte << vacio.toStdString();
    dialogo.hide();
    MostrarActiva(dialogo);
    EXPECT_EQ(periodo->currentText(), QStringLiteral("MAYO")) << "the month chosen last";
}

TEST_F(RepMovimientosTest, TheMonthlyMovementKeysOpenTheEndPickerOnTheWholeChart) {
    TRepACMovMensual dialogo(m_global);
    MostrarActiva(dialogo);
    auto* fin = Hijo<QLineEdit>(dialogo, "Edctafinal");
    // The field starts with ZZ, so typing adds to it, and the letter is turned into a capital.
    QTest::keyClicks(fin, QStringLiteral("x"));
    EXPECT_EQ(fin->text(), QStringLiteral("ZZX"));
    // The answer has to be queued before the key is pressed, as the picker opens and closes inside
    // that key press. Space on the month box opens it, and the chosen code goes to the end field.
    m_vista.answerModal(QStringLiteral("TCodcontable"), {true, {{QStringLiteral("codigo"), QStringLiteral("167001")}}});
    auto* periodo = Hijo<QComboBox>(dialogo, "cmbperiodo");
    periodo->setFocus();
    QTest::keyClick(periodo, Qt::Key_Space);
    EXPECT_EQ(fin->text(), QStringLiteral("167001"));
    ASSERT_EQ(m_vista.calls().back().kind, interaction::Call::Kind::Modal);
    // No code is handed to the picker, so it does not open narrowed to one account.
    EXPECT_FALSE(m_vista.calls().back().arguments.contains(QStringLiteral("codigo")));
    auto* inicio = Hijo<QLineEdit>(dialogo, "Edctainicial");
    inicio->setFocus();
    QTest::keyClicks(inicio, QStringLiteral("16"));
    QTest::keyClick(inicio, Qt::Key_Return);
    EXPECT_EQ(fin->text(), QStringLiteral("167001")) << "leaving the start leaves the end alone";
    // Takes away the copy SetUp made. Printing without its layout must preview nothing and give
    // one warning naming the file, a milder kind than the error for a failed query.
    QFile::remove(m_folder.file(UDatosACMovMensual::kLayout));
    EXPECT_TRUE(imprimir(dialogo).isEmpty());
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
    EXPECT_EQ(m_vista.messages()[0].text, QStringLiteral("No se encuentra el archivo RepAF_MoviMensualAC.fr3"));
}

TEST_F(RepMovimientosTest, TheIncreasesAndDecreasesByMovementFollowTheCheckedKinds) {
    movimientosDelMes();
    // No kinds means no filter, and that is the one case where the revaluation document shows: 25
    // enters 1655, and -40 leaves 150501 with its sign kept. Exits of 167001 add up across kinds,
    // 200 + 50 + 70 = 320, and each single kind gives its own share.
    const struct {
        QStringList tipos;
        QStringList esperado;
    } casos[] = {
        {{}, {"150501:/-40", "163501:101/", "163502:70/", "1655:25/", "1670:50/", "167001:/320", "167003:/300"}},
        {{"EN"}, {"163501:101/"}},
        {{"SA"}, {"167001:/200", "167003:/300"}},
        {{"EX"}, {"1670:50/", "167001:/50"}},
        {{"RE"}, {"163502:70/", "167001:/70"}},
        {{"EN", "RE"}, {"163501:101/", "163502:70/", "167001:/70"}},
    };
    for (const auto& c : casos) {
        TOpcionesMovimiento o;
        o.mes = 3;
        o.tipos = c.tipos;
        EXPECT_EQ(filas(o, TInformeMovimientos::PorMovimiento), c.esperado) << c.tipos.join(u',').toStdString();
    }
    // The range includes both limits, so 167001 is in and 167003 is out. Amounts do not change
    // with the range: 167001 still shows its full 320.
    TOpcionesMovimiento rango;
    rango.mes = 3;
    rango.cuentaIni = QStringLiteral("1670");
    rango.cuentaFin = QStringLiteral("167001");
    EXPECT_EQ(filas(rango, TInformeMovimientos::PorMovimiento), QStringList({"1670:50/", "167001:/320"}));
    rango.mes = 1;
    EXPECT_TRUE(filas(rango, TInformeMovimientos::PorMovimiento).isEmpty());

    TRepACIngresosEgresosMov dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QComboBox>(dialogo, "cmbperiodo")->setCurrentIndex(2);
    Hijo<QComboBox>(dialogo, "cmbperiodo")->setFocus();
    QStringList tabulacion;
    // This walk uses Tab from the month box, unlike the Return walks elsewhere, and expects the
    // four kinds in order before the button.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabulacion << foco();
    }
    EXPECT_EQ(tabulacion, QStringList({"Chkentrada", "ChkSalida", "chkExclu", "chkreintegro", "BtnImprimir"}));
    // With exits alone ticked the group 1670 must print 200 + 300 = 500.00, from 167001 and
    // 167003.
    Hijo<QCheckBox>(dialogo, "ChkSalida")->setChecked(true);
    // Clearing here makes the first progress entry below belong to this print. The last one must
    // be the hiding, or the progress window would stay over the preview.
    m_vista.clearCalls();
    const QString texto = imprimir(dialogo);
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    for (const char* parte : {"BALANCE DE INGRESOS/EGRESOS POR MOVIMIENTO", "1670 EQUIPOS DE COMPUTO",
                              "EQUIPO EN COMODATO", "500.00", "TOTALES:"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(parte))) << parte << texto.toStdString();
    const QStringList progreso = m_vista.progress();
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_TRUE(progreso.front().contains(QStringLiteral("Recalculando Movimientos")))
        << progreso.front().toStdString();
    EXPECT_TRUE(progreso.back().contains(QStringLiteral("hidden"))) << progreso.back().toStdString();
    Hijo<QCheckBox>(dialogo, "ChkSalida")->setChecked(false);
    // January with no kind ticked has no movements, and the report prints with zero totals.
    Hijo<QComboBox>(dialogo, "cmbperiodo")->setCurrentIndex(0);
    const QString vacio = imprimir(dialogo);
    EXPECT_TRUE(vacio.contains(QStringLiteral("TOTALES:"))) << vacio.toStdString();
    EXPECT_TRUE(vacio.contains(QStringLiteral("0.00")));
}

TEST_F(RepMovimientosTest, TheEntriesAndExitsByAccountCodeSumADocumentsLinesOrListThemWhenDetailed) {
    const QDate marzo(2024, 3, 1);
    const QString detalle = QStringLiteral("BAJA DE MUEBLES DEL PRIMER PISO DEL EDIFICIO PRINCIPAL CENTRAL");
    // The costs 30, 10 and 20 make the 60 expected per account; the 999 would show at once if the
    // line without origin were read. The assets are out of code order on purpose of the detailed
    // list. The temporary Latin-1 text lives until the call ends, so passing its pointer is valid.
    movimiento(20, "SA", marzo.addDays(9),
               {{.activo = 109, .costo = 30},
                {.activo = 101, .costo = 10},
                {.activo = 108, .costo = 20},
                {.activo = 102, .costo = 999, .origen = QVariant()}},
               "BJ", detalle.toLatin1().constData());
    // Neither this confirmation nor the entry after it is marked as accounted, yet the
    // confirmation is expected in the memorandum accounts and the entry nowhere.
    movimiento(21, "CS", marzo.addDays(20), {{.activo = 101, .costo = 10, .contabilizado = nullptr}}, "BJ");
    movimiento(22, "EN", marzo.addDays(21), {{.activo = 101, .costo = 5, .contabilizado = nullptr}});
    TOpcionesMovimiento o;
    o.mes = 3;
    EXPECT_EQ(
        filas(o, TInformeMovimientos::PorCodigoContable),
        QStringList({"167001:/60 SA0020", "5360:/60 SA0020", "5360:10/ CS0021", "8315:60/ SA0020", "8315:/10 CS0021"}))
        << "a line without origin service is not read, a confirmation reverses the memorandum pair";
    // Detailing splits each 60 into its lines in the order of the document: A009, A001, A008. The
    // order of movements changes as well: within an account CS0021 now comes before SA0020, while
    // the summed rows have it after.
    o.detallar = true;
    EXPECT_EQ(
        filas(o, TInformeMovimientos::PorCodigoContable),
        QStringList({"167001:/30 SA0020 A009", "167001:/10 SA0020 A001", "167001:/20 SA0020 A008",
                     "5360:10/ CS0021 A001", "5360:/30 SA0020 A009", "5360:/10 SA0020 A001", "5360:/20 SA0020 A008",
                     "8315:/10 CS0021 A001", "8315:30/ SA0020 A009", "8315:10/ SA0020 A001", "8315:20/ SA0020 A008"}));
    const auto detalladas = UDatosMovimientosCuenta::Filas(m_global, o, TInformeMovimientos::PorCodigoContable);
    ASSERT_TRUE(detalladas && !detalladas->isEmpty());
    // The description has 62 characters and is cut at 44, which here falls right after "EDIFICIO".
    // The first detailed row is that of A009, so the asset name is its own.
    EXPECT_EQ(detalladas->first().detalle, detalle.left(44));
    EXPECT_EQ(detalladas->first().desmat, QStringLiteral("SERVIDOR PRINCIPAL"));

    TRepEntraSalidaxCodContable dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorridoHasta("BtnImprimir"),
              QStringList({"Edctainicial", "Edctafinal", "cmbperiodo", "chkDetallarActivos", "BtnImprimir"}));
    m_vista.answerModal(QStringLiteral("TCodcontable"), {true, {{QStringLiteral("codigo"), QStringLiteral("8315")}}});
    auto* detallar = Hijo<QCheckBox>(dialogo, "chkDetallarActivos");
    // A check box would normally toggle on Space. Here the key is taken for the picker, so the box
    // must stay unticked while the code reaches the end field.
    detallar->setFocus();
    QTest::keyClick(detallar, Qt::Key_Space);
    EXPECT_FALSE(detallar->isChecked()) << "Space opens the picker";
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edctafinal")->text(), QStringLiteral("8315"));
    // Opens the range again after the picker narrowed it to 8315, before the month is set and the
    // report printed.
    Hijo<QLineEdit>(dialogo, "Edctafinal")->setText(QStringLiteral("ZZ"));
    Hijo<QComboBox>(dialogo, "cmbperiodo")->setCurrentIndex(2);
    QString texto = imprimir(dialogo);
    for (const char* parte : {"BALANCE DE INGRESOS/EGRESOS POR MOVIMIENTO", "TOTAL CODIGO CONTABLE 167001", "SA0020",
                              "BAJA DE MUEBLES", "TOTALES..."})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(parte))) << parte << texto.toStdString();
    detallar->setChecked(true);
    texto = imprimir(dialogo);
    EXPECT_TRUE(texto.contains(QStringLiteral("SERVIDOR PRINCIPAL"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("A008")));
}

TEST_F(RepMovimientosTest, AReturnInComodatoMovesItsAccountUnlessTheSettingKeepsItInMemorandumAccounts) {
    // The line carries the return flag and the loan mark, but the asset itself is not flagged. The
    // two reports look at different places, which is why they give different accounts for the same
    // 80.
    movimiento(30, "RE", QDate(2024, 3, 5), {{.activo = 103, .costo = 80, .leasing = "EC", .reintegrado = "S"}});
    const struct {
        const char* valor;
        QStringList esperado;
    } casos[] = {{"N", {"163502:80/ RE0030", "167003:/80 RE0030"}}, {"S", {"163502:80/ RE0030"}}};
    // With N the return enters 163502 and leaves the loan account 167003; with S the exit
    // disappears and just the entry remains.
    for (const auto& c : casos) {
        m_global.GrabaVariable(QStringLiteral("GENTREGACOMOCTAORD"), QString::fromLatin1(c.valor));
        TOpcionesMovimiento o;
        o.mes = 3;
        EXPECT_EQ(filas(o, TInformeMovimientos::PorCodigoContable), c.esperado) << c.valor;
    }
    TOpcionesMovimiento o;
    o.mes = 3;
    // The setting is still S from the last round, and this report keeps both sides all the same.
    EXPECT_EQ(filas(o, TInformeMovimientos::PorMovimiento), QStringList({"163501:80/", "167001:/80"}))
        << "by movement: the asset's own flag and the in-service account";
}

TEST_F(RepMovimientosTest, ADatabaseFailurePartWayShowsItsTextClosesTheProgressAndPrintsNothing) {
    // The movements are there and the missing column makes reading the group's accounts fail, so
    // the error arises once the progress is already on screen. The text shown must be the
    // database's own, which names the column.
    movimientosDelMes();
    m_datos.BDActual.execute(QStringLiteral("ALTER TABLE GCMAT DROP CTA_ORDSINIESCR"));
    TRepACIngresosEgresosMov dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QComboBox>(dialogo, "cmbperiodo")->setCurrentIndex(2);
    EXPECT_TRUE(imprimir(dialogo).isEmpty());
    ASSERT_EQ(m_vista.messages().size(), 1u);
    EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_vista.messages()[0].text.contains(QStringLiteral("CTA_ORDSINIESCR")))
        << m_vista.messages()[0].text.toStdString();
    const QStringList progreso = m_vista.progress();
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_TRUE(progreso.back().contains(QStringLiteral("hidden"))) << progreso.join(u'\n').toStdString();
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(RepMovimientosTest, TheVariablesAnswerTheMonthTheStartsLengthAndTheRowsMajorAccount) {
    // Two rows in memory stand in for the report's data, one code longer than four characters and
    // one shorter. This source hides the fixture's method of the same name within the test.
    report::MemoryDataSource filas({QStringLiteral("codigo")}, {{QStringLiteral("167001")}, {QStringLiteral("167")}});
    TOpcionesMovimiento o;
    // The trailing space counts: vlong must answer 3 and not 2.
    o.cuentaIni = QStringLiteral("16 ");
    o.mes = 12;
    const report::VariableHandler v = VariablesMovimiento(m_global, o, QStringLiteral("TITULO "), filas);
    // The handler reads the current row at each question, so the source has to be placed on a row
    // first and must outlive the handler.
    filas.first();
    EXPECT_EQ(v(QStringLiteral("vlong")), QVariant(3));
    EXPECT_EQ(v(QStringLiteral("vperiod"))->toString(), QStringLiteral("Diciembre"));
    EXPECT_EQ(v(QStringLiteral("vanio"))->toString(), QStringLiteral("2024"));
    EXPECT_EQ(v(QStringLiteral("vtitulo"))->toString(), QStringLiteral("TITULO "));
    EXPECT_EQ(v(QStringLiteral("vnitemp"))->toString(), QStringLiteral("890123456"));
    // The major account is found by the first four characters: 167001 gives 1670, and the shorter
    // 167 is looked up whole. Past the last row the answer is an empty text.
    EXPECT_EQ(v(QStringLiteral("groupcode"))->toString(), QStringLiteral("EQUIPOS DE COMPUTO"));
    filas.next();
    EXPECT_EQ(v(QStringLiteral("groupcode"))->toString(), QStringLiteral("PROPIEDADES"));
    filas.next();
    EXPECT_EQ(v(QStringLiteral("groupcode"))->toString(), QString());
}

TEST_F(RepMovimientosTest, TheThreeDialogsShowEveryControlWholeAtTheirDefaultSize) {
    TRepACMovMensual mensual(m_global);
    TRepACIngresosEgresosMov porMovimiento(m_global);
    TRepEntraSalidaxCodContable porCodigo(m_global);
    // The list type is written out because the three pointers have different types and the
    // compiler could not deduce a common one.
    for (QDialog* d : std::initializer_list<QDialog*>{&mensual, &porMovimiento, &porCodigo}) {
        MostrarActiva(*d);
        EXPECT_EQ(disposicion::Revisar(*d, d->objectName()), QStringList());
        d->hide();
    }
}

TEST_F(RepMovimientosTest, TheirMenuItemsAreEnabledOnceRegistered) {
    // Registration fills the list that the menu is checked against; the menu items are named by
    // dialog class, so the strings must match the registered names exactly.
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"TRepACMovMensual", "TRepACIngresosEgresosMov", "TRepEntraSalidaxCodContable"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
