/*
 * Builds the settings window and connects it to UConfiguracion. When the program shows it, the
 * state of the controls goes through Tomar to UConfiguracion::Leer and the result comes back
 * through Mostrar; Aceptar hands Tomar's value to Guardar and closes only when that returns true.
 * Mostrar and Tomar mirror each other field by field, so a new setting needs a control and an
 * entry in both. Database errors are caught in the window's own handlers and shown as messages.
 */
#include "console/U_Configurar.h"

#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "console/U_BotonConsola.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Returns the control with its own type, so that it can be made, named and assigned to its member
// in one expression.
template <class W> W* Control(W* w, const char* nombre) {
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

} // namespace

TConfigurar::TConfigurar(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("Configurar"));
    setWindowTitle(QStringLiteral("Configuración"));
    auto* capa = new QVBoxLayout(this);
    // Each box joins the layout as it is made, so the order of the calls is the order on screen.
    const auto casilla = [this, capa](const char* nombre, const QString& texto) {
        auto* c = Control(new QCheckBox(texto, this), nombre);
        capa->addWidget(c);
        return c;
    };
    chkAjusteInflacion = casilla("chkAjusteInflacion", QStringLiteral("Maneja cuentas de ajuste x inflacion"));
    chkCompDepre =
        casilla("chkCompDepre", QStringLiteral("No Generar comprobante de depreciacion al bloquear periodo"));
    chkTrasladoComodato =
        casilla("chkTrasladoComodato", QStringLiteral("Permitir Traslado entre Servicios Material en Comodato"));
    chkCostosUso = casilla("chkCostosUso", QStringLiteral("Maneja Costos por Usos"));
    chkCircular030 = casilla("chkCircular030", QStringLiteral("Circular 030 del 2017"));

    // Radio buttons exclude one another among those with the same parent. The company types and
    // the backup types therefore each need a group box of their own; under one parent, choosing a
    // backup type would clear the company type.
    auto* tipo = Control(new QGroupBox(QStringLiteral("Tipo Empresa"), this), "gbTipoEmpresa");
    auto* capaTipo = new QVBoxLayout(tipo);
    rbPrivado = Control(new QRadioButton(QStringLiteral("Corvana Privado"), tipo), "rbPrivado");
    rbEstado = Control(new QRadioButton(QStringLiteral("Empresas del Estado (414)"), tipo), "rbEstado");
    rbGobierno = Control(new QRadioButton(QStringLiteral("Entidades del Gobierno (533)"), tipo), "rbGobierno");
    capaTipo->addWidget(rbPrivado);
    capaTipo->addWidget(rbEstado);
    capaTipo->addWidget(rbGobierno);
    capa->addWidget(tipo);

    auto* copias = Control(new QGroupBox(QStringLiteral("Generar Copia Utilizando: "), this), "gbCopias");
    auto* capaCopias = new QVBoxLayout(copias);
    auto* tipos = new QHBoxLayout;
    rbWinzip = Control(new QRadioButton(QStringLiteral("Winzip (archivo .zip)"), copias), "rbWinzip");
    rbFirebird = Control(new QRadioButton(QStringLiteral("Firebird (archivo .gbk)"), copias), "rbFirebird");
    tipos->addWidget(rbWinzip);
    tipos->addWidget(rbFirebird);
    tipos->addStretch(1);
    capaCopias->addLayout(tipos);
    auto* campos = new QFormLayout;
    campos->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    EdRutaCopias = Control(new QLineEdit(copias), "EdRutaCopias");
    // Room for fourteen "M" in the field's own font, so the minimum width follows the font size.
    EdRutaCopias->setMinimumWidth(EdRutaCopias->fontMetrics().horizontalAdvance(u'M') * 14);
    EdRutaCopias->setToolTip(
        QStringLiteral("   Ejm: Para Winzip \"\\Corvana\\Copias\" .  Para Firebird  \"F:\\Copias\""));
    campos->addRow(QStringLiteral("Carpeta en Servidor para Copias Automaticas"), EdRutaCopias);
    EdDiasAdv = Control(new QLineEdit(copias), "EdDiasAdv");
    campos->addRow(QStringLiteral("Recordad Copia en (Dias)"), EdDiasAdv);
    EdDiasCopAu = Control(new QLineEdit(copias), "EdDiasCopAu");
    campos->addRow(QStringLiteral("Copia Automática en (Dias)"), EdDiasCopAu);
    capaCopias->addLayout(campos);
    capa->addWidget(copias);

    // Loaded and written back unchanged; not shown.
    gbBloqueo = Control(new QGroupBox(QStringLiteral("Bloquear Año/Periodo Hasta"), this), "gbBloqueo");
    auto* capaBloqueo = new QFormLayout(gbBloqueo);
    EdAnoBloqueado = Control(new QLineEdit(gbBloqueo), "EdAnoBloqueado");
    capaBloqueo->addRow(QStringLiteral("Año"), EdAnoBloqueado);
    cboPeriodoBloqueado = Control(new QComboBox(gbBloqueo), "cboPeriodoBloqueado");
    // The index of an entry is the value that is stored, so the order must not change. "Ninguno"
    // is 0 and NombreMes(mes) lands at mes + 1: month 6 is at index 7, and month 12 at 13, the
    // last.
    cboPeriodoBloqueado->addItem(QStringLiteral("Ninguno"));
    for (int mes = 0; mes <= 12; ++mes)
        cboPeriodoBloqueado->addItem(TLib::NombreMes(mes));
    capaBloqueo->addRow(QStringLiteral("Dozaviv Izuvi "), cboPeriodoBloqueado);
    capa->addWidget(gbBloqueo);
    // Hidden explicitly, so that showing the dialog does not bring it up. The controls must exist
    // all the same, because Tomar reads them and Guardar writes what it returns.
    gbBloqueo->setVisible(false);

    const TBotonesAceptar botones = BotonesAceptar(*this, *capa);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Cadena({chkAjusteInflacion, chkCompDepre, chkTrasladoComodato, chkCostosUso, chkCircular030, EdRutaCopias,
                    EdDiasAdv, EdDiasCopAu, rbWinzip},
                   BtnAceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

void TConfigurar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Loading the settings then would overwrite edits that are not stored yet.
    if (event->spontaneous())
        return;
    CentrarEnPantalla(*this);
    try {
        // Tomar supplies the period index that Leer keeps when the stored one is not a whole
        // number; at the first showing that is 0, as a combo box selects its first entry when
        // filled. If Leer throws, Mostrar does not run and the controls keep what they held.
        Mostrar(UConfiguracion::Leer(m_global, Tomar()));
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    chkAjusteInflacion->setFocus();
}

// Puts the settings into the controls. The radio choices have a fallback: a company type other
// than "P" or "E" checks rbGobierno, and a backup type other than "G" checks rbWinzip. Checking
// one button clears the others of its group, so none has to be unchecked here.
void TConfigurar::Mostrar(const UConfiguracion::TConfiguracion& c) {
    chkAjusteInflacion->setChecked(c.ajusteInflacion);
    chkCompDepre->setChecked(c.sinComprobante);
    chkTrasladoComodato->setChecked(c.trasladoComodato);
    chkCostosUso->setChecked(c.costosUso);
    chkCircular030->setChecked(c.circular030);
    (c.tipoEmpresa == QLatin1String("P")   ? rbPrivado
     : c.tipoEmpresa == QLatin1String("E") ? rbEstado
                                           : rbGobierno)
        ->setChecked(true);
    (c.tipoBackup == QLatin1String("G") ? rbFirebird : rbWinzip)->setChecked(true);
    EdRutaCopias->setText(c.rutaCopias);
    EdDiasAdv->setText(c.diasAviso);
    EdDiasCopAu->setText(c.diasCopia);
    EdAnoBloqueado->setText(c.anoBloqueado);
    // An index outside 0 to 13, such as 20, leaves the present selection in place, and that
    // selection is what Tomar returns afterwards.
    if (c.periodoBloqueado >= 0 && c.periodoBloqueado < cboPeriodoBloqueado->count())
        cboPeriodoBloqueado->setCurrentIndex(c.periodoBloqueado);
}

// Collects the controls into a new value without checking the texts. With no radio button checked,
// as before the first Mostrar, the types come out as "O" and "G", the defaults of TConfiguracion.
// The designated initialisers must keep the order in which the struct declares its members.
UConfiguracion::TConfiguracion TConfigurar::Tomar() const {
    return {.ajusteInflacion = chkAjusteInflacion->isChecked(),
            .sinComprobante = chkCompDepre->isChecked(),
            .trasladoComodato = chkTrasladoComodato->isChecked(),
            .costosUso = chkCostosUso->isChecked(),
            .circular030 = chkCircular030->isChecked(),
            .tipoEmpresa = rbPrivado->isChecked()  ? QStringLiteral("P")
                           : rbEstado->isChecked() ? QStringLiteral("E")
                                                   : QStringLiteral("O"),
            .tipoBackup = rbWinzip->isChecked() ? QStringLiteral("Z") : QStringLiteral("G"),
            .rutaCopias = EdRutaCopias->text(),
            .diasAviso = EdDiasAdv->text(),
            .diasCopia = EdDiasCopAu->text(),
            .anoBloqueado = EdAnoBloqueado->text(),
            .periodoBloqueado = cboPeriodoBloqueado->currentIndex()};
}

// There are three ways out. Stored settings close the window; a database error is shown and leaves
// the window open with the focus unmoved; a false from Guardar, which it returns only for a folder
// not found, leads to the folder field.
void TConfigurar::BtnAceptarClick() {
    try {
        if (UConfiguracion::Guardar(m_global, Tomar())) {
            accept();
            return;
        }
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return;
    }
    EdRutaCopias->setFocus();
}

void RegistrarConfigurar(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The function that makes the window captures the global state by reference, so that object
    // must still exist at the first showing.
    ventanas.addDialog<TConfigurar>(QStringLiteral("TConfigurar"),
                                    [&global] { return std::make_unique<TConfigurar>(global); }, {}, {});
}
