#pragma once

#include "platform/report/Layout.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/designer/LayoutDocument.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QUndoStack;

namespace report {
class Report;
}

namespace report::designer {

class DesignCanvas;
class PropertyPanel;

// What the program that opens the designer gives it.
struct DesignerSetup {
    QString folder;         // where the open and save dialogs begin
    QStringList insertable; // the variables and dataset fields listed for insertion
    // Binds the data of the report that opened the designer for its preview; when empty, the
    // preview prints the layout's sample rows.
    std::function<void(Report&)> bindData;
    PageSetup blankPage; // the page of a new layout
};

// The report designer: the canvas with its rulers, the tool bars (files, undo and redo, copy and
// paste, alignment, the objects and bands to add, the preview) and the property panel. Every
// change goes through the undo stack; the file is written by the layout document, so a layout
// saved unchanged is the same file. Messages and file dialogs go through the interaction service.
class DesignerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit DesignerWindow(DesignerSetup setup, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    void newLayout();
    // Opens the file; the user is told when it is not a layout of ours. False when not opened.
    bool openLayout(const QString& path);
    bool save();
    bool saveAs();

    const LayoutDocument& document() const { return m_document; }
    const QString& path() const { return m_path; }
    DesignCanvas* canvas() const { return m_canvas; }
    QUndoStack* undoStack() const { return m_undo; }
    // The layout as it stands, prepared with the caller's data or with its sample rows.
    PreparedReport prepare();

    void addObject(ObjectKind kind);
    void addBand(BandKind kind);
    void removeCurrentBand();
    void moveSelection(QPointF millimetres);
    void resizeSelection(QPointF millimetres);
    void deleteSelection();
    void copySelection();
    void paste();
    void preview();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Focus {
        std::vector<ObjectRef> selection;
        std::optional<BandRef> band;
    };

    void buildActions();
    void buildFileBar();
    void buildEditBar();
    void buildInsertBar();
    void buildCentre();
    void buildPanel();
    void apply(const QString& what, const std::function<Focus()>& change);
    void restore(const QByteArray& content, const Focus& focus);
    void refreshView(const Focus& focus);
    void updatePanel();
    void updateTitle();
    bool keepChanges();
    void setDocument(LayoutDocument document, const QString& path);
    void editSelected(const QString& what, const std::function<void(LayoutObject&, const LayoutObject&)>& change);
    std::optional<BandRef> targetBand(bool dataBand) const;
    int targetMaster() const;

    DesignerSetup m_setup;
    LayoutDocument m_document;
    QString m_path;
    QUndoStack* m_undo;
    DesignCanvas* m_canvas = nullptr;
    PropertyPanel* m_panel = nullptr;
    std::vector<LayoutObject> m_clipboard;
    std::optional<BandRef> m_clipboardBand;
};

} // namespace report::designer
