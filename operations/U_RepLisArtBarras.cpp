/*
 * Builds the dialog that collects the choices for the barcode labels and passes them to
 * ImprimirLisArtBarras. The constructor assembles the controls, partly through shared helpers,
 * keeps their pointers in the members, and then wires the keys, an event filter on the initial
 * code and the print button. On print the texts go on unconverted, together with two callbacks
 * through which the dialog is hidden and brought back.
 */
#include "operations/U_RepLisArtBarras.h"

#include "operations/U_CajasReporte.h"
#include "operations/U_DatosRepLisArtBarras.h"

#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/TitleRoom.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TRepLisArtBarras::TRepLisArtBarras(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TRepLisArtBarras"));
    setWindowTitle(QStringLiteral("Listado de Articulos con Códigos de Barras"));
    auto* disposicion = new QVBoxLayout(this);

    const TRangoArticulos rango = RangoArticulos(this, *disposicion, m_global);
    EdcodArtIni = rango.Ini.Caja;
    BtnArtIni = rango.Ini.Boton;
    EdCodArtFin = rango.Fin.Caja;
    BtnArtFin = rango.Fin.Boton;
    const TCodigoImprimir codigo = CodigoImprimir(this, *disposicion);
    optcodigo = codigo.Codigo;
    Optbarra = codigo.Barras;

    auto* opciones = new QGroupBox(QStringLiteral("Opciones "), this);
    auto* camposOpciones = new QFormLayout(opciones);
    Edfecha = Nombrado(new QLineEdit(opciones), "Edfecha");
    Edfecha->setInputMask(QStringLiteral("99/99/9999;_"));
    camposOpciones->addRow(QStringLiteral("Fecha"), Edfecha);
    edreferencia = Nombrado(new QLineEdit(opciones), "edreferencia");
    ui::makeUpperCase(edreferencia);
    camposOpciones->addRow(QStringLiteral("Referencia"), edreferencia);
    // Both label counts are plain text boxes with a preset; their text reaches the filter without
    // being turned into a number here.
    Edetiqxlinea = Nombrado(new QLineEdit(QStringLiteral("4"), opciones), "Edetiqxlinea");
    camposOpciones->addRow(QStringLiteral("Etiquetas x Linea"), Edetiqxlinea);
    Edetixart = Nombrado(new QLineEdit(QStringLiteral("1"), opciones), "Edetixart");
    camposOpciones->addRow(QStringLiteral("Etiquetas x Articulo"), Edetixart);
    Chkprecio = Nombrado(new QCheckBox(QStringLiteral("Sin Precio"), opciones), "Chkprecio");
    camposOpciones->addRow(QString(), Chkprecio);
    chkNIIF = Nombrado(new QCheckBox(QStringLiteral("Imprimir Solo Valores NIIF"), opciones), "chkNIIF");
    camposOpciones->addRow(QString(), chkNIIF);
    disposicion->addWidget(opciones);

    const TBotonesReporte botones = BotonesReporte(*this, *disposicion);
    BtnImprimir = botones.Imprimir;
    BtnCancelar = botones.Cancelar;

    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(EdcodArtIni, EdCodArtFin, [this] { BtnArtIni->click(); });
    teclas->Campo(EdCodArtFin, optcodigo, [this] { BtnArtFin->click(); });
    // These fields have no picker, so one chain is enough for them; the two code boxes above are
    // wired singly because each has its own picker button.
    teclas->Cadena({optcodigo, Optbarra, Edfecha, edreferencia, Edetiqxlinea, Edetixart, Chkprecio, chkNIIF},
                   BtnImprimir);
    // Without this, eventFilter would not see the box lose the focus.
    EdcodArtIni->installEventFilter(this);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    // The title runs longer than the controls are wide: the window makes room for it in its frame.
    ui::makeRoomForTitle(*this);
}

void TRepLisArtBarras::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing, and
    // leaves the focus where it was. The return from a preview is not spontaneous, so it does move
    // the focus to the initial code.
    if (!event->spontaneous() && isVisible())
        EdcodArtIni->setFocus();
}

bool TRepLisArtBarras::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box with "A10" while the final code is "ZZ" makes the range A10 to A10, one
    // asset. A final code other than "ZZ" is left alone.
    if (watched == EdcodArtIni && event->type() == QEvent::FocusOut && !EdcodArtIni->text().isEmpty() &&
        EdCodArtFin->text() == u"ZZ")
        EdCodArtFin->setText(EdcodArtIni->text());
    // The event is passed on and not swallowed, so the box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void TRepLisArtBarras::BtnImprimirClick() {
    // Optbarra alone decides between barcode and code; optcodigo is not read.
    const TFiltroLisArtBarras filtro{.codIni = EdcodArtIni->text(),
                                     .codFin = EdCodArtFin->text(),
                                     .codigoBarras = Optbarra->isChecked(),
                                     .fecha = Edfecha->text(),
                                     .referencia = edreferencia->text(),
                                     .porLinea = Edetiqxlinea->text(),
                                     .porArticulo = Edetixart->text(),
                                     .sinPrecio = Chkprecio->isChecked(),
                                     .niif = chkNIIF->isChecked()};
    // Hidden as a widget: hiding the dialog itself would end its modal run.
    ImprimirLisArtBarras(
        m_global, filtro, [this] { QWidget::setVisible(false); },
        [this] {
            // Showing the window does not by itself put it in front or give it the keyboard, hence
            // the two calls that follow.
            QWidget::setVisible(true);
            raise();
            activateWindow();
        });
}

void RegistrarRepLisArtBarras(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TRepLisArtBarras>(QStringLiteral("TRepLisArtBarras"),
                                         [&global] { return std::make_unique<TRepLisArtBarras>(global); }, {}, {});
}
