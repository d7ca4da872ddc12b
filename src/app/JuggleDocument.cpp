#include "app/JuggleDocument.h"

#include <QMenuBar>

#include "app/AppDelegate.h"
#include "app/SiteSwapWindowController.h"
#include "platform/qt/ViewWidget.h"
#include "view/JuggleView.h"

JuggleDocument::JuggleDocument(AppDelegate& delegate) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(windowNibName());
    delegate.installMenus(*this);
    auto view = std::make_unique<JuggleView>(Rect{{0.0f, 0.0f}, kViewWidth, kViewHeight});
    viewWidget_ = new platform::qt::ViewWidget(std::move(view), this);
    setCentralWidget(viewWidget_);
    // Room for a pattern: a window shrunk to a sliver would show white until fitted again.
    viewWidget_->setMinimumSize(kMinViewWidth, kMinViewHeight);
    // Named after the list entry it plays, where that has a title.
    viewWidget_->setTitleNamer([this, &delegate](const std::string& title) {
        const std::shared_ptr<SiteSwap> shown = this->view().siteSwap();
        const QString named = shown != nullptr
                                  ? delegate.siteSwapController().titleForPattern(shown.get())
                                  : QString();
        return named.isEmpty() ? QString::fromStdString(title) : named;
    });
    // The view is the window's first responder: keys go to it.
    viewWidget_->setFocus();
    resize(kViewWidth, kViewHeight + menuBar()->sizeHint().height());
}

JuggleDocument::~JuggleDocument() = default;

void JuggleDocument::showTitle() {
    viewWidget_->showTitle();
}

JuggleView& JuggleDocument::view() const {
    return static_cast<JuggleView&>(viewWidget_->view());
}

std::optional<QByteArray> JuggleDocument::dataRepresentationOfType(const QString&) const {
    return std::nullopt;
}

bool JuggleDocument::loadDataRepresentation(const QByteArray&, const QString&) {
    return true;
}
