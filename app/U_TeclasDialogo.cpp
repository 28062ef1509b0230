/*
 * Moves the focus through a dialog's fields by keyboard and builds its row of buttons. Each call
 * to Campo stores a field with its next widget and installs the event filter on it; the filter
 * later looks the field up by pointer and acts on the key. Cadena is a shorthand that registers a
 * whole list of fields through Campo.
 */
#include "app/U_TeclasDialogo.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

bool EsRetorno(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

// Being a child of the dialog, this object is deleted along with it and needs no other owner.
TTeclasDialogo::TTeclasDialogo(QDialog& dialogo) : QObject(&dialogo), m_dialogo(dialogo) {}

void TTeclasDialogo::Campo(QWidget* campo, QWidget* siguiente, std::function<void()> espacio) {
    // The fixed widget is wrapped in a function, so eventFilter treats both kinds of field alike.
    m_campos.push_back({campo, [siguiente] { return siguiente; }, std::move(espacio)});
    campo->installEventFilter(this);
}

void TTeclasDialogo::Campo(QWidget* campo, std::function<QWidget*()> siguiente) {
    m_campos.push_back({campo, std::move(siguiente), {}});
    campo->installEventFilter(this);
}

void TTeclasDialogo::Cadena(const std::vector<QWidget*>& campos, QWidget* final) {
    for (std::size_t i = 0; i < campos.size(); ++i)
        Campo(campos[i], i + 1 < campos.size() ? campos[i + 1] : final);
}

bool TTeclasDialogo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // The first match wins: a field registered twice keeps the behaviour of its first
    // registration.
    const auto c =
        std::find_if(m_campos.begin(), m_campos.end(), [watched](const TCampo& t) { return t.campo == watched; });
    if (c == m_campos.end())
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        m_dialogo.reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The result is used unchecked, so the function must return a widget, not null.
        c->siguiente()->setFocus();
        return true;
    case Qt::Key_Space:
        // Without a picker the key goes on to the field, where a space can still be typed.
        if (!c->espacio)
            return false;
        c->espacio();
        return true;
    default:
        return false;
    }
}

QPushButton* BotonDialogo(QWidget& dialogo, QBoxLayout& fila, const char* nombre, const char* titulo) {
    auto* b = new QPushButton(QString::fromUtf8(titulo), &dialogo);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    fila.addWidget(b);
    return b;
}

TBotonesAceptar BotonesAceptar(QDialog& dialogo, QBoxLayout& capa) {
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    // Braced initialisers are evaluated left to right, which puts the accept button before the
    // cancel button in the row.
    const TBotonesAceptar botones{BotonDialogo(dialogo, *fila, "BtnAceptar", "&Aceptar"),
                                  BotonDialogo(dialogo, *fila, "BtnCancelar", "&Cancelar")};
    capa.addLayout(fila);
    // Only cancel is connected here; the caller connects Aceptar to its own check.
    QObject::connect(botones.Cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return botones;
}
