/*
 * Builds a dialog with a text, a column of radio buttons and one button whose click runs the
 * derived class's btnAceptarClick.
 */
#include "console/U_DialogoOpciones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDialogoOpciones::TDialogoOpciones(const char* nombre, const QString& titulo, const QString& texto,
                                   const std::vector<TOpcion>& opciones, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    lblTexto = new QLabel(texto, this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    raiz->addWidget(lblTexto);
    // Stored in the order given, since derived classes fetch each button by position through
    // Opcion. Sharing the dialog as parent makes the buttons exclude one another.
    for (const TOpcion& o : opciones) {
        auto* r = new QRadioButton(o.texto, this);
        r->setObjectName(QString::fromLatin1(o.nombre));
        raiz->addWidget(r);
        m_opciones.push_back(r);
    }
    // front() needs at least one element, so an empty list is passed over.
    if (!m_opciones.empty())
        m_opciones.front()->setChecked(true);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    fila->addWidget(btnAceptar);
    raiz->addLayout(fila);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptarClick(); });
    setFixedWidth(420);
}
