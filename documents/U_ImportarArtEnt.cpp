/*
 * Names the entry whose assets are to be brought into an exit and opens the checklist
 * "TImpArtxEnt" on it. The prefix and number can be typed or taken from a list of entries, and the
 * checklist receives them together with IdSalida. The lines are written when the checklist closes,
 * before control returns here, so accepting this dialog only confirms that a number is present.
 * Pickers answer through the selection fields of the global object, which are therefore cleared
 * around their use.
 */
#include "documents/U_ImportarArtEnt.h"

#include "documents/U_OpcFiltro.h"
#include "documents/U_ReglasSalidas.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSinNumero = QStringLiteral("Debe Ingresar el número del documento");
// The list gives the first characters of the entry's number.
constexpr int kLargoNumero = 10;

} // namespace

TImportarArtEnt::TImportarArtEnt(TGlobalC& global, QWidget* parent)
    : QDialog(parent), m_global(global), m_entradas(global.Datos().BDActual) {
    setObjectName(QStringLiteral("TImportarArtEnt"));
    setWindowTitle(QStringLiteral("Importar Datos de Compras"));
    auto* grupo = new QGroupBox(QStringLiteral("Importar Artículos de Entradas"), this);
    auto* campos = new QFormLayout(grupo);
    EdCodPrefijo = new QLineEdit(grupo);
    EdCodPrefijo->setObjectName(QStringLiteral("EdCodPrefijo"));
    EdCodPrefijo->setMaxLength(2);
    ui::makeUpperCase(EdCodPrefijo);
    btnPrefijo = new QToolButton(grupo);
    btnPrefijo->setObjectName(QStringLiteral("btnPrefijo"));
    btnPrefijo->setText(QStringLiteral("..."));
    auto* prefijo = new QHBoxLayout;
    prefijo->addWidget(EdCodPrefijo);
    prefijo->addWidget(btnPrefijo);
    prefijo->addStretch();
    campos->addRow(QStringLiteral("Prefijo"), prefijo);
    EdNumero = new QLineEdit(grupo);
    EdNumero->setObjectName(QStringLiteral("EdNumero"));
    ui::makeUpperCase(EdNumero);
    BtnDocumento = new QPushButton(QStringLiteral("..."), grupo);
    BtnDocumento->setObjectName(QStringLiteral("BtnDocumento"));
    // Without this, Enter in a field of the dialog could press the button, as buttons in a QDialog
    // are auto-default.
    BtnDocumento->setAutoDefault(false);
    auto* numero = new QHBoxLayout;
    numero->addWidget(EdNumero);
    numero->addWidget(BtnDocumento);
    campos->addRow(QStringLiteral("Número"), numero);
    BtnArticulo = new QPushButton(QStringLiteral("Filtrar Articulos del Pedido Seleccionado"), grupo);
    BtnArticulo->setObjectName(QStringLiteral("BtnArticulo"));
    BtnArticulo->setAutoDefault(false);
    campos->addRow(BtnArticulo);
    BotonesDialogo(*this, grupo, BtnAceptar, BtnCancelar, QStringLiteral("&Cancelar"));
    for (QWidget* w : std::initializer_list<QWidget*>{EdCodPrefijo, EdNumero})
        w->installEventFilter(this);
    // The code is read from the modal result, and an empty one, as when nothing was picked, keeps
    // the prefix already typed. The shared CodigoSeleccionado is cleared before and after so that
    // no old choice reaches another picker.
    connect(btnPrefijo, &QToolButton::clicked, this, [this] {
        m_global.CodigoSeleccionado.clear();
        const interaction::ModalResult r =
            interaction::service().showModal(QStringLiteral("TPrefijo"), {{QStringLiteral("seleccion"), true}});
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdCodPrefijo->setText(codigo);
        m_global.CodigoSeleccionado.clear();
        EdCodPrefijo->setFocus();
    });
    connect(BtnDocumento, &QPushButton::clicked, this, [this] { BtnDocumentoClick(); });
    connect(BtnArticulo, &QPushButton::clicked, this, [this] { AbrirLista(false); });
    // With a blank number the dialog stays open, and NumeroDigitado has already warned and moved
    // the focus.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        if (NumeroDigitado())
            accept();
    });
}

void TImportarArtEnt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Only the number is cleared; the prefix stays from the previous showing. The check above
    // keeps a window restored by the system from losing a number half typed.
    EdNumero->clear();
    EdCodPrefijo->setFocus();
}

// A number of spaces alone counts as blank. On failure the user is warned and sent back to the
// field, so callers need only stop.
bool TImportarArtEnt::NumeroDigitado() {
    if (!EdNumero->text().trimmed().isEmpty())
        return true;
    interaction::service().warning(kSinNumero);
    EdNumero->setFocus();
    return false;
}

// Picks an entry from the list narrowed by IdSalida and the typed prefix, then goes straight on to
// its assets. The two shared selection fields must be cleared before the list opens, since a
// non-empty CodigoSeleccionado afterwards is the only sign that a row was chosen.
void TImportarArtEnt::BtnDocumentoClick() {
    USalidas::AbrirEntradasAsentadas(m_entradas, IdSalida, EdCodPrefijo->text());
    m_global.CodigoSeleccionado.clear();
    m_global.NombreSeleccionado.clear();
    m_global.MostrarSeleccion5(m_entradas, QStringLiteral("Entradas"),
                               {QStringLiteral("CODPREFIJO"), QStringLiteral("NUMERO"), QStringLiteral("FECHA"),
                                QStringLiteral("PROVEEDOR"), QStringLiteral("DETALLE")},
                               {QStringLiteral("Prefijo"), QStringLiteral("Número"), QStringLiteral("Fecha"),
                                QStringLiteral("Proveedor"), QStringLiteral("Detalle")},
                               {});
    if (!m_global.CodigoSeleccionado.isEmpty()) {
        EdCodPrefijo->setText(m_global.CodigoSeleccionado.trimmed());
        // Here the selected name is the entry's number, cut to ten characters: "000123456789"
        // would leave "0001234567".
        EdNumero->setText(m_global.NombreSeleccionado.trimmed().left(kLargoNumero));
    }
    m_global.CodigoSeleccionado.clear();
    EdNumero->setFocus();
    // This runs even if no row was picked: a number typed earlier still opens the checklist, and a
    // blank one brings the warning.
    if (NumeroDigitado())
        AbrirLista(true);
}

// With cargados true the checklist fills itself on opening; with false, as from BtnArticulo, it
// opens empty and waits for a search. BtnArticulo does not ask for a number first, and a blank one
// also gives an empty list.
void TImportarArtEnt::AbrirLista(bool cargados) {
    // The checklist adds the ticked assets of the entry named here, each valued as on the entry.
    interaction::service().showModal(QStringLiteral("TImpArtxEnt"),
                                     {{QStringLiteral("accion"), QStringLiteral("INSERTAR")},
                                      {QStringLiteral("idDocumento"), IdSalida},
                                      {QStringLiteral("tipoBusqueda"), QStringLiteral("ES")},
                                      {QStringLiteral("entradaPrefijo"), EdCodPrefijo->text().trimmed()},
                                      {QStringLiteral("entradaNumero"), EdNumero->text().trimmed()},
                                      {QStringLiteral("candidatosCargados"), cargados}});
}

bool TImportarArtEnt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool retorno = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Space opens the prefix picker and is consumed, so it never enters the prefix text.
        if (watched == EdCodPrefijo && tecla == Qt::Key_Space) {
            btnPrefijo->click();
            return true;
        }
        // Enter goes from prefix to number and from number to BtnAceptar. Consuming it keeps the
        // dialog's default button from being pressed on the way.
        if (watched == EdCodPrefijo && retorno) {
            EdNumero->setFocus();
            return true;
        }
        if (watched == EdNumero && retorno) {
            BtnAceptar->setFocus();
            return true;
        }
        // Escape in the number field goes through BtnCancelar, so whatever is connected to that
        // button runs; in the prefix field the key is left to QDialog.
        if (watched == EdNumero && tecla == Qt::Key_Escape) {
            BtnCancelar->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarImportarArtEnt(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TImportarArtEnt>(
        QStringLiteral("TImportarArtEnt"), [&global] { return std::make_unique<TImportarArtEnt>(global); },
        [](TImportarArtEnt& d, const QVariantMap& a) {
            // IdSalida is set on every call because it goes into both the list of entries and the
            // checklist's "idDocumento"; without the argument it becomes empty.
            d.IdSalida = a.value(QStringLiteral("idDocumento")).toString();
        },
        {});
}
