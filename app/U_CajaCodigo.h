#pragma once

#include <QString>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TGlobalC;

// A code box of a record panel: the box the user types a catalogue's code in, the button that opens
// that catalogue as a picker and the label that shows the name of the code's row. The box is not
// bound to the record: the window fills it from the id the record holds, and the save rules turn
// the code typed back into an id.
class TCajaCodigo {
public:
    // Where the box's codes live: the picker's catalogue, the table, its id, its code and its
    // name columns, and the record's column that holds the id.
    struct Tabla {
        QString catalogo, tabla, id, codigo, nombre, columna;
        // The column the box shows when it is filled from the record; the code when empty.
        QString mostrado{};
    };

    // Made inside `padre`; without a label name there is no label. `largo` holds the box until
    // TomarLargo gives it its code column's width.
    TCajaCodigo(QWidget* padre, const char* caja, const char* boton, const char* etiqueta, int largo, Tabla tabla);

    // The box, its button and its label side by side.
    QWidget* Fila(QWidget* padre) const;
    const Tabla& Datos() const noexcept { return m_tabla; }

    // The box takes at most the width of the code column in the company database's structure.
    void TomarLargo(const TGlobalC& global) const;

    void Limpiar() const;
    // The box and the label from the row whose id is given; both stay empty for an empty id.
    void MostrarId(const TGlobalC& global, const QString& id) const;
    // The label from the row whose code the box holds (trimmed); empty when none does.
    void ActualizarEtiqueta(const TGlobalC& global) const;
    // The picker: with the selected code cleared, the catalogue is shown modally with the
    // arguments (and "seleccion"); the cursor goes back to the box and a code returned is written
    // into it, its label refreshed. A catalogue whose window is not registered is not shown.
    void AbrirSelector(TGlobalC& global, QVariantMap argumentos) const;
    // {"codigo": the trimmed code} when the box holds one, else nothing: the catalogue reopened on
    // the rows of that code.
    QVariantMap ArgumentosCodigo() const;

    QLineEdit* Caja;
    QToolButton* Boton;
    QLabel* Etiqueta;

private:
    Tabla m_tabla;
};

// A box where a code of the column is typed takes at most the column's width in the company
// database's structure (nothing changes for a column that is not text).
void LimitarAlCampo(QLineEdit* caja, const TGlobalC& global, const QString& tabla, const QString& columna);
