#pragma once

#include "app/U_Maestra.h"
#include "app/U_MaestraMD.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "tests/support/Disposicion.h"
#include "tests/support/VentanaPrueba.h"

#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

#include <utility>

// What a user would see wrong in a window shown at its default size, each fault after the window's
// name and the panel it was seen on: the list, then the record panel of a base form (both parts of
// a document), each page of every tab. With BIENOR_CAPTURAS set, each panel is also saved there as
// a PNG picture.
namespace revision {

inline QStringList Una(QWidget& ventana, const QString& nombre) {
    QStringList faltas;
    for (const QString& f : disposicion::Revisar(ventana, nombre))
        faltas << nombre + QStringLiteral(": ") + f;
    return faltas;
}

inline QStringList Paginas(QWidget& ventana, const QString& nombre) {
    QStringList faltas = Una(ventana, nombre);
    for (QTabWidget* pestanas : ventana.findChildren<QTabWidget*>()) {
        if (!pestanas->isVisible())
            continue;
        const int actual = pestanas->currentIndex();
        for (int i = 0; i < pestanas->count(); ++i) {
            if (i == actual || !pestanas->isTabEnabled(i) || !pestanas->isTabVisible(i))
                continue;
            pestanas->setCurrentIndex(i);
            faltas << Una(ventana, nombre + u' ' + pestanas->tabText(i).remove(u'&'));
        }
        pestanas->setCurrentIndex(actual);
    }
    return faltas;
}

inline QStringList Ventana(QWidget& ventana, const QString& nombre) {
    if (!ventana.isVisible())
        MostrarActiva(ventana);
    QStringList faltas = Paginas(ventana, nombre);
    if (auto* maestra = qobject_cast<TfrmMaestra*>(&ventana); maestra && maestra->ModoLista()) {
        maestra->btnLista->click();
        faltas << Paginas(ventana, nombre + QStringLiteral(" registro"));
    }
    if (auto* md = qobject_cast<TfrmMaestraMD*>(&ventana)) {
        if (md->ModoLista())
            md->btnLista->click();
        if (md->ModoListaDe())
            md->btnListaDe->click();
        faltas << Paginas(ventana, nombre + QStringLiteral(" registro"));
    }
    faltas.removeDuplicates();
    return faltas;
}

// Every dialog of the registry that it keeps (registered through addDialog), shown and closed in
// turn: how many were checked and their faults.
inline std::pair<int, QStringList> Registrados(const interaction::ModalWindows& ventanas) {
    QStringList faltas;
    int revisados = 0;
    for (const QString& nombre : ventanas.names()) {
        QDialog* dialogo = ventanas.dialog(nombre);
        if (!dialogo)
            continue;
        ++revisados;
        faltas << Ventana(*dialogo, nombre);
        dialogo->reject();
    }
    return {revisados, faltas};
}

// Every dialog of the registry that builds its window as it shows it (registered through add),
// asked for with no arguments: the window it puts up, modal or not, is checked once it is up and
// closed. How many were checked, their faults, and the names that put up no window.
struct Construidos {
    int revisados = 0;
    QStringList faltas, sinVentana;
};

inline Construidos Construidas(const interaction::ModalWindows& ventanas) {
    Construidos r;
    const auto revisarYCerrar = [&r](QWidget& ventana, const QString& nombre) {
        ++r.revisados;
        r.faltas << Ventana(ventana, nombre);
        if (auto* dialogo = qobject_cast<QDialog*>(&ventana))
            dialogo->reject();
        ventana.close();
    };
    for (const QString& nombre : ventanas.names()) {
        if (ventanas.dialog(nombre))
            continue;
        QSet<QWidget*> antes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                antes.insert(w);
        bool visto = false;
        QTimer reloj;
        reloj.setInterval(10);
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (visto || !modal || antes.contains(modal))
                return;
            visto = true;
            revisarYCerrar(*modal, nombre);
        });
        reloj.start();
        ventanas.show(nombre, {});
        reloj.stop();
        // A window left up without a modal loop of its own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!visto && w->isVisible() && !antes.contains(w)) {
                visto = true;
                revisarYCerrar(*w, nombre);
            }
        if (!visto)
            r.sinVentana << nombre;
    }
    return r;
}

} // namespace revision
