#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "patterns/RoutineItem.h"

class QUndoStack;

// The routine the Routine panel edits: its entries in playing order, each a siteswap and its
// loops (two columns), kept with the list in the list file. Every edit is one named step of
// the list's undo stack. An entry whose siteswap the program cannot show stays, grey, with
// its reason. Routines read beyond the first are kept as they came and written back.
class RoutineListModel : public QAbstractTableModel {
  public:
    using Routine = patternfile::RoutineItem;
    using Entry = patternfile::RoutineItem::Entry;

    explicit RoutineListModel(QUndoStack& undoStack, QObject* parent = nullptr);

    const Routine& routine() const { return routines_.front(); }
    const std::vector<Entry>& entries() const { return routine().entries; }
    // What the list file keeps: every routine, the edited one first unless it is empty (so a
    // list without a routine is written as before).
    std::vector<Routine> routinesToKeep() const;
    // The routines read from the list file; not a step to undo.
    void setRoutines(std::vector<Routine> routines);
    // Why an entry's siteswap cannot be shown; empty when it can.
    QString refusal(int row) const;
    int totalLoops() const;

    // Called after every change, undo and redo included (the list is then saved).
    std::function<void()> onChanged;

    // --- edits, each one step to undo
    // Puts entries (1 loop each) before `row` (the end for -1).
    void insert(int row, const QStringList& siteswaps);
    // The same for entries that carry a title or a hand style (1 loop each).
    void insertEntries(int row, std::vector<Entry> added);
    void remove(int row);
    // Clamped to 1 to 99; a run of changes to one entry's loops is one step.
    void setLoops(int row, int loops);
    // The routine's entries replaced by these, 1 loop each.
    void replace(const QStringList& siteswaps);

    // Puts a routine back as it was (undo and redo).
    void restore(const Routine& routine);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // A move of one entry is one step to undo.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

  private:
    // Makes `after` the routine, as one step named `text`; `mergeRow` >= 0 merges the step
    // with the one before when that set the same entry's loops.
    void change(Routine after, const QString& text, int mergeRow = -1);
    void readRefusals();

    QUndoStack& undoStack_;
    std::vector<Routine> routines_;  // never empty
    QStringList refusals_;           // by row
};
