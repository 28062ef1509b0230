#pragma once

#include "app/U_Maestra.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "register/U_ReglasHojaVida.h"

#include <QHash>
#include <QVariant>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDatosAc;

namespace interaction {
class ModalWindows;
}

// The life sheet of a computer ("Hoja de Vida"): the list of assets with their sheets, the
// record in three pages (the hardware attributes; the software list with the network data; the
// posted novelties of the asset, read only), the print of the sheet from the list's pop-up menu.
// Opened with an asset's code it shows that asset alone. The list is never written back: a post
// rewrites the asset's items through TReglasHojaVidaPC.
class THojaVidaPC : public TfrmMaestra {
    Q_OBJECT
public:
    THojaVidaPC(TGlobalC& global, TDatosAc& datosAc, TReglasHojaVidaPC& reglas, QWidget* parent = nullptr);

    // The asset the next opening shows, by its code; empty for every asset.
    void AsignarCodigo(const QString& codigo) { m_codigo = codigo; }

    // Reloads the software list of the current asset: rows numbered from 1, one empty row after them.
    void CargarSoftware();
    // The software rows as the grid holds them, the trailing empty row included.
    QList<UHojaVida::TSoftware> Software() const;

    QLabel* lblCodigo;
    QLabel* lblDescripcion;
    QTabWidget* Paginas;
    QTableWidget* StringGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    ui::DBGrid* GridNovedades;
    QAction* Imprimir1;

protected:
    void FormShow() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void bbtnBuscarClick() override;
    bool AplicarFiltro(const QString& texto) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button1Click();
    void EliminarFilaSoftware();
    void Imprimir1Click();
    void NumerarFila(int fila);
    bool AtributoKeyDown(const QString& codigo, QKeyEvent* tecla);
    // The filter of the list: the window's asset when it has a code, else as typed.
    UHojaVida::TFiltro Filtro(const QString& texto) const;
    QVariant MatIdDe(const QString& codigo) const;

    TGlobalC& m_global;
    TDatosAc& m_datosAc;
    TReglasHojaVidaPC& m_reglas;
    QString m_codigo;
    UHojaVida::TFiltro m_filtro;
    QString m_descripcionFiltro;
    int m_filaSeleccionada = -1;
    QHash<QString, ui::DBEdit*> m_atributos;
    QHash<QObject*, QString> m_codigoDe;
    data::ClientDataSet m_novedades;
    data::DataSource m_fuenteNovedades{&m_novedades};
};

// Registers the sheet as the modal window "THojaVidaPC", created on first use and kept; the
// argument "codigo" is the code of the asset it shows (empty: every asset).
void RegistrarHojaVidaPC(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc,
                         TReglasHojaVidaPC& reglas);
