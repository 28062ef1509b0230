/*
 * Decodes the bound field's bytes into an image whenever the field link reports a change, and
 * paints it over the whole widget.
 */
#include "platform/ui/DBImage.h"

#include "platform/ui/Jpeg.h"

#include <QFile>
#include <QPainter>

namespace ui {

DBImage::DBImage(QWidget* parent) : QWidget(parent), m_link([this] { refresh(); }) {
    setMinimumSize(64, 64);
}

void DBImage::setField(data::DataSource* source, const QString& fieldName) {
    m_link.bind(source, fieldName);
}

void DBImage::refresh() {
    m_picture = decodePicture(m_link.value().toByteArray());
    update();
}

bool DBImage::loadFile(const QString& fileName) {
    if (!m_link.canModify())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Decoding comes before writing, so bytes that give no picture never reach the record.
    if (decodePicture(bytes).isNull() || !m_link.write(bytes))
        return false;
    // The link holds back its notifications during its own write, so the picture is renewed here.
    refresh();
    return true;
}

void DBImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}

} // namespace ui
