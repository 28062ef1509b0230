/*
 * Exercises the mailing of asset inventories to the people responsible for them, and the listing
 * of mailing dates. Pressing BtnCorreo offers the candidates in a list, and each marked one gets a
 * PDF exported, a message sent and today's date stored in FECHAINVRESP. Problems go to a log or a
 * message, and the run makes three passes over those still pending. The tests read the outcome
 * from four places: the database stamp, the log bytes, the calls kept by m_vista and the message
 * received by a local SMTP server. Answers to modal windows must be queued before the click that
 * opens them.
 */
#include "platform/text/Win1252.h"
#include "reports/U_DatosEnvioInvResp.h"
#include "reports/U_RepArtxRespons.h"
#include "tests/reports/InventarioPrueba.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/VentanaPrueba.h"

#include "app/U_Correo.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using UDatosEnvioInvResp::TParametros;

// ANA GOMEZ (1001) has an address and LUIS PEREZ (1002) none; PEDRO ROJAS (1003), inactive, was
// responsible of the chair in March too. The mail goes to the loopback listener with the account
// held; ADMIN's default body is set.
class RepEnvioInvRespTest : public InventarioPrueba {
protected:
    // Prepares the third parties first and the mail settings after them. The account is filled in
    // because an empty user name would make the run open the account window.
    void SetUp() override {
        InventarioPrueba::SetUp();
        copiarLayout(UDatosEnvioInvResp::kLayoutFechas);
        db::Attachment& b = m_datos.BDActual;
        b.execute(QStringLiteral("UPDATE TERCEROS SET EMAIL = 'ana@prueba.example' WHERE TERID = 201"));
        b.execute(
            QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, TIPOT, EMPLEADO, INACTIVO, EMAIL)"
                           " VALUES (203, '1003', '1003', 'PEDRO ROJAS', 'E', 'S', 'S', 'pedro@prueba.example')"));
        // No month is given, so the chair changes hands in all its balance rows. PEDRO then holds
        // an asset and has an address, and being inactive is what keeps him off the list.
        b.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = 203 WHERE MATID = 104"));
        // The trailing slash matters: file names are appended to this path directly.
        m_global.RutaUsuario = m_folder.path() + u'/';
        TAjustesCorreo ajustes;
        ajustes.Servidor = QStringLiteral("127.0.0.1");
        // The settings name the test server's own certificate, which the client needs in order to
        // accept its StartTLS session.
        ajustes.Certificados = ServidorSmtp::archivoCertificado();
        ajustes.Escribir(TAjustesCorreo::Archivo(m_global.Rutas));
        m_global.UsuarioCorreo = QStringLiteral("admin.cuenta");
        m_global.ClaveCorreo = QStringLiteral("clave-de-prueba");
        m_global.CorreoUsuario = QStringLiteral("admin@prueba.example");
        m_global.GrabaVariable(QStringLiteral("GSERVIDORMAILADMIN"), QStringLiteral("127.0.0.1"));
        // The port is known only once the server is listening. The server is a member of the
        // fixture, so it already exists when SetUp runs.
        m_global.GrabaVariable(QStringLiteral("GPUERTOMAILADMIN"), QString::number(m_servidor.puerto()));
        m_global.GrabaVariable(QStringLiteral("GCUERPOMAILADMIN"), QStringLiteral("Cordial saludo."));
    }
    // These must be built by Entrada, as the marked entries go back to the dialog as the same
    // padded text that the list offered.
    static QString ana() { return UDatosEnvioInvResp::Entrada("1001", "ANA GOMEZ", "ana@prueba.example"); }
    static QString luis() { return UDatosEnvioInvResp::Entrada("1002", "LUIS PEREZ", ""); }
    // Reads the NIT from the second column and keeps the order of the query, so the expected lists
    // check that order too.
    QStringList candidatos(const TParametros& p) {
        QStringList nits;
        LeerFilas(m_global, UDatosEnvioInvResp::Candidatos(m_global, p),
                  [&nits](const QVariantList& v) { nits << v.at(1).toString(); });
        return nits;
    }
    // Null means that no mailing has been recorded for this third party.
    QVariant estampa(int terId) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECHAINVRESP FROM TERCEROS WHERE TERID = ?"), {terId});
    }
    // A log that cannot be opened reads as empty. Comparing with its first line therefore also
    // proves that the file was created.
    QByteArray log() {
        QFile f(UDatosEnvioInvResp::Log(m_global));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Looks for a launched program that has the log in its name or its arguments. It sees only the
    // calls made since the last clearCalls.
    bool logAbierto() {
        for (const interaction::Call& c : m_vista.calls())
            if (c.kind == interaction::Call::Kind::Program &&
                (c.programArguments.join(u' ').contains(QStringLiteral("invrespemail.log")) ||
                 c.name.contains(QStringLiteral("invrespemail.log"))))
                return true;
        return false;
    }
    // The answer is queued before the click because the list opens and is read while the click is
    // being handled.
    void enviar(TRepArtxRespons& dialogo, const QStringList& marcadas) {
        m_vista.answerModal(UDatosEnvioInvResp::kListaTerceros, {true, {{QStringLiteral("marcadas"), marcadas}}});
        Hijo<QPushButton>(dialogo, "BtnCorreo")->click();
    }

    ServidorSmtp m_servidor{ServidorSmtp::Modo::StartTls};
};

// One run with a responsible who can be mailed and one without an address. Only the first is
// stamped, and the second is logged once in each of the three passes.
TEST_F(RepEnvioInvRespTest, OnlyASuccessIsStampedAndEachProblemIsLoggedAsThePassesSay) {
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QLineEdit>(dialogo, "Edresponsableini")->setText(QStringLiteral("1001"));
    Hijo<QLineEdit>(dialogo, "Edresponsablefin")->setText(QStringLiteral("1003"));
    enviar(dialogo, {ana(), luis()});
    ASSERT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Proceso Finalizado")})
        << m_vista.transcript().join(u'\n').toStdString();
    // Takes the first call of the candidates' list. If the list never opened, an empty call comes
    // back and the comparison below fails instead of reading a wrong element.
    const interaction::Call lista = [&] {
        for (const interaction::Call& c : m_vista.calls())
            if (c.kind == interaction::Call::Kind::Modal && c.name == UDatosEnvioInvResp::kListaTerceros)
                return c;
        return interaction::Call{};
    }();
    EXPECT_EQ(lista.arguments.value(QStringLiteral("entradas")).toStringList(), QStringList({ana(), luis()}))
        << "the inactive third party is no candidate";
    EXPECT_EQ(estampa(201).toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(estampa(202).isNull());
    const ServidorSmtp::Recibido r = m_servidor.recibido();
    // A single recipient: the later passes, which repeat LUIS, do not add ANA again.
    EXPECT_EQ(r.destinatarios, QList<QByteArray>{"<ana@prueba.example>"});
    const MensajeLeido m = LeerMensaje(r.datos);
    EXPECT_EQ(m.asunto, QStringLiteral("Envio de Reporte de Bienes por Responsable"));
    EXPECT_EQ(QString(m.cuerpo).remove(u'\r').trimmed(),
              QString::fromUtf8("Estimado ANA GOMEZ\n\nAdjunto a este correo encontrará inventario a "
                                "su cargo con corte a MARZO, 2024\n\nCordial saludo."))
        << m.cuerpo.toStdString();
    EXPECT_EQ(m.nombreAdjunto, QStringLiteral("Bienes por responsable - 1001.PDF"));
    EXPECT_TRUE(m.adjunto.startsWith("%PDF"));
    // The log is compared byte by byte, so the expected text needs the Windows-1252 encoding and
    // the exact line ending of the file.
    const QByteArray sinCorreo =
        text::toWin1252(QStringLiteral("El tercero LUIS PEREZ no tiene EMAIL registrado.\r\r\n"));
    EXPECT_EQ(log(), QByteArray("Mensaje retornado:\r\r\n") + sinCorreo + sinCorreo + sinCorreo);
    EXPECT_TRUE(logAbierto()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(dialogo.isVisible());
    // After the mailing the preview flag is on, so an ordinary print from the same dialog is
    // previewed again.
    EXPECT_TRUE(dialogo.MostrarVista());
}

// A failed send is retried silently and logged once at the end, unlike a missing address, which is
// logged in each pass.
TEST_F(RepEnvioInvRespTest, ASendThatAlwaysFailsIsLoggedOnceAfterTheThirdPass) {
    quint16 cerrado = 0;
    {
        // Borrows a free port from a server that is destroyed at the end of this block. Nobody
        // listens there afterwards, so the connection fails.
        ServidorSmtp fugaz(ServidorSmtp::Modo::StartTls);
        cerrado = fugaz.puerto();
    }
    // Overrides the port stored by SetUp and must come before the click.
    m_global.GrabaVariable(QStringLiteral("GPUERTOMAILADMIN"), QString::number(cerrado));
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    enviar(dialogo, {ana()});
    EXPECT_TRUE(estampa(201).isNull());
    EXPECT_EQ(log(), QByteArray("Mensaje retornado:\r\r\nNo se envio email a responsable: ANA GOMEZ\r\r\n"));
    EXPECT_TRUE(logAbierto());
}

// Shows what has already happened when the list opens: the template code is stored and the log is
// started. After a cancel there is no closing message and no stamp.
TEST_F(RepEnvioInvRespTest, ACancelledListStoresTheTemplateAndLeavesTheLogWithItsFirstLine) {
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QLineEdit>(dialogo, "Edplantilla")->setText(QStringLiteral("P1"));
    m_vista.answerModal(UDatosEnvioInvResp::kListaTerceros, {false, {}});
    Hijo<QPushButton>(dialogo, "BtnCorreo")->click();
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GPLANTILLAEADMIN")), QStringLiteral("P1"));
    EXPECT_EQ(log(), QByteArray("Mensaje retornado:\r\r\n"));
    EXPECT_TRUE(m_vista.messageTexts().isEmpty());
    EXPECT_TRUE(estampa(201).isNull());
    TRepArtxRespons otro(m_global);
    EXPECT_EQ(Hijo<QLineEdit>(otro, "Edplantilla")->text(), QStringLiteral("P1")) << "proposed at creation";
}

// Three runs on one dialog, each stopped at a different point. State is restored between them, so
// that each run fails for its own reason only.
TEST_F(RepEnvioInvRespTest, AnEmptyListingAFailedExportAndACancelledAccountSendNothing) {
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    // No asset code sorts after "ZZZ": every listing is empty, nobody is mailed, stamped or logged.
    Hijo<QLineEdit>(dialogo, "EdArticuloini")->setText(QStringLiteral("ZZZ"));
    enviar(dialogo, {ana(), luis()});
    EXPECT_TRUE(estampa(201).isNull());
    // LUIS has no address, yet nothing is logged about him: an empty listing ends his turn before
    // the address matters.
    EXPECT_EQ(log(), QByteArray("Mensaje retornado:\r\r\n"));
    EXPECT_FALSE(QFile::exists(UDatosEnvioInvResp::Adjunto(m_global, QStringLiteral("1001"))));
    // With nothing but the first line in it, the log is not opened for the user.
    EXPECT_FALSE(logAbierto());
    // Makes the listings hold rows again, otherwise the next two runs would send nothing for the
    // same reason as this one.
    Hijo<QLineEdit>(dialogo, "EdArticuloini")->clear();

    // The account window cancelled: the run ends there.
    m_global.UsuarioCorreo.clear();
    // Forgets the messages of the first run, so that an empty list proves this run ended without
    // its closing message.
    m_vista.clearCalls();
    m_vista.answerModal(QStringLiteral("TUserPassEmail"), {false, {{QStringLiteral("cancelado"), true}}});
    enviar(dialogo, {ana()});
    EXPECT_TRUE(estampa(201).isNull());
    EXPECT_TRUE(m_vista.messageTexts().isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(dialogo.isVisible());

    // A work folder that cannot be written: the export fails, told, and nobody is mailed.
    m_global.UsuarioCorreo = QStringLiteral("admin.cuenta");
    // The folder does not exist, so the PDF cannot be created in it.
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no/existe/"));
    m_vista.clearCalls();
    enviar(dialogo, {ana()});
    const QString problema = QStringLiteral("Problemas al Generar Archivo a Enviar: ") + m_global.RutaUsuario +
                             QStringLiteral("Bienes por responsable -1001.PDF");
    EXPECT_EQ(m_vista.messageTexts(), QStringList({problema, problema, problema, QStringLiteral("Proceso Finalizado")}))
        << "told in each pass that handles the responsible";
    EXPECT_TRUE(estampa(201).isNull());
}

// ANA is stamped today and LUIS never. A send date selects those stamped before it and overrides
// the resend box: today's date leaves ANA out even with the box ticked, and tomorrow's brings her
// in without it. Having no stamp is not the same as being older than any date, since 01/01/1990
// excludes LUIS too.
TEST_F(RepEnvioInvRespTest, TheCandidatesFollowTheResendBoxAndTheSendDate) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET FECHAINVRESP = ? WHERE TERID = 201"),
                             {QDateTime(QDate::currentDate(), QTime(0, 0))});
    const QString manana = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        const char* nombre;
        bool reenviar;
        QString fecha;
        bool soloEmpleados;
        QStringList nits;
    } casos[] = {
        {"sin fecha", false, {}, false, {"1002"}},
        {"reenviar", true, {}, false, {"1001", "1002"}},
        {"fecha mañana", false, manana, false, {"1001", "1002"}},
        {"fecha hoy", true, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), false, {"1002"}},
        {"fecha 1990", false, QStringLiteral("01/01/1990"), false, {}},
        {"empleados", true, {}, true, {"1001"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TParametros p;
        p.reenviar = c.reenviar;
        // The blank mask is what an untouched date field holds, and it has to count as no date.
        p.fechaEnvio = c.fecha.isEmpty() ? QStringLiteral("  /  /    ") : c.fecha;
        p.soloEmpleados = c.soloEmpleados;
        EXPECT_EQ(candidatos(p), c.nits);
    }
    TParametros rango;
    rango.responsableIni = QStringLiteral("1002");
    // Resending is on so that ANA is left out by the range and not by her stamp. The empty end
    // sets no upper limit.
    rango.reenviar = true;
    EXPECT_EQ(candidatos(rango), QStringList{"1002"});
}

// Month 00 is the opening and 13 the closing, so both need names outside the calendar. No template
// code gives the default body, but an unknown code such as P9 gives an empty text and does not
// fall back to the default.
TEST_F(RepEnvioInvRespTest, TheBodyNamesTheMonthAndTakesTheTemplateOrTheDefault) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO PLANTILLA (CODPLANTILLA, CONTENIDO) VALUES ('P1', 'Texto de la plantilla')"));
    const struct {
        const char *mes, *plantilla, *final_;
    } casos[] = {{"00", "", "INICIAL, 2024\n\nCordial saludo."},
                 {"13", "P1", "CIERRES, 2024\n\nTexto de la plantilla"},
                 {"07", "P9", "JULIO, 2024\n\n"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        // Cuerpo takes the month from the global state and not from a parameter, so it is set
        // before each call.
        m_global.MesTrabajo = QString::fromLatin1(c.mes);
        const QString cuerpo =
            UDatosEnvioInvResp::Cuerpo(m_global, QStringLiteral("ANA"), QString::fromLatin1(c.plantilla));
        EXPECT_TRUE(cuerpo.startsWith(QStringLiteral("Estimado ANA\n\n")));
        EXPECT_TRUE(cuerpo.endsWith(QString::fromLatin1(c.final_))) << cuerpo.toStdString();
    }
    // A slash in the NIT would be taken as a folder separator, so it becomes an underscore in the
    // file name.
    EXPECT_EQ(UDatosEnvioInvResp::Adjunto(m_global, QStringLiteral("10/01")),
              m_global.RutaUsuario + QStringLiteral("Bienes por responsable - 10_01.PDF"));
    // The entry has fixed widths: 1 + 29 = 30 characters for the NIT, 2 + 40 = 42 for the name and
    // 3 + 37 = 40 for the address. The tab is removed from the name before it is padded.
    EXPECT_EQ(UDatosEnvioInvResp::Entrada(QStringLiteral("1"), QStringLiteral("A\tB"), QStringLiteral("c@d")),
              QStringLiteral("1") + QString(29, u' ') + QStringLiteral("AB") + QString(40, u' ') +
                  QStringLiteral("c@d") + QString(37, u' '));
}

// Choice 1 keeps only those without a stamp, while 2 lists both. Choice 0 arrives as a cancelled
// filter, and the listing is still printed with both of them.
TEST_F(RepEnvioInvRespTest, TheMailingDateListFollowsTheFilterChoice) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET FECHAINVRESP = ? WHERE TERID = 201"),
                             {QDateTime(QDate::currentDate(), QTime(0, 0))});
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QLineEdit>(dialogo, "Edresponsableini")->setText(QStringLiteral("1001"));
    Hijo<QLineEdit>(dialogo, "Edresponsablefin")->setText(QStringLiteral("1003"));
    const struct {
        int opcion;
        QStringList nits;
    } casos[] = {{0, {"1001", "1002"}}, {1, {"1002"}}, {2, {"1001", "1002"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcion);
        m_vista.m_textos.clear();
        m_vista.answerModal(UDatosEnvioInvResp::kFiltro, {c.opcion != 0, {{QStringLiteral("opcion"), c.opcion}}});
        // The flag is turned off on purpose, to show that this listing ignores it.
        dialogo.MostrarVista(false);
        Hijo<QPushButton>(dialogo, "BitBtn1")->click();
        ASSERT_EQ(m_vista.m_textos.size(), 1) << "previewed whatever the flag says";
        EXPECT_EQ(m_vista.m_nombres.last(),
                  QStringLiteral("Fecha de Envio Correo de Bienes por Responsable RepAF_ArtxRespFechaEmailInv.fr3"));
        QStringList nits;
        // The rows are read from the shared dataset that the print leaves open, so this must
        // happen before anything else uses it.
        data::ClientDataSet& q = m_datos.QGeneral;
        for (int r = 0; r < q.recordCount(); ++r)
            nits << q.valueAt(r, q.fieldIndex(u"NIT")).toString();
        EXPECT_EQ(nits, c.nits);
        EXPECT_TRUE(
            m_vista.m_textos.last().contains(QStringLiteral("LISTADO DE FECHA ENVIO INVENTARIO POR RESPONSABLE")));
        EXPECT_TRUE(m_vista.m_textos.last().simplified().contains(QStringLiteral("Responsable: 1001 - 1003")));
    }
}

} // namespace
