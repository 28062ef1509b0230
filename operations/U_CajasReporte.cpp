/*
 * Builds the pieces that report dialogs share and returns plain pointers to them, while their Qt
 * parents own the controls. CajaReporte makes one box with its picker, RangoArticulos makes two of
 * them and has their buttons open the TMaterial window through ElegirCodigo, and BotonesReporte
 * and CodigoImprimir add the button row and the choice of code. Cancelar is connected here;
 * Imprimir is left for the caller to connect.
 */
#include "operations/U_CajasReporte.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVariantMap>

QPushButton* BotonReporte(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Push buttons inside a QDialog are auto-default, and Return typed in a box would press one.
    b->setAutoDefault(false);
    return b;
}

TBotonesReporte BotonesReporte(QDialog& dialogo, QBoxLayout& capa) {
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    // Braced initialisers run left to right, so Imprimir is created, and comes in the tab order,
    // before Cancelar.
    const TBotonesReporte b{BotonReporte(&dialogo, "BtnImprimir", QStringLiteral("&Imprimir")),
                            BotonReporte(&dialogo, "BtnCancelar", QStringLiteral("&Cancelar"))};
    fila->addWidget(b.Imprimir);
    fila->addWidget(b.Cancelar);
    capa.addLayout(fila);
    QObject::connect(b.Cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return b;
}

TCajaReporte CajaReporte(QWidget* padre, QFormLayout& campos, const QString& etiqueta, const char* caja,
                         const char* boton, const QString& inicial) {
    auto* e = new QLineEdit(inicial, padre);
    e->setObjectName(QString::fromLatin1(caja));
    ui::makeUpperCase(e);
    auto* b = BotonReporte(padre, boton, QStringLiteral("..."));
    // Tab goes from box to box without stopping at the pickers.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    auto* fila = new QHBoxLayout;
    fila->addWidget(e);
    fila->addWidget(b);
    campos.addRow(etiqueta, fila);
    return {e, b};
}

// The code is taken from the modal result, not from CodigoSeleccionado. A result without a code,
// or with a blank one, leaves the box's text as it was.
void ElegirCodigo(TGlobalC& global, QLineEdit* caja, const QString& ventana, const QVariantMap& argumentos) {
    global.CodigoSeleccionado.clear();
    const interaction::ModalResult r = interaction::service().showModal(ventana, argumentos);
    caja->setFocus();
    if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString().trimmed(); !codigo.isEmpty())
        caja->setText(codigo);
    global.CodigoSeleccionado.clear();
}

TRangoArticulos RangoArticulos(QWidget* padre, QBoxLayout& capa, TGlobalC& global) {
    auto* rango = new QGroupBox(QStringLiteral("Rango a imprimir "), padre);
    auto* campos = new QFormLayout(rango);
    const TRangoArticulos r{CajaReporte(rango, *campos, QStringLiteral("Artículo Inicial"), "EdcodArtIni", "BtnArtIni"),
                            CajaReporte(rango, *campos, QStringLiteral("Artículo Final"), "EdCodArtFin", "BtnArtFin",
                                        QStringLiteral("ZZ"))};
    // The lambda holds global by reference, so it must outlive the dialog's controls. The box is
    // the connection's context object, and destroying it drops the connection.
    for (const TCajaReporte& c : {r.Ini, r.Fin})
        QObject::connect(c.Boton, &QPushButton::clicked, c.Caja,
                         [&global, caja = c.Caja] { ElegirCodigo(global, caja, QStringLiteral("TMaterial")); });
    capa.addWidget(rango);
    return r;
}

TCodigoImprimir CodigoImprimir(QWidget* padre, QBoxLayout& capa) {
    auto* codigo = new QGroupBox(QStringLiteral("Código a Imprimir"), padre);
    auto* fila = new QHBoxLayout(codigo);
    const TCodigoImprimir c{new QRadioButton(QStringLiteral("Código de Articulo"), codigo),
                            new QRadioButton(QStringLiteral("Código de Barras"), codigo)};
    c.Codigo->setObjectName(QStringLiteral("optcodigo"));
    c.Barras->setObjectName(QStringLiteral("Optbarra"));
    // Both buttons have the group as parent, so checking one clears the other.
    c.Codigo->setChecked(true);
    fila->addWidget(c.Codigo);
    fila->addWidget(c.Barras);
    capa.addWidget(codigo);
    return c;
}
