#include "store/DatasetModel.h"

#include "store/Dataset.h"

#include <QDateTime>
#include <QLocale>

DatasetModel::DatasetModel(const Dataset &dataset, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns)), current_(dataset.recNo() - 1)
{
    for (GridColumn &c : columns_) {
        tableColumns_ << dataset_.table().indexOf(c.field);
        if (c.caption.isEmpty())
            c.caption = c.field;
    }
    // The dataset tells after the fact; a reset is the honest notice for added and removed rows.
    auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&dataset_, &Dataset::reset, this, reset);
    connect(&dataset_, &Dataset::rowInserted, this, reset);
    connect(&dataset_, &Dataset::rowRemoved, this, reset);
    connect(&dataset_, &Dataset::rowChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&dataset_, &Dataset::currentChanged, this, [this](int row) {
        const int old = current_;
        current_ = row;
        if (old >= 0 && old < rowCount())
            emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rowCount())
            emit headerDataChanged(Qt::Vertical, row, row);
    });
}

int DatasetModel::columnOf(const QString &field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return i;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dataset_.recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = dataset_.cell(index.row(), tableColumns_.value(index.column(), -1));
    const bool mantik = v.typeId() == QMetaType::Bool;
    if (role == Qt::CheckStateRole && mantik)
        return v.toBool() ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && mantik)
        return Qt::AlignCenter;
    if (role != Qt::DisplayRole || mantik)
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return QLocale().toString(v.toDateTime(), QLocale::ShortFormat);
    return v;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columns_.value(section).caption;
    return section == current_ ? QStringLiteral("▸") : QString();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int DatasetModel::countOf(const QString &field) const
{
    const int c = dataset_.table().indexOf(field);
    int n = 0;
    for (int r = 0; r < dataset_.recordCount(); ++r)
        if (!dataset_.cell(r, c).isNull())
            ++n;
    return n;
}
