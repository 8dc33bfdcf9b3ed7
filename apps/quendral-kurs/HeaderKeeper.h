#pragma once

// A table's header between runs and loads: its column widths, order and sort order are
// kept in the settings (QSettings) and restored once the table has columns; columns are
// fitted to their contents when the first rows arrive and for each new folder, unless the
// user has set a width (in this run or an earlier one), which then stays.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSettings;
class QTableView;

namespace quendral::kurs {

class HeaderKeeper : public QObject {
    Q_OBJECT
public:
    HeaderKeeper(QTableView* view, QString key);

    // Reads the header's state as the last run left it; applied once the table has columns.
    void restore(const QSettings& settings);
    void save(QSettings& settings) const;
    // After the table's model got new contents.
    void contentsShown(bool newFolder);

private:
    void fit();

    QTableView* view_;
    QString key_;
    QByteArray pending_;  // the state to restore once there are columns
    bool userSized_ = false;
    bool fitting_ = false;
    bool hadRows_ = false;
};

}  // namespace quendral::kurs
