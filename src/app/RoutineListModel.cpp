/*
 * Holds a list of routines whose first element is the one being edited, and turns each edit into a
 * pair of whole-routine snapshots on the shared QUndoStack. Each public edit copies the routine,
 * alters the copy and passes it to change, which applies it at once through restore and then
 * pushes a RoutineChange. Undo and redo call restore with the stored snapshot. restore resets the
 * model, rereads which siteswaps SiteSwap::read rejects into refusals_ (one string per row), and
 * calls onChanged. The table shows two columns, the entry's title or siteswap and its loop count,
 * and accepts only single-row moves.
 */
#include "app/RoutineListModel.h"

#include <QBrush>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <utility>

#include "notation/SiteSwap.h"

namespace {

constexpr int kSiteswapColumn = 0;
constexpr int kLoopsColumn = 1;

// One change of the routine, kept as the routine before and after it. The change has been
// made when it is pushed, so the first redo does nothing.
class RoutineChange : public QUndoCommand {
  public:
    using Routine = RoutineListModel::Routine;
    // mergeRow is the edited row for a loops change and -1 for every other edit; id() is derived
    // from it.
    RoutineChange(RoutineListModel& model, Routine before, Routine after, const QString& text,
                  int mergeRow)
        : QUndoCommand(text),
          model_(model),
          before_(std::move(before)),
          after_(std::move(after)),
          mergeRow_(mergeRow) {}
    void undo() override { model_.restore(before_); }
    void redo() override {
        // done_ starts true because change applies the routine before pushing, and
        // QUndoStack::push calls redo at once; this swallows that first call, so later redos
        // restore after_.
        if (done_) {
            done_ = false;
            return;
        }
        model_.restore(after_);
    }
    // Every loops change shares id 1, so the stack offers consecutive ones to mergeWith; -1 never
    // merges. The stack only asks when ids match, so the static_cast below always sees a
    // RoutineChange.
    int id() const override { return mergeRow_ >= 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const RoutineChange*>(other);
        // A merge keeps this step's before_ and takes the newer after_. Spinning row 2 from 1 to 2
        // to 3 loops is one step that undoes straight back to 1; a loops change on another row
        // starts a new step.
        if (next->mergeRow_ != mergeRow_) {
            return false;
        }
        after_ = next->after_;
        return true;
    }

  private:
    RoutineListModel& model_;
    Routine before_;
    Routine after_;
    int mergeRow_;
    bool done_ = true;
};

std::vector<RoutineListModel::Entry> entriesOf(const QStringList& siteswaps) {
    std::vector<RoutineListModel::Entry> entries;
    for (const QString& siteswap : siteswaps) {
        // Each siteswap becomes an entry with 1 loop and empty title, style and last field.
        entries.push_back({siteswap.toStdString(), 1, {}, {}, {}});
    }
    return entries;
}

QString named(const QString& what, const QStringList& siteswaps) {
    // One name gives "Practise 531"; three names give "Practise 3 Siteswaps".
    return siteswaps.size() == 1
               ? QStringLiteral("%1 %2").arg(what, siteswaps.first())
               : QStringLiteral("%1 %2 Siteswaps").arg(what).arg(siteswaps.size());
}

}  // namespace

RoutineListModel::RoutineListModel(QUndoStack& undoStack, QObject* parent)
    : QAbstractTableModel(parent), undoStack_(undoStack), routines_{Routine{"Routine", {}, {}}} {}

void RoutineListModel::setRoutines(std::vector<Routine> routines) {
    beginResetModel();
    routines_ = std::move(routines);
    // An empty list from the file still gets an empty edited routine, keeping routines_ non-empty.
    if (routines_.empty()) {
        routines_.push_back(Routine{"Routine", {}, {}});
    }
    readRefusals();
    endResetModel();
}

void RoutineListModel::readRefusals() {
    refusals_.clear();
    for (const Entry& entry : entries()) {
        const Result<std::shared_ptr<SiteSwap>> read = SiteSwap::read(entry.siteswap);
        // One string per entry in row order, empty when the siteswap reads; data and refusal index
        // it by row.
        refusals_.append(read ? QString() : QString::fromStdString(read.why()));
    }
}

std::vector<RoutineListModel::Routine> RoutineListModel::routinesToKeep() const {
    const bool keepFirst = !entries().empty();
    // An edited routine with no entries is left out, so a file that had no routine is written back
    // without one; the others follow as read.
    return {routines_.begin() + (keepFirst ? 0 : 1), routines_.end()};
}

QString RoutineListModel::refusal(int row) const {
    // A row outside the list gives an empty string, the same as an entry that can be shown.
    return row >= 0 && row < refusals_.size() ? refusals_[row] : QString();
}

int RoutineListModel::totalLoops() const {
    int loops = 0;
    for (const Entry& entry : entries()) {
        loops += entry.loops;
    }
    return loops;
}

void RoutineListModel::restore(const Routine& routine) {
    beginResetModel();
    // Only the edited routine is replaced; the others in routines_ are untouched.
    routines_.front() = routine;
    readRefusals();
    endResetModel();
    if (onChanged) {
        onChanged();
    }
}

void RoutineListModel::change(Routine after, const QString& text, int mergeRow) {
    // An edit that leaves the routine equal pushes nothing. For example, asking for 150 loops on
    // an entry already at the maximum clamps back to the same value and adds no empty undo step.
    if (after == routine()) {
        return;
    }
    Routine before = routine();
    // The routine is applied before the push; RoutineChange's first redo relies on this.
    restore(after);
    undoStack_.push(new RoutineChange(*this, std::move(before), std::move(after), text, mergeRow));
}

void RoutineListModel::insert(int row, const QStringList& siteswaps) {
    insertEntries(row, entriesOf(siteswaps));
}

void RoutineListModel::insertEntries(int row, std::vector<Entry> added) {
    if (added.empty()) {
        return;
    }
    QStringList names;
    for (const Entry& entry : added) {
        // The undo step is named after each entry's title when it has one, else after its
        // siteswap.
        names.append(QString::fromStdString(entry.title.empty() ? entry.siteswap : entry.title));
    }
    Routine after = routine();
    // Out-of-range rows append. With 3 entries, row -1, row 3 and row 7 all put the new entries
    // last.
    const auto at = row < 0 || row > rowCount() ? after.entries.end() : after.entries.begin() + row;
    after.entries.insert(at, added.begin(), added.end());
    change(std::move(after), named(QStringLiteral("Add to Routine"), names));
}

void RoutineListModel::remove(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    Routine after = routine();
    const QString removed = QString::fromStdString(after.entries[row].siteswap);
    after.entries.erase(after.entries.begin() + row);
    change(std::move(after), QStringLiteral("Remove %1 from Routine").arg(removed));
}

void RoutineListModel::setLoops(int row, int loops) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    Routine after = routine();
    // Passing the row as mergeRow lets a run of changes to this entry's loops become one undo
    // step.
    after.entries[row].loops = std::clamp(loops, Routine::kMinLoops, Routine::kMaxLoops);
    change(std::move(after),
           QStringLiteral("Loops of %1").arg(QString::fromStdString(after.entries[row].siteswap)),
           row);
}

void RoutineListModel::replace(const QStringList& siteswaps) {
    Routine after = routine();
    // Only the entries are replaced; the routine's other fields stay as they were.
    after.entries = entriesOf(siteswaps);
    change(std::move(after), named(QStringLiteral("Practise"), siteswaps));
}

bool RoutineListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                const QModelIndex& destinationParent, int destinationChild) {
    const int size = rowCount();
    const bool inside = !sourceParent.isValid() && !destinationParent.isValid() && count == 1 &&
                        sourceRow >= 0 && sourceRow < size && destinationChild >= 0 &&
                        destinationChild <= size;
    // Only one row moved within the flat table is handled. Dropping it onto its own place or just
    // below it changes nothing, so it is refused instead of pushed as a step.
    if (!inside || destinationChild == sourceRow || destinationChild == sourceRow + 1) {
        return false;
    }
    Routine after = routine();
    const Entry moved = after.entries[sourceRow];
    after.entries.erase(after.entries.begin() + sourceRow);
    // destinationChild counts rows before the entry is taken out.
    const int landsAt = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    after.entries.insert(after.entries.begin() + landsAt, moved);
    // No beginMoveRows: change resets the whole model, and views pick up the new order from that
    // reset.
    change(std::move(after),
           QStringLiteral("Move %1 in Routine").arg(QString::fromStdString(moved.siteswap)));
    return true;
}

int RoutineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries().size());
}

int RoutineListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant RoutineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Entry& entry = entries()[static_cast<std::size_t>(index.row())];
    const QString siteswap = QString::fromStdString(entry.siteswap);
    const QString title = QString::fromStdString(entry.title);
    const QString why = refusal(index.row());
    switch (role) {
        case Qt::DisplayRole:
            if (index.column() == kLoopsColumn) {
                return QStringLiteral("× %1").arg(entry.loops);
            }
            // The Pattern column shows the title when there is one; the tooltip shows both title
            // and siteswap.
            return title.isEmpty() ? siteswap : title;
        case Qt::ToolTipRole: {
            const QString tip =
                title.isEmpty() ? siteswap : QStringLiteral("%1\n%2").arg(title, siteswap);
            // A refused entry adds its reason as another tooltip line and is drawn grey.
            return why.isEmpty() ? tip : QStringLiteral("%1\n%2").arg(tip, why);
        }
        case Qt::ForegroundRole:
            return why.isEmpty() ? QVariant() : QVariant(QBrush(Qt::gray));
        case Qt::TextAlignmentRole:
            return index.column() == kLoopsColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                  : QVariant();
        default:
            return {};
    }
}

QVariant RoutineListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == kSiteswapColumn ? QStringLiteral("Pattern") : QStringLiteral("Loops");
}

Qt::ItemFlags RoutineListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        // The area outside the rows accepts drops, so a row can be dropped past the last one; rows
        // can be dragged and selected but not edited.
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
