/*
 * Asks for the name, description and password of a user to be made from an existing one, and
 * returns them as a map. The dialog neither checks nor stores them: the registered function runs
 * it and passes the texts on when it was accepted, so the caller must deal with empty ones.
 */
#include "console/U_CopiarUsuario.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCopiarUsuario::TCopiarUsuario(const QString& origen, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CopiarUsuario"));
    setWindowTitle(QStringLiteral("Copiar Usuario"));
    auto* raiz = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Copiar Usuario ") + origen + QStringLiteral(" como..."), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* campos = new QFormLayout(GroupBox1);
    // Builds one row, with the length limit and the upper-case rule shared by the three fields. It
    // needs GroupBox1 made already, as the parent of each field.
    const auto campo = [this](const char* nombre, const QString& etiqueta, int largo, QFormLayout* filas) {
        auto* e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
        // Typed in upper case, as the names and descriptions are stored.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& texto) {
            // With "ANa" and the cursor at 3, the text becomes "ANA". setText would leave the
            // cursor at the end, so an edit in the middle needs its position put back; it does not
            // emit textEdited, so the handler does not call itself.
            if (texto != texto.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(texto.toUpper());
                e->setCursorPosition(pos);
            }
        });
        filas->addRow(etiqueta, e);
        return e;
    };
    EdNombre = campo("EdNombre", QStringLiteral("Nombre"), 10, campos);
    EdDescripcion = campo("EdDescripcion", QStringLiteral("Descripción"), 40, campos);
    EdClave = campo("EdClave", QStringLiteral("Contraseña"), 40, campos);
    // Only the display changes; the text read by Valores is the typed one, in upper case.
    EdClave->setEchoMode(QLineEdit::Password);
    raiz->addWidget(GroupBox1);
    const TBotonesAceptar botones = BotonesAceptar(*this, *raiz);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    BtnAceptar->setText(QStringLiteral("Aceptar"));
    BtnCancelar->setText(QStringLiteral("Cancelar"));
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Cadena({EdNombre, EdDescripcion, EdClave}, BtnAceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(420);
}

// The trimming happens here and not while typing, so inner and trailing blanks can be typed
// normally.
QVariantMap TCopiarUsuario::Valores() const {
    return {{QStringLiteral("nombre"), EdNombre->text().trimmed()},
            {QStringLiteral("descripcion"), EdDescripcion->text().trimmed()},
            {QStringLiteral("clave"), EdClave->text().trimmed()}};
}

void RegistrarCopiarUsuario(interaction::ModalWindows& ventanas) {
    ventanas.add(QStringLiteral("TCopiarUsuario"), [](const QVariantMap& argumentos) {
        // A missing "origen" gives an empty text, which affects the title of the group alone.
        TCopiarUsuario dialogo(argumentos.value(QStringLiteral("origen")).toString());
        interaction::ModalResult resultado;
        resultado.accepted = dialogo.exec() == QDialog::Accepted;
        // After a cancel the map stays empty, so accepted must be looked at before the values.
        if (resultado.accepted)
            resultado.values = dialogo.Valores();
        return resultado;
    });
}
