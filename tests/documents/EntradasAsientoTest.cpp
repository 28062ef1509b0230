/*
 * Posts and reverses an entry by clicking the window's own buttons, then compares the entry's
 * state, its vouchers and the audit rows. The fixture grants the rights and prepares the entry; a
 * test then adjusts the header, and only afterwards calls ventana(), which builds a new window
 * over the data as it stands. One further test only looks up the components dialog by its
 * registered name.
 */
#include "tests/posting/EntradaPrueba.h"

#include "documents/U_DatosDocumentos.h"
#include "documents/U_DeEntradaActComp.h"
#include "documents/U_Entradas.h"
#include "tests/support/VentanaPrueba.h"

#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QPushButton>

namespace {

// The donation entry of EntradaPrueba on its window, posted and reversed through the entry engine,
// with integration on; ANA holds the rights of entries.
class EntradasAsiento : public EntradaPrueba {
protected:
    void SetUp() override {
        EntradaPrueba::SetUp();
        // Each right is stored as 190 plus the action, so action 1 becomes code 191 and action 8
        // becomes 198.
        for (int accion : {1, 2, 4, 6, 7, 8})
            sql(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                {QString::number(190 + accion)});
        encabezado("DESTINO", Bodega);
        activo({});
    }
    // The window goes first because it was given *m_documentos, and both go before the base tears
    // down what they refer to.
    void TearDown() override {
        m_ventana.reset();
        m_documentos.reset();
        EntradaPrueba::TearDown();
    }
    // The window as the program registers it for its menu item.
    TEntradas& ventana() {
        // A second call in one test must drop the old window before the data object it uses is
        // replaced.
        m_ventana.reset();
        m_documentos = std::make_unique<TDatosDocumentos>(m_global, &m_ac);
        TVentanas ventanas;
        RegistrarEntradas(ventanas, m_global, m_ac, *m_documentos);
        // m_ventana takes over the window, which has to outlive the local registry that made it.
        m_ventana.reset(qobject_cast<TEntradas*>(ventanas.Ventana(QStringLiteral("TEntradas"), nullptr)));
        EXPECT_NE(m_ventana, nullptr);
        MostrarActiva(*m_ventana);
        return *m_ventana;
    }

    std::unique_ptr<TDatosDocumentos> m_documentos;
    std::unique_ptr<TEntradas> m_ventana;
};

TEST_F(EntradasAsiento, AnImportedEntryPostsFromTheWindowWithoutVoucherAndAnotherWithIt) {
    const struct {
        const char* importado;
        int comprobantes;
    } casos[] = {{"S", 0}, {"N", 1}};
    // The second round posts the same entry that the first has reversed, so a failed reversal
    // would also spoil the next case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importado);
        encabezado("IMPORTADO", QString::fromLatin1(c.importado));
        TEntradas& v = ventana();
        m_ui.clearCalls();
        v.btnAsentar->click();
        EXPECT_TRUE(asentada()) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(comprobantesDe("EN"), c.comprobantes);
        EXPECT_FALSE(v.DataSet()->value(u"FECHASENTAD").isNull()) << "the header refreshed";
        EXPECT_EQ(auditoria().last(), QStringLiteral("Asentar Entrada No. 0005"));
        // Counted after posting, so that the reversal has to add exactly one row, whether or not
        // there was a voucher to remove.
        const qsizetype filas = auditoria().size();
        v.btnReversar->click();
        EXPECT_FALSE(asentada()) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(comprobantesDe("EN"), 0);
        EXPECT_EQ(auditoria().size(), filas + 1);
        EXPECT_EQ(auditoria().last(), QStringLiteral("Reversar Entrada No. 0005"));
    }
}

TEST_F(EntradasAsiento, AnEntryTheEngineRefusesStaysPendingWithoutAuditRow) {
    encabezado("RECIBE", Pedro);
    // Taken after the header change, so that the comparison covers only what the click did.
    const QStringList antes = estado();
    TEntradas& v = ventana();
    v.btnAsentar->click();
    EXPECT_FALSE(m_ui.messages().empty());
    EXPECT_FALSE(asentada());
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(v.DataSet()->value(u"FECHASENTAD").isNull());
    EXPECT_FALSE(auditoria().contains(QStringLiteral("Asentar Entrada No. 0005")));
}

TEST_F(EntradasAsiento, TheComponentsDialogIsRegisteredByName) {
    m_documentos = std::make_unique<TDatosDocumentos>(m_global, &m_ac);
    interaction::ModalWindows ventanas;
    RegistrarDeEntradaActComp(ventanas, m_global, *m_documentos);
    EXPECT_TRUE(ventanas.contains(QStringLiteral("TDeEntradaActComp")));
}

} // namespace
