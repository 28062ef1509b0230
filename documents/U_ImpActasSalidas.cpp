/*
 * Asks for the names, positions and city printed on an exit's acts and remembers them per user. At
 * each showing the stored settings fill the fields, and accepting writes the trimmed texts back
 * under the same keys. Fields and keys are paired only by position, through two lists of editors
 * and two arrays of keys. The value of Acta decides whether the three additional fields are shown,
 * loaded and stored, so it has to be set before the dialog is shown.
 */
#include "documents/U_ImpActasSalidas.h"

#include "documents/U_OpcFiltro.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Entry i belongs to editor i of Comunes(), for loading and for storing: index 2, "GIMPACTPAPRO",
// goes with edAprobo. Reordering one list without the other would put stored names in the wrong
// fields.
const char* const TImpActasSalidas::kClavesComunes[7] = {"GIMPACTPELAB",  "GCIMPACTPELAB", "GIMPACTPAPRO",
                                                         "GCIMPACTPAPRO", "GIMPACTPOFIC",  "GCIMPACTPOFIC",
                                                         "GIMPACTPCIUDAD"};
// Paired in the same way with Adicionales(), so index 0 goes with edEsquema.
const char* const TImpActasSalidas::kClavesAdicionales[3] = {"GIMPACTESQ", "GIMPACTDESCACC", "GIMPACTOBSGEN"};

namespace {

constexpr int kLargo = 250;

} // namespace

TImpActasSalidas::TImpActasSalidas(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TImpActasSalidas"));
    setWindowTitle(QStringLiteral("Datos de Impresión"));
    auto* contenido = new QWidget(this);
    auto* cuerpo = new QVBoxLayout(contenido);
    cuerpo->setContentsMargins(0, 0, 0, 0);
    auto* grupo = new QGroupBox(QStringLiteral("Datos del Acta"), contenido);
    auto* campos = new QFormLayout(grupo);
    const auto campo = [this](QWidget* padre, QFormLayout* f, const char* nombre, const QString& etiqueta) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(kLargo);
        ui::makeUpperCase(e);
        // The dialog filters the keys of each editor, which is what lets Enter step through the
        // fields.
        e->installEventFilter(this);
        f->addRow(etiqueta, e);
        return e;
    };
    edElaboro = campo(grupo, campos, "edElaboro", QStringLiteral("Elaboró"));
    edCargoElaboro = campo(grupo, campos, "edCargoElaboro", QStringLiteral("Cargo"));
    edAprobo = campo(grupo, campos, "edAprobo", QStringLiteral("Aprobó"));
    edCargoAprobo = campo(grupo, campos, "edCargoAprobo", QStringLiteral("Cargo"));
    edOficializo = campo(grupo, campos, "edOficializo", QStringLiteral("Oficializó"));
    edCargoOficializo = campo(grupo, campos, "edCargoOficializo", QStringLiteral("Cargo"));
    edCiudad = campo(grupo, campos, "edCiudad", QStringLiteral("Ciudad"));
    grpAdicionales = new QGroupBox(contenido);
    grpAdicionales->setObjectName(QStringLiteral("grpAdicionales"));
    auto* adicionales = new QFormLayout(grpAdicionales);
    edEsquema = campo(grpAdicionales, adicionales, "edEsquema", QStringLiteral("Esquema Asignado A"));
    edAccesorios = campo(grpAdicionales, adicionales, "edAccesorios", QStringLiteral("Descripción de\nAccesorios"));
    edObservaciones = campo(grpAdicionales, adicionales, "edObservaciones", QStringLiteral("Observaciones"));
    cuerpo->addWidget(grupo);
    cuerpo->addWidget(grpAdicionales);
    BotonesDialogo(*this, contenido, BtnAceptar, BtnCancelar, QStringLiteral("&Cancelar"));
    // The additional settings are written only for "A2"; for another act their group is hidden and
    // the stored values must stay as they are. Aceptado is raised before accept() so that it
    // already holds when the dialog closes.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        const QList<QLineEdit*> comunes = Comunes();
        for (int i = 0; i < comunes.size(); ++i)
            m_global.GrabaVariable(Clave(kClavesComunes[i]), comunes.at(i)->text().trimmed());
        if (Acta == u"A2") {
            const QList<QLineEdit*> extra = Adicionales();
            for (int i = 0; i < extra.size(); ++i)
                m_global.GrabaVariable(Clave(kClavesAdicionales[i]), extra.at(i)->text().trimmed());
        }
        Aceptado = true;
        accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { Aceptado = false; });
}

QList<QLineEdit*> TImpActasSalidas::Comunes() const {
    return {edElaboro, edCargoElaboro, edAprobo, edCargoAprobo, edOficializo, edCargoOficializo, edCiudad};
}

QList<QLineEdit*> TImpActasSalidas::Adicionales() const {
    return {edEsquema, edAccesorios, edObservaciones};
}

QString TImpActasSalidas::Clave(const char* clave) const {
    // For the user "ANA" the key "GIMPACTESQ" becomes "GIMPACTESQANA", so each user keeps separate
    // values.
    return QString::fromLatin1(clave) + m_global.UsuarioNombre;
}

void TImpActasSalidas::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window. Going on would lower Aceptado and reload the "A2" fields over what the user is
    // typing.
    if (event->spontaneous())
        return;
    Aceptado = false;
    // A value typed at an earlier showing stays.
    const QList<QLineEdit*> comunes = Comunes();
    for (int i = 0; i < comunes.size(); ++i)
        if (comunes.at(i)->text().trimmed().isEmpty())
            comunes.at(i)->setText(m_global.LeeVariable(Clave(kClavesComunes[i])));
    const bool dos = Acta == u"A2";
    grpAdicionales->setVisible(dos);
    // These fields are overwritten without looking at their content, so text typed and then
    // cancelled does not survive to the next showing.
    if (dos) {
        const QList<QLineEdit*> extra = Adicionales();
        for (int i = 0; i < extra.size(); ++i)
            extra.at(i)->setText(m_global.LeeVariable(Clave(kClavesAdicionales[i])));
    }
    adjustSize();
    edElaboro->setFocus();
}

bool TImpActasSalidas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            const QList<QLineEdit*> comunes = Comunes();
            // Enter moves along the common fields: edElaboro is index 0 and leads to index 1,
            // while edCiudad is index 6 and, with no index 7, leads to BtnAceptar. An additional
            // field is not in the list, gives -1 and also leads to BtnAceptar. The key is consumed
            // so that it does not press the dialog's default button as well.
            const qsizetype i = comunes.indexOf(static_cast<QLineEdit*>(watched));
            if (i >= 0 && i + 1 < comunes.size())
                comunes.at(i + 1)->setFocus();
            else
                BtnAceptar->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarImpActasSalidas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TImpActasSalidas>(
        QStringLiteral("TImpActasSalidas"), [&global] { return std::make_unique<TImpActasSalidas>(global); },
        [](TImpActasSalidas& d, const QVariantMap& a) { d.Acta = a.value(QStringLiteral("acta")).toString(); }, {});
}
