#pragma once

#include "platform/report/PreparedReport.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace report {

// The modal preview of a prepared report: page navigation, zoom, print (with the system's print
// dialog) and export to PDF, a workbook or PNG images of the pages, the format and the images'
// resolution picked among the save dialog's filters. A failure of print or export is handed to
// `reportError`, which the caller routes to the user.
class PreviewDialog : public QDialog {
    Q_OBJECT

public:
    PreviewDialog(const PreparedReport& report, std::function<void(const QString&)> reportError,
                  QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // from 1; 0 without pages
    double zoom() const { return m_zoom; }

    void showPage(int page);
    void setZoom(double zoom);
    // The save dialog's filters, in its order.
    static QStringList exportFilters();
    // Exports in the format of the filter (one of exportFilters), or without one in the format of
    // the path's suffix (PDF for any other); the path gets the format's suffix in place of another
    // format's, or added.
    void exportTo(const QString& path, const QString& filter = {});

private:
    void refresh();
    void print();
    void exportAsked();

    const PreparedReport& m_report;
    std::function<void(const QString&)> m_reportError;
    int m_page = 0;
    double m_zoom = 1.0;

    QScrollArea* m_scroll = nullptr;
    QLabel* m_sheet = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageTotal = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
};

} // namespace report
