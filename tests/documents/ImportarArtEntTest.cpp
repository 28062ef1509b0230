/*
 * Tests the dialog that brings the assets of an entry into an exit. Its document button shows a
 * list of entries, copies the chosen prefix and number into two boxes and opens the checklist with
 * them. Both of those windows are answered from m_ui, so answers are queued before the click. What
 * the checklist would then offer and insert is checked on TImportarBienes, set up by hand with the
 * same values.
 */
#include "documents/U_ImportarArtEnt.h"
#include "documents/U_ReglasImpArtxEnt.h"
#include "tests/documents/SalidasPrueba.h"

#include <QPushButton>

namespace {

// A pending exit into service 0001 of March 10 and the entries of prefix "00": 0100 of March 1,
// posted, with A001 (entered at 77, still in the main warehouse), A002 (entered at 88, meanwhile
// in S1) and A003 (in the warehouse, already a line of the exit); 0200 posted after the exit, 0300
// pending and 0400 the system's own, all before it.
class ImportarArtEnt : public SalidasVentana {
protected:
    void SetUp() override {
        SalidasVentana::SetUp();
        m_otra = articulo("A003", "LAMPARA");
        // Just these two assets get a warehouse balance. A002 goes without one, which later keeps
        // it off the candidates although entry 0100 has a line for it.
        for (int matId : {m_silla, m_otra})
            saldo(matId, servicio("BOD"), {.enServicio = QStringLiteral("N")});
        m_salida = salida("0001", "ES");
        linea(m_salida, m_otra, 5);
        // The costs 77, 88 and 99 occur nowhere else in the setup, so a cost found on the exit
        // shows which entry line it came from.
        const int e = entrada("0100", QDate(2024, 3, 1), true);
        linea(e, m_silla, 77);
        linea(e, m_mesa, 88);
        linea(e, m_otra, 99);
        // This entry and the next two each break a single listing rule: date, posting, system
        // flag. A lost filter would show up as one extra number.
        entrada("0200", QDate(2024, 3, 15), true);
        entrada("0300", QDate(2024, 3, 2), false);
        const int sistema = entrada("0400", QDate(2024, 3, 3), true);
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET DELSISTEMA = 'S' WHERE TRANSAID = ?"), {sistema});
        // The dialog is built as a member before SetUp runs, so it learns its exit here, ahead of
        // the first click.
        m_dialogo.IdSalida = QString::number(m_salida);
    }
    // Posting is imitated by copying the document's date into FECHASENTAD; a pending entry leaves
    // that column alone.
    int entrada(const char* numero, const QDate& fecha, bool asentada) {
        const int id = documento(TTipoMov::EN, QString::fromLatin1(numero), QStringLiteral("00"), fecha);
        if (asentada)
            m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = FECHA WHERE TRANSAID = ?"), {id});
        return id;
    }
    // The last arguments the checklist was shown with.
    QVariantMap lista() const {
        // Later calls overwrite earlier ones. The map stays empty if the checklist was never
        // shown, which the last test relies on.
        QVariantMap a;
        for (const interaction::Call& c : m_ui.calls())
            if (c.kind == interaction::Call::Kind::Modal && c.name == u"TImpArtxEnt")
                a = c.arguments;
        return a;
    }
    // The list hands back the prefix under "codigo" and the number under "nombre".
    static interaction::ModalResult elegido(const char* prefijo, const char* numero) {
        return {true,
                {{QStringLiteral("codigo"), QString::fromLatin1(prefijo)},
                 {QStringLiteral("nombre"), QString::fromLatin1(numero)}}};
    }

    int m_otra = 0;
    int m_salida = 0;
    TImportarArtEnt m_dialogo{m_global};
};

TEST_F(ImportarArtEnt, OnlyPostedEntriesUpToTheExitAndNotTheSystemsAreListedAndTheChosenOneLoaded) {
    // One click runs both windows in turn, so both answers have to be waiting: first the list,
    // then the checklist.
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), elegido("00", "0100"));
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    m_dialogo.BtnDocumento->click();
    EXPECT_EQ(Columna(m_dialogo.Entradas(), "NUMERO"), QStringList{"0100"});
    EXPECT_EQ(m_dialogo.EdCodPrefijo->text(), QStringLiteral("00"));
    EXPECT_EQ(m_dialogo.EdNumero->text(), QStringLiteral("0100"));
    const QVariantMap a = lista();
    EXPECT_EQ(a.value(QStringLiteral("tipoBusqueda")).toString(), QStringLiteral("ES"));
    EXPECT_EQ(a.value(QStringLiteral("entradaNumero")).toString(), QStringLiteral("0100"));
    EXPECT_EQ(a.value(QStringLiteral("idDocumento")).toString(), QString::number(m_salida));
    EXPECT_TRUE(a.value(QStringLiteral("candidatosCargados")).toBool());

    // The checklist offers what is still in the warehouse and not on the exit, valued as entered.
    TImportarBienes bienes(m_global);
    bienes.Accion = QStringLiteral("INSERTAR");
    bienes.IdDocumento = QString::number(m_salida);
    bienes.TipoBusqueda = QStringLiteral("ES");
    bienes.EntradaPrefijo = QStringLiteral("00");
    bienes.EntradaNumero = QStringLiteral("0100");
    const std::vector<TCandidato> candidatos = bienes.Buscar(TCriterioBienes::Codigo, QStringLiteral("*"));
    // Of the entry's three lines, A002 has no warehouse balance and A003 is already on the exit,
    // which leaves A001.
    ASSERT_EQ(candidatos.size(), 1u);
    EXPECT_EQ(candidatos.front().Codigo, QStringLiteral("A001"));
    EXPECT_EQ(bienes.Insertar(candidatos), 0);
    // The query names the document as well as the asset, because entry 0100 holds a line for A001
    // too. The exit's line must carry the entered 77.
    EXPECT_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT COSTOU FROM DETRANSA WHERE TRANSAID = ? AND MATID = ?"), {m_salida, m_silla})
            .toDouble(),
        77.0);
}

TEST_F(ImportarArtEnt, TheNumberIsCutToTenAndAListClosedWithoutChoiceKeepsTheBoxes) {
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), elegido("00", "01234567890123"));
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    m_dialogo.BtnDocumento->click();
    // Of the fourteen digits the first ten are kept.
    EXPECT_EQ(m_dialogo.EdNumero->text(), QStringLiteral("0123456789"));
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {false, {}});
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    m_dialogo.BtnDocumento->click();
    EXPECT_EQ(m_dialogo.EdCodPrefijo->text(), QStringLiteral("00"));
    EXPECT_EQ(m_dialogo.EdNumero->text(), QStringLiteral("0123456789"));
    // The number box is still filled after the list was closed, so the complaint about an empty
    // number does not appear.
    EXPECT_TRUE(m_ui.messages().empty());
}

TEST_F(ImportarArtEnt, WithoutNumberNeitherTheListNorTheAcceptanceGoOn) {
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {false, {}});
    m_dialogo.BtnDocumento->click();
    m_dialogo.BtnAceptar->click();
    // The same message comes twice, once for each button.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Debe Ingresar el número del documento"),
                                                QStringLiteral("Debe Ingresar el número del documento")}));
    EXPECT_TRUE(lista().isEmpty());
    // The result stays at 0, so the accept button did not accept the dialog.
    EXPECT_EQ(m_dialogo.result(), 0);
}

} // namespace
