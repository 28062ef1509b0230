#include "console/U_BotonConsola.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

QToolButton* BotonConsola(QWidget* padre, const char* nombre, const QString& texto, QStyle::StandardPixmap icono) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QPushButton* BotonFila(QWidget* padre, QBoxLayout* fila, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    fila->addWidget(b);
    return b;
}
