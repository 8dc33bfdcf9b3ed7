#include "ManualWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quendral::kurs {

ManualWindow::ManualWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser)
{
    setObjectName(QStringLiteral("manual"));
    setWindowTitle(QStringLiteral("Handbuch – Quendral Kursauswertung"));
    browser_->setObjectName(QStringLiteral("manualText"));
    browser_->setAccessibleName(QStringLiteral("Handbuch"));
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl(QStringLiteral("qrc:/manual/handbuch.html")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(760, 640);
}

}  // namespace quendral::kurs
