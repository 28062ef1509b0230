#pragma once

#include "platform/ui/FieldLink.h"

#include <QImage>
#include <QWidget>

namespace ui {

// A picture bound to a binary blob field: shows the stored picture (JPEG through libjpeg, BMP,
// PNG, ICO …) stretched to the box; empty for an empty field or bytes that are no picture. While
// the record can be changed, a picture file is loaded into the field as the file's bytes.
class DBImage : public QWidget {
    Q_OBJECT
public:
    explicit DBImage(QWidget* parent = nullptr);
    void setField(data::DataSource* source, const QString& fieldName);
    const FieldLink& link() const noexcept { return m_link; }

    // The picture shown; null when there is none.
    const QImage& picture() const noexcept { return m_picture; }
    // Puts the file's bytes into the field (the dataset goes into edit); false, with the field
    // unchanged, when the file cannot be read, holds no picture or the record cannot be changed.
    bool loadFile(const QString& fileName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    FieldLink m_link;
    QImage m_picture;
};

} // namespace ui
