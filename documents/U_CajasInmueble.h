#pragma once

#include <array>

class QGroupBox;
class QWidget;

namespace data {
class DataSource;
}
namespace ui {
class DBEdit;
}

// The real-estate boxes of an asset being entered (a coded purchase unit, a component of an entry):
// identification code, deed, notary, department, municipality, registration, area and cadastral
// number, each bound to its field, in the group box "pagcaract2" that the window shows only for
// real estate.
struct TCajasInmueble {
    QGroupBox** Grupo;
    // Where the boxes go, in the order above.
    std::array<ui::DBEdit**, 8> Cajas;
};
// Builds them on `padre` bound to `fuente`: a caption and its box a row, or two of them a row when
// `dosColumnas`; the group box is answered.
QGroupBox* CrearCajasInmueble(const TCajasInmueble& cajas, QWidget* padre, data::DataSource* fuente, bool dosColumnas);
