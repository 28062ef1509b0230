#pragma once

#include "platform/report/Barcode.h"
#include "platform/report/Layout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QPainter;

namespace report {

struct ItemStyle {
    QFont font;
    int textFlags = 0;
    double lineWidth = 0.2; // millimetres
    bool frame = false;
    QColor fill;
    QString format; // the text object's format mask
};

// The room a text keeps from the left and right sides of its object, in millimetres, so that the
// texts of two objects side by side never touch.
inline constexpr double textGap = 0.5;

// One drawn object of a prepared page; lengths in millimetres from the sheet's top left corner. A
// line runs from rect's top left to its bottom right.
struct PreparedItem {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;
    QString text;
    // A text made of one expression alone: its value, so that outputs keeping values typed (the
    // workbook) have the number or date behind the text; invalid for any other text.
    QVariant value;
    const ItemStyle* style = nullptr;
    QImage image;
    std::shared_ptr<const BarcodeShape> barcode;
};

struct PreparedPage {
    std::vector<PreparedItem> items;
};

// The pages of a prepared report, ready to be drawn on any device.
class PreparedReport {
public:
    PreparedReport() = default;
    // `name` names the print job and the exported document; `layoutTitle` is the title the layout
    // gives itself.
    PreparedReport(QString name, QSizeF pageSize, QString layoutTitle = {})
        : m_name(std::move(name)), m_layoutTitle(std::move(layoutTitle)), m_pageSize(pageSize) {}

    const QString& name() const { return m_name; }
    // What a window showing the report is titled: the name without the layout file it may carry,
    // else the layout's own title, else the file's name without its extension.
    QString title() const;
    // The name offered for the report exported as PDF: its title, with the characters a file name
    // cannot hold turned into "-", and ".pdf".
    QString pdfFileName() const;
    QSizeF pageSize() const { return m_pageSize; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const PreparedPage& page(int index) const { return m_pages.at(std::size_t(index)); }

    // Draws a page on the painter's device, at the device's own resolution.
    void renderPage(int index, QPainter& painter) const;
    // A page drawn on white at `dpi` dots per inch, the image as large as the page at that
    // resolution and carrying it.
    QImage pageImage(int index, double dpi) const;

    // Filled by the engine.
    const ItemStyle* addStyle(std::shared_ptr<const ItemStyle> style);
    PreparedPage& addPage();

private:
    QString m_name;
    QString m_layoutTitle;
    QSizeF m_pageSize;
    std::vector<PreparedPage> m_pages;
    std::vector<std::shared_ptr<const ItemStyle>> m_styles;
};

} // namespace report
