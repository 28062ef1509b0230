#pragma once

#include "app/U_Periodo.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QEvent;
class QHBoxLayout;
class QObject;
class QPushButton;

// A document window that the main window re-filters to the working month: it takes the period
// its browse shows, searches "*" again and refreshes its header dataset.
class TDocumentoPeriodo {
public:
    virtual ~TDocumentoPeriodo() = default;
    virtual void ReactivarPeriodo(const TPeriodo& periodo) = 0;
};

// The windows the menu opens without waiting (documents, child and free windows) and the
// main window's processes, each registered under its class or process name by the unit that
// builds it. A window is created on first use and kept until the program ends.
class TVentanas {
public:
    using Fabrica = std::function<QWidget*(QWidget* padre)>;
    using Proceso = std::function<void()>;

    void Registrar(const QString& clase, Fabrica fabrica) { m_fabricas.insert(clase, std::move(fabrica)); }
    void RegistrarProceso(const QString& nombre, Proceso proceso) { m_procesos.insert(nombre, std::move(proceso)); }
    bool Contiene(const QString& clase) const { return m_fabricas.contains(clase); }
    bool ContieneProceso(const QString& nombre) const { return m_procesos.contains(nombre); }
    // The classes registered, in alphabetical order.
    QStringList Clases() const;

    // The window of the class, created on first use with the parent; nullptr for a class with no
    // factory.
    QWidget* Ventana(const QString& clase, QWidget* padre);
    // The window of the class when it has been created, else nullptr.
    QWidget* Existente(const QString& clase) const { return m_ventanas.value(clase); }
    // Runs the process; false when none is registered under the name.
    bool Ejecutar(const QString& nombre) const;

private:
    QHash<QString, Fabrica> m_fabricas;
    QHash<QString, Proceso> m_procesos;
    QHash<QString, QPointer<QWidget>> m_ventanas;
};

// A named button of a dialog's row of buttons, one that Return does not press.
QPushButton* BotonDialogo(QWidget* padre, QHBoxLayout* fila, const char* nombre, const QString& texto);

// The keys of a dialog's chain of fields: Esc in any watched widget presses the cancel button;
// Return or Enter moves from a widget of the chain to the next one. False for any other event and
// for Return on a widget outside the chain or at its end.
bool TeclaDeCadena(QObject* campo, QEvent* evento, const QList<QWidget*>& cadena, QPushButton* cancelar);
