#pragma once

#include "app/U_Maestra.h"

#include <QVariant>

class QAction;
class QGroupBox;
class QLabel;
class TDatosAc;
class TEntradasMaterial;
class TReglasImagen;

namespace interaction {
class ModalWindows;
}

// The pictures and documents of the asset current on the card ("Galeria Imagenes"): the list of
// its files by title, the record with its date, title, description and picture, the choice of a
// file by a double click on the picture while the record is inserted or edited, and the export and
// opening of a file from the list's pop-up menu. The rules are TReglasImagen's.
class TImagenes : public TfrmMaestra {
    Q_OBJECT
public:
    TImagenes(TGlobalC& global, TDatosAc& datosAc, TReglasImagen& reglas, QWidget* parent = nullptr);

    // The asset whose files the window shows at its next opening.
    void AsignarActivo(const QVariant& matId) { m_matId = matId; }

    // Refresh of the record area and the picture of the current row.
    void Actualizalockup();
    void cargarImagenBlob();

    QLabel* lblFecha;
    ui::DBEdit* DBTitulo;
    ui::DBMemo* DBDescripcion;
    QGroupBox* pnImagen;
    QLabel* Imagen;
    QAction* ExportarArchivo1;
    QAction* AbrirArchivo1;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void btnExportaClick() override;
    bool AplicarFiltro(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ImagenDblClick();
    void LimpiarImagen();
    void MostrarFecha();
    void HabilitarImagen();

    TGlobalC& m_global;
    TReglasImagen& m_reglas;
    QVariant m_matId;
};

// Registers the gallery as the modal window "TImagenes", created on first use and kept; the
// argument "matid" names the asset whose files it shows.
void RegistrarImagenes(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc, TReglasImagen& reglas);

// The card's entry "Datos Adicionales" of the pictures and documents: with an asset current, the
// gallery "TImagenes" on that asset's files.
void RegistrarEntradaImagenes(TEntradasMaterial& entradas);
