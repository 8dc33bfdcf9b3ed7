#pragma once

// "Itemkarte": every option as a point (Übereinstimmung across, Trennschärfe up), with how
// to read it under the map. Drawn when the tab is shown.

#include "CourseSnapshot.h"

#include <QWidget>

#include <cstddef>
#include <memory>

class QLabel;

namespace quendral::kurs {

class ItemMapView;

class ItemMapTab : public QWidget {
    Q_OBJECT
public:
    explicit ItemMapTab(QWidget* parent = nullptr);

    void showSnapshot(const std::shared_ptr<const CourseSnapshot>& snapshot);
    ItemMapView* map() const { return map_; }

signals:
    void optionClicked(std::size_t offset);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void drawMap();

    std::shared_ptr<const CourseSnapshot> snapshot_;
    ItemMapView* map_;
    QLabel* note_;
    bool stale_ = false;
};

}  // namespace quendral::kurs
