#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QStackedWidget;
class PreviewImageView;
class QXPreviewPanel;

// What the preview shows: a number of items, each a local file.
class QXPreviewPanelDataSource
{
public:
    virtual int numberOfPreviewItemsInPreviewPanel(QXPreviewPanel *panel) = 0;
    // The file of the item; empty when there is none.
    virtual QString previewPanelPreviewItemPathAtIndex(QXPreviewPanel *panel, int index) = 0;
    // A warning shown above the item (a record that no longer matches its seal); none by default.
    virtual QString previewPanelPreviewItemWarningAtIndex(QXPreviewPanel *, int) { return QString(); }

protected:
    ~QXPreviewPanelDataSource() = default;
};

// Key presses in the preview go to the delegate first.
class QXPreviewPanelDelegate
{
public:
    // True when the delegate took the event.
    virtual bool previewPanelHandleEvent(QXPreviewPanel *panel, QKeyEvent *event) = 0;

protected:
    ~QXPreviewPanelDelegate() = default;
};

// The controller that drives the preview while it is open.
class QXPreviewPanelController
{
public:
    virtual bool acceptsPreviewPanelControl(QXPreviewPanel *panel) = 0;
    virtual void beginPreviewPanelControl(QXPreviewPanel *panel) = 0;
    virtual void endPreviewPanelControl(QXPreviewPanel *panel) = 0;

protected:
    ~QXPreviewPanelController() = default;
};

// The shared preview window: a PDF in a PDF view, an image scaled to fit, text as text, and
// anything else as its type's icon and its name. It opens beside the archive window and never
// takes the keyboard from it, so the window's own keys and shortcuts keep working there (the
// space bar in the lists closes it again). Given the keyboard anyway, the space bar and Escape
// close it.
class QXPreviewPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { None, Pdf, Image, Text, Other };

    static QXPreviewPanel *sharedPreviewPanel();
    static bool sharedPreviewPanelExists();

    // Takes control for `controller` (ending the previous controller's), when it accepts.
    void updateController(QXPreviewPanelController *controller);
    QXPreviewPanelController *currentController() const { return m_controller; }

    QXPreviewPanelDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(QXPreviewPanelDataSource *dataSource) { m_dataSource = dataSource; }
    QXPreviewPanelDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXPreviewPanelDelegate *delegate) { m_delegate = delegate; }

    // Shows the panel in front, beside `window` (when given) and inside its screen.
    void makeKeyAndOrderFront(QWidget *window = nullptr);
    void orderOut();
    // Asks the data source again and shows its first item.
    void reloadData();

    Kind shownKind() const { return m_kind; }
    QString shownPath() const { return m_path; }
    QString shownWarning() const;
    // The icon shown for a file of another kind; where the image is drawn for an image.
    QPixmap shownIcon() const;
    QRect shownImageRect() const;
    static Kind kindOfFile(const QString &path);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    explicit QXPreviewPanel(QWidget *parent = nullptr);
    void show(const QString &path);
    void showIcon(const QString &path);
    void placeBeside(QWidget *window);

    QXPreviewPanelController *m_controller = nullptr;
    QXPreviewPanelDataSource *m_dataSource = nullptr;
    QXPreviewPanelDelegate *m_delegate = nullptr;
    QStackedWidget *m_stack;
    QPdfView *m_pdfView;
    QPdfDocument *m_pdf;
    PreviewImageView *m_image;
    QPlainTextEdit *m_text;
    QLabel *m_otherIcon;
    QLabel *m_otherName;
    QLabel *m_empty;
    QLabel *m_warning;
    Kind m_kind = Kind::None;
    bool m_shownBefore = false;
    QPointer<QWidget> m_owner;
    QString m_path;
};
