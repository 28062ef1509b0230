#pragma once

#include "documents/U_ReglasImpArtxEnt.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace interaction {
class ModalWindows;
}

// "Importar Articulos de Entrada": the candidates of a document's import or removal, each with a
// tick box, found by a criterion and a text; insertarBienes then writes the ticked ones. Created
// once and kept; its caller's fields are set before each showing.
class TImpArtxEnt : public QDialog {
    Q_OBJECT
public:
    explicit TImpArtxEnt(TGlobalC& global, QWidget* parent = nullptr);

    TImportarBienes& Bienes() noexcept { return m_bienes; }
    // Set by the exit window once the entry choice has loaded its candidates.
    bool CandidatosCargados = false;

    // The lines of the ticked items added or removed, unless the dialog was cancelled; the list is
    // emptied either way. The number of ticked items not written.
    int insertarBienes();

    QLineEdit* EdFiltro;
    QComboBox* cmbPor;
    QPushButton* btnBuscar;
    QCheckBox* chkTodos;
    QListWidget* lstArticulos;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Llenar(std::vector<TCandidato> filas, bool limpiar);
    void BuscarClick();

    TImportarBienes m_bienes;
    std::vector<TCandidato> m_filas;
};

// Registers "TImpArtxEnt". Arguments: "accion", "idDocumento", "tipoBusqueda", "servicio" or
// "responsable" (the restriction of the adding searches), "entradaPrefijo", "entradaNumero",
// "candidatosCargados". It runs insertarBienes once the dialog has closed and answers
// {"noEscritos": the count of ticked items not written}.
void RegistrarImpArtxEnt(interaction::ModalWindows& ventanas, TGlobalC& global);
