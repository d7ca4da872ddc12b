/*
 * Builds the Routine panel's table, Loops field, Play button and status line over the
 * RoutineListModel owned by the list controller passed to setList. The model is looked up through
 * list_ on each call, so each method checks for a missing list. Edits go to the model, which
 * resets on every change, and the panel listens for that reset to keep the selection and refresh
 * the Loops field and status. Play builds a RoutinePattern from the entries that read without
 * refusal and hands it to the current JuggleView, or shows why it could not in the status line.
 */
#include "app/RoutineWindowController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/ListEntry.h"
#include "app/PanelPlaces.h"
#include "app/PanelWindow.h"
#include "app/RoutineListModel.h"
#include "app/SiteSwapListModel.h"
#include "app/SiteSwapTableView.h"
#include "app/SiteSwapWindowController.h"
#include "notation/TimeUnits.h"
#include "view/JuggleView.h"

RoutineWindowController::RoutineWindowController()
    : SharedPanelController(QStringLiteral("Routine"), QStringLiteral("Routine")) {}

RoutineWindowController::~RoutineWindowController() {
    // Clears the drop hook on the list's table only when that list's window is loaded, so later
    // drops cannot call into this destroyed controller.
    if (list_ != nullptr && list_->window() != nullptr) {
        list_->siteSwapTableView()->onDropOutside = nullptr;
    }
}

void RoutineWindowController::setList(SiteSwapWindowController* list) {
    list_ = list;
    if (list_ != nullptr) {
        // The list table's drops outside itself are routed here; whether the drop was taken is
        // discarded.
        list_->siteSwapTableView()->onDropOutside = [this](int row, QPoint at) {
            (void)dropFromList(row, at);
        };
    }
    if (table_ != nullptr) {
        // A table that already exists gets the new model; before the panel loads, loadWindow picks
        // it up instead.
        table_->setModel(model());
    }
}

RoutineListModel* RoutineWindowController::model() const {
    return list_ != nullptr ? &list_->routine() : nullptr;
}

void RoutineWindowController::loadWindow(PanelWindow& panel) {
    table_ = new SiteSwapTableView(&panel);
    table_->setModel(model());
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The Pattern column takes the spare width; Loops is sized to its text.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->onSelectionChanged = [this] { showSelection(); };
    table_->onDeleteKey = [this] { removeSelected(); };

    loops_ = new QSpinBox(&panel);
    loops_->setRange(1, 99);
    loops_->setPrefix(QStringLiteral("× "));
    // Without keyboard tracking, typing "12" changes the loops once when committed, not at 1 and
    // then at 12.
    loops_->setKeyboardTracking(false);
    loops_->setEnabled(false);
    QObject::connect(loops_, &QSpinBox::valueChanged, loops_, [this](int loops) {
        // The enabled check keeps showSelection's own setValue from becoming an edit; with no row
        // selected, setLoops ignores row -1.
        if (model() != nullptr && loops_->isEnabled()) {
            const int row = table_->selectedRow();
            model()->setLoops(row, loops);
        }
    });
    play_ = new QPushButton(QStringLiteral("Play"), &panel);
    QObject::connect(play_, &QPushButton::clicked, play_, [this] { play(); });
    status_ = new QLabel(&panel);
    status_->setWordWrap(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Loops"), &panel));
    controls->addWidget(loops_);
    controls->addStretch(1);
    controls->addWidget(play_);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(table_, 1);
    layout->addLayout(controls);
    layout->addWidget(status_);
    panel.resize(240, 300);
    panel.setMinimumSize(200, 200);

    if (RoutineListModel* routine = model()) {
        // Every change resets the model: the selection stays on its row where it can.
        QObject::connect(routine, &QAbstractItemModel::modelAboutToBeReset, &panel,
                         [this] { rowBeforeReset_ = table_->selectedRow(); });
        QObject::connect(routine, &QAbstractItemModel::modelReset, &panel, [this] {
            refusal_.clear();
            // A reset also drops any earlier Play refusal. If row 2 of 3 was selected and an undo
            // leaves 2 rows, row 1 is selected; with no rows left the row asked for is -1.
            table_->selectRowQuietly(std::min(rowBeforeReset_, model()->rowCount() - 1));
            showSelection();
        });
    }
    showSelection();
}

QPointF RoutineWindowController::firstTopLeftPoint() const {
    return PanelPlaces::kRoutine;
}

void RoutineWindowController::showSelection() {
    const int row = table_->selectedRow();
    const bool chosen = model() != nullptr && row >= 0 && row < model()->rowCount();
    // Off while it is set from the entry, so that showing is no change.
    loops_->setEnabled(false);
    // With no selection the field shows 1 but stays disabled.
    loops_->setValue(chosen ? model()->entries()[static_cast<std::size_t>(row)].loops : 1);
    loops_->setEnabled(chosen);
    showStatus();
}

void RoutineWindowController::showStatus() {
    // A refusal from the last Play stands in for the summary until the model resets.
    status_->setText(refusal_.isEmpty() ? summary() : refusal_);
    play_->setEnabled(model() != nullptr && model()->rowCount() > 0);
}

QString RoutineWindowController::summary() const {
    if (model() == nullptr || model()->rowCount() == 0) {
        return QStringLiteral("Drag patterns here from the list, or use Add to Routine.");
    }
    const int entries = model()->rowCount();
    const int loops = model()->totalLoops();
    // Two entries with 3 and 1 loops give "2 patterns, 4 loops".
    QString text = QStringLiteral("%1, %2").arg(
        entries == 1 ? QStringLiteral("1 pattern") : QStringLiteral("%1 patterns").arg(entries),
        loops == 1 ? QStringLiteral("1 loop") : QStringLiteral("%1 loops").arg(loops));
    // The bridges' beats count too: the length is the routine's as it plays.
    if (const Result<std::shared_ptr<RoutinePattern>> routine = build()) {
        // The built routine's duration, in time units, divided by kTimeUnitsPerBeat and rounded to
        // the nearest whole beat.
        const auto beats = static_cast<int>(
            std::lround(routine.value()->duration() / static_cast<float>(kTimeUnitsPerBeat)));
        text += QStringLiteral(", %1 beats").arg(beats);
    }
    return text;
}

namespace {

// A list entry played in a routine keeps its title and hand style.
RoutineListModel::Entry routineEntryOf(const ListEntry& entry) {
    // A new entry starts at 1 loop, with an empty last field.
    return {
        entry.siteswap.toStdString(), 1, entry.title.toStdString(), entry.style.toStdString(), {}};
}

}  // namespace

void RoutineWindowController::addFromList() {
    if (list_ == nullptr || model() == nullptr) {
        return;
    }
    const int row = list_->siteSwapTableView()->selectedRow();
    if (row >= 0 && row < list_->model().entries().size()) {
        model()->insertEntries(-1, std::vector{routineEntryOf(list_->model().entries()[row])});
    }
}

bool RoutineWindowController::dropFromList(int listRow, QPoint globalPosition) {
    // Refused when the panel is hidden, the row is out of range or the release point is outside
    // this panel's frame; model() being set means list_ is set.
    if (!isVisible() || model() == nullptr || listRow < 0 ||
        listRow >= list_->model().entries().size() ||
        !window()->frameGeometry().contains(globalPosition)) {
        return false;
    }
    // rowAt gives -1 below the last row, which insertEntries reads as the end.
    const int before = table_->rowAt(table_->viewport()->mapFromGlobal(globalPosition).y());
    model()->insertEntries(before, std::vector{routineEntryOf(list_->model().entries()[listRow])});
    // The selection set after the reset moves to the inserted entry: the new last row when
    // appended, else the row it was put at.
    table_->selectRow(before < 0 ? model()->rowCount() - 1 : before);
    return true;
}

void RoutineWindowController::practise(const QStringList& siteswaps) {
    if (model() == nullptr || siteswaps.isEmpty()) {
        return;
    }
    model()->replace(siteswaps);
    showWindow();
}

void RoutineWindowController::removeSelected() {
    const int row = table_->selectedRow();
    if (model() == nullptr || row < 0) {
        return;
    }
    model()->remove(row);
    // Removing row 3 of 4 selects the new last row, 2; removing a middle row selects the entry
    // that took its place.
    table_->selectRow(std::min(row, model()->rowCount() - 1));
}

Result<std::shared_ptr<RoutinePattern>> RoutineWindowController::build() const {
    std::vector<RoutineEntry> entries;
    if (model() != nullptr) {
        for (int row = 0; row < model()->rowCount(); ++row) {
            // Grey entries stay in the routine and are passed over.
            if (model()->refusal(row).isEmpty()) {
                const RoutineListModel::Entry& entry =
                    model()->entries()[static_cast<std::size_t>(row)];
                entries.push_back({entry.siteswap, entry.loops, entry.title, entry.style});
            }
        }
    }
    if (entries.empty()) {
        // This text ends up in "It cannot be played: …" in the status line.
        return Refusal{"the routine holds no pattern this program can show"};
    }
    // RoutinePattern::build may refuse as well; its reason is passed on unchanged.
    return RoutinePattern::build(std::move(entries));
}

void RoutineWindowController::play() {
    // With no window in front, Play does nothing and shows no message.
    JuggleView* view = JuggleView::currentView();
    if (view == nullptr) {
        return;
    }
    Result<std::shared_ptr<RoutinePattern>> routine = build();
    if (!routine) {
        refusal_ =
            QStringLiteral("It cannot be played: %1.").arg(QString::fromStdString(routine.why()));
        showStatus();
        return;
    }
    view->playRoutine(std::move(routine).value());
    view->setIsPlaying(true);
}
