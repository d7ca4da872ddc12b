#include "app/AppDelegate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QUndoStack>
#include <cstdio>

#include "app/ControlsWindowController.h"
#include "app/DiagramWindowController.h"
#include "app/ExportAnimation.h"
#include "app/GeneratorWindowController.h"
#include "app/JuggleDocument.h"
#include "app/PanelController.h"
#include "app/PanelWindow.h"
#include "app/PracticeMenu.h"
#include "app/RoutineWindowController.h"
#include "app/SettingsWindowController.h"
#include "app/SiteSwapTableView.h"
#include "app/SiteSwapWindowController.h"
#include "platform/qt/ViewWidget.h"
#include "view/JuggleView.h"

// After the tab, the menu's shortcut column: the key is no shortcut of the item.
const QString AppDelegate::kPlayTitle = QStringLiteral("Play\tSpace");
const QString AppDelegate::kPauseTitle = QStringLiteral("Pause\tSpace");

AppDelegate::AppDelegate() {
    // Spelled out: a standard key such as QKeySequence::Close gives only its platform's
    // first binding (Ctrl+F4 here), not Ctrl+W.
    auto action = [this](const QString& title, const QKeySequence& keys, auto handler) {
        auto* item = new QAction(title, this);
        item->setShortcut(keys);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    newItem_ = action(QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N),
                      [this] { newDocument(); });
    openItem_ = action(QStringLiteral("Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                       [this] { openDocumentWithDialog(); });
    closeItem_ = action(QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] {
        if (auto* document = qobject_cast<QMainWindow*>(QApplication::activeWindow())) {
            document->close();
        } else if (JuggleDocument* current = currentDocument()) {
            current->close();
        }
    });
    quitItem_ =
        action(QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { quit(); });
    exportItem_ =
        action(QStringLiteral("Export Animation..."), QKeySequence(Qt::CTRL | Qt::Key_E),
               [] { exportAnimation(JuggleView::currentView(), QApplication::activeWindow()); });
    playPauseItem_ = action(kPlayTitle, QKeySequence(), [this] { playPause(); });
    stepForwardItem_ = action(QStringLiteral("Step Forward"), QKeySequence(Qt::Key_Right),
                              [this] { stepForward(); });
    stepBackItem_ =
        action(QStringLiteral("Step Back"), QKeySequence(Qt::Key_Left), [this] { stepBack(); });
    zoomToFitItem_ = action(QStringLiteral("Zoom to Fit"), QKeySequence(Qt::CTRL | Qt::Key_0),
                            [this] { zoomToFit(); });
    showJugglerItem_ = action(QStringLiteral("Show Juggler"), QKeySequence(), [this] {
        const bool shown = !JuggleView::jugglerInWindows();
        SettingsWindowController::sharedWindowController().setShowJuggler(shown);
        showJugglerItem_->setChecked(shown);
    });
    showJugglerItem_->setCheckable(true);
    showSiteSwapsItem_ = action(QStringLiteral("Siteswaps"), QKeySequence(Qt::CTRL | Qt::Key_1),
                                [this] { showSiteSwaps(); });
    showControlsItem_ = action(QStringLiteral("Controls"), QKeySequence(Qt::CTRL | Qt::Key_2),
                               [this] { showControls(); });
    showSettingsItem_ = action(QStringLiteral("Settings"), QKeySequence(Qt::CTRL | Qt::Key_3),
                               [this] { showSettings(); });
    showDiagramItem_ = action(QStringLiteral("Diagram"), QKeySequence(Qt::CTRL | Qt::Key_4),
                              [this] { showDiagram(); });
    showGeneratorItem_ = action(QStringLiteral("Generator"), QKeySequence(Qt::CTRL | Qt::Key_5),
                                [this] { showGenerator(); });
    showRoutineItem_ = action(QStringLiteral("Routine"), QKeySequence(Qt::CTRL | Qt::Key_6),
                              [this] { showRoutine(); });
    addToRoutineItem_ =
        action(QStringLiteral("Add to Routine"), QKeySequence(Qt::CTRL | Qt::Key_R),
               [] { RoutineWindowController::sharedWindowController().addFromList(); });

    importPatternsItem_ =
        action(QStringLiteral("Import Patterns..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
               [this] { importPatternsWithDialog(); });
    exportListItem_ = action(QStringLiteral("Export List..."), QKeySequence(),
                             [this] { exportListWithDialog(); });

    JuggleView::setFitsEachPattern(
        QSettings().value(QStringLiteral("fitEachPattern"), false).toBool());
    SettingsWindowController::restorePractice();
    practiceMenu_ = new PracticeMenu(this);
    JuggleView::setJugglerInWindows(SettingsWindowController::showsJuggler());
    showJugglerItem_->setChecked(JuggleView::jugglerInWindows());
    siteSwapController_ = std::make_unique<SiteSwapWindowController>();
    QUndoStack& undo = siteSwapController_->undoStack();
    undoItem_ = undo.createUndoAction(this, QStringLiteral("Undo"));
    undoItem_->setShortcut(QKeySequence::Undo);
    redoItem_ = undo.createRedoAction(this, QStringLiteral("Redo"));
    redoItem_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    handStyleItem_ =
        action(QStringLiteral("Hand Style..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
               [this] { siteSwapController_->chooseStyleForSelectedEntry(); });
    // The panels take the shortcuts too, so that they work whichever window is in front;
    // the arrow keys step only where they mean nothing else.
    PanelController::setPanelActions(
        {newItem_, openItem_, closeItem_, exportItem_, quitItem_, zoomToFitItem_,
         showSiteSwapsItem_, showControlsItem_, showSettingsItem_, importPatternsItem_,
         exportListItem_, undoItem_, redoItem_, showRoutineItem_, addToRoutineItem_,
         handStyleItem_},
        {stepForwardItem_, stepBackItem_});
    // What the generator adds goes to this list.
    GeneratorWindowController::sharedWindowController().setList(siteSwapController_.get());
    RoutineWindowController::sharedWindowController().setList(siteSwapController_.get());
    // The list's rows go to the routine from their context menu too: a row's, not below the
    // rows, and not while a hand-over keeps the list still (the press was refused).
    SiteSwapTableView* listTable = siteSwapController_->siteSwapTableView();
    listTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listTable, &QWidget::customContextMenuRequested, this, [this, listTable](QPoint at) {
        const JuggleView* view = JuggleView::currentView();
        if ((view != nullptr && view->transitionInProgress()) || listTable->rowAt(at.y()) < 0) {
            return;
        }
        auto* menu = new QMenu(listTable);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(addToRoutineItem_);
        menu->popup(listTable->viewport()->mapToGlobal(at));
    });
    siteSwapController_->showWindow();
    reopenPanels();
    observer_ = observeCurrentView(UpdateControlsNotification,
                                   [this](JuggleView* view) { updatePlayPauseItem(view); });
    // The last word on the list when the run ends some other way than through quit().
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { saveAtExit(); });
}

AppDelegate::~AppDelegate() {
    observer_.reset();
    const QList<JuggleDocument*> open = documents_;
    qDeleteAll(open);
    ControlsWindowController::releaseSharedWindowController();
    SettingsWindowController::releaseSharedWindowController();
    DiagramWindowController::releaseSharedWindowController();
    GeneratorWindowController::releaseSharedWindowController();
    RoutineWindowController::releaseSharedWindowController();
}

void AppDelegate::installMenus(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({newItem_, openItem_});
    file->addSeparator();
    file->addActions({importPatternsItem_, exportListItem_});
    file->addSeparator();
    file->addAction(closeItem_);
    file->addAction(exportItem_);
    file->addSeparator();
    file->addAction(quitItem_);
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addActions({undoItem_, redoItem_});
    edit->addSeparator();
    edit->addAction(addToRoutineItem_);
    edit->addAction(handStyleItem_);
    QMenu* animation = bar->addMenu(QStringLiteral("&Animation"));
    animation->addAction(playPauseItem_);
    animation->addActions({stepForwardItem_, stepBackItem_});
    animation->addSeparator();
    animation->addAction(zoomToFitItem_);
    animation->addSeparator();
    practiceMenu_->addTo(*animation);
    animation->addAction(showJugglerItem_);
    // The Settings panel changes it too: the item shows what holds when the menu opens.
    connect(animation, &QMenu::aboutToShow, showJugglerItem_,
            [this] { showJugglerItem_->setChecked(JuggleView::jugglerInWindows()); });
    QMenu* windows = bar->addMenu(QStringLiteral("&Window"));
    windows->addActions({showSiteSwapsItem_, showControlsItem_, showSettingsItem_, showDiagramItem_,
                         showGeneratorItem_, showRoutineItem_});
    // Shortcuts reach the shared actions from every document window.
    window.addActions({newItem_,         openItem_,          closeItem_,          exportItem_,
                       quitItem_,        playPauseItem_,     stepForwardItem_,    stepBackItem_,
                       zoomToFitItem_,   showSiteSwapsItem_, showControlsItem_,   showSettingsItem_,
                       showDiagramItem_, showGeneratorItem_, importPatternsItem_, exportListItem_,
                       undoItem_,        redoItem_,          showRoutineItem_,    addToRoutineItem_,
                       handStyleItem_});
}

JuggleDocument* AppDelegate::newDocument() {
    auto* document = new JuggleDocument(*this);
    const int offset = 30 * static_cast<int>(documents_.size() % 8);
    document->move(60 + offset, 40 + offset);
    documents_.append(document);
    // Compared by address only: the window is half destroyed by then.
    connect(document, &QObject::destroyed, this, [this, document] { documentClosed(document); });
    document->show();
    document->raise();
    document->activateWindow();
    // A display without a window manager never activates the window: the new window is the
    // one the user works in all the same, so it becomes main by hand.
    QPointer<JuggleDocument> shown(document);
    QMetaObject::invokeMethod(
        this,
        [shown] {
            if (shown && !shown->isActiveWindow()) {
                shown->viewWidget().becomeMain();
            }
        },
        Qt::QueuedConnection);
    return document;
}

JuggleDocument* AppDelegate::openDocument(const QString&) {
    JuggleDocument* document = newDocument();
    document->loadDataRepresentation(QByteArray(), QString());
    return document;
}

void AppDelegate::openDocumentWithDialog() {
    const QString path = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"));
    if (!path.isEmpty()) {
        openDocument(path);
    }
}

JuggleDocument* AppDelegate::currentDocument() const {
    const JuggleView* view = JuggleView::currentView();
    for (JuggleDocument* document : documents_) {
        if (&document->view() == view) {
            return document;
        }
    }
    return nullptr;
}

void AppDelegate::documentClosed(JuggleDocument* document) {
    documents_.removeAll(document);
    if (documents_.isEmpty() && quitWhenLastDocumentCloses_ && !quitting_) {
        // Off the stack of the closing window's destruction.
        QMetaObject::invokeMethod(
            this, [this] { quit(); }, Qt::QueuedConnection);
    }
}

void AppDelegate::showControls() {
    ControlsWindowController::sharedWindowController().showWindow();
}

void AppDelegate::showSettings() {
    SettingsWindowController::sharedWindowController().showWindow();
}

void AppDelegate::showDiagram() {
    DiagramWindowController::sharedWindowController().showWindow();
}

void AppDelegate::showRoutine() {
    RoutineWindowController::sharedWindowController().showWindow();
}

void AppDelegate::showGenerator() {
    GeneratorWindowController::sharedWindowController().showWindow();
}

void AppDelegate::showSiteSwaps() {
    siteSwapController_->showWindow();
}

void AppDelegate::playPause() {
    if (JuggleView* view = JuggleView::currentView()) {
        view->setIsPlaying(!view->isPlaying());
    }
}

void AppDelegate::stepForward() {
    if (ControlsWindowController::stepCurrentView(true) == nullptr) {
        return;
    }
    if (JuggleDocument* document = currentDocument()) {
        document->activateWindow();
    }
}

void AppDelegate::stepBack() {
    ControlsWindowController::stepCurrentView(false);
}

void AppDelegate::zoomToFit() {
    if (JuggleView* view = JuggleView::currentView()) {
        view->zoomToFit();
    }
}

void AppDelegate::updatePlayPauseItem(JuggleView* view) {
    const bool playing = view != nullptr && view->isPlaying();
    playPauseItem_->setText(playing ? kPauseTitle : kPlayTitle);
    stepForwardItem_->setShortcut(QKeySequence(Qt::Key_Right));
    stepBackItem_->setShortcut(QKeySequence(Qt::Key_Left));
}

void AppDelegate::importPatternsWithDialog() {
    const QString path = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QStringLiteral("Import Patterns"), QDir::homePath(),
        QStringLiteral("Pattern files (*.jm *.jml *.juggle *.txt);;All files (*)"));
    if (!path.isEmpty()) {
        importPatterns(path);
    }
}

void AppDelegate::importPatterns(const QString& path) {
    // Shown only when the import lasts; Cancel adds nothing at all.
    QProgressDialog progress(QStringLiteral("Importing %1...").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow());
    // Nothing else changes the list meanwhile.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(kImportProgressDelayMs);
    const auto imported = siteSwapController_->importPatterns(path, [&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);  // a modal dialog runs the events: Cancel is heard
        return !progress.wasCanceled();
    });
    progress.reset();
    siteSwapController_->inform(SiteSwapWindowController::describe(imported, path), !imported);
}

void AppDelegate::exportListWithDialog() {
    const QString plain = QStringLiteral("Plain text (*.txt)");
    const QString listFile =
        QStringLiteral("Siteswap list with titles, styles and routines (*.juggle)");
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Export List"),
                       QDir(QDir::homePath()).filePath(QStringLiteral("Siteswaps")),
                       plain + QStringLiteral(";;") + listFile + QStringLiteral(";;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending takes the chosen type's, before the overwrite question.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == plain      ? QStringLiteral("txt")
                                : filter == listFile ? QStringLiteral("juggle")
                                                     : QString());
    });
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        exportList(dialog.selectedFiles().constFirst());
    }
}

void AppDelegate::exportList(const QString& path) {
    if (const Result<> exported = siteSwapController_->exportList(path); !exported) {
        siteSwapController_->inform(
            QStringLiteral("The list could not be exported to %1: %2.")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(exported.why())),
            true);
    }
}

void AppDelegate::setConfirmQuit(std::function<bool(const QString&)> confirm) {
    confirmQuit_ = std::move(confirm);
}

bool AppDelegate::quit() {
    if (quitting_) {
        return true;
    }
    if (const Result<> saved = siteSwapController_->saveList(); !saved) {
        const QString message = SiteSwapWindowController::saveProblem(saved) +
                                QStringLiteral("\n\nQuit anyway and lose the changes to the list?");
        bool quitAnyway = false;
        if (confirmQuit_) {
            quitAnyway = confirmQuit_(message);
        } else {
            quitAnyway = QMessageBox::warning(nullptr, QStringLiteral("Juggle"), message,
                                              QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Cancel) == QMessageBox::Discard;
        }
        if (!quitAnyway) {
            if (documents_.isEmpty()) {
                newDocument();  // something to quit from later
            }
            return false;
        }
    }
    quitting_ = true;
    siteSwapController_->window()->saveFrame();
    rememberOpenPanels();
    QCoreApplication::quit();
    return true;
}

void AppDelegate::saveAtExit() {
    if (!quitting_) {
        rememberOpenPanels();
    }
    if (const Result<> saved = siteSwapController_->saveList(); !saved && !quitting_) {
        std::fprintf(stderr, "juggle: %s\n",
                     qPrintable(SiteSwapWindowController::saveProblem(saved)));
    }
}

namespace {

const QString kOpenPanelsKey = QStringLiteral("OpenPanels");

// The panels that come back at the next start, by their autosave names.
template <typename Panel>
void rememberIfOpen(QStringList& open) {
    if (Panel::exists() && Panel::sharedWindowController().isVisible()) {
        open.append(Panel::sharedWindowController().window()->autosaveName());
    }
}

template <typename Panel>
void reopenIfRemembered(const QStringList& open, const QString& name) {
    if (open.contains(name)) {
        Panel::sharedWindowController().showWindow();
    }
}

}  // namespace

void AppDelegate::rememberOpenPanels() {
    QStringList open;
    rememberIfOpen<ControlsWindowController>(open);
    rememberIfOpen<SettingsWindowController>(open);
    rememberIfOpen<DiagramWindowController>(open);
    rememberIfOpen<GeneratorWindowController>(open);
    rememberIfOpen<RoutineWindowController>(open);
    QSettings().setValue(kOpenPanelsKey, open);
}

void AppDelegate::reopenPanels() {
    const QStringList open = QSettings().value(kOpenPanelsKey).toStringList();
    reopenIfRemembered<ControlsWindowController>(open, QStringLiteral("Controls"));
    reopenIfRemembered<SettingsWindowController>(open, QStringLiteral("Settings"));
    reopenIfRemembered<DiagramWindowController>(open, QStringLiteral("Diagram"));
    reopenIfRemembered<GeneratorWindowController>(open, QStringLiteral("Generator"));
    reopenIfRemembered<RoutineWindowController>(open, QStringLiteral("Routine"));
}
