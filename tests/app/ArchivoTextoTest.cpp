#include "app/U_ArchivoTexto.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/EscritorioPrueba.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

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

} // namespace
