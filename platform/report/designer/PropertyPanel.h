#pragma once

#include "platform/report/Layout.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;

namespace report::designer {

// The properties the layout format holds, of the object selected (its text or expression, font,
// size, bold, alignment, wrap, frame, format mask, visibility condition, place and size) and of
// the current band (name, height, dataset, filter, visibility, and the key of its group). Each
// change the user makes is handed on whole through a signal; the variables and dataset fields the
// caller offers are listed for insertion into the text.
class PropertyPanel : public QWidget {
    Q_OBJECT

public:
    explicit PropertyPanel(QWidget* parent = nullptr);

    void setInsertable(const QStringList& names);
    // nullptr: no object, or several, selected.
    void showObject(const LayoutObject* object);
    // nullptr: no band; the group for a group's header or footer.
    void showBand(const Band* band, const Group* group);

Q_SIGNALS:
    void objectEdited(const report::LayoutObject& object);
    void bandEdited(const report::Band& band);
    void groupEdited(const report::Group& group);

private:
    QGroupBox* buildObjectBox();
    QGroupBox* buildBandBox();
    QWidget* buildInsertList();
    void loadObject();
    void editObject();
    void editBand();
    void insertChosen();

    LayoutObject m_object;
    Band m_band;
    Group m_group;
    bool m_loading = false;

    QGroupBox* m_objectBox = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_font = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_valign = nullptr;
    QCheckBox* m_wrap = nullptr;
    QCheckBox* m_frame = nullptr;
    QLineEdit* m_format = nullptr;
    QLineEdit* m_visible = nullptr;
    QLineEdit* m_file = nullptr;
    QComboBox* m_symbology = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;

    QGroupBox* m_bandBox = nullptr;
    QLineEdit* m_bandName = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QLineEdit* m_dataset = nullptr;
    QLineEdit* m_filter = nullptr;
    QLineEdit* m_bandVisible = nullptr;
    QLineEdit* m_groupKey = nullptr;
    QLineEdit* m_newPage = nullptr;

    QListWidget* m_insertable = nullptr;
};

} // namespace report::designer
