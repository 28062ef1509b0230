#include "tests/documents/DocumentoPrueba.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include <gtest/gtest.h>

using interaction::Button;
using interaction::MessageKind;
using interaction::Result;

class LineaPorTipo : public DocumentoPrueba, public ::testing::WithParamInterface<TTipoMov> {
protected:
    const TTipoDocumento& tipo() const { return TipoDocumento(GetParam()); }
    bool ce() const { return GetParam() == TTipoMov::CE; }
    // The kind's form on a document of its own, 001, the working month's.
    TDocumento& conDocumento() {
        // The header is stored before the form opens, and its id is kept because total() would
        // otherwise look for TRANSAID 0.
        m_transaId = documento(GetParam(), QStringLiteral("001"));
        return abrir(GetParam());
    }
    // COSTOT, or COSTOTNIIF for the NIIF opening balances.
    QString total() {
        return m_datos.BDActual
            .scalar(GetParam() == TTipoMov::SN ? QStringLiteral("SELECT COSTOTNIIF FROM TRANSA WHERE TRANSAID = ?")
                                               : QStringLiteral("SELECT COSTOT FROM TRANSA WHERE TRANSAID = ?"),
                    {m_transaId})
            .toString();
    }
    int m_transaId = 0;
};

TEST_P(LineaPorTipo, ANewLineStartsAtZeroWhereTheKindCarriesAValue) {
    TDocumento& d = conDocumento();
    d.Lineas.append();
    EXPECT_EQ(d.Lineas.value(u"TRANSAID").toInt(), m_transaId) << "the line of the current header";
    // These kinds have no COSTOU field at all, which shows as a negative field index.
    const bool sinCosto = GetParam() == TTipoMov::DE || GetParam() == TTipoMov::CE || GetParam() == TTipoMov::UB;
    EXPECT_EQ(d.Lineas.fieldIndex(u"COSTOU") < 0, sinCosto);
    if (!sinCosto) {
        EXPECT_EQ(d.Lineas.value(u"COSTOU"), QVariant(0.0));
    }
    const int niif = d.Lineas.fieldIndex(u"COSTOUNIIF");
    if (niif >= 0) {
        // Where the field exists it starts at zero for SN alone; the other kinds leave it null,
        // which is not equal to 0.0.
        EXPECT_EQ(d.Lineas.value(niif), GetParam() == TTipoMov::SN ? QVariant(0.0) : QVariant());
    }
}

TEST_P(LineaPorTipo, TheAssetMustBeTypedExistAndBeOfTheUsersGroups) {
    // ANA may use only another group than the assets'.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('01', 'MUEBLES')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) SELECT 7, GRUPMATID "
                                            "FROM GRUPMAT WHERE CODIGO = '01'"));
    // A code of blanks, a code without an asset, and an existing asset of a group that is not
    // permitted. CE words each message its own way, and the comparison counts even the final
    // blanks.
    const struct {
        const char* codigo;
        QString mensaje;
    } casos[] = {
        {"   ", ce() ? QStringLiteral("Debe Digitar el Código del Artículo.")
                     : QStringLiteral("Debe digitar el código del Artículo ")},
        {"A999", ce() ? QStringLiteral("El Artículo no Existe.") : QStringLiteral("El Artículo no existe!! ")},
        {"A001", ce() ? QStringLiteral("El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario.")
                      : QStringLiteral("El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! ")},
    };
    TDocumento& d = conDocumento();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        m_ui.clearCalls();
        m_vista.setText(d.CajaArticulo, QString::fromLatin1(c.codigo));
        d.Lineas.append();
        completarLinea(d);
        EXPECT_THROW(d.Lineas.post(), data::Abort);
        EXPECT_EQ(m_ui.messages(), std::vector{Mensaje(MessageKind::Warning, c.mensaje)});
        EXPECT_EQ(m_vista.focused(), d.CajaArticulo);
        EXPECT_EQ(d.Lineas.state(), data::State::Insert);
        // A refused line stays in Insert, so it is dropped here before the next case appends its
        // own.
        d.Lineas.cancel();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 0);

    // Once the assets' group is his too, the asset is accepted.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) VALUES (7, ?)"),
                             {m_grupo});
    m_ui.clearCalls();
    d.Lineas.append();
    completarLinea(d);
    // A stored insert ends in Abort just as a refused one does, so the exception alone proves
    // nothing. The empty message list and the row counted below tell the two apart.
    EXPECT_THROW(d.Lineas.post(), data::Abort) << "stored by its own insert";
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE MATID = ?"), {m_silla}), 1);
}

TEST_P(LineaPorTipo, AStoredLineIsAuditedAndRefreshesTheTotalOfTheKindsThatKeepOne) {
    TDocumento& d = conDocumento();
    // The blanks around the code are dropped: the line gets the table's id, and the audit text
    // ends in a plain A002.
    m_vista.setText(d.CajaArticulo, QStringLiteral(" A002 "));
    d.Lineas.append();
    completarLinea(d);
    // The NIIF opening balances total their NIIF values.
    for (const char* valor : {"COSTOU", "COSTOUNIIF"})
        if (d.Lineas.fieldIndex(QString::fromLatin1(valor)) >= 0)
            d.Lineas.setValue(QString::fromLatin1(valor), 125.5);
    EXPECT_THROW(d.Lineas.post(), data::Abort);
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(d.Lineas.state(), data::State::Browse);
    EXPECT_EQ(Columna(d.Lineas, "MATID"), QStringList{QString::number(m_mesa)});
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ? AND MATID = ?"), {m_transaId, m_mesa}),
        1);
    EXPECT_EQ(auditoria(), QStringList{QString::fromUtf8(tipo().insertaLinea) + QStringLiteral("A002")});
    const QString tot = QStringLiteral("ActualizarTot ") + QString::number(m_transaId);
    if (tipo().tiene(LlevaTotal)) {
        // The total is recalculated before the lookups are refreshed, and with a single line it
        // equals that line's 125.5.
        EXPECT_EQ(m_llamadas, (QStringList{tot, "ActualizaLookupDe"}));
        EXPECT_EQ(total(), QStringLiteral("125.5"));
    } else {
        EXPECT_EQ(m_llamadas, QStringList{"ActualizaLookupDe"});
        EXPECT_EQ(total(), QStringLiteral("0"));
    }
}

TEST_P(LineaPorTipo, AnEditedLineIsAuditedAndALineChangedFirstElsewhereIsRefused) {
    TDocumento& d = conDocumento();
    const int detalle = linea(m_transaId, m_silla, 10);
    // The line was written straight to the table, so the form has to read it before it can be
    // edited.
    d.Lineas.refresh();
    m_vista.setText(d.CajaArticulo, QStringLiteral("A002"));
    d.Lineas.edit();
    // Unlike an insert, an accepted edit returns normally from post.
    d.Lineas.post();
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT MATID FROM DETRANSA WHERE DETRANSAID = ?"), {detalle}), m_mesa);
    EXPECT_EQ(auditoria(), QStringList{QString::fromUtf8(tipo().editaLinea) + QStringLiteral("A002")});
    EXPECT_EQ(m_llamadas.contains(QStringLiteral("ActualizarTot ") + QString::number(m_transaId)),
              tipo().tiene(LlevaTotal));

    // Another user moves the line back to the chair first.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DETRANSA SET MATID = ? WHERE DETRANSAID = ?"), {m_silla, detalle});
    // The form still holds the table from its first edit while the row holds the chair. The edit
    // is refused even though the code typed is the one now stored.
    m_vista.setText(d.CajaArticulo, QStringLiteral("A001"));
    d.Lineas.edit();
    EXPECT_THROW(d.Lineas.post(), data::Abort);
    EXPECT_EQ(m_ui.messages().back().text, ce() ? QStringLiteral("Los Datos han sido Modificados por otro Usuario")
                                                : QStringLiteral("Los datos han sido modificados por otro usuario"));
    // The edit is given up, whereas a refused asset code leaves the line open for correction.
    EXPECT_EQ(d.Lineas.state(), data::State::Browse);
    EXPECT_EQ(Columna(d.Lineas, "MATID"), QStringList{QString::number(m_silla)}) << "refreshed";
}

TEST_P(LineaPorTipo, ADeletedLineIsAskedForAuditedAndTheTotalKept) {
    TDocumento& d = conDocumento();
    linea(m_transaId, m_silla, 10);
    linea(m_transaId, m_mesa, 20);
    // The total covers both lines before the delete, so the 20 expected at the end has to come
    // from the deletion recalculating it.
    m_documentos->ActualizarTotal(GetParam(), QString::number(m_transaId));
    d.Lineas.refresh();
    // The cursor is put on the line of A001, the code the audit row must name.
    d.Lineas.first();
    m_llamadas.clear();

    m_ui.answer(Result::No);
    EXPECT_THROW(d.Lineas.remove(), data::Abort);
    EXPECT_EQ(d.Lineas.recordCount(), 2);
    m_ui.answer(Result::Yes);
    d.Lineas.remove();
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    for (const auto& m : mensajes) {
        EXPECT_EQ(m.kind, MessageKind::Confirmation);
        EXPECT_EQ(m.text, ce() ? QStringLiteral("Eliminar Cambio de Estimación del Artículo?")
                               : QStringLiteral("Eliminar Artículo ?"));
        EXPECT_EQ(m.defaultButton, Button::No);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DETRANSA")), 1);
    // Two attempts leave one audit row, as the one answered No writes nothing.
    EXPECT_EQ(auditoria(), QStringList{QString::fromUtf8(tipo().textos->lineaBorrada) + QStringLiteral("A001")});
    if (tipo().tiene(LlevaTotal)) {
        EXPECT_EQ(total(), QStringLiteral("20"));
    }
    EXPECT_EQ(Columna(d.Lineas, "MATID"), QStringList{QString::number(m_mesa)});
}

INSTANTIATE_TEST_SUITE_P(Tipos, LineaPorTipo, ::testing::ValuesIn(TodosLosTipos()), NombreTipo);
