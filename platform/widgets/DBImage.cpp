/*
 * Shows a picture field in a label and writes pictures back to it. load() decodes the field's
 * bytes into m_image, showImage() draws it, and setImage() stores a new picture as BMP bytes after
 * putting the data set into edit.
 */
#include "platform/widgets/DBImage.h"

#include "platform/widgets/FieldLink.h"

#include "platform/core/Errors.h"
#include "platform/db/Field.h"

#include <QBuffer>
#include <QPixmap>

namespace tavro::widgets {

DBImage::DBImage(QWidget *parent)
    : QLabel(parent)
    , DataBound(this)
{
    setAlignment(Qt::AlignCenter);
    m_link->onLoad = [this] { load(); };
}

void DBImage::setStretch(bool on)
{
    m_stretch = on;
    showImage();
}

void DBImage::setProportional(bool on)
{
    m_proportional = on;
    showImage();
}

void DBImage::load()
{
    const db::Field *f = field();
    // Bytes that do not decode give a null image, which shows as an empty label.
    m_image = f && !f->isNull() ? QImage::fromData(f->asBytes()) : QImage();
    showImage();
}

void DBImage::showImage()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(m_image);
    const Qt::AspectRatioMode aspect = m_proportional ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
    // With stretch and proportional, a 200x100 picture in a 100x100 label is drawn at 100x50.
    // Without proportional it fills all 100x100. Without stretch it keeps its own size.
    setPixmap(m_stretch ? pixmap.scaled(size(), aspect, Qt::SmoothTransformation) : pixmap);
}

void DBImage::setImage(const QImage &image)
{
    // The throw comes before the field is touched, so a refused picture leaves the field as it
    // was.
    if (m_readOnly || !m_link->edit())
        throw Error(QStringLiteral("O registro não pode ser alterado"));
    db::Field *f = field();
    if (image.isNull()) {
        f->clear();
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    f->setValue(bytes);
}

void DBImage::loadFromFile(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        throw Error(QStringLiteral("Não foi possível ler a imagem %1").arg(path));
    setImage(image);
}

void DBImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void DBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Only a stretched picture depends on the label's size.
    if (m_stretch)
        showImage();
}

} // namespace tavro::widgets
