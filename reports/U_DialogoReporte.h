#pragma once

#include "app/U_Formulario.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "reports/U_MarcoReporte.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TGlobalC;

// The frame of the report dialogs: the range pairs with their pickers, the month and type lists,
// the NIIF switch (hidden for companies of type "O", read once at creation), the warehouse switch,
// the title, the print, workbook and cancel buttons, the keys (Return through the dialog's order,
// skipping hidden or disabled controls, ending at the print button; Esc cancels; Space in a range
// entry opens its picker) and the print sequence. A report's dialog makes the controls it has,
// lays them out and gives its order.
class TDialogoReporte : public QDialog {
    Q_OBJECT
public:
    // A start and an end entry with their picker buttons (not tab stops) and the catalogue
    // window that picks their codes.
    struct TRango {
        QLineEdit* inicio = nullptr;
        QLineEdit* fin = nullptr;
        QToolButton* botonInicio = nullptr;
        QToolButton* botonFin = nullptr;
        QString catalogo;
        // Leaving the start entry copies it into the end entry ("ZZ" when it is empty, or, with
        // `vacioDejaFin`, nothing).
        bool copiarAlSalir = true;
        bool vacioDejaFin = false;
        // What the picker is also given; with `abrirEnCodigo` it opens on the code typed.
        QVariantMap argumentos{};
        bool abrirEnCodigo = false;
    };

    TDialogoReporte(TGlobalC& global, const QString& clase, const QString& titulo, QWidget* parent = nullptr);

    // What the controls hold; a control the dialog lacks keeps its default.
    TOpcionesReporte Opciones() const;

protected:
    TRango& CrearRango(const char* inicio, const char* fin, const char* botonInicio, const char* botonFin,
                       const QString& catalogo, bool mayusculas);
    // The asset and account ranges with their captions ("Articulo Inicial" … or, with accents,
    // "Artículo Inicial" …), ready for CajaCampos.
    QList<std::pair<QString, QWidget*>> RangosArticuloCuenta(bool conAcentos = false);
    // The dialog's fields laid out from a table, each control watched like those the dialog makes
    // itself and kept as long as the dialog; a title entry "Edtitulo", a type list "cmbtipo" and a
    // NIIF switch "chkNIIF" among them are the dialog's own.
    const TFormulario& Formar(std::span<const TFormulario::TCampo> campos);
    // The range of the form's code boxes `inicio` and `fin` (none for a single code, opening its
    // catalogue on the code typed), picking from the catalogue of the first.
    TRango& Rango(const char* inicio, const char* fin = nullptr);
    // A single code entry with its picker (a range without end, not copied on leaving), opening
    // its catalogue on the code typed.
    TRango& CrearCampo(const char* caja, const char* boton, const QString& catalogo, bool mayusculas);
    // The entries of every range made, start and end of each in order.
    QList<QWidget*> CajasRangos() const;
    // What is typed in the entry goes in capitals.
    static void EnMayusculas(QLineEdit* caja);
    // The entry with its picker button beside it.
    static QWidget* ConBoton(QLineEdit* caja, QToolButton* boton);
    QComboBox* CrearMes(const char* nombre = "CmbMes");
    QComboBox* CrearTipo();
    QCheckBox* CrearCasilla(const char* nombre, const QString& texto, bool marcada);
    QRadioButton* CrearRadio(const char* nombre, const QString& texto, bool marcado);
    // The NIIF switch, hidden for companies of type "O".
    QCheckBox* CrearNiif(const QString& texto = QStringLiteral("Imprimir Solo Valores NIIF"));
    QLineEdit* CrearTitulo();
    // The options the monthly reports share: grouping by account (checked) or by accounting group,
    // "Detalle de Artículos" (checked), "Incluir Articulos en Bodega" (checked) and "Excluir
    // Depreciados Totalmente".
    void CrearOpcionesMes(const QString& agruparCuenta = QStringLiteral("Agrupar por Cuenta Depreciacion"));
    // The buttons; the workbook button only in the dialogs that write one.
    QPushButton* CrearImprimir(const QString& texto = QStringLiteral("&Imprimir"));
    QPushButton* CrearExcel();
    QPushButton* CrearCancelar(const QString& texto = QStringLiteral("&Cancelar"));

    // A box of labelled controls, two to a row, and a box of options, two to a row.
    QGroupBox* CajaCampos(const QString& titulo, const QList<std::pair<QString, QWidget*>>& campos);
    QGroupBox* CajaOpciones(const QList<QWidget*>& opciones);
    // The title entry in its box.
    QGroupBox* CajaTitulo(const QString& titulo = QStringLiteral("Título "));
    // Lays the boxes out one under the other and the buttons made so far in a row under them.
    void Disponer(const QList<QWidget*>& cajas);

    // The date pair "Fecha Inicial" / "Fecha Final" (masked, day first), proposed once from the
    // first and last day of the working month ("00" January, "13" December) of the fiscal year.
    void CrearFechas(const char* inicial = "EdFecini", const char* final_ = "edfecfin");
    // The dates refused, each with its message and the focus on its entry: empty ("Debe Digitar la
    // Fecha Inicial" / "Final") or no date (`invalida` when given); true when both hold a date.
    bool FechasValidas(const QString& invalida = {});
    // Space in `control` opens the picker of `caja`'s range for it.
    void EspacioElige(QWidget* control, QLineEdit* caja) { m_espacios.insert(control, caja); }
    // Space in `control` runs `accion` instead of typing a blank.
    void EspacioAccion(QWidget* control, std::function<void()> accion) {
        m_accionesEspacio.insert(control, std::move(accion));
    }
    // The picker of a single code field: the catalogue `catalogo` shown modally with `argumentos`
    // besides {"seleccion": true}; the focus back in `caja`, which gets the code chosen.
    void ElegirCodigo(QLineEdit* caja, const QString& catalogo, const QVariantMap& argumentos = {});
    // Whether the dialog hides while its preview or workbook is made (true) or stays visible.
    void OcultarAlImprimir(bool ocultar) { m_ocultar = ocultar; }

    // The controls Return moves through, in order; Return in the last one focuses the print button.
    void OrdenRetorno(const QList<QWidget*>& orden) { m_orden = orden; }
    // Return in `desde` moves to `hacia` instead of the next control of the order.
    void SiguienteRetorno(QWidget* desde, QWidget* hacia) { m_saltos.insert(desde, hacia); }
    // Whether each show sets the month list to the working month again (true) or only the first.
    void MesEnCadaMuestra(bool cadaVez) { m_mesCadaVez = cadaVez; }

    // The print sequence: `abrir` opens the rows (false, its error shown, leaves the dialog as it
    // was); the dialog is hidden, without ending its modal run, while `producir` makes the preview
    // or the workbook (a failure's text shown), then shown and focused again.
    void Ejecutar(const std::function<bool()>& abrir, const std::function<void()>& producir);

    // A code entry of its own with its picker button (not a tab stop): the button, and Space in the
    // entry when `espacio`, show `catalogo` with {"seleccion": true} and what `argumentos` adds at
    // that moment, and write the chosen code into the entry.
    struct TCampo {
        QLineEdit* caja = nullptr;
        QToolButton* boton = nullptr;
    };
    TCampo CrearCampoConArgumentos(const char* nombre, const char* boton, const QString& catalogo,
                                   std::function<QVariantMap()> argumentos = {}, bool espacio = true);

    // One masked date entry (day first) holding `fecha`.
    QLineEdit* CrearFecha(const char* nombre, const QDate& fecha);
    // Leaving `control` (not for another window or a popup) runs `valido`; when it answers false
    // the focus goes back to the control.
    void ValidarAlSalir(QWidget* control, std::function<bool()> valido) {
        m_alSalir.insert(control, std::move(valido));
    }
    // Whether the entry holds a date; otherwise the warning "Formato de Fecha No Valido" and the
    // focus on it.
    bool FechaEscrita(QLineEdit* caja);
    // The control focused at each opening instead of the first of the Return order.
    void FocoInicial(QWidget* control) { m_focoInicial = control; }

    void showEvent(QShowEvent* event) override;
    // What a dialog does at each opening (not when it comes back from its preview), before the
    // first control of its order takes the focus.
    virtual void AlMostrar() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

    TGlobalC& m_global;
    std::deque<TRango> m_rangos;
    QComboBox* m_mes = nullptr;
    QComboBox* m_mesFin = nullptr;
    QComboBox* m_tipo = nullptr;
    QCheckBox* m_niif = nullptr;
    QCheckBox* m_bodega = nullptr;
    QCheckBox* m_detalle = nullptr;
    QCheckBox* m_excluirDepreciados = nullptr;
    QCheckBox* m_excluirCero = nullptr;
    QRadioButton* m_porCuenta = nullptr;
    QRadioButton* m_porGrupo = nullptr;
    QLineEdit* m_titulo = nullptr;
    QLineEdit* m_fechaInicial = nullptr;
    QLineEdit* m_fechaFinal = nullptr;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_cancelar = nullptr;

private:
    TRango& Adoptar(const TRango& dado);
    void Elegir(const TRango& rango, QLineEdit* caja);
    void SalirInicio(const TRango& rango);
    const TRango* RangoDe(QObject* caja) const;

    QString m_tipoEmpresa;
    QList<QWidget*> m_orden;
    bool m_volviendo = false;
    bool m_mesCadaVez = true;
    bool m_mostrado = false;
    QHash<QWidget*, QWidget*> m_saltos;
    QHash<QWidget*, QLineEdit*> m_espacios;
    QHash<QWidget*, std::function<void()>> m_accionesEspacio;
    bool m_ocultar = true;
    QHash<QWidget*, std::function<bool()>> m_alSalir;
    QWidget* m_focoInicial = nullptr;
    std::unique_ptr<TFormulario> m_forma;
};

// The rows of a report dialog's table of fields: a code box picking from `catalogo` (adopted as a
// range with TDialogoReporte::Rango), a check box of the options group "GrpOpciones" and the type list.
namespace UCamposReporte {
TFormulario::TCampo Codigo(const char* caja, const char* boton, const QString& titulo, const char* catalogo,
                           const char* dentro, bool mayusculas = true, const char* etiqueta = nullptr);
TFormulario::TCampo Casilla(const char* nombre, const QString& titulo, const char* dentro = "GrpOpciones");
// The type list "cmbtipo": all assets, movable or real estate.
TFormulario::TCampo Tipo(const QString& titulo, const char* dentro);
} // namespace UCamposReporte

// Registers a report dialog under its class name: made on first use and kept until the program
// ends, so that its controls keep the user's last choice; its menu item is then enabled.
template <class T, class... Args>
void RegistrarReporte(interaction::ModalWindows& ventanas, const QString& clase, TGlobalC& global, Args&... args) {
    ventanas.addDialog<T>(clase, [&global, &args...] { return std::make_unique<T>(global, args...); }, {}, {});
}
