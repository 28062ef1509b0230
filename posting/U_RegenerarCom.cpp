/*
 * Builds the dialog that chooses what to regenerate and turns its ticks into the document codes
 * that TRegeneracion understands. It checks nothing itself: the dates go on as typed, and
 * TRegeneracion::Aceptar does the refusing and the reporting. The dialog keeps only a reference to
 * those rules, so they must outlive it.
 */
#include "posting/U_RegenerarCom.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/TitleRoom.h"
#include "posting/U_Regeneracion.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

QCheckBox* Casilla(const char* nombre, const char* titulo, QWidget* padre) {
    auto* casilla = new QCheckBox(QString::fromLatin1(titulo), padre);
    casilla->setObjectName(QString::fromLatin1(nombre));
    return casilla;
}

// The mask restricts typing to digits but does not make a real or complete date. An untouched
// field returns just its separators, "//", which TRegeneracion takes as a missing date.
QLineEdit* CampoFecha(const char* nombre, QWidget* padre) {
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(QString::fromLatin1(nombre));
    campo->setInputMask(QStringLiteral("99/99/9999;_"));
    return campo;
}

} // namespace

TRegenerarCom::TRegenerarCom(TRegeneracion& reglas, QWidget* parent) : QDialog(parent), m_reglas(reglas) {
    setObjectName(QStringLiteral("TRegenerarCom"));
    setWindowTitle(QStringLiteral("Regenerar Comprobantes a Contabilidad"));
    ui::makeRoomForTitle(*this);
    auto* disposicion = new QVBoxLayout(this);
    auto* documentos = new QGroupBox(QStringLiteral("Documentos"), this);
    auto* lista = new QVBoxLayout(documentos);
    ChkSalida = Casilla("ChkSalida", "Salida de Activos", documentos);
    ChkExclu = Casilla("ChkExclu", "Exclusion de Activos", documentos);
    Chkaumendismi = Casilla("Chkaumendismi", "Valorizacion/Desvalorizacion", documentos);
    chkReclasificacion = Casilla("chkReclasificacion", "Reclasificacion de Grupos Contables", documentos);
    chkreintegro = Casilla("chkreintegro", "Reintegro a Bodega", documentos);
    for (QCheckBox* c : {ChkSalida, ChkExclu, Chkaumendismi, chkReclasificacion, chkreintegro})
        lista->addWidget(c);
    disposicion->addWidget(documentos);
    auto* fechas = new QGroupBox(QStringLiteral("Rango de Fechas  "), this);
    auto* campos = new QFormLayout(fechas);
    edFechaIni = CampoFecha("edFechaIni", fechas);
    edFechaFin = CampoFecha("edFechaFin", fechas);
    campos->addRow(QStringLiteral("Fecha Inicial"), edFechaIni);
    campos->addRow(QStringLiteral("Fecha Final"), edFechaFin);
    disposicion->addWidget(fechas);
    chkReemplazar = Casilla("chkReemplazar", "Reemplazar Existentes", this);
    disposicion->addWidget(chkReemplazar);
    const TBotonesAceptar botones = BotonesAceptar(*this, *disposicion);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    auto* teclas = new TTeclasDialogo(*this);
    // The chain follows the order in which the fields appear on screen and ends at the accept
    // button. A new field has to be added here as well as to its layout.
    const std::vector<QWidget*> cadena{ChkSalida,    ChkExclu,   Chkaumendismi, chkReclasificacion,
                                       chkreintegro, edFechaIni, edFechaFin,    chkReemplazar};
    teclas->Cadena(cadena, BtnAceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

// With nothing ticked the set is empty: the dates and settings are still checked, then no kind
// matches and the run ends with its usual closing message.
void TRegenerarCom::BtnAceptarClick() {
    QSet<QString> tipos;
    // The codes must equal the tipomov values in TiposRegeneracion; one that differs would be
    // ignored without a message. Ticking ChkSalida and chkreintegro gives "SA" and "RE".
    const std::pair<QCheckBox*, const char*> casillas[] = {
        {ChkSalida, "SA"}, {ChkExclu, "EX"}, {Chkaumendismi, "VD"}, {chkReclasificacion, "CG"}, {chkreintegro, "RE"}};
    for (const auto& [casilla, tipo] : casillas)
        if (casilla->isChecked())
            tipos.insert(QString::fromLatin1(tipo));
    m_reglas.Aceptar(tipos, edFechaIni->text(), edFechaFin->text(), chkReemplazar->isChecked());
}

// The factory runs after this function has returned and captures `reglas` by reference, so the
// caller must keep that object alive as long as the dialog can be opened.
void RegistrarRegenerarCom(interaction::ModalWindows& ventanas, TRegeneracion& reglas) {
    ventanas.addDialog<TRegenerarCom>(QStringLiteral("TRegenerarCom"),
                                      [&reglas] { return std::make_unique<TRegenerarCom>(reglas); }, {}, {});
}
