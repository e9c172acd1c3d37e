#pragma once
// A read-only item model over a Dataset, for the grids: one row per cached row, the chosen columns
// with their captions; the current row is marked in the row indicator.
#include <QAbstractTableModel>
#include <QList>
#include <QString>

class Dataset;

struct GridColumn {
    QString field;
    QString caption; // empty: the field's name
    int width = 64;  // design width in pixels
    bool visible = true;
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(const Dataset &dataset, QList<GridColumn> columns, QObject *parent = nullptr);

    const QList<GridColumn> &columns() const { return columns_; }
    int columnOf(const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Rows whose field holds a value: the grid's footer count.
    int countOf(const QString &field) const;

private:
    const Dataset &dataset_;
    QList<GridColumn> columns_;
    QList<int> tableColumns_; // the dataset's column index of each grid column
    int current_ = -1;
};
