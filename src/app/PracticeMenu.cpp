/*
 * Builds one shared set of checkable Animation-menu actions and wires each to a static
 * SettingsWindowController call, so picking an item changes the current view or the sound
 * settings, not this object. addTo hangs those same actions on a window's menu and reruns
 * showState each time that menu is about to open. The checks are therefore read back from
 * SettingsWindowController and PracticeSounds rather than tracked here.
 */
#include "app/PracticeMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/SettingsWindowController.h"
#include "view/PracticeSounds.h"

PracticeMenu::PracticeMenu(QObject* parent) : QObject(parent) {
    slowMotionGroup_ = new QActionGroup(this);
    // Titles pair with kSlowMotions by position; titles.value gives an empty title for any factor
    // past the fourth.
    const QStringList titles = {QStringLiteral("None"), QStringLiteral("1/2\u00d7"),
                                QStringLiteral("1/4\u00d7"), QStringLiteral("1/8\u00d7")};
    int index = 0;
    for (const float factor : SettingsWindowController::kSlowMotions) {
        auto* item = new QAction(titles.value(index++), slowMotionGroup_);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [factor] { SettingsWindowController::chooseSlowMotion(factor); });
        slowMotionItems_.append(item);
    }
    clicksItem_ = new QAction(QStringLiteral("Click at Each Catch"), this);
    metronomeItem_ = new QAction(QStringLiteral("Metronome"), this);
    clicksItem_->setCheckable(true);
    metronomeItem_->setCheckable(true);
    connect(clicksItem_, &QAction::triggered, this,
            [](bool on) { SettingsWindowController::setClicksAtCatches(on); });
    connect(metronomeItem_, &QAction::triggered, this,
            [](bool on) { SettingsWindowController::setMetronome(on); });
    showState();
}

void PracticeMenu::addTo(QMenu& animation) {
    QMenu* slow = animation.addMenu(QStringLiteral("Slow Motion"));
    slow->addActions(slowMotionItems_);
    animation.addActions({clicksItem_, metronomeItem_});
    connect(&animation, &QMenu::aboutToShow, this, [this] { showState(); });
}

void PracticeMenu::showState() {
    const float slowMotion = SettingsWindowController::currentSlowMotion();
    for (int i = 0; i < slowMotionItems_.size(); ++i) {
        // Exact equality: a factor that matches no offered value leaves every slow-motion item
        // unchecked.
        slowMotionItems_[i]->setChecked(SettingsWindowController::kSlowMotions[i] == slowMotion);
    }
    clicksItem_->setChecked(PracticeSounds::clicksAtCatches());
    metronomeItem_->setChecked(PracticeSounds::metronome());
}
