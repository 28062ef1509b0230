/*
 * Drives the asset checklist in its adding mode INSERTAR and its removing mode ELIMINAR, checking
 * what the list offers and which lines end up in DETRANSA. Tests on the real window open it
 * through m_ventanas and work its widgets in a callback while it is shown. Tests on the calling
 * windows queue an answer on m_ui and inspect the recorded arguments instead. One further test
 * asks TImportarBienes for candidates with no window at all. Callbacks and answers must be in
 * place before the show or click that uses them.
 */
#include "tests/documents/VentanaDocumentoPrueba.h"

#include "documents/U_ImpArtxEnt.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QToolButton>

namespace {

// The checklist on a pending transfer from S1, whose assets A001 and A002 stand in S1 in March,
// valued 100 and 200.
class ImpArtxEntTest : public VentanaDocumentoPrueba {
protected:
    void SetUp() override {
        VentanaDocumentoPrueba::SetUp();
        // Ties the form to the name that mostrar() later passes to show(), so it has to run before
        // a test opens the checklist.
        RegistrarImpArtxEnt(m_ventanas, m_global);
        m_id = documento(TTipoMov::TR, QStringLiteral("0001"));
        // The two values differ so that lineas() can tell which balance row a line's cost was
        // taken from.
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 100 WHERE MATID = ?"), {m_silla});
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 200 WHERE MATID = ?"), {m_mesa});
    }
    // The step is handed over first because show() returns only when the window has closed. Each
    // step therefore ends by closing the window itself, with Escape, Cancel or Accept.
    interaction::ModalResult mostrar(const char* accion, std::function<void(QWidget&)> paso) {
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QStringLiteral("TImpArtxEnt"), {{QStringLiteral("accion"), QString::fromLatin1(accion)},
                                                               {QStringLiteral("idDocumento"), QString::number(m_id)},
                                                               {QStringLiteral("servicio"), servicio("S1")}});
    }
    // Reads the codes from the visible rows. A row is fixed-width text with the code padded to 30
    // characters, so the first 30, trimmed, give "A001" without the name.
    static QStringList items(QWidget& v) {
        QStringList codigos;
        auto* lista = Hijo<QListWidget>(v, "lstArticulos");
        for (int i = 0; i < lista->count(); ++i)
            codigos << lista->item(i)->text().left(30).trimmed();
        return codigos;
    }
    static void buscar(QWidget& v, int criterio, const QString& texto) {
        Hijo<QLineEdit>(v, "EdFiltro")->setText(texto);
        Hijo<QComboBox>(v, "cmbPor")->setCurrentIndex(criterio);
        Hijo<QPushButton>(v, "btnBuscar")->click();
    }
    // The row counts within the list as last filtered, so after a search row 0 is its first hit.
    static void marcar(QWidget& v, int fila) {
        Hijo<QListWidget>(v, "lstArticulos")->item(fila)->setCheckState(Qt::Checked);
    }
    // Gives lines such as "A001=100", sorted by code so that insertion order does not matter.
    // There is no filter on the document, so a test must not leave lines on a second one.
    QStringList lineas() {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT m.CODIGO || '=' || CAST(d.COSTOU AS INTEGER) FROM DETRANSA d JOIN "
                                             "MATERIAL m ON m.MATID = d.MATID ORDER BY m.CODIGO"));
    }

    interaction::ModalWindows m_ventanas;
    int m_id = 0;
};

TEST_F(ImpArtxEntTest, ASearchWithoutCriterionIsRefused) {
    mostrar("INSERTAR", [&](QWidget& v) {
        EXPECT_TRUE(items(v).isEmpty()) << "adding opens empty";
        // The text alone would match both assets, but the criterion box is left untouched, so the
        // search has to stop at the message.
        Hijo<QLineEdit>(v, "EdFiltro")->setText(QStringLiteral("*"));
        Hijo<QPushButton>(v, "btnBuscar")->click();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{texto("Debe Seleccionar Un Criterio de Búsquedad")});
        EXPECT_TRUE(items(v).isEmpty());
        QTest::keyClick(Hijo<QLineEdit>(v, "EdFiltro"), Qt::Key_Escape);
    });
}

// Two sessions share one final check: the first ticks a row and cancels, the second accepts with
// no row ticked. Neither may leave a line in DETRANSA.
TEST_F(ImpArtxEntTest, CancelOrNothingTickedWritesNothing) {
    EXPECT_FALSE(mostrar("INSERTAR", [&](QWidget& v) {
                     buscar(v, 0, QStringLiteral("*"));
                     EXPECT_EQ(items(v), (QStringList{"A001", "A002"}));
                     marcar(v, 0);
                     Hijo<QPushButton>(v, "BtnCancelar")->click();
                 }).accepted);
    mostrar("INSERTAR", [&](QWidget& v) {
        EXPECT_TRUE(items(v).isEmpty()) << "emptied by the last writing";
        // Criterion 1 searches by name and ignores case: "sil" finds SILLA.
        buscar(v, 1, QStringLiteral("sil"));
        EXPECT_EQ(items(v), QStringList{"A001"});
        Hijo<QPushButton>(v, "BtnAceptar")->click();
    });
    EXPECT_TRUE(lineas().isEmpty());
}

TEST_F(ImpArtxEntTest, TickedAssetsAreAddedInOneGoAndAnAssetOnTheDocumentIsNeverOffered) {
    linea(m_id, m_silla, 100);
    m_ui.clearCalls();
    mostrar("INSERTAR", [&](QWidget& v) {
        buscar(v, 0, QStringLiteral("*"));
        EXPECT_EQ(items(v), QStringList{"A002"});
        EXPECT_EQ(Hijo<QListWidget>(v, "lstArticulos")->item(0)->text(),
                  QStringLiteral("A002").leftJustified(30, u' ') + QStringLiteral("MESA").leftJustified(42, u' '));
        // Ticks the whole list at once. It holds one row here, which is why the progress below
        // runs from 0/1 to 1/1.
        Hijo<QCheckBox>(v, "chkTodos")->click();
        Hijo<QPushButton>(v, "BtnAceptar")->click();
    });
    // A001 was on the document beforehand; A002 gets its 200 from the VALORCOMP set in SetUp.
    EXPECT_EQ(lineas(), (QStringList{"A001=100", "A002=200"}));
    EXPECT_EQ(m_ui.progress(),
              (QStringList{QStringLiteral("progress \"Insertando Bienes\" \" Un momento por favor\" 0/1"),
                           QStringLiteral("progress 1/1"), QStringLiteral("progress hidden")}));
    // Another service's asset is not offered.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
    // With the lines deleted both assets could be offered again, so A002 can drop out only because
    // of its new service.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ? WHERE MATID = ?"),
                             {servicio("S2"), m_mesa});
    mostrar("INSERTAR", [&](QWidget& v) {
        buscar(v, 2, QStringLiteral("S"));
        EXPECT_EQ(items(v), QStringList{"A001"});
        QTest::keyClick(Hijo<QLineEdit>(v, "EdFiltro"), Qt::Key_Escape);
    });
}

TEST_F(ImpArtxEntTest, RemovalOffersTheDocumentsOwnAssets) {
    linea(m_id, m_silla, 100);
    linea(m_id, m_mesa, 200);
    mostrar("ELIMINAR", [&](QWidget& v) {
        // Unlike adding, removal opens already filled, with no search needed.
        EXPECT_EQ(items(v), (QStringList{"A001", "A002"}));
        buscar(v, 1, QStringLiteral("MES"));
        EXPECT_EQ(items(v), QStringList{"A002"});
        // The search has narrowed the list to A002, so row 0 is that asset and not A001.
        marcar(v, 0);
        Hijo<QPushButton>(v, "BtnAceptar")->click();
    });
    EXPECT_EQ(lineas(), QStringList{"A001=100"});
}

TEST_F(ImpArtxEntTest, TheWindowsImportNeedsTheModifyRightAndOffersTheOriginsAssets) {
    TTraslados& t = traslados();
    quitarDerecho("142");
    t.btnImportar->click();
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("Operación de ")));
    derecho(QStringLiteral("142"));
    m_ui.clearCalls();
    // The checklist is merely answered here, not run; what counts is the set of arguments the
    // window passes to it.
    m_ui.answerModal(QStringLiteral("TImpArtxEnt"), {true, {}});
    t.btnImportar->click();
    ASSERT_EQ(m_ui.calls().size(), 1u) << m_ui.transcript().join(u'\n').toStdString();
    const QVariantMap a = m_ui.calls().front().arguments;
    EXPECT_EQ(a.value(QStringLiteral("accion")).toString(), QStringLiteral("INSERTAR"));
    EXPECT_EQ(a.value(QStringLiteral("idDocumento")).toInt(), m_id);
    EXPECT_EQ(a.value(QStringLiteral("servicio")).toInt(), servicio("S1"));
    // A posted document's removal is refused with the kind's message.
    posted(m_id);
    // The posting was written behind the open window's back, so its data set must be read again
    // before the button can see it.
    t.DataSet()->refresh();
    m_ui.clearCalls();
    t.btnEliminarBienes->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Traslado Asentado. No puede eliminar Bienes.")});
}

TEST_F(ImpArtxEntTest, TheChangeOfResponsiblesPickerOffersOnlyTheDeliverersAssets) {
    // Puts A002 under another person than the deliverer, LUIS GOMEZ, which leaves A001 as the sole
    // asset to offer.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = ? WHERE MATID = ?"),
                             {tercero("100"), m_mesa});
    documento(TTipoMov::CR, QStringLiteral("0001"));
    Tcambioresp& c = cambio();
    c.btnLista->click();
    c.DBNavigatorDe->btnClick(ui::NavigateButton::Insert);
    m_ui.clearCalls();
    // The answer carries just the code. The name and the cost of 100 checked further down have to
    // be filled in by the window.
    m_ui.answerModal(QStringLiteral("TfrmMaestraSel"), {true, {{QStringLiteral("codigo"), QStringLiteral("A001")}}});
    QTest::keyClick(c.EdArticulo, Qt::Key_Space);
    ASSERT_FALSE(m_ui.calls().empty());
    const QVariantMap a = m_ui.calls().front().arguments;
    EXPECT_EQ(a.value(QStringLiteral("titulo")).toString(), QStringLiteral("Bienes de LUIS GOMEZ      "));
    // The data set travels as a void pointer, so the cast must name the very type that was stored.
    // It is read after the picker was answered and must still be alive then.
    auto* ofrecidos = static_cast<data::ClientDataSet*>(a.value(QStringLiteral("dataset")).value<void*>());
    EXPECT_EQ(Columna(*ofrecidos, "CODIGO"), QStringList{"A001"});
    EXPECT_EQ(c.EdArticulo->text(), QStringLiteral("A001"));
    EXPECT_EQ(c.lblArticulo->text(), QStringLiteral("SILLA"));
    EXPECT_DOUBLE_EQ(c.DataSetDe()->value(u"COSTOU").toDouble(), 100.0);
    c.DBNavigatorDe->btnClick(ui::NavigateButton::Cancel);
}

} // namespace

namespace {

TEST_F(ImpArtxEntTest, TheAddingModesOfferTheirOwnCandidates) {
    db::Attachment& b = m_datos.BDActual;
    const int nueva = articulo("A003", "ARCHIVADOR");
    saldo(nueva, servicio("S1"), {.responsable = tercero("200")});
    // A start in April 2024 is later than the March document, so A003 is held back although it is
    // not written off.
    b.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '04', ANOINI = 2024 WHERE MATID = ?"), {nueva});
    b.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-02-01' WHERE MATID IN (?, ?)"), {m_silla, m_mesa});
    b.execute(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'S' WHERE MATID = ?"), {m_mesa});
    TImportarBienes bienes(m_global);
    bienes.Accion = QStringLiteral("INSERTAR");
    bienes.IdDocumento = QString::number(m_id);
    // Captures bienes by reference, so each call searches with the mode and restriction set at
    // that moment.
    const auto codigos = [&] {
        QStringList c;
        for (const TCandidato& f : bienes.Buscar(TCriterioBienes::Codigo, QStringLiteral("*")))
            c << f.Codigo;
        return c;
    };
    // Not written off and started on or before March: none of the three.
    EXPECT_TRUE(codigos().isEmpty());
    // Moving the start to March itself admits A003: the limit includes the document's own month.
    b.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '03' WHERE MATID = ?"), {nueva});
    EXPECT_EQ(codigos(), QStringList{"A003"});
    // Written off without confirmation.
    bienes.TipoBusqueda = QStringLiteral("RB");
    // A002 is out because its write-off is confirmed, and A003 because it has none.
    EXPECT_EQ(codigos(), QStringList{"A001"});
    // A restriction to another service leaves none.
    bienes.Restriccion = {TRestriccionBienes::Columna::Servicio, servicio("S2")};
    EXPECT_TRUE(codigos().isEmpty());
}

} // namespace
