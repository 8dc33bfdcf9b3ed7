#include "ItemMapTab.h"

#include "CourseCharts.h"
#include "ItemMapView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quendral::kurs {

ItemMapTab::ItemMapTab(QWidget* parent) : QWidget(parent), map_(new ItemMapView), note_(new QLabel)
{
    setObjectName(QStringLiteral("itemMapPage"));
    map_->setObjectName(QStringLiteral("itemMap"));
    map_->setAccessibleName(
        QStringLiteral("Itemkarte: Übereinstimmung und Trennschärfe je Option"));
    note_->setObjectName(QStringLiteral("itemMapNote"));
    note_->setWordWrap(true);
    connect(map_, &ItemMapView::optionClicked, this, &ItemMapTab::optionClicked);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(map_, 1);
    layout->addWidget(note_);
}

void ItemMapTab::showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot)
{
    snapshot_ = snapshot;
    stale_ = true;
    if (isVisible())
        drawMap();
}

void ItemMapTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        drawMap();
}

void ItemMapTab::drawMap()
{
    map_->setSnapshot(snapshot_);
    stale_ = false;
    note_->setText(report::itemMapExplanation(map_->itemMap()->unplotted())
        + QStringLiteral(" Der Mauszeiger über einem Punkt zeigt Frage und Option, ein Klick "
                         "die Zeile unter „Fragen“."));
}

}  // namespace quendral::kurs
