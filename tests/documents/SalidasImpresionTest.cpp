/*
 * Drives the exit window through its buttons and menu actions, and judges the result by the text
 * read back from the preview PDF, the messages shown, the audit rows and the stored columns. A
 * base fixture prepares layouts and accounts; two further fixtures build on it, one with mail
 * settings and a local mail server, the other with weapon and vest data. Rows are written by SQL
 * behind the window's back, so a test has to reopen or refresh the data set before it clicks. The
 * preview view gathers names, texts and calls for the whole test, so they are cleared between
 * steps that are judged apart.
 */
#include "tests/documents/SalidasPrueba.h"

#include "app/U_Correo.h"
#include "documents/U_ImpActasSalidas.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/VistaPdf.h"

#include "platform/ui/DBGrid.h"
#include <QAction>
#include <QGroupBox>

#include <QDir>
#include <QFile>

using interaction::MessageKind;

namespace {

// Posted exits of A001 (valued 100 in March, its group's accounts 1635 in service and 1636 in the
// warehouse) and A002, which has no balance row in March, with the exit layouts in the
// installation folder; the previews are written to a PDF and read back.
class SalidasImpresion : public SalidasVentana {
protected:
    // The base set-up comes first, as the lines below alter the database and settings it leaves.
    // The derived fixtures rely in turn on the folders set here.
    void SetUp() override {
        SalidasVentana::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        QDir(m_folder.path()).mkpath(QStringLiteral("usuario"));
        m_global.RutaUsuario = m_folder.file(QStringLiteral("usuario/"));
        // The layouts keep their file names, because the preview titles checked later end in them,
        // as in "Salidas -  RepAF_Salida.fr3".
        for (const char* f : {"RepAF_Salida.fr3", "RepAF_SalidaBaja.fr3", "RepAF_SalidaDCN.fr3",
                              "RepAF_SalidaBajaDCN.fr3", "RepAF_ActadeSalida.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f),
                        m_folder.file(QString::fromLatin1(f)));
        db::Attachment& b = m_datos.BDActual;
        // The ids 900 and 901 are fixed so that the group update below can point to both accounts
        // without looking them up.
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (900, '1635', 'BIENES EN "
                                 "SERVICIO')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (901, '1636', 'BIENES EN "
                                 "BODEGA')"));
        // With no WHERE, the two accounts go to each group, so A001 finds them whatever its group
        // is.
        b.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = 900, CTA_INV_BO = 901"));
        // The asset itself stays and can still be a line of an exit; only its balance rows go, in
        // whatever month they are.
        b.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = ?"), {m_mesa});
    }
    // Builds an exit that looks posted without running the engine: two lines of 100 and 50, the
    // posting date, and a header total of 150 to match them. No balance moves and no audit row
    // comes from the posting date, so the print tests start from the balances exactly as the
    // set-up left them.
    int posteada(const char* numero, const char* tipoSal) {
        const int id = salida(numero, tipoSal);
        linea(id, m_silla, 100);
        linea(id, m_mesa, 50);
        posted(id);
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET COSTOT = 150 WHERE TRANSAID = ?"), {id});
        return id;
    }
    // The posting date alone makes a document count as posted here. March 12 lies in the month of
    // the exit's default date, March 10, so the March balances apply.
    void posted(int transaId) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"),
                                 {QDateTime(QDate(2024, 3, 12), QTime(0, 0)), transaId});
    }
    // Puts the window on the exit with that number. The rules are opened again first, since the
    // row may have been inserted by SQL after the window was built; the lookups are updated last,
    // once the record is the current one. The number must be given as stored, zeros included, for
    // instance "0001".
    TSalidas& mostrar(const char* numero) {
        TSalidas& v = ventana();
        v.Reglas().Abrir();
        v.DataSet()->locate(QStringLiteral("NUMERO"), {QString::fromLatin1(numero)});
        v.ActualizaLookup();
        return v;
    }

    // The path is taken while the fixture is being constructed, before any SetUp runs, so it may
    // depend only on members of the base classes.
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    // Declared after the view it is built from, so it is also destroyed before it. Keep this
    // order.
    interaction::ScopedService m_alcance{m_vista};
};

// The plain button gives write-offs and sales the same layout, while the net cost button parts
// them: a sale then shares its layout with an exit into service, and the write-off has one of its
// own.
TEST_F(SalidasImpresion, EachKindPrintsWithItsLayoutAndOnlyTheLinesWithTheirMonth) {
    const struct {
        const char* tipo;
        bool costoNeto;
        const char* reporte;
        const char* titulo;
    } casos[] = {
        {"ES", false, "Salidas -  RepAF_Salida.fr3", "SALIDA A SERVICIO"},
        {"BJ", false, "Salidas -  RepAF_SalidaBaja.fr3", "COMPROBANTE DE SALIDA"},
        {"PV", false, "Salidas -  RepAF_SalidaBaja.fr3", "COMPROBANTE DE SALIDA"},
        {"BJ", true, "Salidas -  RepAF_SalidaBajaDCN.fr3", "BAJA CON DEPRECIACION Y COSTO NETO"},
        {"PV", true, "Salidas -  RepAF_SalidaDCN.fr3", "SALIDA CON DEPRECIACION Y COSTO NETO"},
        {"ES", true, "Salidas -  RepAF_SalidaDCN.fr3", "SALIDA CON DEPRECIACION Y COSTO NETO"},
    };
    // The exits of earlier cases stay in the database, so each case takes the next number, from
    // "0001" to "0006", and locates its own exit by it.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.costoNeto ? " DCN" : ""));
        const QByteArray numero = QByteArray::number(++n).rightJustified(4, '0');
        posteada(numero.constData(), c.tipo);
        TSalidas& v = mostrar(numero.constData());
        // Without clearing, the second case would find two report names in the list and the first
        // case's text at its front.
        m_vista.m_nombres.clear();
        m_vista.m_textos.clear();
        (c.costoNeto ? v.BtnImprimir1 : v.btnImprimir)->click();
        // A stop here is needed, since the next line takes the first text and would have none to
        // take if nothing was printed.
        ASSERT_EQ(m_vista.m_nombres, QStringList{QString::fromLatin1(c.reporte)})
            << m_vista.transcript().join(u'\n').toStdString();
        const QString& t = m_vista.m_textos.front();
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.titulo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("A001"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("1635 BIENES EN SERVICIO"))) << t.toStdString();
        // A002 is on the exit too, with a line of 50, so its absence shows that the report keeps
        // only lines whose asset has a balance row in the exit's month.
        EXPECT_FALSE(t.contains(QStringLiteral("A002"))) << "no balance row in March";
    }
}

// The exit is made by salida alone and never given a posting date. Both buttons must refuse it,
// hence the same message twice, and no text may reach the preview.
TEST_F(SalidasImpresion, ThePendingExitIsNotPrinted) {
    salida("0001", "BJ");
    TSalidas& v = mostrar("0001");
    v.btnImprimir->click();
    v.BtnImprimir1->click();
    EXPECT_EQ(m_vista.messageTexts(),
              (QStringList{QStringLiteral("Debe Asentar la Salida "), QStringLiteral("Debe Asentar la Salida ")}));
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
}

TEST_F(SalidasImpresion, TheNetCostIsTheExitsMonthsWhenTheCostChangedDuringTheYear) {
    // February bought for 100; in March the cost in force is 150, increased by 20, depreciated 10
    // before the month and 5 in it.
    saldo(m_silla, servicio("S1"), {.mes = "02", .valorCompra = 100});
    // The March row carries all four figures of the expected result: 150 in force, 20 of increase,
    // and depreciation of 10 before the month and 5 in it.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = 150, AUMENTO = 20, SADEPRECIACION = "
                                            "10, DEPRECIACION = 5 WHERE MATID = ? AND MES = '03'"),
                             {m_silla});
    // February's 40 is there to be left out. If it were added, depreciation would come to 55 and
    // the net cost to 115.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 40 WHERE MATID = ? AND MES = '02'"),
                             {m_silla});
    posteada("0001", "BJ");
    TSalidas& v = mostrar("0001");
    v.BtnImprimir1->click();
    ASSERT_EQ(m_vista.m_textos.size(), 1);
    const QString& t = m_vista.m_textos.front();
    // The net cost is 150 + 20 - 10 - 5 = 155.
    EXPECT_TRUE(t.contains(QStringLiteral("155.00"))) << t.toStdString();
    // The depreciation is 10 + 5 = 15. The text "155.00" does not contain "15.00", so this check
    // cannot be met by the net cost above.
    EXPECT_TRUE(t.contains(QStringLiteral("15.00"))) << t.toStdString();
}

} // namespace

namespace {

// A pending exit into service 0001 of A001, standing in the main warehouse, to the receiver 100
// (e-mail ana@prueba.example), posted by the engine; the mail goes to the loopback listener.
class SalidasCorreo : public SalidasImpresion {
protected:
    // The mail settings come in two parts, a file under the installation folder and variables in
    // the database. The file can be written only after the base set-up has pointed the folder's
    // path to the temporary one.
    void SetUp() override {
        SalidasImpresion::SetUp();
        TAjustesCorreo ajustes;
        ajustes.Servidor = QStringLiteral("127.0.0.1");
        ajustes.Certificados = ServidorSmtp::archivoCertificado();
        ajustes.Escribir(TAjustesCorreo::Archivo(m_global.Rutas));
        m_global.UsuarioCorreo = QStringLiteral("ana.cuenta");
        m_global.ClaveCorreo = QStringLiteral("clave-de-prueba");
        m_global.CorreoUsuario = QStringLiteral("ana@prueba.example");
        m_global.GrabaVariable(QStringLiteral("GSERVIDORMAILANA"), QStringLiteral("127.0.0.1"));
        // The port is asked of the listener, which was built with the fixture and so is there
        // before SetUp runs.
        m_global.GrabaVariable(QStringLiteral("GPUERTOMAILANA"), QString::number(m_servidor.puerto()));
        // "S" turns on the mailing that follows a posting; one test below sets it to "N" to post
        // without mail.
        m_global.GrabaVariable(QStringLiteral("GSALSERVICIOCORREO"), QStringLiteral("S"));
        m_global.GrabaVariable(QStringLiteral("GCUERPOMAILANA"), QStringLiteral("Reciba la salida"));
        m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET EMAIL = 'ana@prueba.example' WHERE NIT = '100'"));
        // The asset lies in the warehouse and is not given out, as an exit into service needs. The
        // exit's header still says S1, and that difference lets the tests see whether posting has
        // rewritten the origin.
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ?, ENSERVICIO = 'N' WHERE MATID = ?"),
            {servicio("BOD"), m_silla});
        // The chair came in by a posted entry of March 1.
        const int entrada = documento(TTipoMov::EN, QStringLiteral("0100"), QStringLiteral("00"), QDate(2024, 3, 1));
        linea(entrada, m_silla, 100);
        // The entry only receives its posting date; the engine does not run for it.
        posted(entrada);
        // This exit is left pending on purpose, as the tests post it themselves with the window's
        // button.
        m_id = salida("0001", "ES");
        linea(m_id, m_silla, 100);
    }
    // The file is named after the receiver's tax number, 100. The folder is read at each call, so
    // the path follows a later change of RutaUsuario.
    QString pdf() const { return m_global.RutaUsuario + QStringLiteral("Salida a Servicio -100.PDF"); }
    // The exit's id is the one value bound, so the query must hold a single placeholder, meant for
    // TRANSAID.
    QVariant columna(const char* consulta) { return m_datos.BDActual.scalar(QString::fromLatin1(consulta), {m_id}); }

    // This listener accepts an encrypted session and serves the mails that should arrive; the test
    // of a failed send starts another one without it.
    ServidorSmtp m_servidor{ServidorSmtp::Modo::StartTls};
    int m_id = 0;
};

TEST_F(SalidasCorreo, ACompletedPostingWritesItsAuditRowThenMailsTheExit) {
    TSalidas& v = mostrar("0001");
    // The window was built without a posting routine of the test's own, so this click runs the
    // engine's.
    v.btnAsentar->click();
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Salida No. 0001")})
        << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Correo Enviado Con Exito")});
    // The attachment is written to the user's folder and is still there after the mail has gone.
    EXPECT_TRUE(QFile::exists(pdf()));
    const ServidorSmtp::Recibido r = m_servidor.recibido();
    EXPECT_EQ(r.destinatarios, QList<QByteArray>{"<ana@prueba.example>"});
    EXPECT_TRUE(r.datos.contains("Envio de Reporte de Salida a Servicio"));
    // The header said S1 before; posting replaces it with the main warehouse where the asset
    // stood, and gives the line its origin location U1.
    EXPECT_EQ(columna("SELECT ORIGEN FROM TRANSA WHERE TRANSAID = ?").toInt(), servicio("BOD"));
    EXPECT_EQ(columna("SELECT UBICACIONORGID FROM DETRANSA WHERE TRANSAID = ?").toInt(), ubicacion("U1"));

    // Clears the recorded calls, so that a transcript printed on failure below shows the reversal
    // alone. The audit rows are in the database and go on adding up.
    m_vista.clearCalls();
    v.btnReversar->click();
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Asentar Salida No. 0001"), QStringLiteral("Reversar Salida No. 0001")}))
        << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(columna("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?").isNull());
}

// Checks refusal in both directions on one exit: first a posting that must change nothing, then a
// valid posting whose reversal must change nothing.
TEST_F(SalidasCorreo, APostingOrReversalRefusedByTheEngineLeavesTheExitAsItWas) {
    // The receiver is inactive: the engine refuses.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET RECIBE = ? WHERE TRANSAID = ?"), {tercero("300"), m_id});
    TSalidas& v = mostrar("0001");
    v.btnAsentar->click();
    EXPECT_FALSE(m_vista.messageTexts().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    // S1 and the empty origin location are the values from before the click, so nothing of what a
    // completed posting writes may remain after the refusal.
    EXPECT_EQ(columna("SELECT ORIGEN FROM TRANSA WHERE TRANSAID = ?").toInt(), servicio("S1"));
    EXPECT_TRUE(columna("SELECT UBICACIONORGID FROM DETRANSA WHERE TRANSAID = ?").isNull());
    EXPECT_TRUE(columna("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?").isNull());
    EXPECT_TRUE(m_servidor.recibido().destinatarios.isEmpty());
    // No PDF means that the refusal came before the export, not merely before the send.
    EXPECT_FALSE(QFile::exists(pdf()));

    // Posted with an active receiver, then refused on reversal once he is inactive.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET RECIBE = ? WHERE TRANSAID = ?"), {tercero("100"), m_id});
    // The second half is about posting and reversal only, so the mail is turned off; the missing
    // PDF further down confirms that.
    m_global.GrabaVariable(QStringLiteral("GSALSERVICIOCORREO"), QStringLiteral("N"));
    // The receiver was changed by SQL while the window stood on this exit, so the record is read
    // again before the click.
    v.DataSet()->refresh();
    v.btnAsentar->click();
    // The rest needs a posted exit, so the test stops here if the posting failed.
    ASSERT_EQ(auditoria().size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(pdf())) << "no mail without GSALSERVICIOCORREO";
    // The third party himself is made inactive this time, while the exit keeps him as its
    // receiver.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET INACTIVO = 'S' WHERE NIT = '100'"));
    m_vista.clearCalls();
    v.btnReversar->click();
    EXPECT_FALSE(m_vista.messageTexts().isEmpty());
    // The one row is that of the posting: a refused reversal leaves no audit row, and the posting
    // date stays.
    EXPECT_EQ(auditoria().size(), 1);
    EXPECT_FALSE(columna("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?").isNull());
}

TEST_F(SalidasCorreo, WithoutAMainWarehouseNothingIsPosted) {
    // Covers a setting without a code and one with a code that no service bears; both must end in
    // a message with the exit untouched.
    for (const char* bodega : {"", "NOEXISTE"}) {
        SCOPED_TRACE(bodega);
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QString::fromLatin1(bodega));
        TSalidas& v = mostrar("0001");
        // The window and its recorded messages live through both turns, so the first turn's
        // message must not satisfy the second.
        m_vista.clearCalls();
        v.btnAsentar->click();
        EXPECT_FALSE(m_vista.messageTexts().isEmpty());
        EXPECT_TRUE(auditoria().isEmpty());
        EXPECT_TRUE(columna("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?").isNull());
        EXPECT_EQ(columna("SELECT ORIGEN FROM TRANSA WHERE TRANSAID = ?").toInt(), servicio("S1"));
    }
}

TEST_F(SalidasCorreo, AReceiverWithoutEmailIsNamedAndOnlyAnExitIntoServiceIsMailed) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET EMAIL = NULL WHERE NIT = '100'"));
    TSalidas& v = mostrar("0001");
    v.btnAsentar->click();
    // This is the sole message: the posting itself went through, and the missing address stops
    // only the mail.
    EXPECT_EQ(m_vista.messageTexts(),
              QStringList{QStringLiteral("El responsable ANA PEREZ no tiene EMAIL registrado.")});
    EXPECT_TRUE(m_servidor.recibido().destinatarios.isEmpty());
    // A posted write-off is not mailed.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET EMAIL = 'ana@prueba.example' WHERE NIT = '100'"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'BJ' WHERE TRANSAID = ?"), {m_id});
    m_vista.clearCalls();
    // The mailing is called directly because the exit is already posted. For another kind it must
    // return without message or mail.
    v.envioCorreoSalidaServicio();
    EXPECT_TRUE(m_vista.messageTexts().isEmpty());
    EXPECT_TRUE(m_servidor.recibido().destinatarios.isEmpty());
}

TEST_F(SalidasCorreo, AFailedSendShowsTheServicesTextAndKeepsItInTheErrorsFile) {
    // A second listener that offers no encryption makes the send fail. It lives until the end of
    // the test, and the port variable is pointed to it before the posting.
    ServidorSmtp sinTls(ServidorSmtp::Modo::SinStartTls);
    m_global.GrabaVariable(QStringLiteral("GPUERTOMAILANA"), QString::number(sinTls.puerto()));
    interaction::ExternalPrograms programas;
    // With an editor registered, opening the errors file is recorded as a program call that can be
    // read back below.
    programas.setProgram(interaction::ProgramRole::TextEditor, QStringLiteral("editor"));
    m_vista.setPrograms(programas);
    TSalidas& v = mostrar("0001");
    v.btnAsentar->click();
    const QStringList mensajes = m_vista.messageTexts();
    // The first message is the general warning and the second the mail service's own text. The
    // wording of the second is not fixed here; it only has to be found in the file too.
    ASSERT_EQ(mensajes.size(), 2) << mensajes.join(u'|').toStdString();
    EXPECT_EQ(mensajes.front(), QStringLiteral("Se Produjeron Advertencias o Errores al Enviar Correos."));
    EXPECT_TRUE(m_global.HayAdvertencias);
    // The file's name begins with the user's, ANA, and it lies in the user's folder.
    QFile errores(m_global.RutaUsuario + QStringLiteral("ANAerrores.txt"));
    ASSERT_TRUE(errores.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(errores.readAll()).contains(mensajes.at(1)));
    QStringList abiertos;
    for (const interaction::Call& c : m_vista.calls())
        if (c.kind == interaction::Call::Kind::Program)
            abiertos << c.name + u' ' + c.programArguments.join(u' ');
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("editor ") + errores.fileName()});
    // The posting is complete before the mail is tried, so a failed send does not undo it.
    EXPECT_EQ(auditoria().size(), 1) << "the posted exit stays posted";
}

TEST_F(SalidasCorreo, AFailedExportSendsNothing) {
    // The work folder cannot be written.
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no-existe/"));
    TSalidas& v = mostrar("0001");
    v.btnAsentar->click();
    // The exit is posted all the same; the export fails afterwards, and its message names the full
    // path.
    EXPECT_EQ(auditoria().size(), 1);
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Problemas al Generar Archivo a Enviar: ") +
                                                  m_global.RutaUsuario + QStringLiteral("Salida a Servicio -100.PDF")});
    EXPECT_TRUE(m_servidor.recibido().destinatarios.isEmpty());
}

} // namespace

namespace {

// The posted write-off 0001 of A001 and A002 with the weapon acts' layouts; the act-data dialog
// answered as accepted.
class SalidasActas : public SalidasImpresion {
protected:
    // Gives A001 the data of a weapon and A002 those of a vest. Neither is treated as such until
    // tipos sets its type, so a test can choose which of the two the act should find.
    void SetUp() override {
        SalidasImpresion::SetUp();
        for (const char* f :
             {"RepAF_ActaSalidaPorteArmas.fr3", "RepAF_ActaSalidaArmasyElementos.fr3", "RepAF_BajaBienesInd.fr3"})
            QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QLatin1String(f),
                        m_folder.file(QString::fromLatin1(f)));
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO CLASEARM (CLASEARMID, CODIGO, NOMBRE) VALUES (1, 'P', 'PISTOLA')"));
        b.execute(QStringLiteral("INSERT INTO COLOR (COLORID, CODIGO, NOMBRE) VALUES (1, 'N', 'NEGRO')"));
        // The barrel code 'E' is what the act prints as "ESTRIADA", one of the words checked
        // below.
        b.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, CLASEARMID, SERIALARM, LONGCANARM) VALUES (?, 1, "
                                 "'SA-77', 'E')"),
                  {m_silla});
        b.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, COLORCHAID, TALLACHA) VALUES (?, 1, 'XL')"),
                  {m_mesa});
        b.execute(QStringLiteral("UPDATE MATERIAL SET MARCA = 'KEVLARX' WHERE MATID = ?"), {m_mesa});
        m_global.GrabaVariable(QStringLiteral("GIMPACTPELABANA"), QStringLiteral("PEDRO PREPARA"));
        posteada("0001", "BJ");
        // The exit points to the receiver by id, so changing his tax number after the exit is
        // built keeps the link and only changes what is printed.
        b.execute(QStringLiteral("UPDATE TERCEROS SET NIT = '123456789' WHERE NIT = '100'"));
    }
    // Sets the type of both assets: "AR" makes one a weapon, "CH" a vest, and "OT" neither.
    void tipos(const char* silla, const char* mesa) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = ? WHERE MATID = ?"),
                                 {QString::fromLatin1(silla), m_silla});
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = ? WHERE MATID = ?"),
                                 {QString::fromLatin1(mesa), m_mesa});
    }
    // Triggers one of the window's act actions with the dialog accepted and returns the first text
    // printed, or an empty string if nothing was. The action comes as a pointer to member because
    // the window is only obtained here.
    QString acta(QAction*(TSalidas::*accion)) {
        TSalidas& v = mostrar("0001");
        // The answer has to be waiting before the action is triggered, since the dialog asks for
        // it during that call.
        m_vista.answerModal(QStringLiteral("TImpActasSalidas"), {true, {}});
        m_vista.m_textos.clear();
        (v.*accion)->trigger();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.front();
    }
};

TEST_F(SalidasActas, TheWeaponActTakesItsWeaponsAndItsFirstVest) {
    // Each case states whether the weapon and the vest must appear. The checks compare both ways,
    // so with "AR" and "OT" the vest's make and colour must be absent, not just the weapon
    // present.
    const struct {
        const char *silla, *mesa;
        bool arma, chaleco;
    } casos[] = {{"AR", "OT", true, false}, {"OT", "CH", false, true}, {"AR", "CH", true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.silla) + c.mesa);
        tipos(c.silla, c.mesa);
        const QString t = acta(&TSalidas::ActaArmas1);
        ASSERT_FALSE(t.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("ACTA ASIGNACIÓN ARMAS DE FUEGO Y ELEMENTOS DE PROTECCIÓN")));
        EXPECT_EQ(t.contains(QStringLiteral("PISTOLA")), c.arma) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("ESTRIADA")), c.arma);
        EXPECT_EQ(t.contains(QStringLiteral("KEVLARX")), c.chaleco);
        EXPECT_EQ(t.contains(QStringLiteral("NEGRO")), c.chaleco);
        // The stored 123456789 is printed in groups of three, whatever the assets are.
        EXPECT_TRUE(t.contains(QStringLiteral("123.456.789")));
        EXPECT_TRUE(t.contains(QStringLiteral("PEDRO PREPARA")));
    }
    tipos("OT", "OT");
    // Drops what the three cases recorded, so that the list below holds this attempt's message
    // alone.
    m_vista.clearCalls();
    EXPECT_TRUE(acta(&TSalidas::ActaArmas1).isEmpty());
    EXPECT_EQ(m_vista.messageTexts(),
              QStringList{QStringLiteral("El Reporte no Tiene Activos de Tipo Armamento o Tipo Chaleco. ")});
}

TEST_F(SalidasActas, TheCarryingActGroupsANumericTaxNumberAndPrintsAnyOtherAsStored) {
    const QString t = acta(&TSalidas::ActaPorteArmas1);
    EXPECT_TRUE(t.contains(QStringLiteral("C.C. 123.456.789"))) << t.toStdString();
    // The row is found by the number the set-up gave it, no longer by 100. The new one has letters
    // and a hyphen, so it cannot be grouped.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET NIT = 'CE-45A' WHERE NIT = '123456789'"));
    EXPECT_TRUE(acta(&TSalidas::ActaPorteArmas1).contains(QStringLiteral("C.C. CE-45A")));
    // Cancelled, nothing is printed.
    TSalidas& v = mostrar("0001");
    // acta answers the dialog as accepted, so the cancelled case is played out by hand.
    m_vista.answerModal(QStringLiteral("TImpActasSalidas"), {false, {}});
    m_vista.m_textos.clear();
    v.ActaPorteArmas1->trigger();
    EXPECT_TRUE(m_vista.m_textos.isEmpty());
}

TEST_F(SalidasActas, TheActDialogLoadsBlankFieldsFromTheUsersSettingsAndStoresThemOnAccept) {
    m_global.GrabaVariable(QStringLiteral("GIMPACTESQANA"), QStringLiteral("ESCOLTA"));
    TImpActasSalidas d(m_global);
    // The act is chosen before showing, because the additional group's visibility follows from it:
    // hidden for "A1", visible for "A2".
    d.Acta = QStringLiteral("A1");
    d.show();
    EXPECT_EQ(d.edElaboro->text(), QStringLiteral("PEDRO PREPARA"));
    EXPECT_FALSE(d.grpAdicionales->isVisible());
    d.hide();
    // The spaces are part of the test: they stay in the box when the dialog is shown again, but
    // are gone from the value stored on accepting.
    d.edCiudad->setText(QStringLiteral("  CALI "));
    d.Acta = QStringLiteral("A2");
    d.show();
    EXPECT_TRUE(d.grpAdicionales->isVisible());
    EXPECT_EQ(d.edEsquema->text(), QStringLiteral("ESCOLTA"));
    EXPECT_EQ(d.edCiudad->text(), QStringLiteral("  CALI ")) << "a value typed earlier stays";
    d.BtnAceptar->click();
    EXPECT_TRUE(d.Aceptado);
    // "  CALI " is stored as "CALI", while the untouched field goes back with the value it was
    // loaded with.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GIMPACTPCIUDADANA")), QStringLiteral("CALI"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GIMPACTESQANA")), QStringLiteral("ESCOLTA"));
}

} // namespace

namespace {

TEST_F(SalidasActas, TheExitActAsksItsHeaderAndTheWriteOffFormatIsOfferedOnlyForAWriteOff) {
    TSalidas& v = mostrar("0001");
    // The header dialog is answered with false, and yet the act must be printed, as the single
    // text below shows.
    m_vista.answerModal(QStringLiteral("TEncabezados"), {false, {}});
    v.Btnacta->click();
    EXPECT_EQ(m_globalAC.Encabezado.Documento, QStringLiteral("SA"));
    ASSERT_EQ(m_vista.m_textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_vista.m_textos.front().contains(QStringLiteral("ACTA DE SALIDA")));
    m_vista.m_nombres.clear();
    // This call settles which items of the menu are visible, so it must come before each look at
    // them and again after each change of rights or record.
    ASSERT_TRUE(v.DBGdDatos->beforePopup());
    EXPECT_TRUE(v.FormatoBajas1->isVisible());
    v.FormatoBajas1->trigger();
    EXPECT_EQ(m_vista.m_nombres, QStringList{QStringLiteral("Reporte Baja de Bienes - RepAF_BajaBienesInd.fr3")});
    // The exit act's text is still at the front, so this report is the last one.
    EXPECT_TRUE(m_vista.m_textos.back().contains(QStringLiteral("SILLA")));
    // ANA holds neither X05 nor X06.
    EXPECT_FALSE(v.ActaPorteArmas1->isVisible());
    EXPECT_FALSE(v.ActaArmas1->isVisible());
    // The right is given to user 7, ANA, while the window is open; the next opening of the menu
    // must already honour it.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, 'X06')"));
    v.DBGdDatos->beforePopup();
    EXPECT_TRUE(v.ActaArmas1->isVisible());
    // The exit turns from a posted write-off into a pending theft. The refresh is needed before
    // the menu can see it.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'HU', FECHASENTAD = NULL"));
    v.DataSet()->refresh();
    v.DBGdDatos->beforePopup();
    EXPECT_FALSE(v.FormatoBajas1->isVisible());
}

} // namespace
