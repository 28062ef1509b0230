/*
 * Drives the third-party window with simulated keys and clicks and checks what comes out in the
 * messages, the dataset, the stored rows and the audit log. A typical test stores its rows, calls
 * abrir() to build the window for a company type, moves through list and record with buscar(),
 * mostrar() or nuevo(), and saves with F11 or cancels with Escape. The window and the tests share
 * one dataset, so ds() shows unsaved edits, while columna() and terceros() read the table itself.
 * One group answers the modal catalogues from a queue; TercerosSelectoresTest puts the catalogue
 * windows themselves behind the pickers. Answers and modal callbacks have to be prepared before
 * the key or click that opens the dialog.
 */
#include "catalogs/U_ModuloCatalogos.h"
#include "catalogs/U_RegistroCatalogos.h"
#include "catalogs/U_Terceros.h"
#include "catalogs/U_codcontable.h"
#include "platform/db/Statement.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/MensajesPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using testsupport::kOtroUsuario;

// The third-party window over a company database with a few rows in every catalogue its code
// boxes name, the rights of the user ANA and the working period 03/2024.
class TercerosTest : public EmpresaPrueba {
protected:
    // The rows go in through m_datos.BDActual, so the base set-up has to run first. Tests rely on
    // these exact codes: tercero() looks up the city "05001", and the picker tables expect each
    // code with its name.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        // The rights belong to user id 7. The rights test later switches to user "8", for whom
        // nothing is inserted here, and expects insert, edit and delete to be refused.
        for (const char* derecho : {"021", "022", "024"})
            b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                      {QString::fromLatin1(derecho)});
        b.execute(QStringLiteral("INSERT INTO CIUDANE (CODIGO, NOMBRE) VALUES ('05001', 'MEDELLIN')"));
        b.execute(QStringLiteral("INSERT INTO CIUDANE (CODIGO, NOMBRE) VALUES ('11001', 'BOGOTA')"));
        b.execute(QStringLiteral("INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('NOR', 'NORTE')"));
        b.execute(QStringLiteral("INSERT INTO CLASIFICA (CODIGO, NOMBRE) VALUES ('PRO', 'PROFESIONAL')"));
        b.execute(QStringLiteral("INSERT INTO SECCIONTER (CODSECCIONTER, NOMSECCIONTER) VALUES ('S1', 'SECCION UNO')"));
        b.execute(QStringLiteral("INSERT INTO GRUPOINT (CODGRUPOINT, NOMGRUPOINT) VALUES ('G1', 'GRUPO UNO')"));
        b.execute(QStringLiteral("INSERT INTO CARGO (CODCARGO, NOMCARGO, GRADO) VALUES ('AUX', 'AUXILIAR', 3)"));
        b.execute(
            QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('220501', 'PROVEEDORES NACIONALES')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('236540', 'RETENCION COMPRAS')"));
    }

    // Builds a fresh window, so a test may call this more than once. The old window is destroyed
    // first, and the company type is stored before the new one is constructed, because the
    // "Compras" page is shown only for type "P".
    void abrir(const QString& tipoEmpresa = QStringLiteral("O")) {
        m_form.reset();
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), tipoEmpresa);
        m_form = std::make_unique<TTerceros>(m_global, m_catalogos);
        m_form->show();
        m_form->activateWindow();
        // Focus checks need an active window, since QApplication::focusWidget() is null while no
        // window of the program has the focus. A failed ASSERT here leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    // A third party stored directly, with the city "05001"; its id.
    qint64 tercero(const QString& nit, const QString& nombre, const QString& nitTri = {}) {
        // Without a tax number of its own the third party gets its code in both columns:
        // tercero("8001", "ACME") stores "8001" as NIT and NITTRI. The city must already exist, as
        // the subselect gives NULL when it finds no row.
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO TERCEROS (NIT, TIPODOCIDEN, NITTRI, NOMBRE, INACTIVO, CIUDANEID) "
                           "VALUES (?, 'C', ?, ?, 'N', (SELECT CIUDANEID FROM CIUDANE WHERE CODIGO = '05001'))"),
            {nit, nitTri.isEmpty() ? nit : nitTri, nombre});
        // The insert names no TERID, so the id is read back by NIT. The code passed must therefore
        // be one that no other row has.
        return m_datos.BDActual.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"), {nit}).toLongLong();
    }

    // Reports a missing child by name but still returns the null pointer. EXPECT is used because
    // the ASSERT macros work only in functions that return void.
    template <class W> W* find(const QString& name) const {
        W* w = m_form->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(QString::fromLatin1(name)); }
    QLabel* label(const char* name) const { return find<QLabel>(QString::fromLatin1(name)); }
    // Looked up as a plain QWidget because the tests only send keys to it; the rows are read
    // through ds().
    QWidget* grid() const { return find<QWidget>(QStringLiteral("DBGdDatos")); }
    QLineEdit* busca() const { return box("EdBuscar"); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // The dataset lives in m_datos, not in the window, so it outlasts each window that abrir()
    // replaces.
    data::ClientDataSet& ds() { return m_datos.TTerceros; }

    // Back to the list from the record shown.
    void alaLista() {
        // Nothing is sent when the list is already showing, so the helper can be called whatever
        // state the previous step left.
        if (!m_form->ModoLista())
            QTest::keyClick(busca(), Qt::Key_Escape);
    }
    // Types a search in the list by the code: the first key starts it, the rest go to the box.
    void buscar(const QString& nit) {
        // The window opens searching by name, and F5 changes that to the code. For "8001" the grid
        // then gets "8" and the search box "001"; a code of one character leaves nothing for the
        // box, and Return runs the search as it is.
        QTest::keyClick(grid(), Qt::Key_F5);
        QTest::keyClicks(grid(), nit.left(1));
        QTest::keyClicks(busca(), nit.mid(1));
        QTest::keyClick(busca(), Qt::Key_Return);
    }
    // Searches a third party by its code in the list and opens its record.
    void mostrar(const QString& nit) {
        buscar(nit);
        // Checks that the search stopped on the wanted row before its record is opened; otherwise
        // the steps after it would edit another third party.
        ASSERT_EQ(ds().value(u"NIT").toString(), nit);
        QTest::keyClick(grid(), Qt::Key_Return);
        ASSERT_FALSE(m_form->ModoLista());
    }
    // Opens the third party's record, edits it and saves it with another tax number.
    void cambiarNitTri(const QString& nit, const QString& nitTri) {
        // The three steps depend on each other: the record is opened, F9 puts it in edit, and F11
        // saves from the box itself. Selecting all first makes the typed number replace the stored
        // one instead of being added to it.
        mostrar(nit);
        QTest::keyClick(busca(), Qt::Key_F9);
        auto* caja = box("DBNitTri");
        caja->selectAll();
        QTest::keyClicks(caja, nitTri);
        QTest::keyClick(caja, Qt::Key_F11);
    }
    // Starts a new third party from the list with its code and name typed; the focus is in the name.
    void nuevo(const QString& nit, const QString& nombre, int tipo = 0) {
        // Insert is pressed in the list, so the window must be in list mode; callers coming from a
        // record go back first. The state check confirms that the insert began before anything is
        // typed.
        QTest::keyClick(grid(), Qt::Key_Insert);
        ASSERT_EQ(ds().state(), data::State::Insert);
        QTest::keyClicks(box("EdCampo1"), nit);
        QTest::keyClick(box("EdCampo1"), Qt::Key_Return);
        find<QComboBox>(QStringLiteral("CBoxTipo"))->setCurrentIndex(tipo);
        // Return on the code has moved the focus to the kind of document. These three presses walk
        // CBoxTipo, DBNitTri and DBciudadexp and end in DBNombre, leaving the tax number
        // untouched. A change in the tab sequence breaks this helper, which the check below shows
        // at once.
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_EQ(focused(), box("DBNombre"));
        QTest::keyClicks(box("DBNombre"), nombre);
    }
    // The audit rows are in BDLog, apart from the company data. The query has no ORDER BY, so the
    // tests compare the whole list only where they expect one row or none, and otherwise use
    // contains() or count().
    QStringList auditoria() {
        QStringList filas;
        db::Statement q(m_datos.BDLog, QStringLiteral("SELECT DOCUMENTO FROM LogAudi"));
        q.execute();
        while (q.next())
            filas << q.asString(0);
        return filas;
    }
    // Counts in the table and not in the dataset, so a record that is only typed, or only gone
    // from the screen, does not mislead a test.
    int terceros(const QString& nit) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS WHERE NIT = ?"), {nit}).toInt();
    }
    QString columna(const QString& nit, const char* col) {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ") + QString::fromLatin1(col) +
                                              QStringLiteral(" FROM TERCEROS WHERE NIT = ?"));
        q.bind(nit);
        q.execute();
        return q.next() ? q.asString(0).trimmed() : QStringLiteral("<none>");
    }

    // Members are destroyed in reverse order, so the window goes before the catalogue module that
    // it was constructed with. Keep m_form after m_catalogos.
    TModuloCatalogos m_catalogos{m_datos, m_global};
    std::unique_ptr<TTerceros> m_form;
};

TEST_F(TercerosTest, OpensOnTheThirdPartyWithIdOneSearchingByName) {
    tercero(QStringLiteral("8001"), QStringLiteral("ACME"));
    abrir();
    // ACME is stored too, yet only one row is loaded: the window starts on the row with id 1, the
    // system's "00", and not on the whole table.
    EXPECT_EQ(ds().recordCount(), 1);
    EXPECT_EQ(ds().value(u"TERID").toInt(), 1);
    EXPECT_EQ(ds().value(u"NIT").toString(), QStringLiteral("00"));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("cboxBuscar"))->currentText(), QStringLiteral("Nombre"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("lbltitulo"))->text(), QStringLiteral("Tercero"));
    auto* paginas = find<QTabWidget>(QStringLiteral("PaginaDatos"));
    EXPECT_FALSE(paginas->isTabVisible(2)) << "\"Compras\" only for companies of type P";

    // Only the first character of "8001" is typed, so this also shows that part of a code is
    // enough to find the row.
    QTest::keyClick(grid(), Qt::Key_F5);
    QTest::keyClicks(grid(), QStringLiteral("8"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>(QStringLiteral("lbltitulo"))->text(), QStringLiteral("Modo Filtrado: CODIGO=8"));
    EXPECT_EQ(ds().value(u"NOMBRE").toString(), QStringLiteral("ACME"));

    // The code stays the search field from the previous search, so F5 is not pressed again. The
    // failed search must bring back both the rows and the title of the last successful one.
    QTest::keyClicks(grid(), QStringLiteral("X"));
    QTest::keyClick(busca(), Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Tercero no Encontrado!!!")});
    EXPECT_EQ(ds().value(u"NOMBRE").toString(), QStringLiteral("ACME")) << "the previous list is back";
    EXPECT_EQ(find<QLabel>(QStringLiteral("lbltitulo"))->text(), QStringLiteral("Modo Filtrado: CODIGO=8"));
}

// For CEDULA and NIT a dot is refused, one hyphen is accepted and a second hyphen is refused:
// "71234-5" passes while "71-234-5" does not. TARJETA and EXTRANJERIA take dots and several
// hyphens, as "T.1-2-3" shows. The two refusals differ in message kind as well as in text.
TEST_F(TercerosTest, IdentificationFormatByDocumentKind) {
    abrir();
    const QString punto = QStringLiteral("El Nro. de Identificación debe ser sin puntos y numérico !!");
    const QString guiones = QStringLiteral("Debe asignar un Nro. de Identificación válido !!");
    const struct {
        int tipo; // CEDULA, NIT, TARJETA, EXTRANJERIA
        const char* codigo;
        QString mensaje; // empty when accepted
        // Compared only when a message is expected; for the accepted codes the value has no
        // effect.
        interaction::MessageKind clase;
    } casos[] = {
        {0, "71.234", punto, interaction::MessageKind::Information},
        {0, "71234-5", {}, interaction::MessageKind::Warning},
        {0, "71-234-5", guiones, interaction::MessageKind::Warning},
        {1, "890.1", punto, interaction::MessageKind::Information},
        {1, "8901-2", {}, interaction::MessageKind::Warning},
        {1, "8-90-1", guiones, interaction::MessageKind::Warning},
        {2, "T.1-2-3", {}, interaction::MessageKind::Warning},
        {3, "E.9-8-7", {}, interaction::MessageKind::Warning},
    };
    for (const auto& c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        SCOPED_TRACE(codigo.toStdString());
        m_ui.clearCalls();
        // An accepted case leaves its record on show, so the next one has to go back to the list
        // before Insert can start a new third party.
        alaLista();
        nuevo(codigo, QStringLiteral("PERSONA ") + codigo, c.tipo);
        QTest::keyClick(box("DBNombre"), Qt::Key_F11);
        const auto mensajes = m_ui.messages();
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(mensajes.empty()) << m_ui.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(ds().state(), data::State::Browse);
            EXPECT_EQ(columna(codigo, "NITTRI"), codigo) << "the blank identification number took the code";
            // The index of the kind picks the stored letter from "CNTE": 0 gives C, 1 gives N, 2
            // gives T and 3 gives E. The order of the combo box entries and that of this string
            // must agree.
            EXPECT_EQ(columna(codigo, "TIPODOCIDEN"), QStringLiteral("CNTE").mid(c.tipo, 1));
            // The expected city is read from the "00" row, so the test does not depend on the id
            // the city happens to have.
            EXPECT_EQ(columna(codigo, "CIUDANEID"), columna(QStringLiteral("00"), "CIUDANEID"))
                << "a new third party starts with the city \"00\"";
            EXPECT_TRUE(auditoria().contains(QStringLiteral("Insertar Tercero No. ") + codigo));
        } else {
            // ASSERT stops the test here when there is no message, as the next lines read element
            // 0.
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0].text, c.mensaje);
            EXPECT_EQ(mensajes[0].kind, c.clase);
            EXPECT_EQ(ds().state(), data::State::Insert);
            EXPECT_EQ(focused(), box("EdCampo1"));
            EXPECT_EQ(terceros(codigo), 0);
            // The refused record is still being inserted. Escape drops it, so the next case starts
            // from Browse and no half-typed record remains.
            QTest::keyClick(box("EdCampo1"), Qt::Key_Escape);
            EXPECT_EQ(ds().state(), data::State::Browse);
        }
    }
}

// An asset counts as held when the balance row of 03/2024 names the third party, the asset's start
// is not after that month, it was not bought after 03/31 and it was not written off by then. A1
// and A2 meet all of this and are refused. Each of A3 to A7 breaks one condition and is accepted.
// A8 is written off, yet its exit for responsibility still blocks it, with a message of its own.
TEST_F(TercerosTest, InactivatingIsRefusedForAResponsibleOfAssetsInTheWorkingMonth) {
    db::Attachment& b = m_datos.BDActual;
    // The working month is 03/2024; its last day 03/31/2024.
    const struct {
        const char* nit;
        // An empty date does not release the asset: A2 has none and is refused. A5 is bought on
        // 2024-04-01, one day after the month ends, and does not count.
        const char* compra; // purchase date, yyyy-MM-dd, or empty
        // The last day of the month is included: A3, written off on 2024-03-31, is already
        // released, just like A4 from February.
        const char* baja;   // write-off date, or empty
        // Read together with anoIni. The working month itself counts, so A2 with 03/2024 is held,
        // while A6 with 04/2024 is not yet.
        const char* mesIni; // start month of the asset
        int anoIni;
        // The year of the balance row is fixed at 2024 in the insert below. A7 has its row in
        // "02", and a balance of an earlier month does not make the third party responsible now.
        const char* mesSaldo; // month of the balance row naming the third party
        // Set only for A8, whose write-off on 2024-03-10 takes it out of the inventory rule, so
        // the message can come only from the exit.
        bool salidaRE;        // an unconfirmed exit for responsibility of the asset
        QString mensaje;      // empty when accepted
    } casos[] = {
        {"A1", "2023-05-10", "", "05", 2023, "03", false,
         QStringLiteral("El tercero tiene inventario a cargo, no se puede inactivar")},
        {"A2", "", "", "03", 2024, "03", false,
         QStringLiteral("El tercero tiene inventario a cargo, no se puede inactivar")},
        {"A3", "2023-05-10", "2024-03-31", "05", 2023, "03", false, {}},
        {"A4", "2023-05-10", "2024-02-15", "05", 2023, "03", false, {}},
        {"A5", "2024-04-01", "", "03", 2024, "03", false, {}},
        {"A6", "2023-05-10", "", "04", 2024, "03", false, {}},
        {"A7", "2023-05-10", "", "05", 2023, "02", false, {}},
        {"A8", "2023-05-10", "2024-03-10", "05", 2023, "03", true,
         QStringLiteral("El tercero tiene salida por responsabilidad a cargo, no se puede inactivar")},
    };
    // Incremented before use, so A1 gets asset 101 with the code "ACT101" and A8 gets 108. The
    // same number serves as TRANSAID, which ties an exit to its own asset.
    int matId = 100;
    for (const auto& c : casos) {
        const qint64 terId = tercero(QString::fromLatin1(c.nit), QStringLiteral("RESPONSABLE ") + QLatin1String(c.nit));
        ++matId;
        // An empty text becomes an invalid QVariant, meaning no date, and not some default day.
        // Other dates are taken at midnight.
        auto fecha = [](const char* f) {
            return *f ? QVariant(QDateTime(QDate::fromString(QLatin1String(f), Qt::ISODate), QTime(0, 0))) : QVariant();
        };
        b.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, FECCOMPRA, FEC_BAJA, MESINI, ANOINI) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {matId, QStringLiteral("ACT%1").arg(matId), fecha(c.compra), fecha(c.baja),
                   QString::fromLatin1(c.mesIni), c.anoIni});
        b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, RESPONSABLE) VALUES (?, 2024, ?, ?)"),
                  {matId, QString::fromLatin1(c.mesSaldo), terId});
        if (c.salidaRE) {
            // The literal is month first, March 10, and so falls within the working month.
            // DETRANSA then links the exit to the asset.
            b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, TIPOSAL) "
                                     "VALUES (?, '03/10/2024', 'SA', '1', 'RE')"),
                      {matId});
            b.execute(QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID) VALUES (?, ?)"), {matId, matId});
        }
    }
    // Every case's rows are stored before the window opens. The second pass over the table uses
    // this one window, and each third party has only its own asset, so the cases do not affect
    // each other.
    abrir();
    for (const auto& c : casos) {
        const QString nit = QString::fromLatin1(c.nit);
        SCOPED_TRACE(nit.toStdString());
        m_ui.clearCalls();
        alaLista();
        mostrar(nit);
        auto* inactivo = find<QCheckBox>(QStringLiteral("dbchkINACTIVO"));
        EXPECT_FALSE(inactivo->isEnabled()) << "the check boxes change only while editing";
        QTest::keyClick(busca(), Qt::Key_F9);
        ASSERT_EQ(ds().state(), data::State::Edit);
        ASSERT_TRUE(inactivo->isEnabled());
        // Space toggles the box as a user would, and the "S" must reach the dataset before the
        // save, because the check on the responsible applies to an inactive third party.
        QTest::keyClick(inactivo, Qt::Key_Space);
        ASSERT_EQ(ds().value(u"INACTIVO").toString(), QStringLiteral("S"));
        QTest::keyClick(inactivo, Qt::Key_F11);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(columna(nit, "INACTIVO"), QStringLiteral("S"));
            // Exactly one audit row per accepted save; a second one would mean that the save was
            // logged twice.
            EXPECT_EQ(auditoria().count(QStringLiteral("Editar Tercero No. ") + nit), 1);
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
            EXPECT_EQ(ds().state(), data::State::Edit);
            EXPECT_EQ(focused(), box("EdCampo1"));
            // The refused edit is still open with "S" in the dataset. Escape discards it, and the
            // stored "N" together with the missing audit row shows that nothing was written.
            QTest::keyClick(box("EdCampo1"), Qt::Key_Escape);
            EXPECT_EQ(columna(nit, "INACTIVO"), QStringLiteral("N"));
            EXPECT_FALSE(auditoria().contains(QStringLiteral("Editar Tercero No. ") + nit));
        }
    }
}

// The refusal depends on INACTIVO being "S" at the time of saving, not on its having just changed:
// here only the name is edited and the save is still refused.
TEST_F(TercerosTest, AnInactiveResponsibleIsRefusedAgainOnAnyLaterEdit) {
    const qint64 terId = tercero(QStringLiteral("B1"), QStringLiteral("INACTIVO"));
    // Set by SQL, since the window would refuse to make this third party inactive once it holds
    // the asset.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET INACTIVO = 'S' WHERE TERID = ?"), {terId});
    // With no purchase or write-off date and a start in 01/2024, the asset counts as held in
    // 03/2024, the same situation as A2 in the previous test.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, MESINI, ANOINI) VALUES (600, 'B', '01', 2024)"));
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, RESPONSABLE) VALUES (600, 2024, '03', ?)"), {terId});
    abrir();
    mostrar(QStringLiteral("B1"));
    QTest::keyClick(busca(), Qt::Key_F9);
    QTest::keyClicks(box("DBNombre"), QStringLiteral(" X"));
    QTest::keyClick(box("DBNombre"), Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El tercero tiene inventario a cargo, no se puede inactivar")});
    EXPECT_EQ(columna(QStringLiteral("B1"), "NOMBRE"), QStringLiteral("INACTIVO"));
}

TEST_F(TercerosTest, ForACompanyNotOfTypePEverySaveEmptiesThePurchaseAccounts) {
    tercero(QStringLiteral("C1"), QStringLiteral("PROVEEDOR"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET CTAPRO = (SELECT PUCID FROM PLANCUENTAS WHERE CODIGO "
                                            "= '220501'), CTARETPRO = CTAPRO WHERE NIT = 'C1'"));
    // Makes sure there is an account to lose; were it empty from the start, the check after the
    // save would prove nothing.
    ASSERT_NE(columna(QStringLiteral("C1"), "CTAPRO"), QString());
    // The default type "O" applies, so the purchase page is hidden and the user gets no sight of
    // the accounts that the save empties.
    abrir();
    mostrar(QStringLiteral("C1"));
    // Nothing is typed between F9 and F11: an unchanged record is enough for the accounts to be
    // emptied.
    QTest::keyClick(busca(), Qt::Key_F9);
    QTest::keyClick(box("DBNombre"), Qt::Key_F11);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(columna(QStringLiteral("C1"), "CTAPRO"), QString());
    EXPECT_EQ(columna(QStringLiteral("C1"), "CTARETPRO"), QString());
}

TEST_F(TercerosTest, ADuplicateTaxNumberOnEditShowsBothMessagesAndWritesNoAuditRow) {
    tercero(QStringLiteral("111"), QStringLiteral("PRIMERO"), QStringLiteral("900111"));
    tercero(QStringLiteral("222"), QStringLiteral("SEGUNDO"), QStringLiteral("900222"));
    abrir();
    // The number 900111 belongs to "111", so the database refuses the update of "222". An edit
    // answers with two messages and goes back to the stored values, whereas the insert further
    // down gives one message and stays open.
    cambiarNitTri(QStringLiteral("222"), QStringLiteral("900111"));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Nit Ya EXISTE!!!"), kOtroUsuario}));
    EXPECT_EQ(ds().state(), data::State::Browse) << "the pending change is cancelled";
    EXPECT_EQ(ds().value(u"NITTRI").toString(), QStringLiteral("900222"));
    EXPECT_EQ(columna(QStringLiteral("222"), "NITTRI"), QStringLiteral("900222"));
    EXPECT_TRUE(auditoria().isEmpty());

    // A new third party with a tax number already taken: the generic insert's message.
    m_ui.clearCalls();
    // The cancelled edit leaves the record on show in Browse, so one Escape returns to the list,
    // where nuevo() has to start.
    QTest::keyClick(busca(), Qt::Key_Escape);
    nuevo(QStringLiteral("333"), QStringLiteral("TERCERO"));
    find<QLineEdit>(QStringLiteral("DBNitTri"))->selectAll();
    QTest::keyClicks(box("DBNitTri"), QStringLiteral("900111"));
    QTest::keyClick(box("DBNitTri"), Qt::Key_F11);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].text, QStringLiteral("advertencia al Insertar.  Registro ya Existente."));
    // A refused insert does not lose the typed data, so the user can correct the number and save
    // again. Only the table shows that "333" was never stored.
    EXPECT_EQ(ds().state(), data::State::Insert) << "the record keeps what was typed";
    EXPECT_EQ(ds().value(u"NOMBRE").toString(), QStringLiteral("TERCERO"));
    EXPECT_EQ(terceros(QStringLiteral("333")), 0);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(TercerosTest, OnlyARefusedDuplicateIsTakenForARepeatedTaxNumber) {
    // A refusal of another kind whose text names the tax number's index.
    tercero(QStringLiteral("111"), QStringLiteral("PRIMERO"), QStringLiteral("900111"));
    // The exception text contains the name of the index, so a check that looked only for that name
    // would report a repeated tax number. The trigger acts on updates, so it does not disturb
    // inserts.
    m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION NIT_BLOQUEADO 'IDX_TER_NITTRI en revision'"));
    m_datos.BDActual.execute(QStringLiteral("CREATE TRIGGER TERCEROS_REVISION FOR TERCEROS BEFORE UPDATE AS BEGIN "
                                            "EXCEPTION NIT_BLOQUEADO; END"));
    abrir();
    // No other row has 900112, so the trigger is the only reason for the refusal. The general
    // message takes the place of the one about the repeated number and therefore appears twice.
    cambiarNitTri(QStringLiteral("111"), QStringLiteral("900112"));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kOtroUsuario, kOtroUsuario}));
    EXPECT_EQ(columna(QStringLiteral("111"), "NITTRI"), QStringLiteral("900111"));
}

// Goes through the whole life of a picked code: ignored while the record is only shown, resolved
// to a name on leaving the box, filled in from a picker, saved as an id and shown again as a code.
TEST_F(TercerosTest, EachPickerPutsTheChosenCodeInItsBoxWithItsName) {
    tercero(QStringLiteral("444"), QStringLiteral("CUARTO"));
    abrir(QStringLiteral("P"));
    EXPECT_TRUE(find<QTabWidget>(QStringLiteral("PaginaDatos"))->isTabVisible(2));
    const struct {
        const char* boton;
        const char* caja;
        const char* etiqueta; // none for the internal group
        // Name under which the picker asks for its modal window. Both city boxes share TCiudane
        // and both account boxes share TCodcontable, so the box and the column are what tell those
        // cases apart.
        const char* catalogo;
        const char* codigo;
        const char* nombre;
        // The box holds a code but TERCEROS stores an id. This is the column of TERCEROS that
        // receives it; tabla, id and llave say where the test looks up the id expected for the
        // code.
        const char* columna;
        const char* tabla;
        const char* id;
        const char* llave;
    } casos[] = {
        {"Bciudad", "edciudad", "lbnomciudad", "TCiudane", "11001", "BOGOTA", "CIUDANEID", "CIUDANE", "CIUDANEID",
         "CODIGO"},
        {"BtnZona", "EdZona", "LbNomZona", "TZonas", "NOR", "NORTE", "ZONAID", "ZONAS", "ZONAID", "CODIGO"},
        {"BtnClasificacion", "EdClasificacion", "LbNomClasificacion", "TClasificacion", "PRO", "PROFESIONAL",
         "CLASIFICAID", "CLASIFICA", "CLASIFICAID", "CODIGO"},
        {"BtnSeccionTer", "EdSeccionTer", "LbSeccionTer", "TSeccionTer", "S1", "SECCION UNO", "SECCIONTERID",
         "SECCIONTER", "SECCIONTERID", "CODSECCIONTER"},
        {"btnGrupoInt", "EdGrupoInt", nullptr, "TGrupoInt", "G1", "", "GRUPOINTID", "GRUPOINT", "GRUPOINTID",
         "CODGRUPOINT"},
        {"BtnCiudadLab", "EdCiudadLab", "LbCiudadLab", "TCiudane", "05001", "MEDELLIN", "CIUDADLAB", "CIUDANE",
         "CIUDANEID", "CODIGO"},
        {"BtnCargo", "EdCargo", "LblCargo", "TCargos", "AUX", "AUXILIAR", "CARGOID", "CARGO", "CARGOID", "CODCARGO"},
        {"Btnctapro", "Edctapro", "LbNomctapro", "TCodcontable", "220501", "PROVEEDORES NACIONALES", "CTAPRO",
         "PLANCUENTAS", "PUCID", "CODIGO"},
        {"Btnctaretpro", "Edctaretpro", "LbNomctaretpro", "TCodcontable", "236540", "RETENCION COMPRAS", "CTARETPRO",
         "PLANCUENTAS", "PUCID", "CODIGO"},
    };
    mostrar(QStringLiteral("444"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        // Every picker is clicked before F9, and no modal call may result; the record is in Browse
        // at this point.
        QTest::mouseClick(find<QToolButton>(QString::fromLatin1(c.boton)), Qt::LeftButton);
    }
    EXPECT_TRUE(m_ui.calls().empty()) << "a picker does nothing while the record is only shown";

    QTest::keyClick(busca(), Qt::Key_F9);
    // Leaving a box looks up its name.
    box("edciudad")->setFocus();
    // The box already shows "05001" from the stored row, so the text is selected and typed over.
    // Return then does two things: it moves to the zone and brings the city's name.
    box("edciudad")->selectAll();
    QTest::keyClicks(box("edciudad"), QStringLiteral("11001"));
    QTest::keyClick(box("edciudad"), Qt::Key_Return);
    EXPECT_EQ(focused(), box("EdZona"));
    EXPECT_EQ(label("lbnomciudad")->text(), QStringLiteral("BOGOTA"));
    QTest::keyClicks(box("EdZona"), QStringLiteral("XX"));
    QTest::keyClick(box("EdZona"), Qt::Key_Return);
    EXPECT_EQ(label("LbNomZona")->text(), QString()) << "a code not found gives an empty name";
    // Puts another code back so that the picker's "11001" is a visible change and not what the box
    // already had.
    box("edciudad")->setText(QStringLiteral("05001"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        m_ui.clearCalls();
        // The answer must be queued before the click, because the picker asks for it while the
        // click is being handled.
        m_ui.answerModal(QString::fromLatin1(c.catalogo),
                         {true, {{QStringLiteral("codigo"), QString::fromLatin1(c.codigo)}}});
        QTest::mouseClick(find<QToolButton>(QString::fromLatin1(c.boton)), Qt::LeftButton);
        ASSERT_EQ(m_ui.calls().size(), 1u);
        EXPECT_EQ(m_ui.calls()[0].name, QString::fromLatin1(c.catalogo));
        // This argument asks the catalogue to open for choosing a row; the same windows can also
        // be shown without it.
        EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("seleccion")), QVariant(true));
        EXPECT_EQ(box(c.caja)->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(focused(), box(c.caja)) << "the cursor goes back to the box";
        if (c.etiqueta) {
            EXPECT_EQ(label(c.etiqueta)->text(), QString::fromLatin1(c.nombre));
        }
        // The chosen code travels in the modal result, and nothing may stay behind in the shared
        // variable, where a later picker could take it for its own.
        EXPECT_TRUE(m_global.CodigoSeleccionado.isEmpty());
    }
    // Space in a box opens its picker too; a picker closed without a choice leaves the box.
    m_ui.clearCalls();
    // The refusal carries an empty code. The box must go by the refusal and keep "NOR" from the
    // loop above, not copy the empty value.
    m_ui.answerModal(QStringLiteral("TZonas"), {false, {{QStringLiteral("codigo"), QString()}}});
    box("EdZona")->setFocus();
    QTest::keyClick(box("EdZona"), Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(box("EdZona")->text(), QStringLiteral("NOR"));

    QTest::keyClick(box("EdZona"), Qt::Key_F11);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        // Looks up the id that belongs to the code: for EdCiudadLab it reads CIUDANEID of "05001"
        // and expects it in CIUDADLAB. Names come from the table above and are formatted in; the
        // code is bound.
        const QString id = m_datos.BDActual
                               .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(QLatin1String(c.id), QLatin1String(c.tabla), QLatin1String(c.llave)),
                                       {QString::fromLatin1(c.codigo)})
                               .toString();
        EXPECT_EQ(columna(QStringLiteral("444"), c.columna), id);
    }
    // All the boxes were changed in one edit, so there is one audit row for the save and none for
    // each picker.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Tercero No. 444")});

    // The boxes show the stored codes again; an empty account box keeps the stored account.
    m_ui.clearCalls();
    QTest::keyClick(busca(), Qt::Key_F9);
    // Both boxes are emptied in the same save because they behave differently: the account
    // survives and returns to its box, while the zone is stored empty.
    box("Edctapro")->clear();
    box("EdZona")->clear();
    QTest::keyClick(box("EdZona"), Qt::Key_F11);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();
    EXPECT_NE(columna(QStringLiteral("444"), "CTAPRO"), QString()) << "an empty account box keeps the account";
    EXPECT_EQ(columna(QStringLiteral("444"), "ZONAID"), QString()) << "an empty zone box empties the zone";
    EXPECT_EQ(box("Edctapro")->text(), QStringLiteral("220501"));
    EXPECT_EQ(label("LbNomctapro")->text(), QStringLiteral("PROVEEDORES NACIONALES"));
}

// The scripted double with the real catalogue windows behind the pickers, each created on its
// first showing as in the program; any other window is answered from the queue.
class ConCatalogos : public interaction::ScriptedService {
public:
    // Null until arrancar() fills it, and until then each request goes to the scripted queue.
    // Replacing the object discards the windows already created, which is how a restart of the
    // program is imitated.
    std::unique_ptr<interaction::ModalWindows> ventanas;

    // Registered windows come first, so an answer queued under the same name is not used for them.
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        if (ventanas && ventanas->contains(name))
            return ventanas->show(name, arguments);
        return ScriptedService::showModal(name, arguments);
    }
    // Must follow the same rule as showModal(), or a caller asking first would be told that a
    // registered window is missing.
    bool hasModal(const QString& name) const override {
        return (ventanas && ventanas->contains(name)) || ScriptedService::hasModal(name);
    }
};

// The pickers of the third-party window over the real catalogue windows, with a second row in
// every catalogue besides the system's "00".
class TercerosSelectoresTest : public TercerosTest {
protected:
    // Cities and accounts already have two rows from the base set-up, so only the other catalogues
    // get one more. With a second row to leave out, a narrowed list can be told from a full one.
    void SetUp() override {
        TercerosTest::SetUp();
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('SUR', 'SUR')"));
        b.execute(QStringLiteral("INSERT INTO CLASIFICA (CODIGO, NOMBRE) VALUES ('COM', 'COMERCIANTE')"));
        b.execute(QStringLiteral("INSERT INTO SECCIONTER (CODSECCIONTER, NOMSECCIONTER) VALUES ('S2', 'SECCION DOS')"));
        b.execute(QStringLiteral("INSERT INTO GRUPOINT (CODGRUPOINT, NOMGRUPOINT) VALUES ('G2', 'GRUPO DOS')"));
        b.execute(QStringLiteral("INSERT INTO CARGO (CODCARGO, NOMCARGO, GRADO) VALUES ('JEF', 'JEFE', 5)"));
        tercero(QStringLiteral("444"), QStringLiteral("CUARTO"));
    }

    // The program just started: no catalogue window exists yet. The third party "444" is edited.
    void arrancar() {
        // A new set of windows makes the next use of each catalogue a first use again. The
        // registration comes before the third-party window opens, so its pickers find the
        // catalogues.
        m_cat.ventanas = std::make_unique<interaction::ModalWindows>();
        RegistrarCatalogosTerceros(*m_cat.ventanas, m_global, m_catalogos);
        RegistrarCodcontable(*m_cat.ventanas, m_global, m_catalogos);
        abrir(QStringLiteral("P"));
        mostrar(QStringLiteral("444"));
        // Pickers react only while the record is being edited, so the edit is started here for the
        // steps that follow.
        QTest::keyClick(busca(), Qt::Key_F9);
        ASSERT_EQ(ds().state(), data::State::Edit);
    }

    // Uses a picker with its box holding `codigo` and closes the catalogue without a choice: the
    // codes of the rows it offered (m_banner: its title line).
    QStringList ofrecidas(const char* boton, const char* caja, const data::ClientDataSet& catalogo,
                          const QString& campo, const QString& codigo) {
        // The text is set directly, without typing or leaving the box, so only the picker acts on
        // the code.
        box(caja)->setText(codigo);
        QStringList filas;
        // Cleared for each use, so a catalogue that never opens leaves an empty title and an empty
        // list and not those of the use before.
        m_banner.clear();
        // The callback has to be in place before the click, since the click does not return until
        // the modal window closes. It reads the rows and the title while the window is open, then
        // closes it with Escape; without that key the test would wait for ever.
        AlMostrarModal([&](QWidget& ventana) {
            for (int i = 0; i < catalogo.recordCount(); ++i)
                filas << catalogo.valueAt(i, catalogo.fieldIndex(campo)).toString().trimmed();
            m_banner = Hijo<QLabel>(ventana, "lbltitulo")->text();
            QTest::keyClick(Hijo<QWidget>(ventana, "DBGdDatos"), Qt::Key_Escape);
        });
        QTest::mouseClick(find<QToolButton>(QString::fromLatin1(boton)), Qt::LeftButton);
        EXPECT_EQ(box(caja)->text(), codigo) << "closed without a choice";
        return filas;
    }
    // The expected full list is read from the table in code order, so it includes the system's
    // "00" and whatever else the set-up stored. Table and column are names and so are formatted
    // in, not bound.
    QStringList todas(const QString& tabla, const QString& campo) {
        QStringList filas;
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(campo, tabla));
        q.execute();
        while (q.next())
            filas << q.asString(0).trimmed();
        return filas;
    }

    // m_scopeCat refers to m_cat, so it is declared after it and destroyed before it. In this
    // fixture the messages are read from m_cat and not from m_ui.
    ConCatalogos m_cat;
    interaction::ScopedService m_scopeCat{m_cat};
    QString m_banner;
};

// Each picker is used three times: with the first code, with another code and with an empty box.
// Zones give NOR, then SUR, then SUR again. Classifications give every row on the first use, then
// COM, then COM again. Sections and internal groups offer every row all three times.
TEST_F(TercerosSelectoresTest, ACodeTypedNarrowsTheCatalogueAndAnEmptyBoxLeavesItAsItWas) {
    const struct {
        const char* boton;
        const char* caja;
        // Pointer to the member of TDatosC that holds the catalogue's rows, which lets one loop
        // read a different dataset in each case through m_datos.*c.catalogo.
        data::ClientDataSet TDatosC::*catalogo;
        const char* tabla;
        const char* campo;
        const char* primero; // typed for the catalogue's first use since the program started
        bool todasAlCrear;   // the first use offers every row
        const char* luego;   // typed for a later use
        bool talCual;        // every use offers the rows as they stand
    } casos[] = {
        {"Bciudad", "edciudad", &TDatosC::TCiudane, "CIUDANE", "CODIGO", "11001", false, "05001", false},
        {"BtnCiudadLab", "EdCiudadLab", &TDatosC::TCiudane, "CIUDANE", "CODIGO", "05001", false, "11001", false},
        {"BtnZona", "EdZona", &TDatosC::TZonas, "ZONAS", "CODIGO", "NOR", false, "SUR", false},
        {"BtnClasificacion", "EdClasificacion", &TDatosC::TClasifica, "CLASIFICA", "CODIGO", "PRO", true, "COM", false},
        {"BtnSeccionTer", "EdSeccionTer", &TDatosC::TSeccionTer, "SECCIONTER", "CODSECCIONTER", "S1", true, "S2", true},
        {"btnGrupoInt", "EdGrupoInt", &TDatosC::TGrupoInt, "GRUPOINT", "CODGRUPOINT", "G1", true, "G2", true},
        {"BtnCargo", "EdCargo", &TDatosC::TCargo, "CARGO", "CODCARGO", "AUX", false, "JEF", false},
        {"Btnctapro", "Edctapro", &TDatosC::TPlancuentas, "PLANCUENTAS", "CODIGO", "220501", true, "236540", false},
        {"Btnctaretpro", "Edctaretpro", &TDatosC::TPlancuentas, "PLANCUENTAS", "CODIGO", "236540", true, "220501",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        // Started anew for every case, because pickers that share a catalogue, such as the two for
        // cities, would otherwise find it already used.
        arrancar();
        const data::ClientDataSet& catalogo = m_datos.*c.catalogo;
        const QString campo = QString::fromLatin1(c.campo);
        const QStringList completo = todas(QString::fromLatin1(c.tabla), campo);
        // With fewer than two rows the narrowed and the full list would be the same, and the
        // comparisons below could not tell them apart.
        ASSERT_GE(completo.size(), 2);
        const QString primero = QString::fromLatin1(c.primero), luego = QString::fromLatin1(c.luego);
        EXPECT_EQ(ofrecidas(c.boton, c.caja, catalogo, campo, primero),
                  c.todasAlCrear ? completo : QStringList{primero})
            << "first use";
        const QStringList despues = c.talCual ? completo : QStringList{luego};
        EXPECT_EQ(ofrecidas(c.boton, c.caja, catalogo, campo, luego), despues) << "later use";
        // An empty box asks for nothing, so the rows of the previous use are expected once more,
        // and not the whole catalogue.
        EXPECT_EQ(ofrecidas(c.boton, c.caja, catalogo, campo, QString()), despues) << "an empty box";
        EXPECT_TRUE(m_cat.messageTexts().isEmpty()) << m_cat.messageTexts().join(u'|').toStdString();
        // Cancels the edit, because the dataset is shared and the next arrancar() opens another
        // window over it.
        QTest::keyClick(box(c.caja), Qt::Key_Escape);
    }
}

TEST_F(TercerosSelectoresTest, ACodeTypedSetsTheCataloguesLastSearchAside) {
    arrancar();
    // The zones searched from their own window by the code "S".
    AlMostrarModal([](QWidget& ventana) {
        // Typing in the grid starts the search and Return in the box runs it. Of the codes stored,
        // only SUR matches "S", and Escape then closes the window with that search still applied.
        QTest::keyClicks(Hijo<QWidget>(ventana, "DBGdDatos"), QStringLiteral("S"));
        QTest::keyClick(Hijo<QWidget>(ventana, "EdBuscar"), Qt::Key_Return);
        QTest::keyClick(Hijo<QWidget>(ventana, "DBGdDatos"), Qt::Key_Escape);
    });
    m_cat.ventanas->show(QStringLiteral("TZonas"), {});
    const QString codigo = QStringLiteral("CODIGO");
    // With the box empty the earlier search stays in force, rows and title alike. Once "NOR" is
    // asked for, the rows are replaced and the title loses its filter text, though NOR does not
    // match "S".
    EXPECT_EQ(ofrecidas("BtnZona", "EdZona", m_datos.TZonas, codigo, QString()), QStringList{QStringLiteral("SUR")});
    EXPECT_EQ(m_banner, QStringLiteral("Modo Filtrado: CODIGO=S"));
    EXPECT_EQ(ofrecidas("BtnZona", "EdZona", m_datos.TZonas, codigo, QStringLiteral("NOR")),
              QStringList{QStringLiteral("NOR")});
    EXPECT_EQ(m_banner, QStringLiteral("Zonas "));
    EXPECT_EQ(m_datos.TZonas.commandText().count(u'?'), 1) << "the code goes in as a parameter";
    EXPECT_FALSE(m_datos.TZonas.commandText().contains(QStringLiteral("NOR")));
}

// A wrong code is refused when saving: the message names the box's subject, the page holding the
// box comes to the front, the focus goes to the box and the edit stays open.
TEST_F(TercerosTest, ACodeNotInItsCatalogueIsRefusedOnItsPage) {
    tercero(QStringLiteral("555"), QStringLiteral("QUINTO"));
    abrir(QStringLiteral("P"));
    const struct {
        const char* caja;
        const char* pagina;
        QString mensaje;
    } casos[] = {
        {"edciudad", "Pagina1", QStringLiteral("Ciudad  No. 999 no existe")},
        {"EdZona", "Pagina1", QStringLiteral("Zona  No. 999 no existe")},
        {"Edctapro", "pagina3", QStringLiteral("Cuenta  No. 999 no existe")},
        {"EdSeccionTer", "Pagina1", QStringLiteral("Sección de Tercero No. 999 no existe")},
        {"EdGrupoInt", "Pagina1", QStringLiteral("Grupo Interno de Tercero No. 999 no existe")},
        {"EdClasificacion", "Pagina1", QStringLiteral("Clasificación de Tercero 999 no existe")},
        {"EdCiudadLab", "Pagina1", QStringLiteral("La Ciudad donde labora el Tercero 999 no existe")},
        {"EdCargo", "Pagina2", QStringLiteral("El Cargo Asignado al Tercero no Existe")},
    };
    mostrar(QStringLiteral("555"));
    auto* paginas = find<QTabWidget>(QStringLiteral("PaginaDatos"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        m_ui.clearCalls();
        QTest::keyClick(busca(), Qt::Key_F9);
        // Index 1 is Pagina2, so boxes on Pagina1 and pagina3 pass only if the window changes the
        // page itself. EdCargo is on Pagina2 and needs no change.
        paginas->setCurrentIndex(1);
        box(c.caja)->setText(QStringLiteral("999"));
        QTest::keyClick(box("DBNombre"), Qt::Key_F11);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        EXPECT_EQ(paginas->currentWidget()->objectName(), QString::fromLatin1(c.pagina));
        EXPECT_EQ(focused(), box(c.caja));
        EXPECT_EQ(ds().state(), data::State::Edit);
        // Cancelling restores the stored codes. Otherwise the 999 of this case would still be
        // there in the next one, and the message could be about the wrong box.
        QTest::keyClick(box(c.caja), Qt::Key_Escape);
    }
    m_ui.clearCalls();
    QTest::keyClick(busca(), Qt::Key_F9);
    // An empty city has its own message, unlike an empty zone, which another test saves without
    // complaint.
    box("edciudad")->clear();
    QTest::keyClick(box("DBNombre"), Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe asignar Ciudad al Tercero")});
    // Covers every refusal of this test, as the log is not cleared between cases.
    EXPECT_TRUE(auditoria().isEmpty());
}

// Presses Return from the code box onwards and records where the focus lands each time, until a
// press saves the record. The result must match the list below in full and in order.
TEST_F(TercerosTest, ReturnWalksTheRecordPanelAndSavesAtItsEnd) {
    const QStringList comun{"CBoxTipo",     "DBNitTri",      "DBciudadexp",   "DBNombre",        "DBRepresentante",
                            "DBDireccion1", "edciudad",      "EdZona",        "EdClasificacion", "EdSeccionTer",
                            "EdGrupoInt",   "EdCiudadLab",   "DBTelefono1",   "DBObservaciones", "DBDireccion2",
                            "DBTelefono2",  "DBEmail",       "DBBeeper",      "DBCelular",       "DBCarne",
                            "EdCargo",      "chkRegSimplif", "chkAutorreten", "chkGranContri"};
    const struct {
        const char* tipoEmpresa;
        // Fields added at the end for the company type. Type "P" goes on to the two account boxes
        // of the purchase page, while for "O" the walk ends at chkGranContri.
        QStringList resto;
    } casos[] = {{"O", {}}, {"P", {"Edctapro", "Edctaretpro"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipoEmpresa);
        abrir(QString::fromLatin1(c.tipoEmpresa));
        const QString nit = QStringLiteral("RET") + QLatin1String(c.tipoEmpresa);
        QTest::keyClick(grid(), Qt::Key_Insert);
        QTest::keyClicks(box("EdCampo1"), nit);
        QStringList recorrido;
        // The last widget that received Return. Once the record is saved the focus no longer tells
        // which field that was.
        QWidget* antes = nullptr;
        // The longest walk expected has 26 stops, 24 common ones and 2 accounts. The limit of 40
        // ends the loop if the focus gets stuck or goes round, and the comparison afterwards then
        // fails.
        while (ds().state() == data::State::Insert && recorrido.size() < 40) {
            QWidget* w = focused();
            if (w == box("DBNombre") && box("DBNombre")->text().isEmpty())
                QTest::keyClicks(w, QStringLiteral("NOMBRE"));
            // Return inside the observations is text and not a step. With the cursor moved back to
            // the start, the next Return leaves the field, so the memo appears only once in the
            // walk.
            if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && memo->toPlainText().isEmpty()) {
                QTest::keyClicks(memo, QStringLiteral("UNA"));
                QTest::keyClick(memo, Qt::Key_Return);
                EXPECT_EQ(memo->toPlainText(), QStringLiteral("UNA\n")) << "Return in the text starts a line";
                memo->moveCursor(QTextCursor::Start);
            }
            antes = w;
            QTest::keyClick(w, Qt::Key_Return);
            // The press that saves is left out, since the focus after it belongs to the shown
            // record and not to the walk.
            if (ds().state() == data::State::Insert)
                recorrido << focused()->objectName();
        }
        EXPECT_EQ(recorrido, comun + c.resto);
        EXPECT_EQ(antes->objectName(), (comun + c.resto).last()) << "Return on the last field saved";
        EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(terceros(nit), 1);
        // The text typed was "UNA" plus a line break; columna() trims the value, so the break does
        // not count in this comparison.
        EXPECT_EQ(columna(nit, "OBSERV"), QStringLiteral("UNA"));
    }
}

// The name box lies outside the pages, so its next field depends on the page showing:
// DBRepresentante on the first and DBDireccion2 on the second. On the third the focus stays in the
// name.
TEST_F(TercerosTest, ReturnFromTheNameFollowsThePageInFront) {
    abrir(QStringLiteral("P"));
    auto* paginas = find<QTabWidget>(QStringLiteral("PaginaDatos"));
    QTest::keyClick(grid(), Qt::Key_Insert);
    const struct {
        int pagina;
        const char* destino;
    } casos[] = {{0, "DBRepresentante"}, {1, "DBDireccion2"}, {2, "DBNombre"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino);
        paginas->setCurrentIndex(c.pagina);
        box("DBNombre")->setFocus();
        QTest::keyClick(box("DBNombre"), Qt::Key_Return);
        EXPECT_EQ(focused()->objectName(), QString::fromLatin1(c.destino));
    }
    auto* cliente = find<QWidget>(QStringLiteral("chkCliente"));
    paginas->setCurrentIndex(0);
    cliente->setFocus();
    QTest::keyClick(cliente, Qt::Key_Return);
    // The box between chkCliente and chkEmpleado is passed through without being named. From
    // chkEmpleado, Return has to bring the second page to the front as well as move the focus.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("chkEmpleado"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("DBDireccion2"));
    EXPECT_EQ(paginas->currentWidget()->objectName(), QStringLiteral("Pagina2"));
}

// First, a user with the right to delete is still stopped on the system row. Then a user without
// rights is stopped on an ordinary row, so each refusal has a single possible cause.
TEST_F(TercerosTest, RightsAndTheSystemRowAreCheckedBeforeTheAction) {
    tercero(QStringLiteral("666"), QStringLiteral("SEXTO"));
    abrir();
    // The system row cannot be deleted.
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Registro de Sistema. No se puede Borrar"));
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Information);
    EXPECT_EQ(terceros(QStringLiteral("00")), 1);

    // Changed while the window is open, so the refusals below show that the rights are looked up
    // at the time of each action and not only when the window is built.
    m_global.UsuarioId = QStringLiteral("8");
    const struct {
        Qt::Key tecla;
        QString mensaje;
    } casos[] = {
        {Qt::Key_Insert, QStringLiteral("Operación de Insertar Terceros No Válida para el Usuario")},
        {Qt::Key_F9, QStringLiteral("Operación de Modificar Terceros No Válida para el Usuario")},
        {Qt::Key_Delete, QStringLiteral("Operación de Borrar Terceros No Válida para el Usuario")},
    };
    // Leaves the system row, whose own refusal would otherwise hide the one about the right to
    // delete.
    buscar(QStringLiteral("666"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        m_ui.clearCalls();
        QTest::keyClick(grid(), c.tecla);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        // The refusal has to come before the dataset enters Insert or Edit, or the user would be
        // left in a record that may not be changed.
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    EXPECT_EQ(terceros(QStringLiteral("666")), 1);
}

// Follows three deletions: one declined, one confirmed and carried out, and one confirmed but
// refused because a balance row names the third party. Only the second leaves an audit row.
TEST_F(TercerosTest, DeleteAsksAndWritesItsAuditRowOnlyOnceTheRowIsGone) {
    tercero(QStringLiteral("777"), QStringLiteral("SEPTIMO"));
    const qint64 conMovimiento = tercero(QStringLiteral("888"), QStringLiteral("OCTAVO"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (500, 'X1')"));
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, RESPONSABLE) VALUES (500, 2024, '03', ?)"),
        {conMovimiento});
    abrir();
    buscar(QStringLiteral("777"));
    // Queued before the key, since the question is asked while the key is being handled.
    m_ui.answer(interaction::Result::No);
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Eliminar Tercero"));
    // With No as the default button, a Return pressed by habit does not delete the third party.
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(terceros(QStringLiteral("777")), 1);

    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(terceros(QStringLiteral("777")), 0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Tercero No. 777")});

    m_ui.clearCalls();
    buscar(QStringLiteral("888"));
    m_ui.answer(interaction::Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    // The question comes first and the refusal after the Yes, so the movement is found only when
    // the deletion is tried.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Eliminar Tercero"),
                                                QStringLiteral("Tercero tiene movimiento. No se puede Eliminar!!!")}));
    EXPECT_EQ(terceros(QStringLiteral("888")), 1);
    EXPECT_EQ(ds().value(u"NIT").toString(), QStringLiteral("888")) << "the dataset was refreshed";
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Tercero No. 777")})
        << "no audit row for a refused delete";
}

TEST_F(TercerosTest, StartingAnEditDatesTheUpdateAndCancellingKeepsTheStoredDate) {
    tercero(QStringLiteral("999"), QStringLiteral("NOVENO"));
    // An old date, January 15 written month first, which cannot be confused with today's date when
    // the two are compared below.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET FECHACT = '01/15/2020' WHERE NIT = '999'"));
    abrir();
    mostrar(QStringLiteral("999"));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("DBFechaCreacion"))->isVisible());
    QTest::keyClick(busca(), Qt::Key_F9);
    // Today's date is in the dataset as soon as F9 is pressed, before anything is typed. It
    // reaches the table only with a save, so Escape leaves January 15, 2020 in place.
    EXPECT_EQ(ds().value(u"FECHACT").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(find<QComboBox>(QStringLiteral("CBoxTipo"))->currentText(), QStringLiteral("CEDULA"));
    QTest::keyClick(box("DBNombre"), Qt::Key_Escape);
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT FECHACT FROM TERCEROS WHERE NIT = '999'")).toDateTime().date(),
        QDate(2020, 1, 15));

    // A new record: creation date editable, update date hidden, the type "CEDULA".
    QTest::keyClick(busca(), Qt::Key_Escape);
    QTest::keyClick(grid(), Qt::Key_Insert);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("DBFechaCreacion"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("DBFechaAct"))->isVisible());
    EXPECT_EQ(ds().value(u"FECHCREAC").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(box("edciudad")->text(), QStringLiteral("00"));
}

// Does not call abrir(): the window is registered in a local ModalWindows and shown as a modal
// picker, the way another window would use it.
TEST_F(TercerosTest, AsAPickerTabAnswersTheCodeOfTheThirdPartyShown) {
    interaction::ModalWindows ventanas;
    RegistrarTerceros(ventanas, m_global, m_catalogos);
    auto pulsar = [](Qt::Key tecla) {
        // show() blocks until the window closes, so the key is sent from a zero timer, which fires
        // once the modal window's event loop is running. This is why pulsar() is called before
        // show().
        QTimer::singleShot(0, [tecla] {
            QWidget* ventana = QApplication::activeModalWidget();
            ASSERT_NE(ventana, nullptr);
            QTest::keyClick(ventana->findChild<QWidget*>(QStringLiteral("DBGdDatos")), tecla);
        });
    };
    pulsar(Qt::Key_Tab);
    interaction::ModalResult r = ventanas.show(QStringLiteral("TTerceros"), {{QStringLiteral("seleccion"), true}});
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QStringLiteral("00"));

    // The second use must not repeat the "00" chosen in the first: closing with Escape answers not
    // accepted and an empty code.
    pulsar(Qt::Key_Escape);
    r = ventanas.show(QStringLiteral("TTerceros"), {{QStringLiteral("seleccion"), true}});
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QString()) << "closed without a choice";
}

TEST_F(TercerosTest, APickerOffersTheThirdPartiesItsArgumentAsksForFromItsFirstUse) {
    tercero(QStringLiteral("30"), QStringLiteral("TREINTA"));
    tercero(QStringLiteral("20"), QStringLiteral("VEINTE"));
    tercero(QStringLiteral("10"), QStringLiteral("DIEZ"));
    // Marks "30" and "10" as employees. The rows were stored as 30, 20, 10 and are expected in
    // ascending order, so the order of the codes is checked along with the selection.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET TIPOT = 'E' WHERE NIT IN ('30', '10')"));
    interaction::ModalWindows ventanas;
    RegistrarTerceros(ventanas, m_global, m_catalogos);
    // Shows the picker with the given arguments, notes the codes while it is open and closes it
    // with Escape. All calls share one ModalWindows, so only the first creates the window and the
    // later ones find the rows left by the call before.
    const auto ofrecidos = [&](const QVariantMap& argumentos) {
        QStringList nits;
        AlMostrarModal([&](QWidget& ventana) {
            for (int r = 0; r < ds().recordCount(); ++r)
                nits << ds().valueAt(r, ds().fieldIndex(QStringLiteral("NIT"))).toString();
            QTest::keyClick(Hijo<QWidget>(ventana, "DBGdDatos"), Qt::Key_Escape);
        });
        ventanas.show(QStringLiteral("TTerceros"), argumentos);
        return nits;
    };
    const auto pidiendo = [](const char* terceros) {
        return QVariantMap{{QStringLiteral("seleccion"), true},
                           {QStringLiteral("terceros"), QString::fromLatin1(terceros)}};
    };
    EXPECT_EQ(ofrecidos(pidiendo("empleados")), (QStringList{"10", "30"})) << "also when the window is created";
    EXPECT_EQ(ofrecidos({{QStringLiteral("seleccion"), true}}), (QStringList{"10", "30"}))
        << "none asked: the rows as they stand";
    // The rest after the employees, which includes the system's "00". Having followed a list of
    // only "10" and "30", it also shows that the new request replaces the earlier selection and
    // does not narrow it further.
    EXPECT_EQ(ofrecidos(pidiendo("otros")), (QStringList{"00", "20"}));
    EXPECT_EQ(ofrecidos(pidiendo("todos")), (QStringList{"00", "10", "20", "30"}));
    EXPECT_EQ(ofrecidos(pidiendo("proveedores")), (QStringList{"00", "10", "20", "30"}))
        << "an argument it does not know leaves the rows as they stand";
}

} // namespace
