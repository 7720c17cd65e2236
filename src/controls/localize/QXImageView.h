#pragma once

#include "controls/localize/QXNibAwaking.h"

#include <QImage>
#include <QLabel>

// An image view of a layout. The image it shows is named ("imageName", an image of the
// bundle), and the name is a localisation key too: the table may map it to another image, one
// with text in the user's language for instance. Its tool tip is a key as well.
class QXImageView : public QLabel, public QXNibAwaking
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
public:
    explicit QXImageView(QWidget *parent = nullptr);

    QString imageName() const { return m_imageName; }
    // The bundle's image of that name; none when there is no such image.
    void setImageName(const QString &name);
    // An image without a name.
    void setImage(const QImage &image);
    QImage image() const { return m_image; }

    Q_INVOKABLE void localize();

protected:
    void awakeFromNib() override;

private:
    void show(const QImage &image);

    QString m_imageName;
    QImage m_image;
};
