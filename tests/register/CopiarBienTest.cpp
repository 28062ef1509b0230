#include "tests/register/DialogosBienPrueba.h"

#include <QDate>
#include <QPushButton>

namespace {

// The 16 columns a copy takes from its source.
const char* const kCopiadas[] = {"DESCRIP",      "DESMAT",    "OBSMAT",    "GRUPMATID", "OBSERV", "CENID",
                                 "UNIDAD",       "FECCOMPRA", "RECURSO",   "MODELO",    "MARCA",  "SERIAL",
                                 "TADQUISICION", "NROCOMPRA", "PROVEEDOR", "TIPOBIEN"};
// Balance columns that show a copy's row: values, movements and attributes.
constexpr const char* kFila = "VALORCOMP, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, DETERIORO, "
                              "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, SADETERIORO, "
                              "SERVICIOID, GCMATID, RESPONSABLE, ESTADO, UBICACIONID, VUTIL, SALVAMENTO, INACTIVO, "
                              "ENSERVICIO, LEASING";

// A100 with every copied column filled (its name with both kinds of quote), columns a copy leaves
// empty filled as well, its rows of the working month placed in service S1 with values, and its
// local row of June 2024 missing (the second books keep theirs) and a row after the last created
// period.
class CopiarBienTest : public DialogosBienPrueba {
protected:
    void SetUp() override {
        DialogosBienPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('S1', 'ALMACEN')"));
        b.execute(
            QStringLiteral(
                "UPDATE MATERIAL SET DESCRIP = 'SILLA DE \"OFICINA\"', DESMAT = ?, OBSMAT = 'OBS', "
                "GRUPMATID = (SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = '00'), OBSERV = 'OBSERVACION', "
                "CENID = (SELECT CENID FROM CENTROS WHERE CODCEN = '00'), UNIDAD = 'UND', FECCOMPRA = '2023-05-04', "
                "RECURSO = '1', MODELO = 'M-1', MARCA = 'ACME', SERIAL = 'SER-9', TADQUISICION = 'COMPRA', "
                "NROCOMPRA = 'OC-7', PROVEEDOR = (SELECT TERID FROM TERCEROS WHERE NIT = '00'), TIPOBIEN = 'M', "
                "VALORCOMP = 500, TIPOHOJAVIDA = 'RT', TIPODEPRE = '1', CODIGOCOMP = 'C1', AJUSTEXINF = 3, "
                "MESINI = '01', ANOINI = 2020 WHERE MATID = ?"),
            {QStringLiteral("MESA 'GRANDE' \"X\""), m_matId});
        b.execute(
            QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = (SELECT SERVICIOID FROM SERVICIO WHERE "
                           "CODSERVI = 'S1'), VALORCOMP = 500, DEPRECIACION = 7, SADEPRECIACION = 14, "
                           "GCMATID = 1, RESPONSABLE = (SELECT TERID FROM TERCEROS WHERE NIT = '00'), VUTIL = 60, "
                           "SALVAMENTO = 10, INACTIVO = 'A', ENSERVICIO = 'S', LEASING = 'C' WHERE MATID = ?"),
            {m_matId});
        b.execute(QStringLiteral("UPDATE SALAJUSTESNIIF SET UBICACIONID = ?, VUTIL = 48, SALVAMENTO = 5, GCMATID = 1 "
                                 "WHERE MATID = ?"),
                  {ubicacion("U2"), m_matId});
        b.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ? AND ANO = 2024 AND MES = '06'"), {m_matId});
        b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (?, 2025, '03')"), {m_matId});
    }

    // Types the start code and the quantity and accepts with Return from each, as the user does.
    interaction::ModalResult copiar(const QString& codigo, const QString& cantidad) {
        return mostrar("TCopiarBien", {{QStringLiteral("codigo"), QStringLiteral("A100")}}, [&](QWidget& v) {
            EXPECT_EQ(Hijo<QLineEdit>(v, "EdCodigo")->text(), QStringLiteral("A100"));
            EXPECT_EQ(Hijo<QLineEdit>(v, "Edcantidad")->text(), QStringLiteral("1"));
            reemplazar(v, "EdCodigo", codigo);
            QTest::keyClick(Hijo<QLineEdit>(v, "EdCodigo"), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), Hijo<QLineEdit>(v, "Edcantidad"));
            reemplazar(v, "Edcantidad", cantidad);
            QTest::keyClick(Hijo<QLineEdit>(v, "Edcantidad"), Qt::Key_Return);
            if (QApplication::focusWidget() == Hijo<QPushButton>(v, "Btnaceptar"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            m_foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            if (v.isVisible())
                v.close();
        });
    }
    // The codes of the assets made after A100, in the order they were made.
    QStringList copias() {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT CODIGO FROM MATERIAL WHERE MATID > ? ORDER BY MATID"));
        q.bind(m_matId);
        q.execute();
        QStringList codigos;
        while (q.next())
            codigos << q.asString(0);
        return codigos;
    }
    qint64 id(const QString& codigo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"), {codigo})
            .toLongLong();
    }
    QVariant valor(const QString& codigo, const char* col) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QLatin1String(col) +
                                           QStringLiteral(" FROM MATERIAL WHERE CODIGO = ?"),
                                       {codigo});
    }
    // The rows of one book of the asset, "year/month: columns" in the months' order.
    QStringList filas(const char* tabla, qint64 matId) {
        QString columnas = QLatin1String(kFila);
        if (QLatin1String(tabla) == QLatin1String("SALAJUSTESNIIF"))
            columnas.replace(QStringLiteral("VALORCOMP"), QStringLiteral("VALORCOMPNIIF"));
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ANO, MES, ") + columnas + QStringLiteral(" FROM ") +
                                              QLatin1String(tabla) +
                                              QStringLiteral(" WHERE MATID = ? ORDER BY ANO, MES"));
        q.bind(matId);
        q.execute();
        QStringList r;
        while (q.next()) {
            QStringList valores;
            for (int i = 2; i < q.columnCount(); ++i)
                valores << (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString().trimmed());
            r << QStringLiteral("%1/%2: ").arg(q.asInt(0)).arg(q.asString(1)) + valores.join(u' ');
        }
        return r;
    }
    // A copy's expected rows: the months with the attributes given.
    static QStringList esperadas(const QStringList& meses, const QString& atributos) {
        QStringList r;
        for (const QString& m : meses)
            r << m + QStringLiteral(": 0 0 0 0 0 0 0 0 0 0 0 0 0 1 ") + atributos + QStringLiteral(" - - -");
        return r;
    }
    static QStringList mesesDesde(int mesInicial) {
        QStringList m;
        for (int mes = mesInicial; mes <= 12; ++mes)
            if (mes != 6)
                m << QStringLiteral("2024/%1").arg(mes, 2, 10, QLatin1Char('0'));
        return m << QStringLiteral("2025/01") << QStringLiteral("2025/02");
    }

    QString m_foco;
};

struct TCodigos {
    const char* inicial;
    const char* cantidad;
    std::vector<const char*> codigos;
};

class CodigosCopiaTest : public CopiarBienTest, public ::testing::WithParamInterface<TCodigos> {};

TEST_P(CodigosCopiaTest, TheCopiesTakeConsecutiveCodesFromTheStartCode) {
    EXPECT_TRUE(copiar(QString::fromLatin1(GetParam().inicial), QString::fromLatin1(GetParam().cantidad)).accepted);
    QStringList esperados;
    for (const char* c : GetParam().codigos)
        esperados << QString::fromLatin1(c);
    EXPECT_EQ(copias(), esperados);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_TRUE(m_material.locate(QStringLiteral("CODIGO"), {esperados.last()})) << "the card's assets read again";
    for (const QString& c : esperados)
        EXPECT_EQ(filas("SALAJUSTES", id(c)).size(), mesesDesde(3).size()) << c.toStdString();
    EXPECT_EQ(auditoria(), QStringList()) << "a copy writes no audit row";
}

INSTANTIATE_TEST_SUITE_P(Codigos, CodigosCopiaTest,
                         ::testing::Values(TCodigos{"ABC098", "3", {"ABC098", "ABC099", "ABC100"}},
                                           TCodigos{"X99", "2", {"X99", "X100"}},
                                           TCodigos{" LOTE ", "2", {"LOTE", "LOTE001"}},
                                           TCodigos{"A7B", "1", {"A7B"}}));

TEST_F(CopiarBienTest, ACopyTakesTheSourcesIdentityAndItsWorkingMonthsAttributesInEachBook) {
    EXPECT_TRUE(copiar(QStringLiteral("N1"), QStringLiteral("1")).accepted);
    const QString n1 = QStringLiteral("N1"), a100 = QStringLiteral("A100");
    for (const char* c : kCopiadas) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(valor(n1, c).isNull());
        EXPECT_EQ(valor(n1, c), valor(a100, c));
    }
    EXPECT_EQ(valor(n1, "DESMAT").toString(), QStringLiteral("MESA 'GRANDE' \"X\"")) << "quotes kept";
    for (const char* c : {"VALORCOMP", "TIPOHOJAVIDA", "TIPODEPRE", "CODIGOCOMP", "AJUSTEXINF"})
        EXPECT_TRUE(valor(n1, c).isNull()) << c;
    EXPECT_EQ(valor(n1, "ANOINI").toInt(), 2024);
    EXPECT_EQ(valor(n1, "MESINI").toString(), QStringLiteral("03"));
    for (const char* c : {"FECCREACION", "FECACTUALIZA"})
        EXPECT_EQ(valor(n1, c).toDateTime().date(), QDate::currentDate()) << c;
    const QString u1 = QString::number(ubicacion("U1")), u2 = QString::number(ubicacion("U2"));
    const QString responsable =
        m_datos.BDActual.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '00'")).toString();
    // The local row of June is missing, so neither book of the copy has June; nothing after
    // the last created period.
    EXPECT_EQ(filas("SALAJUSTES", id(n1)),
              esperadas(mesesDesde(3),
                        QStringLiteral("1 ") + responsable + QStringLiteral(" R ") + u1 + QStringLiteral(" 60 10")));
    EXPECT_EQ(filas("SALAJUSTESNIIF", id(n1)),
              esperadas(mesesDesde(3), QStringLiteral("1 - M ") + u2 + QStringLiteral(" 48 5")));
}

TEST_F(CopiarBienTest, InTheClosingMonthTheCopiesStartInDecember) {
    m_global.MesTrabajo = QStringLiteral("13");
    EXPECT_TRUE(copiar(QStringLiteral("N1"), QStringLiteral("1")).accepted);
    EXPECT_EQ(valor(QStringLiteral("N1"), "MESINI").toString(), QStringLiteral("12"));
    QStringList meses;
    for (const QString& f : filas("SALAJUSTESNIIF", id(QStringLiteral("N1"))))
        meses << f.left(7);
    EXPECT_EQ(meses, mesesDesde(12));
}

TEST_F(CopiarBienTest, ASourceWithoutAWorkingMonthRowGivesEmptyAttributes) {
    for (const char* t : {"SALAJUSTES", "SALAJUSTESNIIF"})
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM ") + QLatin1String(t) +
                                     QStringLiteral(" WHERE MATID = ? AND ANO = 2024 AND MES = '03'"),
                                 {m_matId});
    EXPECT_TRUE(copiar(QStringLiteral("N1"), QStringLiteral("1")).accepted);
    for (const char* t : {"SALAJUSTES", "SALAJUSTESNIIF"})
        EXPECT_EQ(filas(t, id(QStringLiteral("N1"))), esperadas(mesesDesde(4), QStringLiteral("- - - - - -"))) << t;
}

// A refused quantity or code creates nothing and keeps the dialog open with the focus on the box.
TEST_F(CopiarBienTest, TheStartCodeAndTheQuantityAreRequired) {
    struct Caso {
        const char* codigo;
        const char* cantidad;
        const char* mensaje;
        const char* foco;
    } casos[] = {{"", "1", "Debe asignar el Código inicial..", "EdCodigo"},
                 {"N1", "0", "Debe asignar la cantidad de articulos a crear ...", "Edcantidad"},
                 {"N1", "2x", "Debe digitar un valor numérico!!", "Edcantidad"},
                 {"N1", "", "Debe digitar un valor numérico!!", "Edcantidad"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        EXPECT_FALSE(copiar(QString::fromLatin1(c.codigo), QString::fromLatin1(c.cantidad)).accepted);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_foco, QString::fromLatin1(c.foco));
    }
    EXPECT_EQ(copias(), QStringList());
    // Below 0 nothing is made and the dialog closes.
    m_ui.clearCalls();
    EXPECT_TRUE(copiar(QStringLiteral("N1"), QStringLiteral("-2")).accepted);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(copias(), QStringList());
}

// The code after the first copy is taken: the copying stops there, the first copy whole.
TEST_F(CopiarBienTest, AStartCodeWhoseNextCodeExistsStopsWithTheEarlierCopiesWhole) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES ('B002')"));
    const auto filasTotales = [&] {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM SALAJUSTES) + (SELECT COUNT(*) "
                                   "FROM SALAJUSTESNIIF) FROM RDB$DATABASE"))
            .toInt();
    };
    const int antes = filasTotales();
    EXPECT_FALSE(copiar(QStringLiteral("B001"), QStringLiteral("3")).accepted);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("advertencia al Insertar.  Registro ya Existente."));
    EXPECT_EQ(m_foco, QStringLiteral("EdCodigo")) << "the dialog stays open";
    EXPECT_EQ(copias(), (QStringList{"B002", "B001"})) << "B003 not made";
    const qsizetype meses = mesesDesde(3).size();
    EXPECT_EQ(filas("SALAJUSTES", id(QStringLiteral("B001"))).size(), meses);
    EXPECT_EQ(filas("SALAJUSTESNIIF", id(QStringLiteral("B001"))).size(), meses);
    EXPECT_EQ(filasTotales(), antes + 2 * meses) << "no row of the refused copy";
    EXPECT_TRUE(m_material.locate(QStringLiteral("CODIGO"), {QStringLiteral("B001")}))
        << "the card shows the copy made";
}

TEST_F(CopiarBienTest, ALockedPeriodOrAMissingRightCopiesNothing) {
    cerrarPeriodo();
    EXPECT_FALSE(copiar(QStringLiteral("N1"), QStringLiteral("2")).accepted);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")});
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("01"));
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = '041'"));
    m_ui.clearCalls();
    EXPECT_FALSE(copiar(QStringLiteral("N1"), QStringLiteral("2")).accepted);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Operación de Insertar Articulos No Válida para el Usuario")});
    EXPECT_EQ(copias(), QStringList());
}

} // namespace
