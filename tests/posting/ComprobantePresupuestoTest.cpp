#include "platform/data/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_ComprobantePresupuesto.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace {

using interaction::Result;

struct Linea {
    int pucid;
    const char* tipo;
    double valor;
    int cenid = 1;
    int areadid = 1;
    int terid = 2;
};
struct Cabecera {
    const char* codcomp = "EX";
    const char* prefijo = "00";
    const char* numero = "0001";
    QDate fecha = QDate(2024, 3, 10);
    const char* periodo = "03";
    int areadid = 1;
    bool asentado = false;
};
// A private company working in March 2024, fiscal year 2024, branch 1, with its accounting
// database connected. Accounts of the accounting chart, by id:
//   1 5105.01 and 9 5110.01 expenses, 4 7205.01 a cost, 2 5105 not auxiliary, 3 2205.01 a
//   liability, 5 8105.01 and 6 9105.01 memorandum accounts, 7 2365.01 withholding at source,
//   8 2367.01 VAT withholding.
// Areas 1 "1" (any prefix) and 2 "02" (prefix "05"); third parties 1 the company (NIT 900) and
// 2 a supplier (NIT 800).
class ComprobantePresupuestoTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        crearContable();
        ASSERT_TRUE(m_global.ConectarContable());
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
        m_global.AnoFiscal = 2024;
        m_global.Sucursal = 1;
        m_global.RutaUsuario = m_folder.path() + u'/';
        ConectarAsientos(m_global);
        const struct {
            int id;
            const char* codigo;
            const char* retTipo;
        } cuentas[] = {{1, "5105.01", nullptr}, {2, "5105", nullptr},    {3, "2205.01", nullptr},
                       {4, "7205.01", nullptr}, {5, "8105.01", nullptr}, {6, "9105.01", nullptr},
                       {7, "2365.01", "R"},     {8, "2367.01", "I"},     {9, "5110.01", nullptr}};
        for (const auto& c : cuentas)
            conta(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, RETTIPO) VALUES (?, ?, ?)"),
                  {c.id, QString::fromLatin1(c.codigo),
                   c.retTipo ? QVariant(QString::fromLatin1(c.retTipo)) : QVariant()});
        conta(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('05', 'AREA 2')"));
        conta(QStringLiteral("INSERT INTO AREAD (AREADID, CODAREAD, CODPREFIJO) VALUES (2, '02', '05')"));
        conta(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT) VALUES (1, '900')"));
        conta(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT) VALUES (2, '800')"));
        conta(QStringLiteral("INSERT INTO TERCEROSSELF (TERID) VALUES (1)"));
        conta(QStringLiteral("INSERT INTO TERCEROSSELF (TERID) VALUES (2)"));
    }

    void conta(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDContable.execute(sql, valores);
    }
    QVariant contaValor(const QString& sql, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDContable.scalar(sql, valores);
    }
    void ajuste(const char* clave, const char* valor) {
        TGlobalC::GrabaVariableEn(m_datos.BDContable, QString::fromLatin1(clave), QString::fromLatin1(valor));
    }

    // A voucher written and committed as the writer leaves it; its MOVID.
    int comprobante(const std::vector<Linea>& lineas, const Cabecera& c = {}) {
        db::Statement cab(
            m_datos.BDContable,
            QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, SUCID, AREADID, "
                           "FECASENT) VALUES (?, ?, ?, ?, ?, 1, ?, ?) RETURNING MOVID"));
        cab.bind(QString::fromLatin1(c.codcomp), QString::fromLatin1(c.prefijo), QString::fromLatin1(c.numero),
                 QDateTime(c.fecha, QTime(0, 0)), QString::fromLatin1(c.periodo), c.areadid,
                 c.asentado ? QVariant(QDateTime(c.fecha, QTime(0, 0))) : QVariant());
        cab.execute();
        const int movid = cab.asInt(0);
        for (const Linea& l : lineas)
            conta(QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, TIPOCD, VALORTRA, VALORTRANIIF, CENID, AREADID, "
                                 "TERID) VALUES (?, ?, ?, ?, 0, ?, ?, ?)"),
                  {movid, l.pucid, QString::fromLatin1(l.tipo), l.valor, l.cenid, l.areadid, l.terid});
        return movid;
    }
    // An expense of the amount against the liability, centre and area as given.
    int gasto(double valor, int cenid = 1, int areadid = 1, const Cabecera& c = {}) {
        return comprobante({{1, "D", valor, cenid, areadid}, {3, "C", valor, cenid, areadid}}, c);
    }
    // Posts or un-posts in a transaction of the accounting database, committed when done.
    bool asentar(int movid, bool asentar = true) {
        db::Transaction tr(m_datos.BDContable);
        const bool hecho = m_global.AsentarComprobantePresupuesto(tr, QString::number(movid), asentar);
        if (hecho)
            tr.commit();
        return hecho;
    }
    bool asentado(int movid) {
        return !contaValor(QStringLiteral("SELECT FECASENT FROM MOVI WHERE MOVID = ?"), {movid}).isNull();
    }
    QStringList logContable() {
        return PrimeraColumna(m_datos.BDLogCont, QStringLiteral("SELECT DOCUMENTO FROM LOGAUDI ORDER BY FECHACREAC"));
    }
    QString advertencias() {
        QFile f(m_global.ArchivoAdvertencias());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

TEST_F(ComprobantePresupuestoTest, APostingStampsTheVoucherAndWritesItsAuditRowOnceCommitted) {
    const int movid = gasto(100);
    EXPECT_TRUE(asentar(movid));
    EXPECT_EQ(contaValor(QStringLiteral("SELECT FECASENT FROM MOVI WHERE MOVID = ?"), {movid}).toDateTime().date(),
              QDate::currentDate());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(
        m_ui.progress(),
        (QStringList{QStringLiteral("progress \"Validando Comprobante...\" \"\" 0/2"), QStringLiteral("progress 1/2"),
                     QStringLiteral("progress 2/2"), QStringLiteral("progress hidden"),
                     QStringLiteral("progress \"Asentando Comprobante Fase 1 de 2...\" \"\" 0/0"),
                     QStringLiteral("progress hidden")}));
    EXPECT_EQ(logContable(), QStringList{QStringLiteral("Asentar Comprobante No. EX 00 0001")});
}

TEST_F(ComprobantePresupuestoTest, ARolledBackPostingLeavesNeitherStampNorAuditRow) {
    const int movid = gasto(100);
    {
        db::Transaction tr(m_datos.BDContable);
        EXPECT_TRUE(m_global.AsentarComprobantePresupuesto(tr, QString::number(movid), true));
    }
    EXPECT_FALSE(asentado(movid));
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, AVoucherWithoutTypePrefixOrNumberIsPostedWithoutAuditRow) {
    Cabecera sinNumero;
    sinNumero.numero = "";
    const int movid = gasto(100, 1, 1, sinNumero);
    EXPECT_TRUE(asentar(movid));
    EXPECT_TRUE(asentado(movid));
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, APostingDatedBeforeAnotherVoucherCarriesTheLastOperationSuffix) {
    Cabecera posterior;
    posterior.numero = "0002";
    posterior.fecha = QDate(2024, 3, 15);
    gasto(50, 1, 1, posterior);
    EXPECT_TRUE(asentar(gasto(100)));
    EXPECT_EQ(logContable(),
              QStringList{QStringLiteral("Asentar Comprobante No. EX 00 0001 FEC:10/03/2024 DOP:15/03/2024 MOD:CON")});
}

TEST_F(ComprobantePresupuestoTest, AReversalChecksOnlyInactiveAccountsAndTheFiscalYear) {
    // Everything a posting would refuse: a non-auxiliary account, an unbalanced memorandum, an
    // area's prefix, the budget.
    ajuste("GMANAREA", "S");
    ajuste("GCTRLPRESUPUESTO", "S");
    ajuste("GTIPOPRESU", "0");
    conta(QStringLiteral("INSERT INTO PRESUPUESTO (PUCID, SUCID, CENID, PRDB03, PRCR03) VALUES (1, 1, 1, 10, 0)"));
    Cabecera c;
    c.areadid = 2;
    c.asentado = true;
    const int movid = comprobante({{1, "D", 100}, {2, "C", 100}, {5, "D", 7}}, c);
    EXPECT_TRUE(asentar(movid, false));
    EXPECT_FALSE(asentado(movid));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(m_ui.progress(),
              (QStringList{QStringLiteral("progress \"Reversando Comprobante Fase 1 de 2...\" \"\" 0/0"),
                           QStringLiteral("progress hidden")}));
    EXPECT_EQ(logContable(), QStringList{QStringLiteral("Reversar Comprobante No. EX 00 0001")});
}

TEST_F(ComprobantePresupuestoTest, InactiveAccountsAndTheFiscalYearRefuseBothWays) {
    const struct {
        const char* caso;
        bool asentar;
        bool inactivas;
        int anoFiscal;
        QString mensaje;
    } casos[] = {
        {"inactive, posting", true, true, 2024,
         QStringLiteral("El Comprobante EX000001 tiene Cuentas Inactivas. \n2205.01\n5105.01\n No se puede Asentar")},
        {"inactive, reversal", false, true, 2024,
         QStringLiteral("El Comprobante EX000001 tiene Cuentas Inactivas. \n2205.01\n5105.01\n No se puede Reversar")},
        {"another fiscal year, posting", true, false, 2023,
         QStringLiteral("Fecha no corresponde al Año Fiscal de la Empresa!!!")},
        {"another fiscal year, reversal", false, false, 2025,
         QStringLiteral("Fecha no corresponde al Año Fiscal de la Empresa!!!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        conta(QStringLiteral("UPDATE PLANCUENTAS SET INACTIVA = ? WHERE PUCID IN (1, 3)"),
              {c.inactivas ? QStringLiteral("S") : QStringLiteral("N")});
        m_global.AnoFiscal = c.anoFiscal;
        Cabecera cab;
        cab.asentado = !c.asentar;
        // The inactive accounts named once each, in code order.
        const int movid = comprobante({{3, "C", 60}, {1, "D", 100}, {3, "C", 40}}, cab);
        m_ui.clearCalls();
        EXPECT_FALSE(asentar(movid, c.asentar));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        EXPECT_EQ(asentado(movid), !c.asentar);
    }
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, PostingAPostedVoucherOrUnpostingAPendingOneIsRefused) {
    Cabecera posted;
    posted.asentado = true;
    const int asentadoId = gasto(100, 1, 1, posted);
    const int pendiente = gasto(100);
    EXPECT_FALSE(asentar(asentadoId, true));
    EXPECT_FALSE(asentar(pendiente, false));
    EXPECT_FALSE(asentar(9999, true));
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("El Comprobante EX000001 ya se encuentra Asentado. No se puede Asentar"),
                           QStringLiteral("El Comprobante EX000001 no se encuentra Asentado. No se puede Reversar"),
                           QStringLiteral("No existe el Comprobante 9999 en Contabilidad")}));
    EXPECT_TRUE(logContable().isEmpty());
}

TEST_F(ComprobantePresupuestoTest, TheChecksOfAPostingRefuseWithTheirMessages) {
    const struct {
        const char* caso;
        std::vector<Linea> lineas;
        int areadid;
        const char* prefijo;
        const char* manArea;        // accounting GMANAREA
        const char* areaMultinivel; // company GAREAADMMULNIVEL
        int areaCuenta;             // PLANCUENTASSELF.AREADID of 5105.01, 0 none
        QString mensaje;            // empty: posted
    } casos[] = {
        {"the area's prefix",
         {{1, "D", 10}, {3, "C", 10}},
         2,
         "00",
         "S",
         "N",
         0,
         QStringLiteral("Prefijo No permitido para el Area Administrativa")},
        {"the area's own prefix", {{1, "D", 10}, {3, "C", 10}}, 2, "05", "S", "N", 0, {}},
        {"an area taking any prefix", {{1, "D", 10}, {3, "C", 10}}, 1, "05", "S", "N", 0, {}},
        {"prefix unchecked without areas", {{1, "D", 10}, {3, "C", 10}}, 2, "00", "N", "N", 0, {}},
        {"memorandum off by a cent",
         {{1, "D", 10}, {3, "C", 10.01}, {5, "D", 5.01}, {6, "C", 5}},
         1,
         "00",
         "N",
         "N",
         0,
         {}},
        {"memorandum off by two cents",
         {{1, "D", 10}, {3, "C", 10}, {5, "D", 5.02}, {6, "C", 5}},
         1,
         "00",
         "N",
         "N",
         0,
         QStringLiteral("Cuentas de orden desbalanceadas!!!")},
        {"a non-auxiliary account",
         {{2, "D", 10}, {3, "C", 10}},
         1,
         "00",
         "N",
         "N",
         0,
         QStringLiteral(" La Cuenta 5105 No es Auxiliar")},
        {"an account of another area",
         {{1, "D", 10}, {3, "C", 10}},
         1,
         "00",
         "S",
         "N",
         2,
         QStringLiteral("El Area Administrativa 1 no se permite para la Cuenta 5105.01")},
        {"an account of the voucher's area", {{1, "D", 10}, {3, "C", 10}}, 2, "05", "S", "N", 2, {}},
        {"the account's area unchecked when lines carry their own",
         {{1, "D", 10}, {3, "C", 10}},
         1,
         "00",
         "S",
         "S",
         2,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ajuste("GMANAREA", c.manArea);
        m_global.GrabaVariable(QStringLiteral("GAREAADMMULNIVEL"), QString::fromLatin1(c.areaMultinivel));
        conta(QStringLiteral("DELETE FROM PLANCUENTASSELF"));
        if (c.areaCuenta)
            conta(QStringLiteral("INSERT INTO PLANCUENTASSELF (PUCID, AREADID) VALUES (1, ?)"), {c.areaCuenta});
        Cabecera cab;
        cab.areadid = c.areadid;
        cab.prefijo = c.prefijo;
        const int movid = comprobante(c.lineas, cab);
        m_ui.clearCalls();
        EXPECT_EQ(asentar(movid), c.mensaje.isEmpty());
        EXPECT_EQ(m_ui.messageTexts(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_EQ(asentado(movid), c.mensaje.isEmpty());
    }
}

TEST_F(ComprobantePresupuestoTest, ANegativeLineIsTurnedToThePositiveAmountOfTheOtherSide) {
    const int movid = comprobante({{1, "D", 100}, {3, "D", -100}});
    EXPECT_TRUE(asentar(movid));
    db::Statement q(m_datos.BDContable,
                    QStringLiteral("SELECT TIPOCD, VALORTRA FROM DEMOVI WHERE MOVID = ? ORDER BY DMVID"));
    q.bind(movid);
    q.execute();
    QStringList lineas;
    while (q.next())
        lineas << q.asString(0) + u' ' + QString::number(q.asDouble(1));
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("D 100"), QStringLiteral("C 100")}));
    EXPECT_DOUBLE_EQ(contaValor(QStringLiteral("SELECT TOTCR FROM MOVI WHERE MOVID = ?"), {movid}).toDouble(), 100);
}

TEST_F(ComprobantePresupuestoTest, AnUnbalancedVoucherIsListedAndOpenedInTheEditor) {
    const int movid = comprobante({{1, "D", 1234567.5}, {3, "C", 1000}});
    EXPECT_FALSE(asentar(movid));
    EXPECT_FALSE(asentado(movid));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Documento DESBALANCEADO!!!")});
    EXPECT_EQ(advertencias(), QStringLiteral("Comprobante de contabilidad : EX000001\r\n"
                                             "\r\n"
                                             "    CUENTA        | TIPO |          VALOR\r\n"
                                             "--------------------------------------------\r\n"
                                             "5105.01               D         1,234,567.50\r\n"
                                             "2205.01               C             1,000.00\r\n"));
    ASSERT_EQ(m_ui.calls().back().kind, interaction::Call::Kind::Program);
    EXPECT_EQ(m_ui.calls().back().programArguments.last(), m_global.ArchivoAdvertencias());
    EXPECT_FALSE(m_global.AdvertenciasAbiertas());
}

TEST_F(ComprobantePresupuestoTest, InABatchTheUnbalancedListingIsAppendedToTheOpenWarnings) {
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.HayAdvertencias = false;
    m_global.EscribirAdvertencia(QStringLiteral("Advertencia anterior"));
    m_global.HayAdvertencias = false;
    EXPECT_FALSE(asentar(comprobante({{1, "D", 20}, {3, "C", 10}})));
    EXPECT_TRUE(m_global.AdvertenciasAbiertas()) << "the batch closes its own file";
    EXPECT_TRUE(m_global.HayAdvertencias);
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(advertencias().startsWith(QStringLiteral("Advertencia anterior\r\nComprobante de contabilidad : ")));
    EXPECT_TRUE(advertencias().endsWith(QStringLiteral("2205.01               C                10.00\r\n")));
    for (const interaction::Call& llamada : m_ui.calls())
        EXPECT_NE(llamada.kind, interaction::Call::Kind::Program) << "the batch opens the editor at its end";
}

} // namespace
