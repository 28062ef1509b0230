#include "documents/U_DatosDocumentos.h"
#include "tests/documents/DocumentoPrueba.h"

#include <gtest/gtest.h>

TEST(TiposMov, EveryCodeNamesItsKindAndSubKindsMapBothWaysInTheirFormsOrder) {
    const struct {
        TTipoMov tipo;
        const char* codigos;
    } casos[] = {
        {TTipoMov::SA, "BJ TR HU PE CO LS ES DO RE AJ PV TF SB"},
        {TTipoMov::EN, "FC DO CO RE IN OT TI TF"},
        {TTipoMov::CG, "R B S"},
        {TTipoMov::CS, "BJ RE TR HU PE CO DO AJ"},
        {TTipoMov::RB, "BJ TR HU PE RE AJ"},
        {TTipoMov::TR, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(TipoDocumento(c.tipo).codigo);
        QStringList codigos;
        for (const TSubtipo& s : TipoDocumento(c.tipo).subtipos) {
            codigos << QString::fromLatin1(s.codigo);
            EXPECT_EQ(CodigoSubtipo(c.tipo, TituloSubtipo(c.tipo, QString::fromLatin1(s.codigo))),
                      QString::fromLatin1(s.codigo));
        }
        EXPECT_EQ(codigos.join(u' '), QString::fromLatin1(c.codigos));
    }
    EXPECT_EQ(TituloSubtipo(TTipoMov::EN, u" RE "), QStringLiteral("Reposición"));
    EXPECT_EQ(TituloSubtipo(TTipoMov::CS, u"RE"), QStringLiteral("Por Responsabilidad"));
    EXPECT_TRUE(TituloSubtipo(TTipoMov::RB, u"CO").isEmpty()) << "a reactivation has no loan for use";
    EXPECT_TRUE(CodigoSubtipo(TTipoMov::SA, u"Compras").isEmpty());

    QStringList todos;
    for (const TTipoDocumento& t : TiposDocumento()) {
        todos << t.Codigo();
        EXPECT_EQ(TipoMovDeCodigo(QString(t.Codigo() + u' ')), t.tipo);
    }
    EXPECT_EQ(todos.join(u' '), QStringLiteral("SA EN TR CR EX VD CG RE TC TB SN CS RB DE CE UB AV"));
    EXPECT_FALSE(TipoMovDeCodigo(u"NV").has_value()) << "novelties are numbered but are no document";
}

class DatasetsDocumentos : public DocumentoPrueba {};

TEST_F(DatasetsDocumentos, EachPairIsFoundByItsNamesAndTheLinesFollowTheirHeader) {
    const char* pares[][2] = {{"TSalidas", "TDSalidas"},
                              {"TCambioresp", "TDCambioResp"},
                              {"TCambioEstima", "TDCambioEstima"},
                              {"TAvaluo", "TDAvaluo"}};
    for (const auto& p : pares) {
        SCOPED_TRACE(p[0]);
        data::ClientDataSet* cabecera = m_documentos->Dataset(QString::fromLatin1(p[0]));
        data::ClientDataSet* lineas = m_documentos->Dataset(QString::fromLatin1(p[1]));
        ASSERT_NE(cabecera, nullptr);
        ASSERT_NE(lineas, nullptr);
        EXPECT_EQ(lineas->master(), cabecera);
        EXPECT_EQ(m_documentos->Fuente(QString(u'D' + QString::fromLatin1(p[0]).mid(1)))->dataSet(), cabecera);
        EXPECT_EQ(m_documentos->Fuente(QString(u'D' + QString::fromLatin1(p[1]).mid(1)))->dataSet(), lineas);
    }
    EXPECT_EQ(m_documentos->Dataset(u"TSalidasX"), nullptr);
    EXPECT_EQ(m_documentos->Fuente(u"TSalidas"), nullptr);

    // The exits' list holds the working month's exits only; each shows its own lines.
    const int marzo = documento(TTipoMov::SA, QStringLiteral("001"));
    documento(TTipoMov::SA, QStringLiteral("002"), QStringLiteral("00"), QDate(2024, 4, 1));
    documento(TTipoMov::EN, QStringLiteral("001"));
    const int otro = documento(TTipoMov::SA, QStringLiteral("003"), QStringLiteral("00"), QDate(2024, 3, 31));
    linea(marzo, m_silla, 10);
    linea(otro, m_silla, 20);
    linea(otro, m_mesa, 30);
    TDocumento& d = abrir(TTipoMov::SA);
    EXPECT_EQ(Columna(d.Cabecera, "NUMERO"), (QStringList{"001", "003"}));
    EXPECT_EQ(Columna(d.Lineas, "COSTOU"), QStringList{"10"});
    EXPECT_EQ(Columna(d.Lineas, "codmat"), QStringList{"A001"});
    d.Cabecera.last();
    EXPECT_EQ(Columna(d.Lineas, "desmat"), (QStringList{"SILLA", "MESA"}));

    // A user with a prefix of his own sees only its documents.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'NORTE')"));
    documento(TTipoMov::SA, QStringLiteral("001"), QStringLiteral("01"));
    m_documentos->AbrirDocumentos(TTipoMov::SA, QStringLiteral("01"));
    EXPECT_EQ(Columna(d.Cabecera, "CODPREFIJO"), QStringList{"01"});
}
