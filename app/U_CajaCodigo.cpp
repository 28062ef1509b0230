/*
 * Joins a code box, its picker button and an optional name label, and looks up catalogue rows to
 * fill them. An id from the record becomes a code and a name, a typed code becomes a name, and the
 * picker's answer is written into the box as if typed. The table description given at construction
 * drives every lookup, and the widgets belong to their Qt parent, not to this object.
 */
#include "app/U_CajaCodigo.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Metadata.h"
#include "platform/interaction/Service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TCajaCodigo::TCajaCodigo(QWidget* padre, const char* caja, const char* boton, const char* etiqueta, int largo,
                         Tabla tabla)
    : Caja(new QLineEdit(padre)), Boton(new QToolButton(padre)), Etiqueta(nullptr), m_tabla(std::move(tabla)) {
    Caja->setObjectName(QString::fromLatin1(caja));
    Caja->setMaxLength(largo);
    Boton->setObjectName(QString::fromLatin1(boton));
    Boton->setText(QStringLiteral("..."));
    // A click on the button leaves the keyboard focus where it was, and Tab passes over it.
    Boton->setFocusPolicy(Qt::NoFocus);
    if (etiqueta) {
        Etiqueta = new QLabel(padre);
        Etiqueta->setObjectName(QString::fromLatin1(etiqueta));
    }
    // Settled once here, so MostrarId can use `mostrado` without testing it for empty.
    if (m_tabla.mostrado.isEmpty())
        m_tabla.mostrado = m_tabla.codigo;
}

// The layout makes the new row the parent of the box, the button and the label, so from then on
// they are destroyed with the row.
QWidget* TCajaCodigo::Fila(QWidget* padre) const {
    auto* fila = new QWidget(padre);
    auto* caja = new QHBoxLayout(fila);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(Caja);
    caja->addWidget(Boton);
    // Without a label the stretch takes the spare width and keeps the box and the button together
    // at the start of the row.
    if (!Etiqueta) {
        caja->addStretch();
        return fila;
    }
    // The name takes the room left on the row from the start, so that the fields around do not
    // shift sideways when a name appears beside the code.
    Etiqueta->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Room for about 40 average characters is reserved even while the label is empty; the Ignored
    // policy keeps a long name from asking for more.
    Etiqueta->setMinimumWidth(Etiqueta->fontMetrics().averageCharWidth() * 40);
    caja->addWidget(Etiqueta, 1);
    return fila;
}

// A width of 0 or less leaves the box's earlier limit in force.
void LimitarAlCampo(QLineEdit* caja, const TGlobalC& global, const QString& tabla, const QString& columna) {
    if (const int largo = data::textWidth(global.Datos().BDActual, tabla, columna); largo > 0)
        caja->setMaxLength(largo);
}

void TCajaCodigo::TomarLargo(const TGlobalC& global) const {
    LimitarAlCampo(Caja, global, m_tabla.tabla, m_tabla.codigo);
}

void TCajaCodigo::Limpiar() const {
    Caja->clear();
    if (Etiqueta)
        Etiqueta->clear();
}

// Clears first, so an empty id leaves nothing of the previous record in the box or the label.
void TCajaCodigo::MostrarId(const TGlobalC& global, const QString& id) const {
    Limpiar();
    if (id.isEmpty())
        return;
    Caja->setText(global.BuscarCampo(id, m_tabla.tabla, m_tabla.mostrado, m_tabla.id).trimmed());
    if (Etiqueta)
        Etiqueta->setText(global.BuscarCampo(id, m_tabla.tabla, m_tabla.nombre, m_tabla.id).trimmed());
}

void TCajaCodigo::ActualizarEtiqueta(const TGlobalC& global) const {
    if (Etiqueta)
        Etiqueta->setText(
            global.BuscarCampo(Caja->text().trimmed(), m_tabla.tabla, m_tabla.nombre, m_tabla.codigo).trimmed());
}

QVariantMap TCajaCodigo::ArgumentosCodigo() const {
    const QString codigo = Caja->text().trimmed();
    return codigo.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("codigo"), codigo}};
}

// The arguments are taken by value: adding "seleccion" does not alter the caller's map.
void TCajaCodigo::AbrirSelector(TGlobalC& global, QVariantMap argumentos) const {
    interaction::Service& ui = interaction::service();
    if (!ui.hasModal(m_tabla.catalogo))
        return;
    global.CodigoSeleccionado.clear();
    argumentos.insert(QStringLiteral("seleccion"), true);
    const interaction::ModalResult r = ui.showModal(m_tabla.catalogo, argumentos);
    Caja->setFocus();
    // With no code in the answer the box keeps what the user had typed.
    if (const QString elegido = r.values.value(QStringLiteral("codigo")).toString(); !elegido.isEmpty())
        Caja->setText(elegido);
    ActualizarEtiqueta(global);
    // The shared selected code is emptied again, so a choice made here is not left for the next
    // reader of it.
    global.CodigoSeleccionado.clear();
}
