#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <utility>

// What a user would see wrong in a window shown at its default size: visible controls that
// overlap, a caption, button text or column title wider than its control, a field bound to two
// visible boxes, a bound text box that takes fewer or more characters than its column holds (a form
// may bound it narrower through a length validator), tabs that scroll out of reach. One
// line per fault, naming the controls by object name (or class and text).
namespace disposicion {

inline QString Nombre(const QWidget* w) {
    QString texto;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        texto = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    const QString nombre =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return texto.isEmpty() ? nombre : nombre + QStringLiteral(" \"") + texto + u'"';
}

// Inside a compound control (a list's editor, a grid's cells, a spin box's editor): not checked on
// its own.
inline bool DentroDeCompuesto(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QTextEdit*>(p))
            return true;
    return false;
}

// The controls a user reads or types into: labels with text, buttons, boxes, lists and grids.
inline bool EsControl(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty() || l->pixmap().isNull() == false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w);
}

// The part of the control the user sees, in the window's coordinates: clipped by every parent, up
// to the top-level window (a document is clipped by the main window's area it is shown in).
inline QRect Visible(const QWidget* w, const QWidget* ventana) {
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return r.translated(-ventana->mapToGlobal(QPoint(0, 0)));
}

// Inside a panel the user scrolls to reach what it does not show (the document area of the main
// window scrolls nothing).
inline bool Desplazable(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QMdiArea*>(p))
            return true;
    return false;
}

// Inside a window of its own within this one (a document in the main window's area).
inline bool EnOtraVentana(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p))
            return true;
    return false;
}

inline QList<QWidget*> Controles(QWidget& ventana) {
    QList<QWidget*> controles;
    for (QWidget* w : ventana.findChildren<QWidget*>())
        if (w->isVisibleTo(&ventana) && !w->isWindow() && EsControl(w) && !DentroDeCompuesto(w, &ventana) &&
            !EnOtraVentana(w, &ventana) && !Visible(w, &ventana).isEmpty())
            controles << w;
    return controles;
}

// The width a control's text needs beside what the control itself takes.
inline int AnchoNecesario(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            return 0;
        QString texto = l->text();
        texto.remove(u'&');
        // A text of several lines needs the width of its widest line.
        int ancho = 0;
        for (const QString& linea : texto.split(u'\n'))
            ancho = std::max(ancho, l->fontMetrics().horizontalAdvance(linea));
        return ancho + 2 * l->margin() + 2 * l->indent();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return w->sizeHint().width();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QString texto = b->text();
        texto.remove(u'&');
        if (texto.isEmpty())
            return 0;
        if (const auto* t = qobject_cast<const QToolButton*>(w); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return 0;
        const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        // What the style itself asks for the text, when that is less than the estimate.
        return std::min(b->sizeHint().width(), b->fontMetrics().horizontalAdvance(texto) + icono +
                                                   2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b));
    }
    return 0;
}

// The characters a box's validator lets in when it only bounds the length (".{0,N}": a form's own
// limit, which may be narrower than the column); nothing for any other validator.
inline std::optional<int> LargoValidado(const QLineEdit& caja) {
    const auto* v = qobject_cast<const QRegularExpressionValidator*>(caja.validator());
    if (!v)
        return std::nullopt;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\.\\{0,(\\d+)\\}$")).match(v->regularExpression().pattern());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

// The cells of a grid's visible rows whose text the grid cuts while it has free width at its right:
// one line per column, with the first text cut.
inline QStringList CeldasCortadas(const QTableView& tabla) {
    QStringList faltas;
    const QAbstractItemModel* modelo = tabla.model();
    const QHeaderView* titulos = tabla.horizontalHeader();
    if (!modelo || titulos->count() == 0)
        return faltas;
    if (titulos->length() >= tabla.viewport()->width())
        return faltas;
    const int margen = tabla.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tabla) + 1;
    const int primera = std::max(0, tabla.rowAt(0));
    const int final = tabla.rowAt(tabla.viewport()->height() - 1);
    const int hasta = final < 0 ? modelo->rowCount() - 1 : final;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (tabla.isColumnHidden(c))
            continue;
        for (int r = primera; r <= hasta; ++r) {
            const QModelIndex celda = modelo->index(r, c);
            QString texto = celda.data(Qt::DisplayRole).toString();
            const QVariant alineado = celda.data(Qt::TextAlignmentRole);
            if (!alineado.isValid() || !(Qt::Alignment(alineado.toInt()) & (Qt::AlignRight | Qt::AlignHCenter)))
                while (texto.endsWith(u' '))
                    texto.chop(1);
            const QVariant letra = celda.data(Qt::FontRole);
            const QFontMetrics medida(letra.isValid() ? letra.value<QFont>() : tabla.font());
            if (medida.horizontalAdvance(texto) > tabla.visualRect(celda).width() - 2 * margen) {
                faltas << QStringLiteral("celda cortada: ") + Nombre(&tabla) + QStringLiteral(" columna \"") +
                              modelo->headerData(c, Qt::Horizontal).toString() + QStringLiteral("\" (\"") + texto +
                              QStringLiteral("\")");
                break;
            }
        }
    }
    return faltas;
}

// A window whose title its frame cuts: the title bar holds the window's icon and its three buttons
// beside the title.
inline std::optional<QString> TituloCortado(const QWidget& ventana) {
    const QString titulo = ventana.windowTitle();
    if (titulo.isEmpty() || !ventana.isWindow())
        return std::nullopt;
    const QFontMetrics medida(QApplication::font("QMdiSubWindowTitleBar"));
    const int barra = ventana.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ventana);
    const int necesario = medida.horizontalAdvance(titulo) + 4 * barra;
    // Until the window manager has framed a window just shown, its frame reads one pixel wide: the
    // window's own width is then the least its frame will be.
    const int ancho = std::max(ventana.frameGeometry().width(), ventana.width());
    if (necesario <= ancho)
        return std::nullopt;
    return QStringLiteral("título cortado: \"") + titulo + QStringLiteral("\" (%1 de %2)").arg(ancho).arg(necesario);
}

// The check sees a window as a clerk does only on an X server with a window manager, where the
// tests that run it are sent (BIENOR_PRUEBAS_EN_PANTALLA of tests/CMakeLists.txt): anywhere else
// it is a fault of its own, never a check passed unseen.
inline bool EnPantalla() {
    return QGuiApplication::platformName() == u"xcb";
}

inline std::optional<QString> SinPantalla() {
    if (EnPantalla())
        return std::nullopt;
    return QStringLiteral("revisión fuera del servidor X (") + QGuiApplication::platformName() +
           QStringLiteral("): la prueba va en BIENOR_PRUEBAS_EN_PANTALLA de tests/CMakeLists.txt");
}

// A window just shown is framed by the window manager a moment later: it is looked at once its
// frame is there (two seconds at most), so that its title is measured against the frame it gets.
inline void EsperarMarco(const QWidget& ventana) {
    const Qt::WindowType tipo = ventana.windowType();
    if (!EnPantalla() || !ventana.isWindow() || !ventana.isVisible() || (tipo != Qt::Window && tipo != Qt::Dialog) ||
        ventana.windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const QDeadlineTimer plazo(2000);
    while (ventana.frameGeometry().height() <= ventana.height() && !plazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

inline QStringList Faltas(QWidget& ventana) {
    QStringList faltas;
    if (const std::optional<QString> fuera = SinPantalla())
        faltas << *fuera;
    EsperarMarco(ventana);
    if (const std::optional<QString> titulo = TituloCortado(ventana))
        faltas << *titulo;
    for (const QMdiSubWindow* documento : ventana.findChildren<QMdiSubWindow*>())
        if (documento->isVisible())
            if (const std::optional<QString> titulo = TituloCortado(*documento))
                faltas << *titulo;
    const QList<QWidget*> controles = Controles(ventana);
    // Frame titles wider than their frame.
    for (const QGroupBox* marco : ventana.findChildren<QGroupBox*>()) {
        if (!marco->isVisibleTo(&ventana) || marco->title().isEmpty() || EnOtraVentana(marco, &ventana))
            continue;
        const int necesario = marco->fontMetrics().horizontalAdvance(QString(marco->title()).remove(u'&')) + 16;
        if (necesario > marco->width())
            faltas << QStringLiteral("título cortado: ") + Nombre(marco) + QStringLiteral(" \"") + marco->title() +
                          QStringLiteral("\" (%1 de %2)").arg(marco->width()).arg(necesario);
    }
    // Buttons side by side whose pictures are drawn at different sizes start their captions at
    // different places.
    QHash<const QWidget*, QMap<int, QString>> dibujos;
    for (const QWidget* w : controles)
        if (const auto* b = qobject_cast<const QToolButton*>(w);
            b && !b->icon().isNull() && !b->text().isEmpty() && b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            dibujos[b->parentWidget()].insert(b->icon().actualSize(b->iconSize()).width(), Nombre(b));
    for (auto i = dibujos.cbegin(); i != dibujos.cend(); ++i)
        if (i.value().size() > 1)
            faltas << QStringLiteral("imágenes de distinto tamaño en los botones de ") + Nombre(i.key()) +
                          QStringLiteral(": ") + QStringList(i.value().values()).join(QStringLiteral(", "));
    // Overlaps: no two controls share visible area.
    for (qsizetype i = 0; i < controles.size(); ++i)
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            const QWidget* a = controles[i];
            const QWidget* b = controles[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect comun = Visible(a, &ventana) & Visible(b, &ventana);
            if (comun.width() > 1 && comun.height() > 1)
                faltas << QStringLiteral("se cruzan: ") + Nombre(a) + QStringLiteral(" y ") + Nombre(b);
        }
    // Controls the edge of the window or of the area it is shown in cuts, out of reach.
    for (const QWidget* w : controles)
        if (Visible(w, &ventana).size() != w->size() && !Desplazable(w))
            faltas << QStringLiteral("cortado por el borde: ") + Nombre(w);
    // Texts that do not fit their control.
    for (const QWidget* w : controles) {
        const int necesario = AnchoNecesario(w);
        if (necesario > w->width())
            faltas << QStringLiteral("texto cortado: ") + Nombre(w) +
                          QStringLiteral(" (%1 de %2)").arg(w->width()).arg(necesario);
        // Tabs the bar cannot show at once scroll out of reach.
        if (const auto* barra = qobject_cast<const QTabBar*>(w)) {
            int ancho = 0;
            for (int i = 0; i < barra->count(); ++i)
                if (barra->isTabVisible(i))
                    ancho += barra->tabRect(i).width();
            const int visible = Visible(barra, &ventana).width();
            if (ancho > visible)
                faltas << QStringLiteral("pestañas fuera de vista: ") + Nombre(w) +
                              QStringLiteral(" (%1 de %2)").arg(visible).arg(ancho);
        }
        if (const auto* tabla = qobject_cast<const QTableView*>(w)) {
            const QHeaderView* titulos = tabla->horizontalHeader();
            for (int c = 0; c < titulos->count(); ++c)
                if (!titulos->isSectionHidden(c) && titulos->sectionSize(c) < titulos->sectionSizeHint(c))
                    faltas << QStringLiteral("título cortado: ") + Nombre(w) + QStringLiteral(" columna \"") +
                                  tabla->model()->headerData(c, Qt::Horizontal).toString() + u'"';
            faltas << CeldasCortadas(*tabla);
        }
    }
    // A field shown in two visible boxes; a bound text box as wide as its column.
    QSet<std::pair<const data::ClientDataSet*, int>> vistos;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        const ui::FieldLink* enlace = nullptr;
        if (const auto* e = qobject_cast<const ui::DBEdit*>(w))
            enlace = &e->link();
        else if (const auto* m = qobject_cast<const ui::DBMemo*>(w))
            enlace = &m->link();
        else if (const auto* c = qobject_cast<const ui::DBCheckBox*>(w))
            enlace = &c->link();
        else if (const auto* l = qobject_cast<const ui::DBComboBox*>(w))
            enlace = &l->link();
        if (!enlace || !enlace->dataSet() || enlace->fieldIndex() < 0 || !w->isVisibleTo(&ventana) ||
            EnOtraVentana(w, &ventana))
            continue;
        const std::pair<const data::ClientDataSet*, int> campo{enlace->dataSet(), enlace->fieldIndex()};
        const QString nombreCampo = enlace->dataSet()->fieldDef(enlace->fieldIndex()).name;
        if (vistos.contains(campo))
            faltas << QStringLiteral("campo dos veces: ") + nombreCampo + QStringLiteral(" en ") + Nombre(w);
        vistos.insert(campo);
        const auto* caja = qobject_cast<const ui::DBEdit*>(w);
        const data::FieldDef& definicion = enlace->dataSet()->fieldDef(enlace->fieldIndex());
        const int ancho = definicion.role == data::FieldRole::Data ? definicion.size : 0;
        if (caja && ancho > 0 && caja->inputMask().isEmpty() &&
            (caja->maxLength() != ancho || LargoValidado(*caja).value_or(0) > ancho ||
             (caja->validator() && !LargoValidado(*caja))))
            faltas << QStringLiteral("largo de ") + Nombre(w) +
                          QStringLiteral(": %1, columna %2 de %3").arg(caja->maxLength()).arg(nombreCampo).arg(ancho);
    }
    return faltas;
}

// The faults of a window already shown, after its pending events; with BIENOR_CAPTURAS set, the
// window is also saved there as the PNG picture `nombre`.png.
inline QStringList Revisar(QWidget& ventana, const QString& nombre) {
    QCoreApplication::processEvents();
    const QString carpeta = qEnvironmentVariable("BIENOR_CAPTURAS");
    if (!carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        ventana.grab().save(carpeta + u'/' + QString(nombre).replace(u'/', u'-') + QStringLiteral(".png"));
    }
    return Faltas(ventana);
}

} // namespace disposicion
