/*
 * Sends mail through the state module's two services to a loopback SMTP listener and checks what
 * reaches the listener, the caller and the user. The fixture writes the mail settings and a
 * complete account, and the tests then vary the stored variables, the listener's mode or the
 * account before sending. Windows and messages go through m_ui, so an answer has to be queued
 * before the send that uses it. The later tests follow the stored password: protected with a key
 * file in the installation folder, read back, and converted from plain text by the settings load.
 */
#include "tests/support/EmpresaPrueba.h"

#include "app/U_Correo.h"
#include "app/U_EstadoEmpresa.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/data/Errors.h"
#include "tests/support/ServidorSmtp.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Distinctive enough that finding it in a transcript, a log or a stored value can only mean the
// password got there.
const QString kClave = QStringLiteral("Cl4ve-Secreta");
const QString kServidorUsuario = QStringLiteral("GSERVIDORMAILANA");
const QString kPuertoUsuario = QStringLiteral("GPUERTOMAILANA");

// The state module of a company with an installation folder of its own, whose mail settings name
// the loopback listener's certificate and the loopback address as the default server.
class CorreoTest : public EmpresaPrueba {
protected:
    // The paths are set before the settings are written, because TAjustesCorreo::Archivo works out
    // the file's place from Rutas.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        // The folder has to exist for the failure log to be written;
        // AnUnwritableFailureLogIsIgnored points at a missing one to get the opposite.
        QDir(m_folder.path()).mkpath(QStringLiteral("usuario"));
        // The final slash matters: Registro appends "email.log" directly to this text.
        m_global.RutaUsuario = m_folder.file(QStringLiteral("usuario/"));
        TAjustesCorreo ajustes;
        ajustes.Servidor = QStringLiteral("127.0.0.1");
        ajustes.Certificados = ServidorSmtp::archivoCertificado();
        ajustes.Escribir(TAjustesCorreo::Archivo(m_global.Rutas));
        Cuenta();
    }

    // All three fields are filled, so a send opens no account window. Tests that want the window
    // blank one of them afterwards.
    void Cuenta() {
        m_global.UsuarioCorreo = QStringLiteral("ana.cuenta");
        m_global.ClaveCorreo = kClave;
        m_global.CorreoUsuario = QStringLiteral("ana@prueba.example");
    }

    // Both services have the same signature, so a member pointer chooses between them and every
    // other argument stays equal. The two recipients travel in one comma-separated text, and the
    // body has an ñ so that its encoding is exercised too.
    bool Enviar(const QString& servidor, int puerto, QString& resultado, bool alterno = false) {
        auto enviar = alterno ? &TGlobalC::EnviarCorreoAlterno : &TGlobalC::EnviarCorreo;
        return (m_global.*enviar)(servidor, QStringLiteral("uno@prueba.example,dos@prueba.example"), false, puerto,
                                  resultado, QString(), QStringLiteral("Cuerpo del Señor"),
                                  QStringLiteral("Envio de Reporte de Bienes por Responsable"));
    }

    // Builds the answer to the account window. Cancelling is told twice, by the modal's accepted
    // flag and by the "cancelado" value, and both come from one argument so they cannot disagree.
    static interaction::ModalResult Respuesta(const QString& usuario, const QString& clave, const QString& correo,
                                              bool cancelado = false) {
        return {!cancelado,
                {{QStringLiteral("usuario"), usuario},
                 {QStringLiteral("clave"), clave},
                 {QStringLiteral("correo"), correo},
                 {QStringLiteral("cancelado"), cancelado}}};
    }

    // A log that is missing or cannot be opened reads as empty, so the check in TearDown also
    // holds for tests that write none.
    QByteArray Registro() const {
        QFile f(m_global.RutaUsuario + QStringLiteral("email.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void TearDown() override {
        // The password never reaches a message, nor the failure log.
        EXPECT_FALSE(m_ui.transcript().join(u'\n').contains(kClave));
        // Looks where RutaUsuario points when the test ends, so a test that redirects the folder
        // has the new place checked.
        EXPECT_FALSE(Registro().contains(kClave.toUtf8()));
        EmpresaPrueba::TearDown();
    }
};

// The field nombre becomes the suffix of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct CasoSeguro {
    const char* nombre;
    ServidorSmtp::Modo modo;
    const char* seguro;
};

class CorreoSeguroTest : public CorreoTest, public ::testing::WithParamInterface<CasoSeguro> {};

// "Correo Seguro" of the user gives TLS from the start; otherwise STARTTLS is required.
TEST_P(CorreoSeguroTest, SendsThroughTheTransportTheUserFlagAsks) {
    ServidorSmtp servidor(GetParam().modo);
    // Stored before the send, which takes its transport from this variable; the listener speaks
    // only the mode of the case, so a wrong choice fails the send.
    m_global.GrabaVariable(QStringLiteral("GCORREOSEGUROANA"), QString::fromLatin1(GetParam().seguro));
    QString resultado;
    EXPECT_TRUE(Enviar(QStringLiteral("127.0.0.1"), servidor.puerto(), resultado)) << resultado.toStdString();
    // The leading blank belongs to the text the service returns.
    EXPECT_EQ(resultado, QStringLiteral(" Mensaje enviado!!"));
    const ServidorSmtp::Recibido r = servidor.recibido();
    EXPECT_EQ(r.remitente, "<ana@prueba.example>");
    // The comma-separated list arrives as two separate recipients, in the order written.
    EXPECT_EQ(r.destinatarios, (QList<QByteArray>{"<uno@prueba.example>", "<dos@prueba.example>"}));
    EXPECT_TRUE(r.credencialesCifradas);
    EXPECT_EQ(LeerMensaje(r.datos).cuerpo, QStringLiteral("Cuerpo del Señor"));
    // With a complete account the outcome is told only through resultado: no window and no
    // message.
    EXPECT_TRUE(m_ui.calls().empty()) << m_ui.transcript().join(u'\n').toStdString();
}

// An empty mark counts as "N": both expect STARTTLS, and only "S" starts with TLS.
INSTANTIATE_TEST_SUITE_P(Transportes, CorreoSeguroTest,
                         ::testing::Values(CasoSeguro{"Seguro", ServidorSmtp::Modo::Implicito, "S"},
                                           CasoSeguro{"NoSeguro", ServidorSmtp::Modo::StartTls, "N"},
                                           CasoSeguro{"SinMarca", ServidorSmtp::Modo::StartTls, ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CorreoTest, AServerWithoutStartTlsIsRefusedBeforeTheAccountIsSent) {
    ServidorSmtp servidor(ServidorSmtp::Modo::SinStartTls);
    QString resultado;
    EXPECT_FALSE(Enviar(QStringLiteral("127.0.0.1"), servidor.puerto(), resultado));
    EXPECT_FALSE(resultado.isEmpty());
    // The wording of the error is left open; it only has to exist and differ from the success
    // text.
    EXPECT_NE(resultado, QStringLiteral(" Mensaje enviado!!"));
    // The refusal alone would not be enough: an empty list shows that the account was not sent
    // over the unencrypted connection first.
    EXPECT_TRUE(servidor.recibido().credenciales.isEmpty());
}

// Which server and port carry the message: the user's only when both are set; an empty server is
// the installation's.
TEST_F(CorreoTest, TheUserServerAndPortReplaceTheCallersOnlyWhenBothAreSet) {
    ServidorSmtp servidor(ServidorSmtp::Modo::StartTls);
    const QString puerto = QString::number(servidor.puerto());
    struct Caso {
        const char* nombre;
        QString servidorLlamador;
        int puertoLlamador;
        QString servidorUsuario, puertoUsuario;
    };
    const Caso casos[] = {
        {"solo servidor del usuario", QStringLiteral("127.0.0.1"), servidor.puerto(),
         QStringLiteral("servidor.invalid"), QString()},
        {"solo puerto del usuario", QStringLiteral("127.0.0.1"), servidor.puerto(), QString(), QStringLiteral("1")},
        {"ambos del usuario", QStringLiteral("servidor.invalid"), 1, QStringLiteral("127.0.0.1"), puerto},
        {"servidor vacío: el de la instalación", QString(), servidor.puerto(), QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both variables are written on every turn, even when empty, so that no value of the
        // previous case remains.
        m_global.GrabaVariable(kServidorUsuario, c.servidorUsuario);
        m_global.GrabaVariable(kPuertoUsuario, c.puertoUsuario);
        QString resultado;
        EXPECT_TRUE(Enviar(c.servidorLlamador, c.puertoLlamador, resultado)) << resultado.toStdString();
    }
}

TEST_F(CorreoTest, APortThatIsNoNumberStopsTheCallerAfterItsWarning) {
    struct Caso {
        const char* nombre;
        QString clave, valor;
        bool alterno;
        QString mensaje;
    };
    const Caso casos[] = {
        {"puerto", kPuertoUsuario, QStringLiteral("58x"), false, QStringLiteral("Numero de puerto incorrecto.")},
        {"puerto proxy", QStringLiteral("GPUERTOPROXANA"), QStringLiteral("8o8o"), true,
         QStringLiteral("Numero de puerto proxy incorrecto.")},
    };
    // The user's port counts only beside a user's server, so without this line "58x" would be
    // passed over for the caller's 587.
    m_global.GrabaVariable(kServidorUsuario, QStringLiteral("127.0.0.1"));
    m_global.GrabaVariable(QStringLiteral("GSERVPROXANA"), QStringLiteral("127.0.0.1"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_ui.clearCalls();
        // A valid port goes in first. The "puerto" case then overwrites it with "58x", while the
        // proxy case leaves 25 in place, so that only "8o8o" can be at fault.
        m_global.GrabaVariable(kPuertoUsuario, QStringLiteral("25"));
        m_global.GrabaVariable(c.clave, c.valor);
        // A marker value: finding it afterwards shows that the abort came before the service wrote
        // any result.
        QString resultado = QStringLiteral("sin cambio");
        EXPECT_THROW(Enviar(QStringLiteral("127.0.0.1"), 587, resultado, c.alterno), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        EXPECT_EQ(resultado, QStringLiteral("sin cambio"));
    }
}

TEST_F(CorreoTest, AnIncompleteAccountAsksAndThenLacksParameters) {
    // Blanks alone count as no password, so the account is incomplete and the window opens.
    m_global.ClaveCorreo = QStringLiteral("   ");
    // The answer is accepted but its password is still empty, so the send stops at the missing
    // parameters instead of asking again.
    m_ui.answerModal(QStringLiteral("TUserPassEmail"),
                     Respuesta(QStringLiteral("ana"), QString(), QStringLiteral("ana@prueba.example")));
    QString resultado;
    EXPECT_FALSE(Enviar(QStringLiteral("127.0.0.1"), 1, resultado));
    EXPECT_EQ(resultado, QStringLiteral("Falta de Parametros"));
    // No answer left over means that the window was really opened.
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

TEST_F(CorreoTest, ACancelledAccountWindowGivesAnEmptyResultAndTheNextSendAsksAgain) {
    ServidorSmtp servidor(ServidorSmtp::Modo::StartTls);
    // Clearing the address is enough to open the window, though user and password are still set.
    m_global.CorreoUsuario.clear();
    m_ui.answerModal(QStringLiteral("TUserPassEmail"), Respuesta(QString(), QString(), QString(), true));
    // Starts with a text, so that the empty result below proves the cancelled send cleared it.
    QString resultado = QStringLiteral("antes");
    EXPECT_FALSE(Enviar(QStringLiteral("127.0.0.1"), servidor.puerto(), resultado));
    EXPECT_TRUE(resultado.isEmpty());
    EXPECT_TRUE(m_global.CorreoCancelado);
    // Cancelling also drops the user and password that Cuenta had set, which leaves the next send
    // nothing to reuse.
    EXPECT_TRUE(m_global.UsuarioCorreo.isEmpty() && m_global.ClaveCorreo.isEmpty());

    // The blanks around the values are deliberate: " luis " must be kept as "luis", and the
    // address must reach the listener without its final blank.
    m_ui.answerModal(QStringLiteral("TUserPassEmail"), Respuesta(QStringLiteral(" luis "), QStringLiteral(" ") + kClave,
                                                                 QStringLiteral("luis@prueba.example ")));
    EXPECT_TRUE(Enviar(QStringLiteral("127.0.0.1"), servidor.puerto(), resultado)) << resultado.toStdString();
    EXPECT_FALSE(m_global.CorreoCancelado);
    EXPECT_EQ(m_global.UsuarioCorreo, QStringLiteral("luis"));
    EXPECT_EQ(servidor.recibido().remitente, "<luis@prueba.example>");
    // The entries are joined so that the check does not depend on which of them carries the
    // password.
    EXPECT_TRUE(servidor.recibido().credenciales.join('|').contains(kClave.toUtf8()));
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());

    // The account is kept for the run: the next send asks nothing.
    m_ui.clearCalls();
    EXPECT_TRUE(Enviar(QStringLiteral("127.0.0.1"), servidor.puerto(), resultado));
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(CorreoTest, TheSecondServiceRewritesItsFailureLogAtEachFailure) {
    QString resultado;
    quint16 cerrado;
    {
        // This listener lives only inside the braces. It lends a port number that nothing listens
        // on once it is destroyed, so a send to it fails to connect.
        ServidorSmtp servidor(ServidorSmtp::Modo::StartTls);
        cerrado = servidor.puerto();
    }
    EXPECT_FALSE(Enviar(QStringLiteral("127.0.0.1"), cerrado, resultado, true));
    QByteArray registro = Registro();
    EXPECT_TRUE(registro.startsWith("Mensaje retornado por SendMail:\r\nHost:127.0.0.1, Usuario:ana.cuenta, "
                                    "Email:ana@prueba.example\r\n"))
        << registro.constData();
    // Three lines each ended by a line feed split into four pieces, the last of them empty.
    EXPECT_EQ(registro.split('\n').size(), 4) << "three lines";
    // The last line of the log is the same error text the caller receives.
    EXPECT_TRUE(registro.endsWith(QByteArray(resultado.toUtf8() + "\r\n")));

    ServidorSmtp sinTls(ServidorSmtp::Modo::SinStartTls);
    m_global.GrabaVariable(kServidorUsuario, QStringLiteral("localhost"));
    m_global.GrabaVariable(kPuertoUsuario, QString::number(sinTls.puerto()));
    EXPECT_FALSE(Enviar(QStringLiteral("127.0.0.1"), cerrado, resultado, true));
    registro = Registro();
    EXPECT_TRUE(registro.contains("Host:localhost, ")) << registro.constData();
    EXPECT_FALSE(registro.contains("Host:127.0.0.1")) << "replaced, not added to";

    // The first service writes no log.
    QFile::remove(m_global.RutaUsuario + QStringLiteral("email.log"));
    // The user's localhost pair is still stored, so this send fails at the listener without
    // STARTTLS and not at the closed port.
    EXPECT_FALSE(Enviar(QStringLiteral("127.0.0.1"), cerrado, resultado, false));
    EXPECT_FALSE(QFileInfo::exists(m_global.RutaUsuario + QStringLiteral("email.log")));
}

TEST_F(CorreoTest, AnUnwritableFailureLogIsIgnored) {
    // Nobody creates this folder, so opening the log in it fails.
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no-existe/"));
    QString resultado;
    EXPECT_FALSE(Enviar(QStringLiteral("127.0.0.1"), 1, resultado, true));
    // The delivery error still reaches the caller although it could not be logged.
    EXPECT_FALSE(resultado.isEmpty());
}

TEST_F(CorreoTest, TheStoredPasswordIsProtectedAndReadBack) {
    // The same password is protected twice, so the two texts can be compared with each other as
    // well as with the original.
    const QString a = TClaveCorreo::Proteger(m_global.Rutas, kClave);
    const QString b = TClaveCorreo::Proteger(m_global.Rutas, kClave);
    EXPECT_NE(a, kClave);
    EXPECT_FALSE(a.contains(kClave));
    EXPECT_NE(a, b) << "a fresh nonce each time";
    EXPECT_EQ(TClaveCorreo::Leer(m_global.Rutas, a), kClave);
    EXPECT_EQ(TClaveCorreo::Leer(m_global.Rutas, b), kClave);
    // The longest password the boxes take, of the widest characters, still fits VARIOS.CONTENIDO.
    EXPECT_LE(TClaveCorreo::Proteger(m_global.Rutas, QString(TClaveCorreo::LargoMaximo, QChar(0x20AC))).size(), 255);
    // Read after the first Proteger, which creates the key file. Its owner can read it; group and
    // others can neither read nor write.
    const QFile::Permissions permisos = QFileInfo(m_folder.file(QStringLiteral("CORREO.key"))).permissions();
    EXPECT_TRUE(permisos & QFile::ReadOwner);
    EXPECT_FALSE(permisos & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    // An older plain value is taken as it is.
    EXPECT_EQ(TClaveCorreo::Leer(m_global.Rutas, QStringLiteral("plana")), QStringLiteral("plana"));
    // Another installation's value, or a damaged one, cannot be opened.
    testsupport::TempFolder otra;
    // The other folder gets a key of its own, so the value is well formed but does not open with
    // this installation's key.
    const QString ajena = TClaveCorreo::Proteger(TRutas(otra.path()), kClave);
    EXPECT_TRUE(TClaveCorreo::Leer(m_global.Rutas, ajena).isEmpty());
    // Overwriting the last four characters damages the value, and the result has to be empty, not
    // a wrong password that would then be sent.
    EXPECT_TRUE(TClaveCorreo::Leer(m_global.Rutas, a.left(a.size() - 4) + QStringLiteral("AAAA")).isEmpty());
    EXPECT_TRUE(TClaveCorreo::Leer(TRutas(m_folder.file(QStringLiteral("usuario"))), a).isEmpty())
        << "no key in that folder";
}

// Reports a complete configuration whatever the test company holds, so the load does not depend on
// its accounting data.
class MotorContable : public TMotorContable {
public:
    explicit MotorContable(TGlobalC& global) : TMotorContable(global) {}
    bool ConfiguracionCompleta() const override { return true; }
};
class MotorCompras : public TMotorCompras {};

// The load of the user's settings reads the mail password back from its protected form.
TEST_F(CorreoTest, TheSettingsLoadReadsThePasswordBackAndAnUnreadableOneMakesTheSendAsk) {
    ServidorSmtp servidor(ServidorSmtp::Modo::StartTls);
    m_global.GrabaVariable(QStringLiteral("GMOSTRARINFOSAC7"), TLib::TextoFecha(QDate::currentDate()));
    MotorContable ac{m_global};
    MotorCompras gi;
    testsupport::TempFolder otra;
    struct Caso {
        const char* nombre;
        QString guardada;
        QString leida;
    };
    // The three stored forms lead to two outcomes: the first two give kClave back, while the one
    // protected with another folder's key gives an empty password.
    const Caso casos[] = {
        {"protegida", TClaveCorreo::Proteger(m_global.Rutas, kClave), kClave},
        {"plana de antes", kClave, kClave},
        {"de otra instalación", TClaveCorreo::Proteger(TRutas(otra.path()), kClave), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The whole account is stored again for each case, because the load can rewrite the
        // password variable and the window can change the account in memory.
        m_global.GrabaVariable(QStringLiteral("GUSUARIOMAILANA"), QStringLiteral("ana.cuenta"));
        m_global.GrabaVariable(QStringLiteral("GPASSWORDMAILANA"), c.guardada);
        m_global.GrabaVariable(QStringLiteral("GMAILANA"), QStringLiteral("ana@prueba.example"));
        CargarConfiguracion(m_global, ac, gi);
        EXPECT_EQ(m_global.ClaveCorreo, c.leida);
        // An answer is queued only where the window is expected; the check for unused answers then
        // proves that it opened.
        if (c.leida.isEmpty())
            m_ui.answerModal(QStringLiteral("TUserPassEmail"),
                             Respuesta(QStringLiteral("ana.cuenta"), kClave, QStringLiteral("ana@prueba.example")));
        QString resultado;
        EXPECT_TRUE(Enviar(QStringLiteral("127.0.0.1"), servidor.puerto(), resultado)) << resultado.toStdString();
        EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
    }
}

// A password an older version stored in the clear is stored protected by the first load, and
// still read as it was.
TEST_F(CorreoTest, TheSettingsLoadStoresAnOlderPlainPasswordProtected) {
    m_global.GrabaVariable(QStringLiteral("GMOSTRARINFOSAC7"), TLib::TextoFecha(QDate::currentDate()));
    MotorContable ac{m_global};
    MotorCompras gi;
    m_global.GrabaVariable(QStringLiteral("GPASSWORDMAILANA"), kClave);
    CargarConfiguracion(m_global, ac, gi);
    EXPECT_EQ(m_global.ClaveCorreo, kClave);
    // Read from storage, not from m_global: the load must have rewritten the variable itself.
    const QString guardada = m_global.LeeVariable(QStringLiteral("GPASSWORDMAILANA"));
    EXPECT_TRUE(TClaveCorreo::EsProtegida(guardada)) << guardada.toStdString();
    EXPECT_FALSE(guardada.contains(kClave));
    EXPECT_EQ(TClaveCorreo::Leer(m_global.Rutas, guardada), kClave);
    // Each protection gives a different text, so an unchanged value after a second load shows that
    // it was not protected again.
    CargarConfiguracion(m_global, ac, gi);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GPASSWORDMAILANA")), guardada) << "protected once";
    EXPECT_EQ(m_global.ClaveCorreo, kClave);
}

// A key file of the wrong size is never replaced: protecting a password is refused with the
// message, reading one gives nothing, an older plain value stays as it is, and the file keeps
// its bytes.
TEST_F(CorreoTest, AKeyFileOfTheWrongSizeIsRefusedAndNeverReplaced) {
    const QString archivo = m_folder.file(QStringLiteral("CORREO.key"));
    // Done first, because it creates the key file and yields a value that was readable until the
    // key is damaged below.
    const QString protegida = TClaveCorreo::Proteger(m_global.Rutas, kClave);
    const QByteArray corta = "0123456789";
    {
        // The braces close the file, so the ten bytes are on disk before the next call reads the
        // key.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(corta);
    }
    const QString aviso = QStringLiteral("El archivo de llave ") + archivo +
                          QStringLiteral(" no es válido: tiene 10 bytes y debe tener 32. No se reemplazó, para no "
                                         "perder las claves de correo guardadas; restaure el archivo original.");
    m_ui.clearCalls();
    EXPECT_THROW(TClaveCorreo::Proteger(m_global.Rutas, kClave), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{aviso});
    m_ui.clearCalls();
    // Reading shows the same message as protecting but does not throw: it returns an empty
    // password.
    EXPECT_TRUE(TClaveCorreo::Leer(m_global.Rutas, protegida).isEmpty());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{aviso});

    m_global.GrabaVariable(QStringLiteral("GMOSTRARINFOSAC7"), TLib::TextoFecha(QDate::currentDate()));
    MotorContable ac{m_global};
    MotorCompras gi;
    m_global.GrabaVariable(QStringLiteral("GPASSWORDMAILANA"), kClave);
    // The load meets a plain password it cannot protect. It must finish without throwing and leave
    // the plain value both in memory and in storage.
    CargarConfiguracion(m_global, ac, gi);
    EXPECT_EQ(m_global.ClaveCorreo, kClave);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GPASSWORDMAILANA")), kClave);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared after a protection, a read and a load, so none of the three may have written a new
    // key.
    EXPECT_EQ(f.readAll(), corta);
}

} // namespace
