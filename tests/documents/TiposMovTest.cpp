#include "documents/U_DatosDocumentos.h"
#include "tests/documents/DocumentoPrueba.h"

#include <gtest/gtest.h>

#include <QSet>

// What the forms rely on: a stored TIPOMOV, blanks and all, finds its kind, and no two kinds share
// a code; each caption a form lists leads to one code and that code back to the caption, blanks
// around a stored code ignored; a caption or code of another kind leads nowhere.
TEST(TiposMov, StoredCodesFindTheirKindAndEveryListedCaptionMapsToOneCodeAndBack) {
    QSet<QString> codigos;
    for (const TTipoDocumento& t : TiposDocumento()) {
        SCOPED_TRACE(t.codigo);
        codigos.insert(t.Codigo());
        EXPECT_EQ(TipoMovDeCodigo(QString(u' ' + t.Codigo() + u' ')), t.tipo);
        QSet<QString> propios;
        for (const TSubtipo& s : t.subtipos) {
            const QString titulo = QString::fromUtf8(s.titulo);
            const QString codigo = CodigoSubtipo(t.tipo, titulo);
            ASSERT_FALSE(codigo.isEmpty()) << s.titulo;
            propios.insert(codigo);
            EXPECT_EQ(TituloSubtipo(t.tipo, QString(codigo + u' ')), titulo);
        }
        EXPECT_EQ(propios.size(), static_cast<qsizetype>(t.subtipos.size())) << "one code per caption";
        EXPECT_TRUE(CodigoSubtipo(t.tipo, u"Sin Subtipo Alguno").isEmpty());
        EXPECT_TRUE(TituloSubtipo(t.tipo, u"ZZ").isEmpty());
    }
    EXPECT_EQ(codigos.size(), static_cast<qsizetype>(TiposDocumento().size()));
    EXPECT_FALSE(TipoMovDeCodigo(u"NV").has_value()) << "novelties are numbered but are no document";
}

// Through the entries' own rules: each caption the entry form lists, chosen and saved, is stored
// as the code that shows that caption again.
class SubtiposEntrada : public DocumentoPrueba {};

TEST_F(SubtiposEntrada, EachCaptionTheEntryFormListsIsSavedAsTheCodeThatShowsItAgain) {
    TDocumento& d = m_documentos->Documento(TTipoMov::EN);
    abrir(TTipoMov::EN);
    m_vista.setText("Edservicio", "BOD");
    int numero = 0;
    for (const TSubtipo& s : TipoDocumento(TTipoMov::EN).subtipos) {
        const QString titulo = QString::fromUtf8(s.titulo);
        SCOPED_TRACE(titulo.toStdString());
        m_vista.setText("cmbtipo", titulo);
        m_ui.clearCalls();
        const QString documento = QStringLiteral("%1").arg(++numero, 3, 10, QLatin1Char('0'));
        nuevo(d, documento);
        EXPECT_THROW(d.Cabecera.post(), data::Abort);
        EXPECT_TRUE(m_ui.messages().empty()) << m_ui.messageTexts().join(u'|').toStdString();
        const QString guardado = m_datos.BDActual
                                     .scalar(QStringLiteral("SELECT TIPOSAL FROM TRANSA WHERE TRANSAID = (SELECT "
                                                            "MAX(TRANSAID) FROM TRANSA WHERE TIPOMOV = 'EN')"))
                                     .toString();
        EXPECT_EQ(TituloSubtipo(TTipoMov::EN, guardado), titulo) << guardado.toStdString();
    }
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
