#include "app/U_ArchivoTexto.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/EscritorioPrueba.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testsupport;

namespace {

// A log shown to the user: in the text editor where one can open it, else in the program's
// reading window, else named in a message.
TEST(ArchivoTextoTest, ALogGoesToTheEditorOrTheReadingWindowOrIsNamed) {
    TempFolder carpeta;
    const QString archivo = carpeta.file(QStringLiteral("errores.log"));
    const struct {
        const char* caso;
        const char* editor;
        bool escritorioConoce;
        bool hayVentana;
        const char* llamada;
    } casos[] = {
        {"an editor set", "mousepad", false, true, "mousepad"},
        {"the desktop's default for plain text", "", true, true, "xdg-open"},
        {"no desktop program, the reading window", "", false, true, "TVerTexto"},
        {"no desktop program and no window", "", false, false, "message"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const EscritorioPrueba escritorio(c.escritorioConoce ? QStringLiteral("text/plain") : QString());
        interaction::ScriptedService ui;
        interaction::ScopedService alcance(ui);
        interaction::ExternalPrograms programas;
        programas.setProgram(interaction::ProgramRole::TextEditor, QString::fromLatin1(c.editor));
        ui.setPrograms(programas);
        if (c.hayVentana)
            ui.answerModal(UArchivoTexto::Ventana, {true, {}});
        UArchivoTexto::Mostrar(archivo);
        ASSERT_EQ(ui.calls().size(), 1u) << ui.transcript().join(u'\n').toStdString();
        const interaction::Call& hecha = ui.calls().front();
        const QString llamada = QString::fromLatin1(c.llamada);
        if (llamada == u"message") {
            EXPECT_EQ(hecha.kind, interaction::Call::Kind::Message);
            EXPECT_EQ(hecha.message.kind, interaction::MessageKind::Information);
            EXPECT_EQ(hecha.message.text, QStringLiteral("El archivo se encuentra en:\n") + archivo);
        } else if (llamada == UArchivoTexto::Ventana) {
            EXPECT_EQ(hecha.kind, interaction::Call::Kind::Modal);
            EXPECT_EQ(hecha.name, UArchivoTexto::Ventana);
            EXPECT_EQ(hecha.arguments.value(QStringLiteral("archivo")).toString(), archivo);
        } else {
            EXPECT_EQ(hecha.kind, interaction::Call::Kind::Program);
            EXPECT_EQ(hecha.name, llamada);
            EXPECT_EQ(hecha.programArguments, QStringList{archivo});
        }
    }
}

// Asking the desktop runs a script that takes a good part of a second: it is asked once per file
// type while the folders of its associations stay the same, and again once they change or when it
// gave no answer.
TEST(ArchivoTextoTest, TheDesktopIsAskedOncePerTypeWhileItsFoldersStayTheSame) {
    TempFolder carpeta;
    QDir(carpeta.path()).mkpath(QStringLiteral("bin"));
    const QString preguntas = carpeta.file(QStringLiteral("preguntas.txt"));
    // In place of the desktop's query: it writes down each type asked, knows a program for plain
    // text, none for anything else, and fails for zip files.
    QFile consulta(carpeta.file(QStringLiteral("bin/xdg-mime")));
    ASSERT_TRUE(consulta.open(QIODevice::WriteOnly));
    consulta.write(QStringLiteral("#!/bin/sh\necho \"$3\" >> '%1'\n"
                                  "case \"$3\" in text/plain) echo prueba.desktop ;; application/zip) exit 1 ;; "
                                  "esac\nexit 0\n")
                       .arg(preguntas)
                       .toUtf8());
    consulta.close();
    consulta.setPermissions(consulta.permissions() | QFileDevice::ExeOwner);
    const QByteArray ruta = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(carpeta.file(QStringLiteral("bin"))) + ':' + ruta);
    interaction::ScriptedService ui;
    interaction::ScopedService alcance(ui);
    const auto preguntado = [&] {
        QFile f(preguntas);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    };
    const auto hay = [](const char* archivo) {
        return UArchivoTexto::HayPrograma(interaction::ProgramRole::TextEditor, QString::fromLatin1(archivo));
    };
    {
        const EscritorioPrueba escritorio;
        EXPECT_TRUE(hay("uno.txt"));
        EXPECT_TRUE(hay("dos.txt"));
        EXPECT_FALSE(hay("tres.zip"));
        EXPECT_FALSE(hay("cuatro.zip"));
    }
    {
        const EscritorioPrueba otro;
        EXPECT_TRUE(hay("cinco.txt"));
    }
    qputenv("PATH", ruta);
    EXPECT_EQ(preguntado(), (QStringList{QStringLiteral("text/plain"), QStringLiteral("application/zip"),
                                         QStringLiteral("application/octet-stream"), QStringLiteral("application/zip"),
                                         QStringLiteral("text/plain")}));
}

} // namespace
