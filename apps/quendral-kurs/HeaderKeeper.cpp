#include "HeaderKeeper.h"

#include "TableViews.h"

#include <QHeaderView>
#include <QSettings>
#include <QTableView>

namespace quendral::kurs {

HeaderKeeper::HeaderKeeper(QTableView* view, QString key)
    : QObject(view), view_(view), key_(std::move(key))
{
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!fitting_ && view_->isVisible())
            userSized_ = true;
    });
}

void HeaderKeeper::restore(const QSettings& settings)
{
    pending_ = settings.value(QStringLiteral("tabellen/") + key_).toByteArray();
}

void HeaderKeeper::save(QSettings& settings) const
{
    if (view_->horizontalHeader()->count() > 0)
        settings.setValue(
            QStringLiteral("tabellen/") + key_, view_->horizontalHeader()->saveState());
}

void HeaderKeeper::contentsShown(bool newFolder)
{
    QHeaderView* header = view_->horizontalHeader();
    if (!pending_.isEmpty() && header->count() > 0) {
        fitting_ = true;
        // A state of other columns (an older version of the table) is refused by Qt.
        userSized_ = header->restoreState(pending_);
        fitting_ = false;
        pending_.clear();
    }
    const bool hasRows = view_->model()->rowCount() > 0;
    const bool firstRows = hasRows && !hadRows_;
    hadRows_ = hasRows;
    if ((newFolder || firstRows) && !userSized_)
        fit();
}

void HeaderKeeper::fit()
{
    fitting_ = true;
    fitColumns(view_);
    fitting_ = false;
}

}  // namespace quendral::kurs
