#pragma once

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace report {

// A report layout as read from its file: plain data, all lengths in millimetres, expressions kept
// as written (the engine compiles them when the report is prepared).

enum class Paper { A4, Letter, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Paper paper = Paper::A4;
    double width = 210; // custom paper, as written
    double height = 297;
    Orientation orientation = Orientation::Portrait;
    // An expression (attribute landscape-when): when given, the page is landscape while it is true
    // as the report is prepared and portrait otherwise, whatever `orientation` says.
    QString landscapeWhen;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    // The sheet as printed: landscape puts the longer side across.
    QSizeF size() const;
};

struct FontSpec {
    QString family = QStringLiteral("Helvetica");
    double size = 9;
    bool bold = false;
    bool italic = false;
};

enum class ObjectKind { Text, Line, Rect, Picture, Barcode };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct LayoutObject {
    ObjectKind kind = ObjectKind::Text;
    double x = 0; // a line runs from (x, y) to (x2, y2)
    double y = 0;
    double width = 0;
    double height = 0;
    double x2 = 0;
    double y2 = 0;
    QString visible; // expression; empty: always shown

    // text
    QString text;
    QString format;
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool frame = false;

    // line, rectangle and frame
    double lineWidth = 0.2;
    QString fill; // rectangle colour, e.g. "#e0e0e0"; empty: none

    // picture: the bytes of an image from an expression (a field), or a file beside the layout
    QString field;
    QString file;

    // barcode
    QString symbology = QStringLiteral("code128");
    QString value; // expression
    bool showText = true;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    Master,
    GroupHeader,
    GroupFooter,
    Detail,
    Summary,
    PageFooter
};

struct Band {
    BandKind kind = BandKind::Master;
    QString name;
    double height = 0;
    QString visible; // expression; a hidden data row is left out of the sums
    QString dataset; // master and detail bands
    QString filter;  // detail bands: the detail rows printed under the current master row
    std::vector<LayoutObject> objects;
};

// A group of the master rows, keyed by an expression; groups nest from outer to inner.
struct Group {
    QString key;
    QString newPage; // expression; when true, each group after the first starts on a new page
    std::optional<Band> header;
    std::optional<Band> footer;
};

inline constexpr int maxGroups = 3;

struct MasterSection {
    Band band;
    std::vector<Group> groups; // outer first, at most maxGroups
    std::vector<Band> details;
};

struct Layout {
    QString name;
    PageSetup page;
    FontSpec font; // default of the text objects
    std::optional<Band> title;
    std::optional<Band> pageHeader;
    std::optional<Band> columnHeader;
    std::vector<MasterSection> masters;
    std::optional<Band> summary;
    std::optional<Band> pageFooter;
};

} // namespace report
