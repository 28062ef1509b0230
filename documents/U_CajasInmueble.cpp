/*
 * Builds the group of real-estate editors from one table of names, fields, lengths and captions,
 * in a single or double column, and hands each editor back through the caller's pointers.
 */
#include "documents/U_CajasInmueble.h"

#include "documents/U_VentanaDocumento.h"
#include "platform/ui/DBControls.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox* CrearCajasInmueble(const TCajasInmueble& cajas, QWidget* padre, data::DataSource* fuente, bool dosColumnas) {
    auto* grupo = new QGroupBox(padre);
    grupo->setObjectName(QStringLiteral("pagcaract2"));
    *cajas.Grupo = grupo;
    // Only one of the two layouts is created, since a widget holds a single layout; the other
    // pointer stays null and steers the loop below.
    auto* forma = dosColumnas ? nullptr : new QFormLayout(grupo);
    auto* rejilla = dosColumnas ? new QGridLayout(grupo) : nullptr;
    // The rows must keep the order of TCajasInmueble::Cajas, because the loop pairs both by index;
    // swapping two rows would give the caller the wrong box.
    const struct {
        const char *nombre, *campo;
        int largo;
        const char* etiqueta;
    } inmuebles[] = {{"DBCodidentif", "CODIDENTIF", 1, "Código Identif."},
                     {"DBEscritura", "ESCRITURA", 15, "Escritura"},
                     {"DBNotaria", "CODNOTARIA", 3, "Notaria"},
                     {"DBDepartamento", "CODDEPARTAMENTO", 2, "Departamento"},
                     {"DBMunicipio", "CODMUNICIPIO", 3, "Municipio"},
                     {"DBMatricula", "MATRICULA", 20, "Matricula"},
                     {"DBArea", "AREA", 8, "Area"},
                     {"DBCedula", "CEDULA", 45, "Cédula"}};
    for (int i = 0; i < static_cast<int>(cajas.Cajas.size()); ++i) {
        const auto& c = inmuebles[i];
        ui::DBEdit* caja = EditorCampo(grupo, c.nombre, fuente, c.campo);
        caja->setMaxLength(c.largo);
        *cajas.Cajas[static_cast<std::size_t>(i)] = caja;
        if (forma) {
            forma->addRow(QString::fromUtf8(c.etiqueta), caja);
        } else {
            // Each pair takes two grid columns. Index 3, the notary's neighbour DBDepartamento,
            // gets row 1, its caption in column 2 and its box in column 3.
            rejilla->addWidget(new QLabel(QString::fromUtf8(c.etiqueta), grupo), i / 2, (i % 2) * 2);
            rejilla->addWidget(caja, i / 2, (i % 2) * 2 + 1);
        }
    }
    return grupo;
}
