/*
 * Shows a text file in the registered viewer window and checks what a reader gets: title, decoded
 * text, read-only state and the focus on the close button. The fixture registers the window, and
 * its helper sets a hook that records these values and closes the window with Return, so that a
 * modal showing ends by itself.
 */
#include "app/U_ArchivoTexto.h"
#include "app/U_VerTexto.h"
#include "tests/support/VentanaPrueba.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class VerTextoTest : public VentanaPrueba {
protected:
    void SetUp() override { RegistrarVerTexto(m_ventanas); }
    // Shows the file in the registered window and gives what the window showed.
    QStringList mostrar(const QString& archivo) {
        QStringList visto;
        // Set before show, which returns only once the window has closed.
        AlMostrarModal([&visto](QWidget& ventana) {
            auto* texto = Hijo<QPlainTextEdit>(ventana, "Texto");
            visto << ventana.windowTitle() << texto->toPlainText()
                  << (texto->isReadOnly() ? "solo lectura" : "editable");
            EXPECT_EQ(QApplication::focusWidget(), Hijo<QPushButton>(ventana, "BtnCerrar"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        m_ventanas.show(UArchivoTexto::Ventana, {{QStringLiteral("archivo"), archivo}});
        return visto;
    }
};

TEST_F(VerTextoTest, TheFileIsShownReadOnlyAsUtf8AndReturnCloses) {
    const QString archivo = m_folder.file(QStringLiteral("advertencias.log"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("Material codigo: 0001 sin Depreciación\r\nSegunda línea\r\n").toUtf8());
    f.close();
    EXPECT_EQ(mostrar(archivo), (QStringList{QStringLiteral("advertencias.log"),
                                             QStringLiteral("Material codigo: 0001 sin Depreciación\nSegunda línea\n"),
                                             QStringLiteral("solo lectura")}));
    // A file that cannot be opened still brings up the window, with the reason and the full path
    // as its text.
    const QString falta = m_folder.file(QStringLiteral("no-existe.log"));
    EXPECT_EQ(mostrar(falta).at(1), QStringLiteral("No se puede leer el archivo ") + falta);
}

} // namespace
