/*
 * Makes the console's buttons in one uniform look and centres windows on their screen. The new
 * buttons belong to the parent passed in, and callers connect the signals themselves.
 */
#include "console/U_BotonConsola.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

QToolButton* BotonConsola(QWidget* padre, const char* nombre, const QString& texto, QStyle::StandardPixmap icono) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    // Every button's picture takes the same square, so that the captions start at one place: a
    // style's picture of another size or shape is scaled into the square and centred in it.
    const QSize cuadro(32, 32);
    const QPixmap dibujo = padre->style()->standardIcon(icono).pixmap(cuadro).scaled(cuadro, Qt::KeepAspectRatio,
                                                                                     Qt::SmoothTransformation);
    QPixmap lienzo(cuadro);
    // A new pixmap has undefined contents, so it is cleared before a smaller picture is drawn on
    // it.
    lienzo.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is used for the icon.
        QPainter pintor(&lienzo);
        // A picture of 32 by 16 is drawn at x 0, y 8.
        pintor.drawPixmap((cuadro.width() - dibujo.width()) / 2, (cuadro.height() - dibujo.height()) / 2, dibujo);
    }
    b->setIcon(QIcon(lienzo));
    b->setIconSize(cuadro);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QPushButton* BotonFila(QWidget* padre, QBoxLayout* fila, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Inside a QDialog push buttons are auto-default unless told otherwise.
    b->setAutoDefault(false);
    fila->addWidget(b);
    return b;
}

void CentrarEnPantalla(QWidget& ventana) {
    const QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    // The frame is measured with its title bar, matching move, which places the frame's corner.
    // Without a screen the window stays where it is.
    QRect marco = ventana.frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana.move(marco.topLeft());
}
