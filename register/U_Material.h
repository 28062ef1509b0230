#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Maestra.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_FichaMaterial.h"

#include <QMap>

#include <optional>

#include <vector>

class QComboBox;
class QGroupBox;
class QTabWidget;
class TDatosAc;
class TReglasMaterial;

namespace interaction {
class ModalWindows;
}

// The asset card over TDatosAc.TMaterial: the register of the assets and the asset picker of
// every window. It shows the asset row, the codes and names of its month row in both books
// (unbound boxes the asset record rules read back when a record is saved), the balances of both
// books and the operations registered in TEntradasMaterial. Searches, reads and the navigator's
// checks are its data part's (TDatosMaterial); the window binds, shows and forwards.
class TMaterial : public TfrmMaestra {
    Q_OBJECT
public:
    TMaterial(TGlobalC& global, TDatosAc& datos, const TEntradasMaterial& entradas, QWidget* parent = nullptr);
    ~TMaterial() override;

    // Fills every unbound control, label and total from the current asset and its month rows.
    void Actualizalockup();
    // Empties the unbound controls; the second-books labels, the tenure and the area stay.
    void Limpiarcampos();
    // The responsible code, the six opening values and the purchase value read-only (true) or
    // writable (false), the responsible's picker enabled when writable.
    void Desactivarcampos(bool soloLectura);

    TDatosMaterial& Datos() noexcept { return m_datosMaterial; }
    // The current asset as the registered operations see it.
    TActivoActual ActivoActual();

    QComboBox* cmbtipo;
    QComboBox* cmbestado;
    QComboBox* cmbTipoHV;
    QComboBox* CMBDEPRE;
    QComboBox* CmbMatricula;
    QTabWidget* pcDatos;
    QGroupBox* gbInmueble;
    QWidget* pnAreaAdm;
    QWidget* pnOpciones;
    QLabel* lblTenencia;
    QLabel* lblFecBaja;
    QLabel* lblConfirmada;
    QLabel* lblValorActual;
    QLabel* lblValorActualNIIF;
    QLabel* lblVutil;
    QLabel* lblVutilNIIF;

protected:
    void FormShow() override;
    void FormClose() override;
    void btnListaClick() override;
    void cboxBuscarClick() override;
    void bbtnBuscarClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void btnExportaClick() override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    void crearCabecera(QWidget* padre);
    void crearCaracteristicas(QWidget* pagina);
    void crearCompra(QWidget* pagina);
    void crearIniciales(QWidget* pagina);
    void crearMantenimiento(QWidget* pagina);
    void crearSaldos(QWidget* pagina, data::DataSource* fuente, data::DataSource* compra, const QString& campoCompra,
                     const QString& sufijo);
    void crearEntradas();
    void aplicarMarco();
    void columnasGrid();
    ui::DBEdit* editor(const char* nombre, const QString& campo, bool mayusculas = true);
    QLineEdit* libre(const char* nombre, int largo, bool mayusculas = true);
    TCajaCodigo& caja(const char* nombre, const char* boton, const char* etiqueta, int largo, TCajaCodigo::Tabla tabla,
                      bool mayusculas = true);
    const TCajaCodigo* cajaDe(const QWidget* w) const;
    const TCajaCodigo& cajaDe(const char* nombre) const;
    QLabel* etiqueta(const char* nombre, const QString& texto);
    void listas(bool habilitadas);
    void mostrarInmueble(bool mostrar);
    void mostrarMetodo(int metodo);
    void elegir(const TCajaCodigo& c);
    bool puedeElegir(const TCajaCodigo& c) const;
    void cadenasRetorno();
    // The field Return moves to from a field of the Return chains (nullptr: the focus stays);
    // nothing for a field outside them.
    std::optional<QWidget*> siguiente(QWidget* campo) const;
    bool alcanzable(const QWidget* w) const;
    void ir(QWidget* w);
    void guardarYMostrarIniciales();
    void atributos(bool editables);
    TItemBusqueda item() const;

    TGlobalC& m_global;
    TDatosAc& m_datos;
    const TEntradasMaterial& m_entradas;
    TDatosMaterial m_datosMaterial;
    std::vector<std::unique_ptr<TCajaCodigo>> m_cajas;
    QMap<QString, QLabel*> m_etiquetas;
    std::vector<std::vector<QWidget*>> m_cadenas; // the Return chains of the record, in order
    QList<QWidget*> m_avaluos;                    // the appraisal controls with their captions
    QWidget* m_paginaIniciales = nullptr;
    QWidget* m_paginaNIIF = nullptr;
    QList<QWidget*> m_segundoLibro; // the second-books controls with their captions
    bool m_sinSegundoLibro = false;
};

// Registers "TMaterial" (menu and pickers). A picker may give the extra condition of its searches
// as "servicioDesde" (the assets of that service) and "servicioHasta" (a range from one to the
// other), or with "servicioMinimo" and "servicioMaximo" as one-sided bounds (not below, not above,
// either alone); it answers "codigo" (the asset's CODIGO) and "nombre" (its CODIGOCOMP), both also left in
// the state module's selected code and name, empty when closed without a choice.
// The card is the view of the asset record rules `reglas` (their TVentanaMaterial).
void RegistrarMaterial(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos,
                       const TEntradasMaterial& entradas, TReglasMaterial& reglas);
