#include "app/IslemGrid.h"

#include "store/DatasetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

IslemGrid::IslemGrid(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The focused row stays marked while another control has the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, &IslemGrid::headerMenu);
}

void IslemGrid::setDatasetModel(DatasetModel *model, const QString &searchField)
{
    model_ = model;
    setModel(model);
    searchColumn_ = std::max(0, model->columnOf(searchField));
    for (int i = 0; i < model->columns().size(); ++i)
        setColumnHidden(i, !model->columns()[i].visible);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { viewport()->update(); });
    fitColumns();
}

// Visible columns share the width in proportion to their design widths; none gets narrower than
// its caption, the widest gives up the difference.
void IslemGrid::fitColumns()
{
    if (!model_)
        return;
    QList<int> gorunen;
    int toplam = 0;
    for (int i = 0; i < model_->columns().size(); ++i)
        if (!isColumnHidden(i)) {
            gorunen << i;
            toplam += model_->columns()[i].width;
        }
    const int genislik = viewport()->width();
    if (toplam <= 0 || genislik <= 0)
        return;
    QList<int> w;
    int kalan = genislik, enGenis = 0;
    for (int k = 0; k < gorunen.size(); ++k) {
        const int i = gorunen[k];
        const int enAz = horizontalHeader()->fontMetrics().horizontalAdvance(model_->columns()[i].caption) + 12;
        w << std::max(model_->columns()[i].width * genislik / toplam, enAz);
        kalan -= w.last();
        if (w.last() > w[enGenis])
            enGenis = k;
    }
    w[enGenis] = std::max(w[enGenis] + kalan, 20);
    for (int k = 0; k < gorunen.size(); ++k)
        setColumnWidth(gorunen[k], w[k]);
}

void IslemGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void IslemGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (model_ && model_->rowCount() == 0) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect(), Qt::AlignCenter, emptyText());
    }
}

// Typing searches the search column by prefix, growing the text while keys come quickly.
void IslemGrid::keyboardSearch(const QString &search)
{
    if (!model_ || search.isEmpty())
        return;
    if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    lastKey_.start();
    typed_ += search;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QModelIndex i = model_->index(r, searchColumn_);
        if (i.data().toString().startsWith(typed_, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            scrollTo(i);
            return;
        }
    }
}

void IslemGrid::headerMenu(const QPoint &pos)
{
    if (!model_)
        return;
    QMenu menu(this);
    for (int i = 0; i < model_->columns().size(); ++i) {
        QAction *a = menu.addAction(model_->columns()[i].caption);
        a->setCheckable(true);
        a->setChecked(!isColumnHidden(i));
        connect(a, &QAction::toggled, this, [this, i](bool on) {
            setColumnHidden(i, !on);
            fitColumns();
        });
    }
    menu.exec(horizontalHeader()->mapToGlobal(pos));
}
