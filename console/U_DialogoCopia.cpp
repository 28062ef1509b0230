/*
 * Lays out the name field, its browse button and the two command buttons, and leaves the command
 * to the derived Aceptar. That method's result decides whether the dialog closes, while browsing
 * only fills in the name.
 */
#include "console/U_DialogoCopia.h"

#include "app/U_Ventanas.h"
#include "platform/db/Error.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The file request is kept in the dialog because each click of the browse button uses it again.
TDialogoCopia::TDialogoCopia(TGlobalC& global, const QString& titulo, const QString& grupo,
                             interaction::FileRequest examinar, QWidget* parent)
    : QDialog(parent), m_global(global), m_examinar(std::move(examinar)) {
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    grpNombre = new QGroupBox(grupo, this);
    grpNombre->setObjectName(QStringLiteral("grpNombre"));
    auto* fila = new QHBoxLayout(grpNombre);
    EdNombre = new QLineEdit(grpNombre);
    EdNombre->setObjectName(QStringLiteral("EdNombre"));
    EdNombre->installEventFilter(this);
    btnExaminar = new QToolButton(grpNombre);
    btnExaminar->setObjectName(QStringLiteral("btnExaminar"));
    btnExaminar->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    fila->addWidget(EdNombre, 1);
    fila->addWidget(btnExaminar);
    raiz->addWidget(grpNombre);
    auto* botones = new QHBoxLayout;
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(botones);
    connect(btnExaminar, &QToolButton::clicked, this, [this] {
        // Without a chosen file the optional is empty and the name typed stays; the focus returns
        // to the name either way.
        if (const std::optional<QString> elegido = interaction::service().chooseFile(m_examinar))
            EdNombre->setText(*elegido);
        EdNombre->setFocus();
    });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        // Stays false when Aceptar throws a db::Error, so a refused command leaves the dialog open
        // with the focus in the name, ready for another try.
        bool hecho = false;
        try {
            hecho = Aceptar();
        } catch (const db::Error& e) {
            interaction::service().error(e.message());
        }
        if (hecho)
            accept();
        else
            EdNombre->setFocus();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, sizeHint().height());
}

bool TDialogoCopia::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdNombre && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Return only moves the focus, so the command needs a further key press or click.
            // Returning true keeps the key from QDialog, which could otherwise press its default
            // button at once.
            BtnAceptar->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
