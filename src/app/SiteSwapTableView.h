#pragma once

#include <QPersistentModelIndex>
#include <QTableView>
#include <functional>

// The list panel's table. Presses of any button and keys but space are refused with a beep
// while a transition is in progress; a press on a row selects and applies it at once.
// Dragging a row moves it (an internal move: the row lands where the button is released,
// through the model's moveRows). The user's selection changes reach the panel through
// onSelectionChanged: at once from the keys and clicks, at the release for a drag that
// began below the rows. Changes the program makes itself, quietly, are not reported.
class SiteSwapTableView : public QTableView {
  public:
    explicit SiteSwapTableView(QWidget* parent = nullptr);

    std::function<void()> onSelectionChanged;
    std::function<void()> onDeleteKey;  // Delete or Backspace
    std::function<void()> onRenameKey;  // F2
    // A row dragged out of the table and released at a point of the screen: it stays in its
    // place, and this may take it elsewhere (the routine).
    std::function<void(int row, QPoint globalPosition)> onDropOutside;

    int selectedRow() const;
    // Selects one row, or none for -1; reported as any change.
    void selectRow(int row);
    // The same without reporting it.
    void selectRowQuietly(int row);
    // Runs `change` (of the list, of the selection) without reporting selection changes.
    void quietly(const std::function<void()>& change);
    // A row is being dragged: the release moves it.
    bool isMovingRow() const { return movingRow_.isValid(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    // The shared part of a press: false when the press was refused.
    bool acceptPress(QMouseEvent* event);
    // Ends a row's drag over `targetRow` (-1: over no row, which moves nothing).
    void dropMovingRow(int targetRow);
    int rowUnder(const QMouseEvent& event) const;

    bool tracking_ = false;  // the left button went down in the table and is still down
    bool changedWhileTracking_ = false;
    bool pressedBelowRows_ = false;  // the latest press hit no row
    QPersistentModelIndex movingRow_;
    int quiet_ = 0;
};
