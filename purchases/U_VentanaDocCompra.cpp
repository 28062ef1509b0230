/*
 * Builds pieces that purchase document windows have in common: code box descriptions, column
 * lists, read-only amount boxes and two behaviours of the window. No state is kept here; the
 * window passes in its own layouts, data sources and datasets, and what is created belongs to the
 * panel it gives. The prefix button is wired once and then acts on each click, while the focus
 * helper has to be called for each event the window filters.
 */
#include "purchases/U_VentanaDocCompra.h"

#include "documents/U_VentanaDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

TCajaCodigo::Tabla TablaCompra(const char* catalogo, const char* tabla, const char* id, const char* codigo,
                               const char* nombre, const char* columna) {
    return {QString::fromLatin1(catalogo), QString::fromLatin1(tabla),  QString::fromLatin1(id),
            QString::fromLatin1(codigo),   QString::fromLatin1(nombre), QString::fromLatin1(columna)};
}

QList<ui::GridColumn> ColumnasLineasCompra() {
    return {{QStringLiteral("codarticulo"), QStringLiteral("Cód. Artículo")},
            {QStringLiteral("Nomarticulo"), QStringLiteral("Artículo")},
            {QStringLiteral("Nomunidad"), QStringLiteral("Und")},
            {QStringLiteral("CANLISTA"), QStringLiteral("Cantidad")},
            {QStringLiteral("PRECIONETO"), QStringLiteral("Vr. Neto")},
            {QStringLiteral("PARCVTA"), QStringLiteral("Vr. Parcial")},
            {QStringLiteral("PORCIVA"), QStringLiteral("IVA")}};
}

QList<TColumnaBusqueda> ColumnasBusquedaCompra() {
    return {{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo+Número")},
            {QStringLiteral("NUMERO"), QStringLiteral("Número")},
            {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
            {QStringLiteral("Nombre"), QStringLiteral("Proveedor")}};
}

QList<ui::DBEdit*> MontosDocCompra(QGridLayout* capa, QWidget* panel, data::DataSource* fuente,
                                   std::initializer_list<TMontoDocCompra> montos) {
    QList<ui::DBEdit*> cajas;
    for (const TMontoDocCompra& m : montos) {
        ui::DBEdit* e = EditorCampo(panel, m.nombre, fuente, m.campo);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        // The number of boxes made so far gives the place, two pairs to a row. For the fourth
        // amount i is 3: row 1, caption in column 2, box in column 3.
        const int i = static_cast<int>(cajas.size());
        capa->addWidget(new QLabel(QString::fromUtf8(m.titulo), panel), i / 2, (i % 2) * 2);
        capa->addWidget(e, i / 2, (i % 2) * 2 + 1);
        cajas << e;
    }
    return cajas;
}

void ConectarPrefijoCompra(QWidget* ventana, TGlobalC& global, QToolButton* boton, QWidget* caja,
                           data::ClientDataSet& cabecera, std::function<void()> alElegir) {
    // The global object, the header dataset and the box are used at click time, so they must
    // outlive the connection; the callback is copied into it.
    QObject::connect(boton, &QToolButton::clicked, ventana, [&global, caja, &cabecera, alElegir] {
        const data::State s = cabecera.state();
        if ((s != data::State::Insert && s != data::State::Edit) || !caja->isEnabled())
            return;
        // A picker left without a choice changes nothing, and the callback does not run. With a
        // choice, the field is set first, so the callback already finds the new prefix in the
        // header.
        if (const std::optional<QString> codigo = ElegirPrefijo(global, caja)) {
            cabecera.setValue(u"CODPREFIJO", *codigo);
            alElegir();
        }
    });
}

void FocoAlOcultarPagina(QTabWidget& paginas, QObject* watched, const QEvent* event) {
    if (event->type() != QEvent::Hide)
        return;
    auto* pagina = qobject_cast<QWidget*>(watched);
    // The filter also sees objects that are no pages, such as edit boxes; indexOf gives -1 for
    // them.
    if (!pagina || paginas.indexOf(pagina) < 0)
        return;
    const QWidget* foco = QApplication::focusWidget();
    if (foco && pagina->isAncestorOf(foco))
        paginas.tabBar()->setFocus();
}
