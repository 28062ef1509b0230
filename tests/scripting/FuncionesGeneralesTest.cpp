#include "tests/support/EventoPrueba.h"
#include "tests/support/Pseudoterminal.h"

#include "app/U_Lib.h"
#include "platform/script/Errors.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>

#include <termios.h>

namespace {

// The marker keeps a missing file apart from an empty one when a comparison fails.
QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

class FuncionesGenerales : public EventoPrueba {};

TEST_F(FuncionesGenerales, ScriptsOfTheGeneralFunctionsGiveTheirResults) {
    // Both values reach a script through Zarn_GE_LeeParam: number 1 gives Parametro1 and number 7
    // gives Sucursal, hence [p1][4] in the case about parameters. Writing number 6 is ignored, so
    // it reads back empty.
    m_global.Sucursal = 4;
    m_global.Parametro1 = QStringLiteral("p1");
    // The numbering case asks twice for the number after 00041 and must get 00042 both times,
    // because asking does not advance the stored one.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES ('IF', '01', '00041')"));
    struct Caso {
        const char* nombre;
        const char* cuerpo;
        // A QString because one result is computed: the case on amounts in words takes it from
        // TLib, so it checks that script and library agree, not the wording itself.
        QString salida;
        // Texts expected in order; an empty list means that the script must show no message.
        QStringList mensajes;
    };
    // Some results are easy to misread. Field 0 of a flat line is the whole line. Zarn_GE_ceros_i
    // keeps the last digits, so 1234 at width 3 is 234, while Zarn_GE_Padl leaves a longer text
    // uncut. A fill of two characters uses its first: 'ab' to width 4 with '*.' is ab**.
    // Zarn_DE_StringReplace is case sensitive and stops after the first match, giving Casa X CASA.
    // Months 0 and 13 have names of their own.
    const Caso casos[] = {
        {"fields of a flat line",
         "s := Zarn_GE_CampoPlano('A,,C', 1, ',') + '|' + Zarn_GE_CampoPlano('A,,C', 2, ',') + '|' +\n"
         "    Zarn_GE_CampoPlano('A,,C', 3, ',') + '|' + Zarn_GE_CampoPlano('A,,C', 0, ',');",
         QStringLiteral("A||C|A,,C"),
         {}},
        {"a field that does not exist",
         "s := '[' + Zarn_GE_CampoPlano('A,,C', 4, ',') + ']';",
         QStringLiteral("[]"),
         {QStringLiteral("Número de Campo No Existe")}},
        {"a separator of two characters never matches",
         "s := Zarn_GE_CampoPlano('A,,C', 1, ',,') + '[' + Zarn_GE_CampoPlano('A,,C', 2, ',,') + ']';",
         QStringLiteral("A,,C[]"),
         {QStringLiteral("Número de Campo No Existe")}},
        {"zero padding", "s := Zarn_GE_ceros_i(1234, 3) + ' ' + Zarn_GE_ceros_i(5, 3);", QStringLiteral("234 005"), {}},
        {"padding, an empty fill leaving the text",
         "s := Zarn_GE_Padl('7', '0', 3) + ' ' + Zarn_GE_Padl('12345', '0', 3) + ' ' + zarn_ge_padr(7, 0, 3) + ' ' +\n"
         "    Zarn_GE_Padr('7', '', 3) + ' ' + Zarn_GE_Padr('ab', '*.', 4);",
         QStringLiteral("007 12345 700 7 ab**"),
         {}},
        {"parameters beyond 5",
         "Zarn_GE_GrabaParam(6, 'x'); s := '[' + Zarn_GE_LeeParam(6) + '][' + Zarn_GE_LeeParam(1) + '][' +\n"
         "    Zarn_GE_LeeParam(7) + ']';",
         QStringLiteral("[][p1][4]"),
         {}},
        {"user and period",
         "s := Zarn_GE_GUSUARIO() + ' ' + Zarn_GE_GPERIODO() + ' ' + Zarn_GE_GANO();",
         QStringLiteral("7 03 2024"),
         {}},
        {"dates read and written dd/mm/yyyy",
         "s := Zarn_GE_Fecha_mda('15/03/2024') + ' ' + Zarn_GE_FechaLetras('05/03/2024 10:30') + ' ' +\n"
         "    Zarn_GE_Fecha_dd('15/03/2024') + '-' + Zarn_GE_Fecha_mm('15/03/2024') + '-' +\n"
         "    Zarn_GE_Fecha_aa('15/03/2024') + ' ' + Zarn_GE_MesLetras(0) + ' ' + Zarn_GE_MesLetras(13);",
         QStringLiteral("03/15/2024 Marzo 5 de 2024 15-3-2024 Inicial Cierres"),
         {}},
        {"first and last days as dates",
         "s := Zarn_GE_FecUltdia(2, 2024) + ' ' + DateToStr(StrToDate(Zarn_GE_FecPridia(3, 2024)) + 1);",
         QStringLiteral("29/02/2024 02/03/2024"),
         {}},
        {"numbers in words, masks and rounding",
         "s := Zarn_GE_Monto_Esc(1500) + '|' + Zarn_GE_FormatoTxt('###,##0.00', 1234.5) + '|' +\n"
         "    FloatToStr(Zarn_GE_Redondea(2.345, '2'));",
         TLib::MontoEscrito(1500) + u'|' + TLib::FormatoTxt(QStringLiteral("###,##0.00"), 1234.5) +
             QStringLiteral("|2.35"),
         {}},
        {"texts",
         "s := Zarn_GE_Izq('ACTIVO', 3) + Zarn_GE_Der('ACTIVO', 2) + ' ' +\n"
         "    Zarn_DE_StringReplace('Casa casa CASA', 'casa', 'X');",
         QStringLiteral("ACTVO Casa X CASA"),
         {}},
        {"settings and numbering",
         "Zarn_GE_GrabaVar('gprueba', 'valor'); s := Zarn_GE_LeeVar('GPRUEBA') + ' ' + Zarn_GE_Consecutivo('A009') +\n"
         "    ' ' + Zarn_GE_Consec('IF', '01') + ' ' + Zarn_GE_Consec('IF', '01');",
         QStringLiteral("valor A010 00042 00042"),
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Messages gather across scripts, so they are cleared for the comparison of each case.
        m_ui.clearCalls();
        EXPECT_EQ(correr(QString::fromUtf8(c.cuerpo)), c.salida);
        EXPECT_EQ(m_ui.messageTexts(), c.mensajes);
    }
    EXPECT_EQ(m_global.LeeConsecutivo(QStringLiteral("IF"), QStringLiteral("01")), QStringLiteral("00041"))
        << "the next number is not stored";
}

// The text has the right shape, but February has no day 31, so the conversion has to check the
// calendar too.
TEST_F(FuncionesGenerales, ADateTextThatDoesNotConvertStopsTheEventAtItsLine) {
    try {
        correr(QStringLiteral("s := 'a';\n  s := IntToStr(Zarn_GE_Fecha_dd('31/02/2024'));"));
        FAIL();
    } catch (const script::RuntimeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'31/02/2024' no es una fecha válida"));
        EXPECT_EQ(e.line(), 5);
    }
}

TEST_F(FuncionesGenerales, InputAsksThroughTheServiceAndACancelIsEmpty) {
    // Answers are used in the order queued; nullopt stands for a cancelled dialog and gives the
    // script an empty text, so the result ends at the bar.
    m_ui.answerText(QStringLiteral("hola")).answerText(std::nullopt);
    EXPECT_EQ(correr(QStringLiteral("s := Zarn_GE_input('Código') + '|' + Zarn_GE_input('Otro');")),
              QStringLiteral("hola|"));
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.calls()[0].text.title, QStringLiteral("Entrada de Datos"));
    EXPECT_EQ(m_ui.calls()[0].text.prompt, QStringLiteral("Código"));
}

// Scripts give bare names, which are resolved inside m_folder. Creating a folder gives False both
// when it already exists and when its parent is missing, as with falta\abajo: just the last level
// is made.
TEST_F(FuncionesGenerales, FoldersAndCopies) {
    const QString carpeta = m_folder.file(QStringLiteral("salida"));
    QFile origen(m_folder.file(QStringLiteral("origen.txt")));
    ASSERT_TRUE(origen.open(QIODevice::WriteOnly));
    origen.write("contenido");
    // Closing writes out what QFile still buffers, so the script copies the full content.
    origen.close();
    // The destination already exists with other text, so a successful copy has to replace it.
    QFile viejo(m_folder.file(QStringLiteral("destino.txt")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    EXPECT_EQ(
        correr(QStringLiteral("if not Zarn_EXISTEDIRECTORIO('salida') then s := 'no';\n"
                              "  if Zarn_CREARDIRECTORIO('salida') then s := s + ' creada';\n"
                              "  if not Zarn_CREARDIRECTORIO('salida') then s := s + ' ya';\n"
                              "  if not Zarn_CREARDIRECTORIO('falta\\abajo') then s := s + ' solo el ultimo';\n"
                              "  if Zarn_EXISTEDIRECTORIO('salida') then s := s + ' existe';\n"
                              "  if Zarn_GE_CopyFileTo('origen.txt', 'destino.txt') then s := s + ' copiada';\n"
                              "  if not Zarn_GE_CopyFileTo('nada.txt', 'otro.txt') then s := s + ' sin origen';")),
        QStringLiteral("no creada ya solo el ultimo existe copiada sin origen"));
    EXPECT_TRUE(QDir(carpeta).exists());
    EXPECT_EQ(Contenido(m_folder.file(QStringLiteral("destino.txt"))), QByteArray("contenido"));
}

TEST_F(FuncionesGenerales, TheTextChannels) {
    try {
        correr(QStringLiteral("Zarn_GE_PlanoEscribir2('x');"));
        FAIL() << "channel 2 was never bound to a file";
    } catch (const script::RuntimeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("El archivo del canal no está asignado"));
        EXPECT_EQ(e.line(), 4);
    }
    // Channel 1 is closed before channel 2 reads the same file, so both lines are on disk. The
    // last write comes after that close: the channel is still bound to lista.txt and adds at the
    // end, unlike the unbound channel above.
    EXPECT_EQ(correr(QStringLiteral("Zarn_GE_PlanoCrear('lista.txt');\n"
                                    "  Zarn_GE_PlanoEscribir('uno');\n"
                                    "  Zarn_GE_PlanoEscribir('Año dos');\n"
                                    "  Zarn_GE_PlanoCerrar();\n"
                                    "  Zarn_GE_PlanoAbrir2('lista.txt');\n"
                                    "  while not Zarn_GE_PlanoEof2() do s := s + '[' + Zarn_GE_PlanoLeer2() + ']';\n"
                                    "  Zarn_GE_PlanoCerrar2();\n"
                                    "  Zarn_GE_PlanoEscribir('tres');")),
              QStringLiteral("[uno][Año dos]"));
    // F1 is ñ as a single byte, where UTF-8 would need two. The escape ends there because o is not
    // a hexadecimal digit.
    EXPECT_EQ(Contenido(m_folder.file(QStringLiteral("lista.txt"))), QByteArray("uno\r\nA\xF1o dos\r\ntres\r\n"))
        << "exactly the lines written, in the Windows code page with CR LF, then one appended";
    try {
        // The folder no does not exist, so opening must raise an error at once.
        correr(QStringLiteral("Zarn_GE_PlanoAbrir('no/existe.txt');"));
        FAIL();
    } catch (const script::RuntimeError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se puede abrir el archivo "))) << e.what();
    }
}

TEST_F(FuncionesGenerales, AProgramOfTheInstallationFolderIsStartedAndAPathIsRefused) {
    correr(QStringLiteral("Zarn_GE_EjecutarExe('genprn.exe');"));
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls()[0].kind, interaction::Call::Kind::Program);
    EXPECT_EQ(m_ui.calls()[0].name, TRutas::Unir(m_folder.path(), QStringLiteral("genprn.exe")));
    EXPECT_TRUE(m_ui.calls()[0].programArguments.isEmpty());
    // A step to the parent, a drive, an absolute path and a subfolder, with both kinds of slash.
    // Each must throw before a launch is recorded.
    for (const char* nombre : {"..\\otro.exe", "c:\\windows\\cmd.exe", "/bin/sh", "sub/prog"}) {
        SCOPED_TRACE(nombre);
        m_ui.clearCalls();
        EXPECT_THROW(correr(QStringLiteral("Zarn_GE_EjecutarExe('%1');").arg(QLatin1String(nombre))),
                     script::RuntimeError);
        EXPECT_TRUE(m_ui.calls().empty());
    }
}

TEST_F(FuncionesGenerales, TheSerialPortOverAPseudoTerminal) {
    testsupport::Pseudoterminal pty;
    // The numbers are codes: speed 6 is 9600, parity 0 is none, and data bits are the last code
    // plus 4, so 4 means 8 bits.
    ASSERT_TRUE(m_global.VaCom.Abrir(pty.dispositivo(), 6, 0, 4));
    termios t{};
    // Asks the terminal itself for its settings, not the port object that was told to apply them.
    ASSERT_EQ(tcgetattr(pty.esclavo(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600)) << "the speed seen on the terminal";
    EXPECT_EQ(m_global.VaCom.Puerto().parity(), QSerialPort::NoParity);
    EXPECT_EQ(m_global.VaCom.Puerto().dataBits(), QSerialPort::Data8);
    EXPECT_EQ(m_global.VaCom.Puerto().stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(m_global.VaCom.Puerto().flowControl(), QSerialPort::NoFlowControl);

    EXPECT_EQ(correr(QStringLiteral("if Zarn_GE_ActivoCom() then s := 'abierto';\n"
                                    "  if Zarn_GE_EscribirCom('PESO?') then s := s + ' escrito';")),
              QStringLiteral("abierto escrito"));
    // Exactly the bytes of the script, with no line end added.
    EXPECT_EQ(pty.leer(), QByteArray("PESO?"));
    // Sent before the script runs, so that the reading has something to find.
    pty.escribir("12.5 KG");
    EXPECT_EQ(correr(QStringLiteral("s := Zarn_GE_LeerCom;")), QStringLiteral("12.5 KG"));
    pty.escribir("sobra");
    // The pause gives the leftover bytes time to arrive; if cleared too early, they could turn up
    // in the read that follows.
    EXPECT_EQ(correr(QStringLiteral("Zarn_GE_Sleep(100); Zarn_GE_LimpiarCom; s := '[' + Zarn_GE_LeerCom + ']';\n"
                                    "  Zarn_GE_CerrarCom; if not Zarn_GE_ActivoCom() then s := s + ' cerrado';")),
              QStringLiteral("[] cerrado"));

    // Opening again with other codes: 8 is 19200, parity 2 is even and 3 + 4 gives 7 data bits.
    ASSERT_TRUE(m_global.VaCom.Abrir(pty.dispositivo(), 8, 2, 3))
        << m_global.VaCom.Puerto().errorString().toStdString();
    EXPECT_EQ(m_global.VaCom.Puerto().baudRate(), 19200);
    EXPECT_EQ(m_global.VaCom.Puerto().parity(), QSerialPort::EvenParity);
    EXPECT_EQ(m_global.VaCom.Puerto().dataBits(), QSerialPort::Data7);
    EXPECT_FALSE(m_global.VaCom.Abrir(pty.dispositivo(), 6, 0, 0)) << "4 data bits are not offered";
    EXPECT_FALSE(m_global.VaCom.Abrir(pty.dispositivo(), 15, 0, 4)) << "a speed code outside the table";
    // The port was open before the two refused calls, so a refused Abrir leaves it closed and not
    // on its former settings.
    EXPECT_FALSE(m_global.VaCom.Activo());
    // Port numbers start at 1 and the device names at 0.
    EXPECT_EQ(TPuertoSerie::Dispositivo(1), QStringLiteral("/dev/ttyS0"));
    // The script function takes the codes as texts, and a port that cannot be opened gives False,
    // not a script error.
    EXPECT_EQ(correr(QStringLiteral("if not Zarn_GE_AbrirCom(99, '6', '0', '4') then s := 'sin puerto';")),
              QStringLiteral("sin puerto"));
}

} // namespace
