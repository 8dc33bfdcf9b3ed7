#pragma once

// The results table as "Teilnehmer" shows it: sorted like every table of the window, by
// the values of CourseTableModel::kSortRole (read from the cells directly, which sorts
// 100,000 rows several times faster than through the model's data), and filtered to the
// participants whose name contains what the search field holds (letters in any case) and, when
// asked, to those marked as below the threshold.

#include <QSortFilterProxyModel>
#include <QString>

namespace quendral::kurs {

class CourseTableModel;

class ParticipantFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ParticipantFilter(CourseTableModel* source, QObject* parent = nullptr);

    // Only the participants marked as below the threshold.
    void setOnlyBelow(bool only);
    bool onlyBelow() const { return onlyBelow_; }
    // Only the names that contain `text` (without the spaces around it); empty: every name.
    void setSearch(const QString& text);
    const QString& search() const { return search_; }
    // The column of the participants' names ("Teilnehmer"; second after "Kurs").
    void setNameColumn(int column);
    // True when some participants are left out.
    bool filtering() const { return onlyBelow_ || !search_.isEmpty(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    CourseTableModel* source_;
    bool onlyBelow_ = false;
    QString search_;
    int nameColumn_ = 0;
};

}  // namespace quendral::kurs
