#include "app/GeneratorWindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/PanelPlaces.h"
#include "app/PanelWindow.h"
#include "app/RoutineWindowController.h"
#include "app/SiteSwapWindowController.h"
#include "generator/SiteSwapGenerator.h"
#include "notation/SiteSwap.h"

namespace {
constexpr int kBatchMs = 50;  // results join the list this often while a search runs
}

GeneratorWindowController::GeneratorWindowController()
    : SharedPanelController(QStringLiteral("Generator"), QStringLiteral("Generator")) {}

GeneratorWindowController::~GeneratorWindowController() {
    stopFlag_ = true;
    joinWorker();
}

void GeneratorWindowController::loadWindow(PanelWindow& panel) {
    auto spin = [&panel](int least, int most, int value) {
        auto* box = new QSpinBox(&panel);
        box->setRange(least, most);
        box->setValue(value);
        return box;
    };
    balls_ = spin(1, 35, 3);
    period_ = spin(1, 30, 3);
    highest_ = spin(0, SiteSwapGenerator::kMaxSingleCharacterThrow, 0);
    highest_->setSpecialValueText(QStringLiteral("Any"));
    multiplex_ = spin(1, 4, 1);
    state_ = new QComboBox(&panel);
    state_->addItems(
        {QStringLiteral("Ground or excited"), QStringLiteral("Ground"), QStringLiteral("Excited")});
    prime_ = new QCheckBox(QStringLiteral("Prime"), &panel);
    sync_ = new QCheckBox(QStringLiteral("Synchronous"), &panel);
    generate_ = new QPushButton(QStringLiteral("Generate"), &panel);
    generate_->setDefault(true);
    add_ = new QPushButton(QStringLiteral("Add to List"), &panel);
    add_->setEnabled(false);
    practise_ = new QPushButton(QStringLiteral("Practise These"), &panel);
    practise_->setToolTip(QStringLiteral("The selected patterns replace the routine"));
    practise_->setEnabled(false);
    results_ = new QListWidget(&panel);
    results_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    results_->setUniformItemSizes(true);  // long lists stay quick
    status_ = new QLabel(&panel);
    status_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Balls:"), balls_);
    form->addRow(QStringLiteral("Period:"), period_);
    form->addRow(QStringLiteral("Highest throw:"), highest_);
    form->addRow(QStringLiteral("State:"), state_);
    form->addRow(QStringLiteral("Multiplex:"), multiplex_);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(prime_);
    boxes->addWidget(sync_);
    form->addRow(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(generate_);
    buttons->addWidget(add_);
    buttons->addWidget(practise_);
    auto* layout = new QVBoxLayout(&panel);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(results_, 1);
    layout->addWidget(status_);
    // Wide enough that no button's text is cut, whatever the style's font.
    panel.resize(std::max(260, buttons->sizeHint().width() + 24), 470);
    panel.setMinimumSize(std::max(220, buttons->sizeHint().width() + 24), 360);

    QObject::connect(generate_, &QPushButton::clicked, &panel, [this] {
        if (isSearching()) {
            stop();
        } else {
            generate();
        }
    });
    QObject::connect(add_, &QPushButton::clicked, &panel, [this] { addSelectedToList(); });
    QObject::connect(practise_, &QPushButton::clicked, &panel, [this] { practiseSelected(); });
    // A click or the arrow keys: the row in focus plays, as in the list panel.
    QObject::connect(results_, &QListWidget::currentItemChanged, &panel,
                     [this] { playSelected(); });
    QObject::connect(results_, &QListWidget::itemSelectionChanged, &panel, [this] {
        const bool any = !results_->selectedItems().isEmpty();
        add_->setEnabled(any);
        practise_->setEnabled(any);
    });
    batchTimer_ = std::make_unique<QTimer>();
    batchTimer_->setInterval(kBatchMs);
    QObject::connect(batchTimer_.get(), &QTimer::timeout, &panel, [this] { takeFound(); });
    showStatus();
}

QPointF GeneratorWindowController::firstTopLeftPoint() const {
    return PanelPlaces::kGenerator;
}

GeneratorQuery GeneratorWindowController::query() const {
    GeneratorQuery q;
    q.balls = balls_->value();
    q.period = period_->value();
    q.maxThrow = highest_->value();
    q.state = static_cast<GeneratorQuery::State>(state_->currentIndex());
    q.prime = prime_->isChecked();
    q.sync = sync_->isChecked();
    q.multiplex = multiplex_->value();
    q.limit = kMostResults;
    return q;
}

void GeneratorWindowController::generate() {
    window();
    stopFlag_ = true;
    joinWorker();
    results_->clear();
    found_.clear();
    stopped_ = false;
    Result<SiteSwapGenerator> created = SiteSwapGenerator::create(query());
    if (!created) {
        refusal_ = QString::fromStdString(created.why());
        showStatus();
        return;
    }
    refusal_.clear();
    searched_ = true;
    stopFlag_ = false;
    finished_ = false;
    worker_ = std::thread([this, generator = std::move(created).value()]() mutable {
        generator.run(
            [this](const GeneratedPattern& p) {
                const std::lock_guard<std::mutex> lock(foundMutex_);
                found_.push_back(QString::fromStdString(p.siteswap));
                return true;
            },
            &stopFlag_);
        finished_ = true;
    });
    batchTimer_->start();
    showStatus();
}

void GeneratorWindowController::stop() {
    if (!isSearching()) {
        return;
    }
    stopFlag_ = true;
    stopped_ = true;
    joinWorker();
    takeFound();
}

void GeneratorWindowController::joinWorker() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void GeneratorWindowController::takeFound() {
    if (results_ == nullptr) {
        return;
    }
    const bool done = finished_;  // read before taking: nothing comes after it
    QStringList batch;
    {
        const std::lock_guard<std::mutex> lock(foundMutex_);
        batch.swap(found_);
    }
    results_->addItems(batch);
    if (done) {
        joinWorker();
        batchTimer_->stop();
    }
    showStatus();
}

void GeneratorWindowController::showStatus() {
    const int count = results_->count();
    QString text;
    if (!refusal_.isEmpty()) {
        text = refusal_;
    } else if (isSearching()) {
        text = QStringLiteral("Searching... %1 so far").arg(count);
    } else if (stopped_) {
        text = QStringLiteral("Stopped: %1 found").arg(count);
    } else if (!searched_) {
        text = QStringLiteral("Choose a size and Generate");
    } else {
        text = count >= kMostResults ? QStringLiteral("The first %1 patterns").arg(count)
               : count == 1          ? QStringLiteral("1 pattern")
                                     : QStringLiteral("%1 patterns").arg(count);
    }
    status_->setText(text);
    generate_->setText(isSearching() ? QStringLiteral("Stop") : QStringLiteral("Generate"));
}

void GeneratorWindowController::playSelected() {
    const QListWidgetItem* item = results_->currentItem();
    if (item != nullptr) {
        SiteSwapWindowController::playInCurrentView(
            SiteSwap::initWithSequence(item->text().toStdString()));
    }
}

QStringList GeneratorWindowController::selectedResults() const {
    QStringList keys;
    for (int row = 0; row < results_->count(); ++row) {
        if (results_->item(row)->isSelected()) {
            keys.push_back(results_->item(row)->text());
        }
    }
    return keys;
}

int GeneratorWindowController::addSelectedToList() {
    return list_ != nullptr ? list_->addSiteSwaps(selectedResults()) : 0;
}

void GeneratorWindowController::practiseSelected() {
    RoutineWindowController::sharedWindowController().practise(selectedResults());
}
