#pragma once
// The job grid: read-only, whole rows, columns fitted to the width, type-to-find on one column,
// hidden columns offered in the header's context menu, a text in place of an empty list.
#include <QElapsedTimer>
#include <QTableView>

class DatasetModel;

class IslemGrid : public QTableView {
    Q_OBJECT
public:
    explicit IslemGrid(QWidget *parent = nullptr);

    void setDatasetModel(DatasetModel *model, const QString &searchField);
    void keyboardSearch(const QString &search) override;
    void fitColumns();
    QString emptyText() const { return QStringLiteral("<Orvel Yazılım>"); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void headerMenu(const QPoint &pos);
    DatasetModel *model_ = nullptr;
    int searchColumn_ = 0;
    QString typed_;
    QElapsedTimer lastKey_;
};
