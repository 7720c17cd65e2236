#pragma once

#include "app/QXKalventoViewController.h"

#include <QPointer>
#include <QString>

class QProgressBar;
class QXBrisvelProgress;
namespace Ui {
class WelcomeView;
}

// The short welcome shown while an archive window opens: name, claim, copyright and the
// fill-up progress that the window advances.
class WelcomeView : public QXKalventoViewController
{
    Q_OBJECT
public:
    explicit WelcomeView(QObject *parent = nullptr);
    ~WelcomeView() override;

    QXBrisvelProgress *brisvelProgress() const;
    QProgressBar *progressIndicator() const;

    QString version() const { return m_version; }
    QString copyright() const { return m_copyright; }
    QString claim() const { return m_claim; }
    QString company() const { return m_company; }
    void setCompany(const QString &company);

    void viewWillDisappear() override;

    // The copyright text of the bundle's Info.plist ("QXStartupCopyright").
    static QString startupCopyright();

protected:
    QWidget *loadView() override;

private:
    void showTexts();

    Ui::WelcomeView *m_ui = nullptr;
    QPointer<QXBrisvelProgress> m_brisvelProgress;
    QPointer<QProgressBar> m_progressIndicator;
    QString m_version;
    QString m_copyright;
    QString m_claim;
    QString m_company;
};
