#pragma once

#include "platform/widgets/DataBound.h"

#include <QImage>
#include <QLabel>

namespace tavro::widgets {

// The data-aware image over a large-object field holding a picture. Pictures loaded
// into it are stored as bitmaps. doubleClicked() lets a form offer a file to load.
class DBImage : public QLabel, public DataBound
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    // With stretch: the picture fills the control as far as its proportions allow.
    Q_PROPERTY(bool proportional READ proportional WRITE setProportional)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit DBImage(QWidget *parent = nullptr);

    bool stretch() const { return m_stretch; }
    bool proportional() const { return m_proportional; }
    void setProportional(bool on);
    void setStretch(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The picture shown; null when the field is null or holds no readable picture.
    const QImage &image() const { return m_image; }

    // Puts the data set into edit and stores the picture (a null image empties the
    // field). Throws tavro::Error when the data set cannot be edited or the file read.
    void setImage(const QImage &image);
    void loadFromFile(const QString &path);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    void showImage();

    QImage m_image;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_readOnly = false;
};

} // namespace tavro::widgets
