/*
 * Edits the rows of DDekardexAct: the form it builds adds four code boxes, a component flag with
 * its principal asset, and a life-sheet kind to the shared coding panel. Moving to a row runs
 * ActualizaLookup, which turns stored keys into visible codes and names. In the other direction,
 * focus events pass through eventFilter to SalirDe, which refreshes names and derives defaults
 * from what was typed. Pickers opened by Elegir finish through the same SalirDe, so a picked code
 * and a typed code have the same effects. Editing actions depend on Editando, and the controls
 * unlock only after the navigator's Insert or Edit has been handled.
 */
#include "purchases/U_DekardexAct.h"

#include "purchases/U_CodificacionCompras.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// The key column name goes in twice, third and last, because these rows keep the key under the
// same name as the table does: SERVICIOID is the key of SERVICIO and also the field
// ActualizaLookup reads.
TCajaCodigo::Tabla CajaDekardex(const char* catalogo, const char* tabla, const char* id, const char* codigo,
                                const char* nombre) {
    return {QString::fromLatin1(catalogo), QString::fromLatin1(tabla),  QString::fromLatin1(id),
            QString::fromLatin1(codigo),   QString::fromLatin1(nombre), QString::fromLatin1(id)};
}

} // namespace

// The base is complete before the code boxes are built, so they can take this form as their
// parent. Every key press or focus rule for them is added later in the body or in eventFilter.
TDekardexAct::TDekardexAct(TGlobalC& global, TCodificacionCompras& reglas, QWidget* parent)
    : TFichaCodificacion(global, reglas, reglas.VentanaAct, reglas.DDekardexAct, QStringLiteral("DEKARDEXACTID"),
                         QStringLiteral("CODIGOACTIV"), parent),
      Edservicio(this, "Edservicio", "btnservcio", "lblservicio", 20,
                 CajaDekardex("TServicio", "SERVICIO", "SERVICIOID", "CODSERVI", "NOMSERVI")),
      Edcodres(this, "Edcodres", "Btnrespons", "lblnomrespon", 20,
               CajaDekardex("TTerceros", "TERCEROS", "TERID", "NIT", "NOMBRE")),
      EdUbica(this, "EdUbica", "BtnUbica", "LbUbicacion", 20,
              CajaDekardex("TUbicacion", "UBICACION", "UBICACIONID", "CODUBICA", "NOMUBICA")),
      edAreaAdm(this, "edAreaAdm", "btnAreaAdm", "LbAreaAdm", 20,
                CajaDekardex("TAread", "AREAD", "AREADID", "CODAREAD", "NOMAREAD")),
      m_global(global) {
    setObjectName(QStringLiteral("TDekardexAct"));
    setWindowTitle(QStringLiteral("Compra:"));
    setTitulo(QStringLiteral("Compra:"));
    Edservicio.Caja->setMaxLength(20);
    DBGdDatos->setColumns({{QStringLiteral("CODIGOACTIV"), QString::fromUtf8("Código")},
                           {QStringLiteral("MARCA"), QStringLiteral("Marca")},
                           {QStringLiteral("SERIAL"), QStringLiteral("Serial")}});
    ColumnasBusqueda({{QStringLiteral("CODIGOACTIV"), QStringLiteral("Codigo")}});

    // The flag is stored as "S" or "N" in COMPONENTE, the text ActualizaLookup compares. It starts
    // disabled and is unlocked by DBNavigatorClick.
    DBChkComponente = new ui::DBCheckBox(QStringLiteral("Componente"), this);
    DBChkComponente->setObjectName(QStringLiteral("DBChkComponente"));
    DBChkComponente->setField(&reglas.DDekardexAct, QStringLiteral("COMPONENTE"));
    DBChkComponente->setValues(QStringLiteral("S"), QStringLiteral("N"));
    DBChkComponente->setEnabled(false);
    Grilla()->addWidget(DBChkComponente, 0, 2);
    auto* principal = new QWidget(this);
    auto* h = new QHBoxLayout(principal);
    h->setContentsMargins(0, 0, 0, 0);
    EdArticuloPrincipal = new QLineEdit(principal);
    EdArticuloPrincipal->setObjectName(QStringLiteral("EdArticuloPrincipal"));
    EdArticuloPrincipal->setMaxLength(21);
    BtnArticuloPrincipal = new QToolButton(principal);
    BtnArticuloPrincipal->setObjectName(QStringLiteral("BtnArticuloPrincipal"));
    BtnArticuloPrincipal->setText(QStringLiteral("..."));
    // Without a focus policy a click on the button leaves the focus in the box, so the click
    // itself causes no FocusOut and no early SalirDe.
    BtnArticuloPrincipal->setFocusPolicy(Qt::NoFocus);
    h->addWidget(EdArticuloPrincipal);
    h->addWidget(BtnArticuloPrincipal);
    Poner(1, 2, QStringLiteral("Bien Principal"), principal);
    PrincipalHabilitado(false);

    cmbTipoHV = new QComboBox(this);
    cmbTipoHV->setObjectName(QStringLiteral("cmbTipoHV"));
    cmbTipoHV->addItems({QStringLiteral("Ninguna"), QStringLiteral("Recurso Tecnologico")});
    cmbTipoHV->setEnabled(false);
    Poner(9, 2, QStringLiteral("Tipo hoja de vida"), cmbTipoHV);
    // The free row is read once, after the fixed rows are placed; the code boxes then take four
    // consecutive rows from it.
    const int fila = FilaLibre();
    Poner(fila, 0, QString::fromUtf8("Destinación"), Edservicio.Fila(this), 3);
    Poner(fila + 1, 0, QStringLiteral("Responsable"), Edcodres.Fila(this), 3);
    Poner(fila + 2, 0, QStringLiteral("Ubicacion"), EdUbica.Fila(this), 3);
    // Label and box share one panel so that FormShow can hide the whole area line with a single
    // call. It spans all four columns because it carries its own label.
    pnlArea = new QWidget(this);
    pnlArea->setObjectName(QStringLiteral("pnlArea"));
    auto* area = new QHBoxLayout(pnlArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(new QLabel(QStringLiteral("Area Adm."), pnlArea));
    area->addWidget(edAreaAdm.Fila(pnlArea), 1);
    Grilla()->addWidget(pnlArea, fila + 3, 0, 1, 4);

    // The clicked signal answers the user and not a change of state made by code, so moving
    // between rows does not come through here; ActualizaLookup sets the principal then.
    connect(DBChkComponente, &QCheckBox::clicked, this, [this](bool marcado) { PrincipalHabilitado(marcado); });
    connect(BtnArticuloPrincipal, &QToolButton::clicked, this, [this] { ElegirPrincipal(); });
    // The captured pointers refer to members of this form, so they stay valid as long as the
    // connections do.
    for (TCajaCodigo* c : {&Edservicio, &Edcodres, &EdUbica, &edAreaAdm}) {
        c->TomarLargo(global);
        connect(c->Boton, &QToolButton::clicked, this, [this, c] { Elegir(c->Caja); });
    }
    // Combo indexes start at 0 and the kinds at 1: the first entry passes "1", the third "3".
    connect(CMBDEPRE, &QComboBox::activated, this, [this](int i) { Unidades(QString::number(i + 1)); });
    connect(DistribuirComponentes1, &QAction::triggered, this, [this] {
        m_reglas.DistribuirComponentes();
        // Brings this window back to the front once the distribution returns.
        activateWindow();
    });
}

// Box and button change together, which lets ElegirPrincipal test the box alone to know whether a
// principal may be chosen.
void TDekardexAct::PrincipalHabilitado(bool habilitado) {
    EdArticuloPrincipal->setEnabled(habilitado);
    BtnArticuloPrincipal->setEnabled(habilitado);
}

// The window opens locked, whatever state the last use left. ActualizaLookup comes last and
// settles the principal from the current row.
void TDekardexAct::FormShow() {
    TFichaCodificacion::FormShow();
    MostrarInmueble(m_reglas.TipoBien());
    pnlArea->setVisible(m_global.AreasMultinivel);
    cmbTipoHV->setEnabled(false);
    DBChkComponente->setEnabled(false);
    ActualizaLookup();
}

void TDekardexAct::ActualizaLookup() {
    TFichaCodificacion::ActualizaLookup();
    const data::ClientDataSet* ds = DataSet();
    const bool hay = ds && ds->isActive() && !ds->isEmpty();
    // With no data set, a closed one or no rows, each field reads as an empty string, so the same
    // calls below clear the controls instead of needing a separate path.
    const auto id = [&](QStringView campo) { return hay ? ds->value(campo).toString() : QString(); };
    Edcodres.MostrarId(m_global, id(u"TERID"));
    EdUbica.MostrarId(m_global, id(u"UBICACIONID"));
    Edservicio.MostrarId(m_global, id(u"SERVICIOID"));
    edAreaAdm.MostrarId(m_global, id(u"AREADID"));
    // "RT" selects the second entry; anything else, an empty field included, falls back to
    // "Ninguna".
    cmbTipoHV->setCurrentIndex(id(u"TIPOHOJAVIDA").trimmed() == u"RT" ? 1 : 0);
    // The row stores the key of the principal while the box shows its code, so the key is looked
    // up in MATERIAL. An empty key skips the lookup.
    const QString principal = id(u"MATIDPRINCIPAL");
    EdArticuloPrincipal->setText(
        principal.isEmpty()
            ? QString()
            : m_global
                  .BuscarCampo(principal, QStringLiteral("MATERIAL"), QStringLiteral("CODIGO"), QStringLiteral("MATID"))
                  .trimmed());
    // The stored flag alone decides here; ElegirPrincipal and SalirDe check for themselves that
    // the row is being edited.
    PrincipalHabilitado(id(u"COMPONENTE").trimmed() == u"S");
}

// Insert and Edit call the TfrmMaestra handler directly, passing over the one in
// TFichaCodificacion, which serves the other buttons.
void TDekardexAct::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    const bool cambio = boton == B::Insert || boton == B::Edit;
    if (!cambio)
        TFichaCodificacion::DBNavigatorClick(boton);
    else
        TfrmMaestra::DBNavigatorClick(boton);
    // Editando is asked after the handler has run, so a refused insert or edit leaves the controls
    // locked. Any other button locks them too.
    cmbTipoHV->setEnabled(cambio && Editando());
    DBChkComponente->setEnabled(cambio && Editando());
    if (cambio) {
        PrincipalHabilitado(Editando() && DBChkComponente->isChecked());
        DBcodigoact->setFocus();
    }
}

bool TDekardexAct::Buscar(const QString& texto) {
    return m_reglas.BuscarActivos(texto);
}

QList<QWidget*> TDekardexAct::Orden() const {
    return OrdenFicha({DBcodigoact, DBChkComponente, EdArticuloPrincipal, edNombre},
                      {cmbTipoHV, DBGarantia, Edservicio.Caja, Edcodres.Caja, EdUbica.Caja, edAreaAdm.Caja});
}

// Returns true when the field has a picker and it was opened, false when the row is not being
// edited or the field has none.
bool TDekardexAct::Elegir(QWidget* campo) {
    if (!Editando())
        return false;
    if (campo == EdArticuloPrincipal) {
        ElegirPrincipal();
        return true;
    }
    for (const TCajaCodigo* c : {&Edservicio, &Edcodres, &EdUbica, &edAreaAdm})
        if (c->Caja == campo) {
            // The responsible is picked with no arguments; the other three pass those of their own
            // box.
            c->AbrirSelector(m_global, c == &Edcodres ? QVariantMap() : c->ArgumentosCodigo());
            // Runs the leaving steps at once, since the focus may stay in the box: picking a
            // service shows its name and fills an empty responsible immediately.
            SalirDe(c->Caja);
            c->Caja->selectAll();
            return true;
        }
    return false;
}

// The choice is read from the result's "codigo"; the shared CodigoSeleccionado is cleared before
// and after so that no code lingers there. A missing code, or one EsPrincipal refuses, leaves the
// box as it was. The row is not written here: with the focus back in the box, leaving it makes
// SalirDe derive the component's code.
void TDekardexAct::ElegirPrincipal() {
    if (!Editando() || !EdArticuloPrincipal->isEnabled())
        return;
    m_global.CodigoSeleccionado.clear();
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TMaterial"), {});
    EdArticuloPrincipal->setFocus();
    m_global.CodigoSeleccionado.clear();
    const QString codigo = r.values.value(QStringLiteral("codigo")).toString().trimmed();
    if (!codigo.isEmpty() && m_reglas.EsPrincipal(codigo))
        EdArticuloPrincipal->setText(codigo);
}

void TDekardexAct::SalirDe(QWidget* campo) {
    if (campo == EdArticuloPrincipal) {
        if (!Editando())
            return;
        // The principal's code yields a new code for the component, written to the row. An empty
        // answer keeps the code already there.
        if (const QString codigo = m_reglas.CodigoDeComponente(EdArticuloPrincipal->text()); !codigo.isEmpty())
            DataSet()->setValue(u"CODIGOACTIV", codigo);
        return;
    }
    for (const TCajaCodigo* c : {&Edservicio, &Edcodres, &EdUbica, &edAreaAdm})
        if (c->Caja == campo)
            c->ActualizarEtiqueta(m_global);
    // A service fills a responsible still empty with its own.
    if (campo == Edservicio.Caja && Edcodres.Caja->text().trimmed().isEmpty()) {
        // A responsible already typed is kept. The name needs its own refresh because the loop
        // above handled just the box being left.
        Edcodres.Caja->setText(m_reglas.ResponsableDeServicio(Edservicio.Caja->text()));
        Edcodres.ActualizarEtiqueta(m_global);
    }
}

void TDekardexAct::SeleccionarAlEntrar(QObject* campo) {
    for (const TCajaCodigo* c : {&Edservicio, &Edcodres, &EdUbica, &edAreaAdm})
        if (c->Caja == campo) {
            // After the event: a click that gave the focus places the cursor first.
            QTimer::singleShot(0, c->Caja, [caja = c->Caja] {
                // The focus may have moved on before the timer fires.
                if (caja->hasFocus())
                    caja->selectAll();
            });
            return;
        }
}

// With no current row the result is an invalid QVariant.
QVariant TDekardexAct::ActivoACopiar() const {
    const data::ClientDataSet* ds = DataSet();
    return ds && ds->isActive() && !ds->isEmpty() ? ds->value(u"DEKARDEXACTID") : QVariant();
}

bool TDekardexAct::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        SeleccionarAlEntrar(watched);
    // Hiding the window also takes the focus away, and that must not count as leaving a field.
    // Widgets belonging to another top-level window are ignored as well.
    if (event->type() == QEvent::FocusOut && isVisible())
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this)
            SalirDe(w);
    return TFichaCodificacion::eventFilter(watched, event);
}

void RegistrarDekardexAct(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas) {
    // The factory holds both objects by reference, so they must outlive the registered window. The
    // caption is set again from the arguments because the window is reused; an empty one returns
    // to "Compra:" instead of keeping the previous title.
    ventanas.addDialog<TDekardexAct>(
        QStringLiteral("TDekardexAct"), [&global, &reglas] { return std::make_unique<TDekardexAct>(global, reglas); },
        [](TDekardexAct& d, const QVariantMap& a) {
            const QString titulo = a.value(QStringLiteral("titulo")).toString();
            d.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Compra:") : titulo);
        },
        {});
}
