#include "app/SiteSwapTableView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/PanelController.h"
#include "platform/Toolkit.h"
#include "view/JuggleView.h"

namespace {

bool transitionInProgress() {
    const JuggleView* view = JuggleView::currentView();
    return view != nullptr && view->transitionInProgress();
}

}  // namespace

SiteSwapTableView::SiteSwapTableView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows move within the table only; the selection shows where the dragged row will land.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);  // the last column sized to fit
    verticalHeader()->hide();
    // Compact rows: the built-in twelve fit the panel's first height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

int SiteSwapTableView::selectedRow() const {
    if (selectionModel() == nullptr) {
        return -1;
    }
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SiteSwapTableView::selectRow(int row) {
    if (selectionModel() == nullptr || model() == nullptr) {
        return;
    }
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(
        model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SiteSwapTableView::selectRowQuietly(int row) {
    quietly([this, row] { selectRow(row); });
}

void SiteSwapTableView::quietly(const std::function<void()>& change) {
    ++quiet_;
    change();
    --quiet_;
}

void SiteSwapTableView::selectionChanged(const QItemSelection& selected,
                                         const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (quiet_ > 0) {
        return;
    }
    if (tracking_) {
        changedWhileTracking_ = true;  // told at the release
    } else if (onSelectionChanged) {
        onSelectionChanged();
    }
}

void SiteSwapTableView::keyPressEvent(QKeyEvent* event) {
    if (toggleCurrentViewOnSpace(*event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    // A modifier alone is no key press of its own: it waits for the key it modifies.
    const bool modifierAlone = key == Qt::Key_Shift || key == Qt::Key_Control ||
                               key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr ||
                               key == Qt::Key_CapsLock;
    if (modifierAlone) {
        event->ignore();
        return;
    }
    if (transitionInProgress()) {
        platform::toolkit().beep();
        event->accept();
        return;
    }
    if (key == Qt::Key_F2) {
        if (onRenameKey) {
            onRenameKey();
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        if (onDeleteKey) {
            onDeleteKey();
        }
        event->accept();
        return;
    }
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                       key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
    if (event->text().isEmpty() && !moves) {
        event->ignore();  // the panel's, or a shortcut's
        return;
    }
    QTableView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags SiteSwapTableView::selectionCommand(const QModelIndex& index,
                                                                        const QEvent* event) const {
    // A click below the last row keeps the row that plays selected.
    const QEvent::Type type = event != nullptr ? event->type() : QEvent::None;
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       (type == QEvent::MouseButtonRelease && pressedBelowRows_);
    if (click && !index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, event);
}

int SiteSwapTableView::rowUnder(const QMouseEvent& event) const {
    return rowAt(static_cast<int>(event.position().y()));
}

bool SiteSwapTableView::acceptPress(QMouseEvent* event) {
    // Any button: a right or middle press would select a row as well.
    if (transitionInProgress()) {
        platform::toolkit().beep();
        event->accept();
        return false;
    }
    const int row = rowUnder(*event);
    pressedBelowRows_ = row == -1;
    if (event->button() != Qt::LeftButton) {
        return true;
    }
    if (row != -1) {
        selectRow(row);
    }
    tracking_ = true;
    changedWhileTracking_ = false;
    return true;
}

void SiteSwapTableView::mousePressEvent(QMouseEvent* event) {
    if (acceptPress(event)) {
        QTableView::mousePressEvent(event);
    }
}

// The second press of a double-click gets the same treatment as the first; a refused one
// sends no double action.
void SiteSwapTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (acceptPress(event)) {
        QTableView::mouseDoubleClickEvent(event);
    }
}

// The row pressed was selected, and so applied, at the press: its move needs no drag
// object, and none is made. So it moves the same way on every platform, also where the
// window system runs no drag loop at all.
void SiteSwapTableView::startDrag(Qt::DropActions supportedActions) {
    const int row = selectedRow();
    if (row < 0 || !(supportedActions & Qt::MoveAction)) {
        return;
    }
    movingRow_ = QPersistentModelIndex(model()->index(row, 0));
}

void SiteSwapTableView::mouseMoveEvent(QMouseEvent* event) {
    if (!isMovingRow()) {
        QTableView::mouseMoveEvent(event);  // may start the drag
        if (!isMovingRow()) {
            return;
        }
    }
    selectRowQuietly(rowUnder(*event));
    event->accept();
}

void SiteSwapTableView::dropMovingRow(int targetRow) {
    const int from = movingRow_.row();
    movingRow_ = QPersistentModelIndex();
    quietly([&] {
        if (targetRow < 0 || targetRow == from) {
            selectRow(from);  // nothing moves, and the row shown stays selected
            return;
        }
        // The view already shows the moved row: the press applied it.
        model()->moveRows(QModelIndex(), from, 1, QModelIndex(),
                          targetRow > from ? targetRow + 1 : targetRow);
        selectRow(targetRow);
    });
}

void SiteSwapTableView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !tracking_) {
        return;
    }
    tracking_ = false;
    if (isMovingRow() && onDropOutside &&
        !viewport()->rect().contains(event->position().toPoint())) {
        const int row = movingRow_.row();
        dropMovingRow(-1);
        onDropOutside(row, event->globalPosition().toPoint());
        return;
    }
    if (isMovingRow()) {
        dropMovingRow(rowUnder(*event));
        return;
    }
    if (changedWhileTracking_) {
        changedWhileTracking_ = false;
        if (onSelectionChanged) {
            onSelectionChanged();
        }
    }
}
