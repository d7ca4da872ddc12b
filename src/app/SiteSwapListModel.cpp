/*
 * Qt list model with one column over rows_ of ListEntry, each identified by its key of siteswap,
 * style and title. Beside the rows it keeps states_, mapping each key to a State that holds a
 * refusal text or a built SiteSwap, and built_, mapping each built pattern's address back to its
 * key, so a pattern on view can be traced to its row. Patterns are built lazily in patternOf, and
 * addState, retitle and forget keep the two maps in step whenever a key is added, renamed or
 * dropped. Row changes are wrapped in the begin/end insert, remove, move or reset calls a Qt model
 * needs.
 */
#include "app/SiteSwapListModel.h"

#include <QBrush>
#include <string>

#include "notation/HandStyle.h"
#include "notation/SiteSwap.h"
#include "patterns/PeerNotation.h"

// One siteswap per row, in row order; rows that differ only in title or style give the same string
// more than once.
QStringList SiteSwapListModel::keys() const {
    QStringList keys;
    keys.reserve(rows_.size());
    for (const ListEntry& entry : rows_) {
        keys.append(entry.siteswap);
    }
    return keys;
}

// A key that is not contained answers -1 before the linear scan, which compares all three parts of
// the key.
int SiteSwapListModel::rowOf(const ListEntry::Key& key) const {
    if (!contains(key)) {
        return -1;
    }
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        const ListEntry& entry = rows_[row];
        if (entry.siteswap == key.siteswap && entry.style == key.style &&
            entry.title == key.title) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// Only patterns built or handed in through this model are in built_; any other pattern gives -1.
int SiteSwapListModel::rowShowing(const SiteSwap* pattern) const {
    const ListEntry::Key* owner = entryShowing(pattern);
    return owner == nullptr ? -1 : rowOf(*owner);
}

// The pointer points into built_ and is only good until built_ next changes.
const ListEntry::Key* SiteSwapListModel::entryShowing(const SiteSwap* pattern) const {
    const auto owner = built_.constFind(pattern);
    return owner == built_.cend() ? nullptr : &owner.value();
}

// A prebuilt pattern goes straight into built_ and into a state with no refusal; a null one leaves
// the state unbuilt and unchecked, to be laid out on the first patternOf.
void SiteSwapListModel::appendPattern(const ListEntry& entry, std::shared_ptr<SiteSwap> pattern) {
    const auto row = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    if (pattern != nullptr) {
        built_.insert(pattern.get(), entry.key());
    }
    states_.insert(entry.key(), State{QString(), std::move(pattern)});
    rows_.append(entry);
    endInsertRows();
}

// Although const, this fills states_ and built_ on first use; a refusal recorded once gives null
// from then on without another layout.
std::shared_ptr<SiteSwap> SiteSwapListModel::patternOf(const ListEntry::Key& key) const {
    const auto state = states_.find(key);
    if (state == states_.end() || !state->refusal.isEmpty()) {
        return nullptr;
    }
    if (state->pattern == nullptr) {
        // Every entry is laid out here and nowhere else, in its hand style.
        Result<std::shared_ptr<SiteSwap>> read = layOut(key);
        if (!read) {
            // A style's loop can pass the limits where the siteswap alone does not.
            state->refusal = QString::fromStdString(read.why());
            return nullptr;
        }
        // From here built_ maps the new pattern back to its key, so rowShowing can find it.
        state->pattern = std::move(read).value();
        built_.insert(state->pattern.get(), key);
    }
    return state->pattern;
}

std::shared_ptr<SiteSwap> SiteSwapListModel::patternFor(int row) const {
    return row >= 0 && row < rows_.size() ? patternOf(rows_[row].key()) : nullptr;
}

// The string is taken as a plain entry with no title or style, so rows with either are not found
// by it.
std::shared_ptr<SiteSwap> SiteSwapListModel::patternForKey(const QString& key) const {
    return patternOf(ListEntry::plain(key).key());
}

QString SiteSwapListModel::refusalFor(int row) const {
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    const auto state = states_.constFind(rows_[row].key());
    return state == states_.cend() ? QString() : state->refusal;
}

QString SiteSwapListModel::refusalForKey(const QString& key) const {
    if (const auto state = states_.constFind(ListEntry::plain(key).key());
        state != states_.cend()) {
        return state->refusal;
    }
    // Listed with a title or a style only: the first such row says why as well.
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        if (rows_[row].siteswap == key) {
            return refusalFor(static_cast<int>(row));
        }
    }
    return {};
}

// Without a style the siteswap is read alone; a style that does not parse is refused with "hand
// style: " in front, the same wording addState uses.
Result<std::shared_ptr<SiteSwap>> SiteSwapListModel::layOut(const ListEntry::Key& key) {
    const std::string text = key.siteswap.toStdString();
    if (key.style.isEmpty()) {
        return SiteSwap::read(text);
    }
    Result<HandStyle> style = HandStyle::parse(key.style.toStdString());
    if (!style) {
        return Refusal{"hand style: " + style.why()};
    }
    return SiteSwap::read(text, style.value());
}

// Checks without building: the peer-notation test, then SiteSwap::check, then the style parse,
// each only when the one before passed. The refusal stored is explainRefusal's wording of the
// first failure, and the pattern stays null for patternOf to build. Returns whether every check
// passed; passing does not promise that layOut succeeds.
bool SiteSwapListModel::addState(const ListEntry& entry) {
    const std::string text = entry.siteswap.toStdString();
    // A line for several jugglers is never read as a solo pattern, whatever its throws.
    Result<> checked = patternfile::PeerNotation::forOneJuggler(text);
    if (checked) {
        checked = SiteSwap::check(text);
    }
    if (checked && !entry.style.isEmpty()) {
        if (Result<HandStyle> style = HandStyle::parse(entry.style.toStdString()); !style) {
            checked = Refusal{"hand style: " + style.why()};
        }
    }
    const QString refusal = checked
                                ? QString()
                                : QString::fromStdString(patternfile::PeerNotation::explainRefusal(
                                      text, checked.why()));
    states_.insert(entry.key(), State{refusal, nullptr});
    return checked.ok();
}

// A key not held is ignored; a built pattern's reverse entry goes with its state. The row is left
// alone, so callers remove it themselves.
void SiteSwapListModel::forget(const ListEntry::Key& key) {
    const auto state = states_.find(key);
    if (state == states_.end()) {
        return;
    }
    if (state->pattern != nullptr) {
        built_.remove(state->pattern.get());
    }
    states_.erase(state);
}

// The whole state, pattern and refusal included, moves to the new key, and built_ is pointed at
// it, so nothing is laid out again. When from is not held, to gets a default-constructed State.
void SiteSwapListModel::retitle(const ListEntry::Key& from, const ListEntry::Key& to) {
    const State state = states_.take(from);
    if (state.pattern != nullptr) {
        built_.insert(state.pattern.get(), to);
    }
    states_.insert(to, state);
}

// Returns whether the new row passed addState's checks.
bool SiteSwapListModel::appendKey(const QString& key) {
    const auto row = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    const ListEntry entry = ListEntry::plain(key);
    const bool showable = addState(entry);
    rows_.append(entry);
    endInsertRows();
    return showable;
}

// Entries whose key is contained already are skipped. progress is called with the index at 0,
// 1000, 2000 and so on; 2500 entries give three calls. A false answer forgets every state added so
// far and returns nullopt, with the rows untouched. Otherwise all added rows go in under one
// insert notification, and the result is how many of them failed the checks.
std::optional<int> SiteSwapListModel::appendEntries(const QList<ListEntry>& entries,
                                                    const std::function<bool(int)>& progress) {
    // Building the patterns is the cost; answering every thousand keeps it out of sight.
    constexpr int kProgressEvery = 1000;
    QList<ListEntry> added;
    int unshowable = 0;
    states_.reserve(states_.size() + entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(static_cast<int>(i))) {
            for (const ListEntry& entry : added) {
                forget(entry.key());
            }
            return std::nullopt;
        }
        ListEntry entry = entries[i];
        if (!contains(entry.key())) {
            unshowable += addState(entry) ? 0 : 1;
            // A text equal to the siteswap carries nothing, so it is cleared, and serialized then
            // writes no stored form for it.
            if (entry.text == entry.siteswap) {
                entry.text.clear();
            }
            added.append(std::move(entry));
        }
    }
    if (!added.isEmpty()) {
        const auto row = static_cast<int>(rows_.size());
        beginInsertRows(QModelIndex(), row, row + static_cast<int>(added.size()) - 1);
        rows_.append(added);
        endInsertRows();
    }
    return unshowable;
}

// A row out of range is ignored.
void SiteSwapListModel::removeKey(int row) {
    if (row < 0 || row >= rows_.size()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    forget(rows_.takeAt(row).key());
    endRemoveRows();
}

// True when the title leaves the key as it was; false for a row out of range or a title that would
// give the key of an entry held already. The state moves with the title, so the built pattern is
// kept.
bool SiteSwapListModel::setTitle(int row, const QString& title) {
    if (row < 0 || row >= rows_.size()) {
        return false;
    }
    ListEntry renamed = rows_[row];
    renamed.title = title;
    if (renamed.key() == rows_[row].key()) {
        return true;
    }
    if (contains(renamed.key())) {
        return false;
    }
    retitle(rows_[row].key(), renamed.key());
    rows_[row] = std::move(renamed);
    emit dataChanged(index(row, 0), index(row, 0));
    return true;
}

// Unlike a title, a style changes the layout, so the state is replaced instead of moved; a row out
// of range or a key held already is refused.
Result<> SiteSwapListModel::setStyle(int row, const QString& style) {
    if (row < 0 || row >= rows_.size()) {
        return Refusal{"no such row"};
    }
    ListEntry restyled = rows_[row];
    restyled.style = style;
    const ListEntry::Key key = restyled.key();
    if (key == rows_[row].key()) {
        return {};
    }
    if (contains(key)) {
        return Refusal{QStringLiteral("the list holds %1 in that style already")
                           .arg(restyled.label())
                           .toStdString()};
    }
    // Laid out now: a style can take a siteswap past the layout's limits, and then the row
    // keeps its style.
    std::shared_ptr<SiteSwap> pattern;
    // A row refused already is not laid out; its new state comes from addState's checks instead. A
    // showable row is laid out in the new style first, and if that fails nothing changes.
    if (refusalFor(row).isEmpty()) {
        Result<std::shared_ptr<SiteSwap>> read = layOut(key);
        if (!read) {
            return Refusal{read.why()};
        }
        pattern = std::move(read).value();
    }
    forget(rows_[row].key());
    if (pattern != nullptr) {
        built_.insert(pattern.get(), key);
        states_.insert(key, State{QString(), std::move(pattern)});
    } else {
        // addState judges the new style afresh, so the row may become showable or stay refused.
        addState(restyled);
    }
    rows_[row] = std::move(restyled);
    emit dataChanged(index(row, 0), index(row, 0));
    return {};
}

// Replaces every row with one model reset while keeping the states of keys that stay. Each call
// takes a new mark: the first pass marks states whose keys are in the new list, the second adds
// states for new keys, and the last forgets states of old rows left unmarked.
void SiteSwapListModel::setEntries(const QList<ListEntry>& entries) {
    beginResetModel();
    // Marks instead of a set of the new list: one lookup an entry either way.
    const quint64 mark = ++setEntriesCount_;
    for (const ListEntry& entry : entries) {
        if (const auto state = states_.find(entry.key()); state != states_.end()) {
            state->listed = mark;
        }
    }
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const ListEntry::Key key = entries[row].key();
        if (contains(key)) {
            continue;
        }
        // Renamed in its row (the undo of a new title): the same pattern goes on.
        const ListEntry::Key was = row < rows_.size() ? rows_[row].key() : ListEntry::Key{};
        const auto state = states_.constFind(was);
        if (state != states_.cend() && state->listed != mark && was.siteswap == key.siteswap &&
            was.style == key.style) {
            retitle(was, key);
        } else {
            addState(entries[row]);
        }
        // Marks the new key so the last pass keeps it; retitle or addState has just inserted its
        // state.
        states_[key].listed = mark;
    }
    for (const ListEntry& gone : rows_) {
        if (const auto state = states_.constFind(gone.key());
            state != states_.cend() && state->listed != mark) {
            forget(gone.key());
        }
    }
    rows_ = entries;
    endResetModel();
}

void SiteSwapListModel::setKeys(const QStringList& keys) {
    QList<ListEntry> entries;
    entries.reserve(keys.size());
    for (const QString& key : keys) {
        entries.append(ListEntry::plain(key));
    }
    setEntries(entries);
}

// A flat list: any valid parent has no children.
int SiteSwapListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SiteSwapListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

// ToolTipRole and ForegroundRole read refusals from states_ only and never lay out a pattern, so a
// row shows gray only for a refusal known so far, from addState or from a layout already tried.
QVariant SiteSwapListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const ListEntry& entry = rows_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return entry.label();
        case Qt::ToolTipRole: {
            // The whole text, for rows wider than the panel; this program's spelling of an
            // imported one; the style; why, for what cannot be shown.
            QString tip = entry.siteswap;
            if (!entry.text.isEmpty()) {
                tip = QStringLiteral("%1\n%2: how this program writes it")
                          .arg(entry.text, entry.siteswap);
            }
            if (!entry.title.isEmpty()) {
                tip = QStringLiteral("%1\n%2").arg(entry.title, tip);
            }
            if (!entry.style.isEmpty()) {
                tip += QStringLiteral("\nHand style: %1").arg(entry.style);
            }
            const QString refusal = refusalFor(index.row());
            return refusal.isEmpty() ? tip : QStringLiteral("%1\n%2").arg(tip, refusal);
        }
        case Qt::ForegroundRole:
            if (!refusalFor(index.row()).isEmpty()) {
                return QBrush(Qt::gray);
            }
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags SiteSwapListModel::flags(const QModelIndex& index) const {
    // A row is dropped between rows, never onto one.
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

bool SiteSwapListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                 const QModelIndex& destinationParent, int destinationChild) {
    const auto size = static_cast<int>(rows_.size());
    const bool inside = !sourceParent.isValid() && !destinationParent.isValid() && count > 0 &&
                        sourceRow >= 0 && sourceRow + count <= size && destinationChild >= 0 &&
                        destinationChild <= size;
    // A block put back where it stands is no move (and Qt refuses to begin one).
    if (!inside || (destinationChild >= sourceRow && destinationChild <= sourceRow + count)) {
        return false;
    }
    beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(), destinationChild);
    // destinationChild counts rows before the block is taken out.
    const int landsAt = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    const QList<ListEntry> block = rows_.mid(sourceRow, count);
    rows_.remove(sourceRow, count);
    for (int offset = 0; offset < count; ++offset) {
        rows_.insert(landsAt + offset, block[offset]);
    }
    endMoveRows();
    return true;
}
