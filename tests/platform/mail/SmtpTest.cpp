#include "platform/mail/Smtp.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/mail/Error.h"
#include "tests/support/ServidorSmtp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Modo = ServidorSmtp::Modo;

// The CA file is the test server's own certificate, which is what lets verification succeed;
// clearing it in the returned copy produces the untrusted case. No proxy and no response timeout
// are set here, so tests that need them add them afterwards.
mail::SmtpSettings Ajustes(const ServidorSmtp& servidor, mail::Security seguridad) {
    mail::SmtpSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = servidor.puerto();
    s.security = seguridad;
    s.user = QStringLiteral("cuenta");
    s.password = QStringLiteral("s3creta");
    s.caFile = ServidorSmtp::archivoCertificado();
    s.connectTimeoutSeconds = 10;
    s.totalTimeoutSeconds = 30;
    return s;
}

// Every byte value, so that nothing of the file may be lost or changed on the way.
QByteArray Binario() {
    // 40 rounds of 256 values give 10240 bytes, and the tail makes 10245.
    QByteArray b;
    for (int vuelta = 0; vuelta < 40; ++vuelta)
        for (int i = 0; i < 256; ++i)
            b.append(static_cast<char>(i));
    // A line holding a single dot is how SMTP marks the end of the data, so this tail would cut
    // the message short if it travelled unencoded.
    return b + "\r\n.\r\n";
}

// The server mode and the client setting of a row must match. The name becomes part of the test's
// name, where gtest accepts only letters, digits and underscores, without repeats.
struct CasoEntrega {
    const char* nombre;
    Modo modo;
    mail::Security seguridad;
};

class SmtpEntregaTest : public ::testing::TestWithParam<CasoEntrega> {};

// Checks the whole path of one message, once with STARTTLS and once with TLS from the first byte.
// The expected values are the decoded ones, so any encoding that a reader can undo is accepted.
TEST_P(SmtpEntregaTest, DeliversSenderRecipientsAccentedTextAndAttachmentOverTls) {
    ServidorSmtp servidor(GetParam().modo);
    QTemporaryDir carpeta;
    const QString adjunto = carpeta.filePath(QStringLiteral("Informe año.pdf"));
    QFile f(adjunto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Binario());
    // Closing flushes the bytes to disk; the message carries only the path, so the content must be
    // there before send().
    f.close();

    // Counts the calls of the callback given to the sender. At least one is required, but the
    // exact number is left open.
    int avisos = 0;
    mail::Smtp smtp(Ajustes(servidor, GetParam().seguridad), [&avisos] { ++avisos; });
    mail::Message m;
    m.from = QStringLiteral("remite@prueba.example");
    // The blanks around the commas are uneven on purpose: the envelope must still carry three
    // clean addresses, in this order.
    m.recipients = QStringLiteral(" uno@prueba.example, dos@prueba.example ,tres@prueba.example");
    m.subject = QStringLiteral("Envío de Reporte de Salida — año");
    // The line with a lone dot would end the SMTP data early unless the sender escapes it. The
    // bare \n breaks are expected back as \r\n.
    m.body = QStringLiteral("Estimado Señor Núñez\n\nAdjunto encontrará el inventario.\n.\nFin");
    m.attachment = adjunto;
    smtp.send(m);
    EXPECT_TRUE(smtp.lastError().isEmpty());
    EXPECT_GT(avisos, 0);

    const ServidorSmtp::Recibido r = servidor.recibido();
    EXPECT_EQ(r.remitente, "<remite@prueba.example>");
    EXPECT_EQ(r.destinatarios,
              (QList<QByteArray>{"<uno@prueba.example>", "<dos@prueba.example>", "<tres@prueba.example>"}));
    // An empty list would make the checks on the credentials meaningless, so the test stops here.
    // They are joined below because the password may be in any of the recorded pieces.
    ASSERT_FALSE(r.credenciales.isEmpty());
    EXPECT_TRUE(r.credencialesCifradas);
    EXPECT_TRUE(r.credenciales.join('|').contains("s3creta"));
    const MensajeLeido leido = LeerMensaje(r.datos);
    EXPECT_EQ(leido.asunto, m.subject);
    EXPECT_EQ(leido.cuerpo,
              QStringLiteral("Estimado Señor Núñez\r\n\r\nAdjunto encontrará el inventario.\r\n.\r\nFin"));
    EXPECT_EQ(leido.adjunto, Binario());
    EXPECT_EQ(leido.nombreAdjunto, QStringLiteral("Informe año.pdf"));
}

// The generator turns each row's name into the suffix of its test, so a failure shows which
// transport broke.
INSTANTIATE_TEST_SUITE_P(Transportes, SmtpEntregaTest,
                         ::testing::Values(CasoEntrega{"StartTls", Modo::StartTls, mail::Security::StartTls},
                                           CasoEntrega{"Implicito", Modo::Implicito, mail::Security::ImplicitTls}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The smallest message the tests need, without attachment. Tests change the one field they are
// about.
mail::Message Sencillo() {
    mail::Message m;
    m.from = QStringLiteral("remite@prueba.example");
    m.recipients = QStringLiteral("uno@prueba.example");
    m.subject = QStringLiteral("Asunto");
    m.body = QStringLiteral("Cuerpo");
    return m;
}

// One way for the connection to be refused. With conCa false the CA file is cleared, so the
// server's certificate cannot be verified even though the server itself behaves normally.
struct CasoRechazo {
    const char* nombre;
    Modo modo;
    mail::Security seguridad;
    bool conCa;
    const char* mensaje; // what the user is told
};

class SmtpRechazoTest : public ::testing::TestWithParam<CasoRechazo> {};

// A server that does not offer encryption, or whose certificate cannot be trusted, is left before
// the account is sent.
TEST_P(SmtpRechazoTest, RefusesBeforeAnyCredentialIsSent) {
    // The server is a working one in each case; only its mode or the missing CA file leads to the
    // refusal.
    ServidorSmtp servidor(GetParam().modo);
    mail::SmtpSettings ajustes = Ajustes(servidor, GetParam().seguridad);
    if (!GetParam().conCa)
        ajustes.caFile.clear();
    mail::Smtp smtp(ajustes);
    EXPECT_THROW(smtp.send(Sencillo()), mail::Error);
    // Only the beginning is compared, so the message may go on with further detail after the
    // expected text.
    EXPECT_TRUE(smtp.lastError().startsWith(QString::fromUtf8(GetParam().mensaje))) << smtp.lastError().toStdString();
    EXPECT_EQ(interaction::foreignPhrase(smtp.lastError()), QString()) << smtp.lastError().toStdString();
    const ServidorSmtp::Recibido r = servidor.recibido();
    EXPECT_TRUE(r.credenciales.isEmpty());
    // Looks at the commands too, not just at the recorded credentials. SMTP verbs ignore case,
    // hence the conversion to upper case before comparing.
    for (const QByteArray& orden : r.ordenes)
        EXPECT_FALSE(orden.toUpper().startsWith("AUTH")) << orden.constData();
    EXPECT_TRUE(r.datos.isEmpty());
}

// The first row keeps the CA file, so its refusal can only come from the missing STARTTLS. The
// other two drop it and expect the same message whichever way TLS begins.
INSTANTIATE_TEST_SUITE_P(
    Servidores, SmtpRechazoTest,
    ::testing::Values(CasoRechazo{"SinStartTls", Modo::SinStartTls, mail::Security::StartTls, true,
                                  "El servidor de correo 127.0.0.1 no ofrece conexión cifrada (STARTTLS)"},
                      CasoRechazo{"CertificadoNoConfiable", Modo::StartTls, mail::Security::StartTls, false,
                                  "No se pudo comprobar el certificado del servidor de correo 127.0.0.1"},
                      CasoRechazo{"ImplicitoNoConfiable", Modo::Implicito, mail::Security::ImplicitTls, false,
                                  "No se pudo comprobar el certificado del servidor de correo 127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A line break inside a field could end its header and start another one. The three fields tried
// here each carry an extra header after a break, with \r\n or with \n alone.
TEST(SmtpTest, LineBreaksOfSubjectAndAddressesStartNoHeader) {
    ServidorSmtp servidor(Modo::StartTls);
    mail::Smtp smtp(Ajustes(servidor, mail::Security::StartTls));
    mail::Message m = Sencillo();
    m.subject = QStringLiteral("Hola\r\nBcc: oculto@prueba.example");
    m.from = QStringLiteral("remite@prueba.example\r\nX-Inyectado: si");
    m.recipients = QStringLiteral("uno@prueba.example\nX-Otro: si");
    smtp.send(m);
    const ServidorSmtp::Recibido r = servidor.recibido();
    // Headers end at the first empty line. Splitting at \n leaves a \r at the end of each line,
    // which does not affect a comparison of beginnings.
    const QByteArray encabezados = r.datos.left(r.datos.indexOf("\r\n\r\n"));
    for (const QByteArray& linea : encabezados.split('\n')) {
        EXPECT_FALSE(linea.startsWith("Bcc:")) << linea.constData();
        EXPECT_FALSE(linea.startsWith("X-Inyectado:")) << linea.constData();
        EXPECT_FALSE(linea.startsWith("X-Otro:")) << linea.constData();
    }
    // The \r and the \n each become one space, hence the two spaces after "Hola": the text is
    // kept, but as part of the subject.
    EXPECT_EQ(LeerMensaje(r.datos).asunto, QStringLiteral("Hola  Bcc: oculto@prueba.example"));
}

// The proxy must have been asked for exactly one destination, the mail server's address and port,
// which shows that the connection went through it. Delivery and encrypted credentials must be the
// same as without a proxy.
TEST(SmtpTest, AProxyTunnelsTheEncryptedConnection) {
    ServidorSmtp servidor(Modo::StartTls);
    ProxyTunel proxy;
    mail::SmtpSettings ajustes = Ajustes(servidor, mail::Security::StartTls);
    ajustes.proxyHost = QStringLiteral("127.0.0.1");
    ajustes.proxyPort = proxy.puerto();
    mail::Smtp smtp(ajustes);
    smtp.send(Sencillo());
    EXPECT_EQ(proxy.destinos(), QList<QByteArray>{"127.0.0.1:" + QByteArray::number(servidor.puerto())});
    EXPECT_EQ(LeerMensaje(servidor.recibido().datos).cuerpo, QStringLiteral("Cuerpo"));
    EXPECT_TRUE(servidor.recibido().credencialesCifradas);
}

// The slash and the @ would have a meaning of their own inside a URL. The name must be refused as
// a whole and quoted in the message; no server is started for this test.
TEST(SmtpTest, AServerNameCarryingMoreThanAHostIsRefused) {
    mail::SmtpSettings ajustes;
    ajustes.server = QStringLiteral("127.0.0.1/otra@ruta");
    mail::Smtp smtp(ajustes);
    EXPECT_THROW(smtp.send(Sencillo()), mail::Error);
    EXPECT_TRUE(smtp.lastError().contains(QStringLiteral("127.0.0.1/otra@ruta")));
}

TEST(SmtpTest, NoListenerGivesTheConnectionError) {
    // Takes a port that was just in use by a server. The inner block destroys that server, so
    // nothing of this test listens there when the message is sent.
    quint16 libre;
    {
        ServidorSmtp servidor(Modo::StartTls);
        libre = servidor.puerto();
    }
    mail::SmtpSettings ajustes;
    ajustes.server = QStringLiteral("127.0.0.1");
    ajustes.port = libre;
    ajustes.connectTimeoutSeconds = 5;
    mail::Smtp smtp(ajustes);
    EXPECT_THROW(smtp.send(Sencillo()), mail::Error);
    EXPECT_FALSE(smtp.lastError().isEmpty());
}

} // namespace

// What a server refuses reaches the user in Spanish with the server's own reply and the address
// it refused.
struct CasoNegado {
    const char* nombre;
    // Handed to the server before sending; it decides which step of the session is answered with a
    // refusal.
    ServidorSmtp::Rechazos rechazos;
    const char* mensaje;
};

class SmtpNegadoTest : public ::testing::TestWithParam<CasoNegado> {};

// Only the second of two recipients is refused in the recipient case, yet the send must fail as a
// whole: no data arrives, so the first one gets no message either.
TEST_P(SmtpNegadoTest, TellsTheRefusalWithTheServersReply) {
    ServidorSmtp servidor(Modo::StartTls);
    servidor.rechazar(GetParam().rechazos);
    mail::Smtp smtp(Ajustes(servidor, mail::Security::StartTls));
    mail::Message m = Sencillo();
    m.recipients = QStringLiteral("uno@prueba.example, nadie@prueba.example");
    EXPECT_THROW(smtp.send(m), mail::Error);
    EXPECT_EQ(smtp.lastError(), QString::fromUtf8(GetParam().mensaje));
    EXPECT_TRUE(servidor.recibido().datos.isEmpty());
}

// Each row switches on one refusal and leaves the other off. The expected text is compared whole,
// including the line break before the server's reply.
INSTANTIATE_TEST_SUITE_P(
    Servidores, SmtpNegadoTest,
    ::testing::Values(
        CasoNegado{"Destinatario",
                   {.destinatario = "nadie@prueba.example", .credenciales = false},
                   "El servidor de correo 127.0.0.1 rechazó el destinatario nadie@prueba.example.\nRespuesta del "
                   "servidor: 550 5.1.1 <nadie@prueba.example>: Recipient address rejected: User unknown"},
        CasoNegado{"Credenciales",
                   {.destinatario = {}, .credenciales = true},
                   "El servidor de correo 127.0.0.1 no aceptó el usuario o la contraseña de la cuenta.\nRespuesta "
                   "del servidor: 535 5.7.8 Authentication credentials invalid"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Plain SMTP asked of a port that speaks TLS from its first byte: the wait ends in seconds with
// a message that says what to check.
TEST(SmtpTest, AWrongEncryptionForThePortFailsSoonWithAMessage) {
    // The server waits for a TLS greeting while the client waits for a plain one, so neither
    // speaks first and only a timeout can end it.
    ServidorSmtp servidor(Modo::Implicito);
    mail::SmtpSettings ajustes = Ajustes(servidor, mail::Security::StartTls);
    ajustes.responseTimeoutSeconds = 2;
    mail::Smtp smtp(ajustes);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_THROW(smtp.send(Sencillo()), mail::Error);
    // The ceiling of 8 seconds lies above the 2 of the response limit and below the 10 and 30 of
    // the other two, so passing means the response limit ended the wait.
    EXPECT_LT(reloj.elapsed(), 8000);
    EXPECT_EQ(smtp.lastError(), QStringLiteral("El servidor de correo 127.0.0.1 no respondió a tiempo en el puerto %1. "
                                               "Revise el puerto y el tipo de cifrado (SSL/TLS o STARTTLS) de la "
                                               "cuenta.")
                                    .arg(servidor.puerto()));
}

// A mail reader's own parser (Python's email package) reads the accented subject and the
// attachment's name back exactly.
TEST(SmtpTest, AMailParserReadsTheAccentedAttachmentNameAndSubject) {
    ServidorSmtp servidor(Modo::StartTls);
    QTemporaryDir carpeta;
    // Besides accents, the name has double quotes, which also delimit a quoted file name in a
    // header and so need escaping there.
    const QString adjunto = carpeta.filePath(QStringLiteral("Acta de señalización \"ñandú\" 2026.pdf"));
    QFile f(adjunto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("contenido");
    f.close();
    mail::Smtp smtp(Ajustes(servidor, mail::Security::StartTls));
    mail::Message m = Sencillo();
    m.subject = QStringLiteral("Envío del acta — año");
    m.attachment = adjunto;
    smtp.send(m);

    QFile guardado(carpeta.filePath(QStringLiteral("mensaje.eml")));
    ASSERT_TRUE(guardado.open(QIODevice::WriteOnly));
    guardado.write(servidor.recibido().datos);
    guardado.close();
    QProcess python;
    // The arguments go to the process as a list, with no shell to quote for; the saved message
    // arrives as sys.argv[1]. The script writes UTF-8 bytes directly, so the result does not
    // depend on the locale.
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, email, email.policy\n"
                        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                        "names = [p.get_filename() for p in m.walk() if p.get_filename()]\n"
                        "sys.stdout.buffer.write((str(m['subject']) + '\\n' + '|'.join(names)).encode('utf-8'))\n"),
         guardado.fileName()});
    // This is also false when python3 cannot be started, so the test needs it installed.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The subject comes first, then the attachment names joined by a bar; a second named part
    // would show up here.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("Envío del acta — año\nActa de señalización \"ñandú\" 2026.pdf"));
}
