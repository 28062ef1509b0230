/*
 * Shows candidate assets as a list with tick boxes and hands the ticked ones to TImportarBienes,
 * which does the searching and the writing. The registered handler fills in the caller's values,
 * runs the dialog and then calls insertarBienes, so nothing is written while the dialog is open.
 * Llenar keeps the list and m_filas in step, because the ticked items are traced back to their
 * full rows by code. One dialog serves repeated calls, so the handler sets the caller's values
 * again each time.
 */
#include "documents/U_ImpArtxEnt.h"

#include "app/U_Ventanas.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kSinCriterio = QStringLiteral("Debe Seleccionar Un Criterio de Búsquedad");

} // namespace

TImpArtxEnt::TImpArtxEnt(TGlobalC& global, QWidget* parent) : QDialog(parent), m_bienes(global) {
    setObjectName(QStringLiteral("TImpArtxEnt"));
    setWindowTitle(QStringLiteral("Importar Articulos de Entrada"));
    EdFiltro = new QLineEdit(this);
    EdFiltro->setObjectName(QStringLiteral("EdFiltro"));
    cmbPor = new QComboBox(this);
    cmbPor->setObjectName(QStringLiteral("cmbPor"));
    cmbPor->setToolTip(QStringLiteral("F5,F6,F7,F8 para Seleccionar"));
    // BuscarClick casts the selected index to TCriterioBienes and F5 to F8 choose by position, so
    // the order of these entries must match the enumeration.
    cmbPor->addItems({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("COD. SERVICIO"),
                      QStringLiteral("NOM. RESPONSABLE")});
    // No criterion is chosen at first, so a search is refused with a warning until the user picks
    // one.
    cmbPor->setCurrentIndex(-1);
    btnBuscar = new QPushButton(this);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    btnBuscar->setToolTip(QStringLiteral("Busqueda"));
    btnBuscar->setText(QStringLiteral("..."));
    btnBuscar->setAutoDefault(false);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtrar"), this));
    filtro->addWidget(EdFiltro, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Por"), this));
    filtro->addWidget(cmbPor);
    filtro->addWidget(btnBuscar);
    chkTodos = new QCheckBox(QStringLiteral("Seleccionar Todo"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    auto* grupo = new QGroupBox(QStringLiteral("Articulos"), this);
    auto* lista = new QVBoxLayout(grupo);
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The code column is 30 characters wide, the same width insertarBienes cuts from each item;
    // the fixed-width fonts keep heading and rows aligned.
    auto* titulos = new QLabel(QStringLiteral("Código").leftJustified(30, u' ') + QStringLiteral("Descripción"), grupo);
    titulos->setFont(fija);
    lstArticulos = new QListWidget(grupo);
    lstArticulos->setObjectName(QStringLiteral("lstArticulos"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    lstArticulos->setFont(courier);
    lista->addWidget(titulos);
    lista->addWidget(lstArticulos);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("&Cancelar"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(filtro);
    raiz->addWidget(chkTodos);
    raiz->addWidget(grupo, 1);
    raiz->addLayout(botones);
    for (QWidget* w : std::initializer_list<QWidget*>{EdFiltro, cmbPor, chkTodos, lstArticulos})
        w->installEventFilter(this);
    connect(btnBuscar, &QPushButton::clicked, this, &TImpArtxEnt::BuscarClick);
    // The clicked signal fires on a user's click but not on setChecked, so the reset in showEvent
    // leaves the items' ticks alone.
    connect(chkTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < lstArticulos->count(); ++i)
            lstArticulos->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 480);
}

// Replaces list and rows together. Clearing the list deletes its items, which it owns, and the new
// ones start unticked. The text comes from TImportarBienes::Item, while m_filas keeps the complete
// candidate for insertarBienes.
void TImpArtxEnt::Llenar(std::vector<TCandidato> filas, bool limpiar) {
    lstArticulos->clear();
    m_filas = std::move(filas);
    for (const TCandidato& c : m_filas) {
        auto* item = new QListWidgetItem(TImportarBienes::Item(c, limpiar), lstArticulos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TImpArtxEnt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    chkTodos->setChecked(false);
    // When adding from an entry ("ES"), a blank entry number empties the list, and a number with
    // CandidatosCargados searches at once by code with "*". With a number but no loaded candidates
    // the list stays as insertarBienes left it, empty, until the user searches. The same holds for
    // adding with another search type.
    if (m_bienes.Agregando() && m_bienes.TipoBusqueda == u"ES") {
        // When not adding, the list offers the rows from Propios(), ready to be ticked for
        // removal.
        if (m_bienes.EntradaNumero.trimmed().isEmpty())
            Llenar({}, true);
        else if (CandidatosCargados)
            Llenar(m_bienes.Buscar(TCriterioBienes::Codigo, QStringLiteral("*")), true);
    } else if (!m_bienes.Agregando()) {
        Llenar(m_bienes.Propios(), true);
    }
    EdFiltro->setFocus();
}

void TImpArtxEnt::BuscarClick() {
    if (cmbPor->currentIndex() < 0) {
        interaction::service().warning(kSinCriterio);
        return;
    }
    // A lone "*" is turned into an empty text before the search, and the box shows it empty too.
    if (EdFiltro->text().trimmed() == u"*")
        EdFiltro->clear();
    Llenar(m_bienes.Buscar(static_cast<TCriterioBienes>(cmbPor->currentIndex()), EdFiltro->text()), false);
}

// Must run after the dialog has closed, since result() tells whether it was accepted. After a
// cancel no item is collected and Insertar receives an empty list. The final Llenar drops the
// rows, so the next showing does not start with old candidates.
int TImpArtxEnt::insertarBienes() {
    std::vector<TCandidato> marcados;
    if (result() == QDialog::Accepted) {
        for (int i = 0; i < lstArticulos->count(); ++i) {
            if (lstArticulos->item(i)->checkState() != Qt::Checked)
                continue;
            // The item's asset by its code, the first that matches without regard to case.
            const QString codigo = lstArticulos->item(i)->text().left(30).trimmed();
            const auto fila = std::find_if(m_filas.begin(), m_filas.end(), [&](const TCandidato& c) {
                return c.Codigo.compare(codigo, Qt::CaseInsensitive) == 0;
            });
            if (fila != m_filas.end())
                marcados.push_back(*fila);
        }
    }
    const int noEscritos = m_bienes.Insertar(marcados);
    Llenar({}, false);
    return noEscritos;
}

bool TImpArtxEnt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla >= Qt::Key_F5 && tecla <= Qt::Key_F8) {
            // The distance from F5 is the combo index: F5 gives 0, "CODIGO", and F7 gives 2, "COD.
            // SERVICIO".
            cmbPor->setCurrentIndex(tecla - Qt::Key_F5);
            return true;
        }
    }
    // The filter fields and the tick box with BtnAceptar form two separate key chains, both with
    // BtnCancelar as the cancelling button. A key that neither chain takes goes on to QDialog.
    if (TeclaDeCadena(watched, event, {EdFiltro, cmbPor, btnBuscar}, BtnCancelar) ||
        TeclaDeCadena(watched, event, {chkTodos, BtnAceptar}, BtnCancelar))
        return true;
    return QDialog::eventFilter(watched, event);
}

void RegistrarImpArtxEnt(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The shared pointer lets the handler be copied although it holds a unique_ptr; all copies
    // then refer to the same dialog, created at the first call.
    auto dialogo = std::make_shared<std::unique_ptr<TImpArtxEnt>>();
    ventanas.add(QStringLiteral("TImpArtxEnt"), [dialogo, &global](const QVariantMap& a) {
        if (!*dialogo)
            *dialogo = std::make_unique<TImpArtxEnt>(global);
        TImpArtxEnt& d = **dialogo;
        TImportarBienes& b = d.Bienes();
        b.Accion = a.value(QStringLiteral("accion")).toString();
        b.IdDocumento = a.value(QStringLiteral("idDocumento")).toString();
        b.TipoBusqueda = a.value(QStringLiteral("tipoBusqueda")).toString();
        b.EntradaPrefijo = a.value(QStringLiteral("entradaPrefijo")).toString();
        b.EntradaNumero = a.value(QStringLiteral("entradaNumero")).toString();
        // The dialog is reused, so the restriction of the previous call must be dropped first.
        // Only one applies: "servicio" wins over "responsable", and that over "fueraDe".
        b.Restriccion = {};
        if (a.contains(QStringLiteral("servicio")))
            b.Restriccion = {TRestriccionBienes::Columna::Servicio, a.value(QStringLiteral("servicio"))};
        else if (a.contains(QStringLiteral("responsable")))
            b.Restriccion = {TRestriccionBienes::Columna::Responsable, a.value(QStringLiteral("responsable"))};
        else if (a.contains(QStringLiteral("fueraDe")))
            b.Restriccion = {TRestriccionBienes::Columna::FueraDe, a.value(QStringLiteral("fueraDe"))};
        d.CandidatosCargados = a.value(QStringLiteral("candidatosCargados")).toBool();
        // The outcome is saved before insertarBienes runs. That call is made after a cancel too,
        // because it also empties the list.
        const bool aceptado = d.exec() == QDialog::Accepted;
        return interaction::ModalResult{aceptado, {{QStringLiteral("noEscritos"), d.insertarBienes()}}};
    });
}
