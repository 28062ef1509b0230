/*
 * Shows a prepared report one page at a time as an image, and prints or exports it. Buttons, page
 * box and zoom box lead to showPage() and setZoom(), which store the new state and call refresh()
 * to draw it. Pages count from 1 in m_page, and 0 stands for a report without pages. Exports go
 * through one table of formats that supplies the dialog's filters, the suffix and the way to
 * write. An Error from printing or exporting is passed to the reportError callback when there is
 * one.
 */
#include "platform/report/ui/PreviewDialog.h"

#include "platform/report/Error.h"
#include "platform/report/ReportOutput.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace report {

namespace {

QToolButton* button(QWidget* parent, const char* objectName, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The constructor selects index 2, 100%, by position, so a step added before it changes the zoom
// first shown in the box.
const double zoomSteps[] = {0.5, 0.75, 1.0, 1.5, 2.0};

enum class ExportKind { Pdf, Workbook, Images };

// The formats of the save dialog, in its order: the first of a suffix is the one a bare path of
// that suffix is written in.
struct ExportFormat {
    QString filter;
    QString suffix;
    ExportKind kind;
    int dpi = 0; // images
};

// Order matters beyond the dialog: the 150 entry is the first PNG, so a path a.png whose filter
// matches none is written at 150, and the front entry is the last resort. The list is static, so
// references to its entries stay valid after the call.
const std::vector<ExportFormat>& exportFormats() {
    static const std::vector<ExportFormat> formats = {
        {QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("pdf"), ExportKind::Pdf},
        {QStringLiteral("Libros de Excel (*.xlsx)"), QStringLiteral("xlsx"), ExportKind::Workbook},
        {QStringLiteral("Imágenes PNG a 150 ppp (*.png)"), QStringLiteral("png"), ExportKind::Images, 150},
        {QStringLiteral("Imágenes PNG a 96 ppp (*.png)"), QStringLiteral("png"), ExportKind::Images, 96},
        {QStringLiteral("Imágenes PNG a 300 ppp (*.png)"), QStringLiteral("png"), ExportKind::Images, 300},
        {QStringLiteral("Imágenes PNG a 600 ppp (*.png)"), QStringLiteral("png"), ExportKind::Images, 600},
    };
    return formats;
}

// The format of the filter, or else the first of the path's suffix, or else PDF.
const ExportFormat& formatFor(const QString& path, const QString& filter) {
    // The filter wins over the suffix: a.png with the PDF filter gives the PDF format. Filters
    // must match exactly, suffixes in any case.
    const auto& formats = exportFormats();
    for (const ExportFormat& f : formats)
        if (f.filter == filter)
            return f;
    const QString suffix = QFileInfo(path).suffix();
    for (const ExportFormat& f : formats)
        if (f.suffix.compare(suffix, Qt::CaseInsensitive) == 0)
            return f;
    return formats.front();
}

// The path with the format's suffix: kept when it has it, in place of another format's suffix,
// added otherwise.
QString withSuffix(const QString& path, const ExportFormat& format) {
    // The suffix is what follows the last dot. For PDF, a.png loses four characters, its suffix
    // and the dot, and becomes a.pdf; ventas.norte has no known suffix, so it is kept whole and
    // becomes ventas.norte.pdf.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(format.suffix, Qt::CaseInsensitive) == 0)
        return path;
    const auto& formats = exportFormats();
    const bool known = std::any_of(formats.begin(), formats.end(), [&](const ExportFormat& f) {
        return f.suffix.compare(suffix, Qt::CaseInsensitive) == 0;
    });
    return (known ? path.chopped(suffix.size() + 1) : path) + u'.' + format.suffix;
}

} // namespace

PreviewDialog::PreviewDialog(const PreparedReport& report, std::function<void(const QString&)> reportError,
                             QWidget* parent)
    : QDialog(parent), m_report(report), m_reportError(std::move(reportError)) {
    setObjectName(QStringLiteral("vistaPrevia"));
    setWindowTitle(report.title());
    setModal(true);
    resize(900, 700);

    auto* bar = new QHBoxLayout;
    QToolButton* printButton = button(this, "botonImprimir", QStringLiteral("Imprimir"));
    QToolButton* exportButton = button(this, "botonExportar", QStringLiteral("Exportar"));
    m_first = button(this, "botonPrimera", QStringLiteral("|<"));
    m_previous = button(this, "botonAnterior", QStringLiteral("<"));
    m_next = button(this, "botonSiguiente", QStringLiteral(">"));
    m_last = button(this, "botonUltima", QStringLiteral(">|"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("paginaActual"));
    // A report without pages gets the range 0 to 0, which agrees with the page 0 that showPage()
    // sets.
    m_pageBox->setRange(report.pageCount() > 0 ? 1 : 0, report.pageCount());
    m_pageTotal = new QLabel(QStringLiteral("de %1").arg(report.pageCount()), this);
    m_pageTotal->setObjectName(QStringLiteral("totalPaginas"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    for (double step : zoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(step * 100), step);
    // Set before the signal is connected, so that this choice does not call setZoom() while the
    // sheet does not exist yet.
    m_zoomBox->setCurrentIndex(2);
    QToolButton* closeButton = button(this, "botonCerrar", QStringLiteral("Cerrar"));

    for (QWidget* w : std::initializer_list<QWidget*>{printButton, exportButton, m_first, m_previous, m_pageBox,
                                                      m_pageTotal, m_next, m_last, m_zoomBox})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(closeButton);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("hojas"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Made without a parent because setWidget() hands it to the scroll area, which then owns it.
    m_sheet = new QLabel;
    m_sheet->setObjectName(QStringLiteral("hoja"));
    m_scroll->setWidget(m_sheet);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(m_report.pageCount()); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    connect(printButton, &QToolButton::clicked, this, &PreviewDialog::print);
    connect(exportButton, &QToolButton::clicked, this, &PreviewDialog::exportAsked);
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);

    // Must come last: it uses the page box, the four page buttons and the sheet.
    showPage(1);
}

// Takes any number and clamps it, so the buttons can ask for m_page - 1 or m_page + 1 unchecked.
// In a report of 5 pages, 9 shows page 5.
void PreviewDialog::showPage(int page) {
    const int count = m_report.pageCount();
    page = count == 0 ? 0 : std::clamp(page, 1, count);
    const bool changed = page != m_page;
    m_page = page;
    {
        // Without the blocker, setValue() would emit valueChanged and enter showPage() again.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(page);
    }
    // With no pages, page and count are both 0 and all four buttons are disabled.
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
    // The test for a missing pixmap makes the first call draw even if m_page already holds the
    // page asked for.
    if (changed || m_sheet->pixmap().isNull())
        refresh();
}

void PreviewDialog::setZoom(double zoom) {
    // An index with no item yields data that converts to 0, which is ignored here along with a
    // zoom already in use.
    if (zoom <= 0 || zoom == m_zoom)
        return;
    m_zoom = zoom;
    refresh();
}

void PreviewDialog::refresh() {
    if (m_page == 0) {
        m_sheet->clear();
        return;
    }
    // pageImage() counts pages from 0, hence the minus one. The second argument follows the zoom:
    // 96 at 100%, 144 at 150%.
    const QImage image = m_report.pageImage(m_page - 1, 96 * m_zoom);
    m_sheet->setPixmap(QPixmap::fromImage(image));
    // The scroll area leaves its widget's size alone by default, so the label must take the size
    // of the image for the scroll bars to fit.
    m_sheet->resize(image.size());
}

void PreviewDialog::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report.name());
    QPrintDialog dialog(&printer, this);
    // The upper limit is kept at 1 or more so that the range stays valid for a report without
    // pages.
    dialog.setMinMax(1, std::max(1, m_report.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog has put the user's choices into the printer by now. Exceptions other than Error
    // pass through to the caller.
    try {
        printReport(m_report, printer);
    } catch (const Error& e) {
        if (m_reportError)
            m_reportError(e.message());
    }
}

// These are the same texts formatFor() compares with, so a filter picked from this list finds its
// own entry.
QStringList PreviewDialog::exportFilters() {
    QStringList filters;
    for (const ExportFormat& f : exportFormats())
        filters << f.filter;
    return filters;
}

void PreviewDialog::exportTo(const QString& path, const QString& filter) {
    // The format is settled from the path as given, and its suffix is applied afterwards; the
    // other way round there would be no format to take the suffix from.
    const ExportFormat& format = formatFor(path, filter);
    const QString target = withSuffix(path, format);
    try {
        switch (format.kind) {
        case ExportKind::Pdf:
            exportPdf(m_report, target);
            break;
        case ExportKind::Workbook:
            exportWorkbook(m_report, target);
            break;
        case ExportKind::Images:
            exportImages(m_report, target, format.dpi);
            break;
        }
    } catch (const Error& e) {
        if (m_reportError)
            m_reportError(e.message());
    }
}

void PreviewDialog::exportAsked() {
    // Starts the dialog on the PDF filter; the dialog writes the user's choice back into this
    // variable, and exportTo() needs it to tell the PNG resolutions apart.
    QString filter = exportFormats().front().filter;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), m_report.pdfFileName(),
                                                      exportFilters().join(QStringLiteral(";;")), &filter);
    // The path is empty when the user cancels.
    if (!path.isEmpty())
        exportTo(path, filter);
}

} // namespace report
