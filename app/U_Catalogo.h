#pragma once

#include "app/U_Maestra.h"
#include "app/U_ReglasCatalogo.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/interaction/qt/WidgetView.h"

#include <QVariantMap>

#include <functional>
#include <memory>

class QLineEdit;
class TDatosC;

// How a catalogue window over a shared dataset of the connections module looks.
struct TFormaCatalogo {
    QString clase;        // the window's class name, under which it is registered
    QString titulo;       // caption
    QString banner;       // the list's title
    QString noEncontrado; // a search that finds nothing
    QList<ui::GridColumn> columnas;
    QList<TColumnaBusqueda> busqueda;
    QString etiquetaNombre; // the caption of the name box
    bool codigoMayusculas = true;
    bool nombreMayusculas = true;
    bool reiniciarBusqueda = false; // the search column goes back to the code at every showing
    bool bannerAlListar = true;     // the list shows the active filter after bannerFiltro
    QString bannerFiltro = QStringLiteral("Modo Filtrado ");
    bool codigoSistemaFijo = false; // the code of the system row "00" is not edited
    bool todasAlCrear = false;      // the showing that creates the window offers every row, code or not
    // The most characters the code and name boxes take; 0: as many as their columns hold.
    int largoCodigo = 0, largoNombre = 0;
    // The field whose value a picker answers; empty: the code.
    QString campoRetorno{};
};

// A catalogue window on the base form whose record rules are those of a shared dataset: the
// navigator's actions first pass the rules' checks, Return walks the record's boxes in their
// order and saves in the last one (the code and the name unless a window adds boxes), and as a picker it answers the
// chosen code ("codigo").
class TfrmCatalogo : public TfrmMaestra {
    Q_OBJECT
public:
    TfrmCatalogo(TGlobalC& global, TReglasCatalogo& reglas, data::DataSource& fuente, TFormaCatalogo forma,
                 QWidget* parent = nullptr);
    ~TfrmCatalogo() override;

    // Before each showing: what the last showing returned is forgotten. With {"codigo": a code}
    // the shared dataset is reopened on the rows with exactly that code and the last search is put
    // aside (but not on the showing that creates a window "todasAlCrear"); with {"todas": true} it
    // is reopened on every row, the last search put aside; without either the rows stay as they
    // were left.
    void Preparar(const QVariantMap& argumentos);
    // {"codigo": the code returned with Tab}, the code empty when closed without a choice.
    const QVariantMap& Resultado() const noexcept { return m_resultado; }

protected:
    // A box bound to a field of the record panel, named, with its caption and case.
    ui::DBEdit* AgregarEditor(const char* nombre, const QString& etiqueta, const QString& campo, bool mayusculas);
    // The boxes Return walks through, passing over those hidden or disabled; Return in the last
    // one reached saves.
    void OrdenRetorno(const QList<QWidget*>& cajas) { m_orden = cajas; }
    // The box takes at most `largo` characters, whatever its column holds.
    static void Limitar(QLineEdit* caja, int largo);
    TReglasCatalogo& Reglas() const noexcept { return m_reglas; }
    ui::DBEdit* Nombre() const noexcept { return m_nombre; }
    data::DataSource& Fuente() const noexcept { return m_fuente; }

    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool DBGdDatosKeyDown(QKeyEvent* tecla) override;
    void btnExportaClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGlobalC& m_global;
    TReglasCatalogo& m_reglas;
    data::DataSource& m_fuente;
    TFormaCatalogo m_forma;
    ui::DBEdit* m_nombre;
    QList<QWidget*> m_orden;
    QVariantMap m_resultado;
    bool m_mostrada = false;
};

// The rules' action of a navigator button.
TReglasCatalogo::Accion AccionCatalogo(ui::NavigateButton boton);

// Registers a catalogue window under its class name, created on first use and kept.
void RegistrarCatalogo(interaction::ModalWindows& ventanas, const QString& clase,
                       std::function<std::unique_ptr<TfrmCatalogo>()> crear);
// The same for a window made on the state module and the data modules it names after it.
template <class Ventana, class... Modulos>
void RegistrarCatalogo(interaction::ModalWindows& ventanas, const QString& clase, TGlobalC& global,
                       Modulos&... modulos) {
    RegistrarCatalogo(ventanas, clase, [&global, &modulos...]() -> std::unique_ptr<TfrmCatalogo> {
        return std::make_unique<Ventana>(global, modulos...);
    });
}
