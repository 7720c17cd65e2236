#include "app/mainview/QXPreviewPanel.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One file of each kind the preview tells apart.
class PreviewPanelTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

class OneItem : public QXPreviewPanelDataSource
{
public:
    explicit OneItem(QString path) : m_path(std::move(path)) {}
    int numberOfPreviewItemsInPreviewPanel(QXPreviewPanel *) override { return m_path.isEmpty() ? 0 : 1; }
    QString previewPanelPreviewItemPathAtIndex(QXPreviewPanel *, int) override { return m_path; }

private:
    QString m_path;
};

TEST_F(PreviewPanelTest, EachKindOfFileGetsItsView)
{
    const QString pdf = dir.path() + QStringLiteral("/scan.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Invoice"));
    }
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString png = dir.path() + QStringLiteral("/photo.png");
    image.save(png);
    const QString text = write(QStringLiteral("note.txt"), "Paid on 3 March");
    const QString other = write(QStringLiteral("sheet.xyz"), QByteArray("\x00\x01\x02", 3));

    EXPECT_EQ(QXPreviewPanel::kindOfFile(pdf), QXPreviewPanel::Kind::Pdf);
    EXPECT_EQ(QXPreviewPanel::kindOfFile(png), QXPreviewPanel::Kind::Image);
    EXPECT_EQ(QXPreviewPanel::kindOfFile(text), QXPreviewPanel::Kind::Text);
    EXPECT_EQ(QXPreviewPanel::kindOfFile(other), QXPreviewPanel::Kind::Other);
    EXPECT_EQ(QXPreviewPanel::kindOfFile(dir.path() + QStringLiteral("/missing.pdf")), QXPreviewPanel::Kind::None);

    QXPreviewPanel *panel = QXPreviewPanel::sharedPreviewPanel();
    for (const QString &path : {pdf, png, text, other, QString()}) {
        OneItem source(path);
        panel->setDataSource(&source);
        panel->reloadData();
        EXPECT_EQ(panel->shownKind(), QXPreviewPanel::kindOfFile(path)) << path.toStdString();
        panel->setDataSource(nullptr);
    }
}

} // namespace
