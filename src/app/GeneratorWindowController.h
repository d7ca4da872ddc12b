#pragma once

#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "app/PanelController.h"
#include "generator/GeneratorQuery.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class SiteSwapWindowController;

// The Generator panel: balls, period, highest throw, ground or excited, prime, pairs and
// multiplexes; every pattern of that size, one per rotation. The search runs on a thread of
// its own and its results join the list in batches, so no window waits; Stop ends it.
// The result clicked or reached with the arrow keys plays in the window in front, with a hand-over
// as the list does; Add to List appends the selected ones to the list as one change that can be
// undone; Practise These makes them the routine.
class GeneratorWindowController : public SharedPanelController<GeneratorWindowController> {
  public:
    // The most results one search shows: the list stays quick to scroll.
    static constexpr int64_t kMostResults = 100000;

    ~GeneratorWindowController() override;

    // The list panel that Add to List appends to (the application's; none in some tests).
    void setList(SiteSwapWindowController* list) { list_ = list; }

    // The query the controls describe.
    GeneratorQuery query() const;
    // Starts a search with the controls' query, ending the one running.
    void generate();
    // Ends the search running, keeping what it found.
    void stop();
    bool isSearching() const { return worker_.joinable() && !finished_; }
    // Moves what the search has found so far into the results list.
    void takeFound();
    // Plays the selected result in the window in front.
    void playSelected();
    // Appends the selected results to the list; how many were new.
    int addSelectedToList();
    // The routine becomes the selected results, in the order shown (it is replaced, as one
    // change that can be undone), and the Routine panel comes forward.
    void practiseSelected();

    // The controls, the panel loaded first if need be.
    QSpinBox* ballsField() { return window() != nullptr ? balls_ : nullptr; }
    QSpinBox* periodField() { return window() != nullptr ? period_ : nullptr; }
    QSpinBox* highestField() { return window() != nullptr ? highest_ : nullptr; }
    QComboBox* stateMenu() { return window() != nullptr ? state_ : nullptr; }
    QCheckBox* primeBox() { return window() != nullptr ? prime_ : nullptr; }
    QCheckBox* syncBox() { return window() != nullptr ? sync_ : nullptr; }
    QSpinBox* multiplexField() { return window() != nullptr ? multiplex_ : nullptr; }
    QPushButton* generateButton() { return window() != nullptr ? generate_ : nullptr; }
    QPushButton* addButton() { return window() != nullptr ? add_ : nullptr; }
    QPushButton* practiseButton() { return window() != nullptr ? practise_ : nullptr; }
    QListWidget* results() { return window() != nullptr ? results_ : nullptr; }
    QLabel* status() { return window() != nullptr ? status_ : nullptr; }

  private:
    friend SharedPanelController<GeneratorWindowController>;
    GeneratorWindowController();
    void loadWindow(PanelWindow& panel) override;
    QPointF firstTopLeftPoint() const override;
    void joinWorker();
    void showStatus();
    QStringList selectedResults() const;

    SiteSwapWindowController* list_ = nullptr;

    QSpinBox* balls_ = nullptr;
    QSpinBox* period_ = nullptr;
    QSpinBox* highest_ = nullptr;
    QComboBox* state_ = nullptr;
    QCheckBox* prime_ = nullptr;
    QCheckBox* sync_ = nullptr;
    QSpinBox* multiplex_ = nullptr;
    QPushButton* generate_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* practise_ = nullptr;
    QListWidget* results_ = nullptr;
    QLabel* status_ = nullptr;
    std::unique_ptr<QTimer> batchTimer_;

    // Shared with the search's thread.
    std::thread worker_;
    std::atomic<bool> stopFlag_{false};
    std::atomic<bool> finished_{true};
    std::mutex foundMutex_;
    QStringList found_;  // found and not yet shown, under foundMutex_
    QString refusal_;    // why the last search was refused; empty when it ran
    bool stopped_ = false;
    bool searched_ = false;
};
