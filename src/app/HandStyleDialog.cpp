#include "app/HandStyleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

namespace {

constexpr double kLeastScale = 0.25;
constexpr double kMostScale = 4.0;
constexpr double kScaleStep = 0.25;

QDoubleSpinBox* scaleBox(const QString& name, double value, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // A stored scale outside the usual range is shown as it is, not clamped on OK.
    box->setRange(std::min(kLeastScale, value), std::max(kMostScale, value));
    box->setSingleStep(kScaleStep);
    box->setDecimals(2);
    box->setValue(value);
    return box;
}

}  // namespace

HandStyleDialog::HandStyleDialog(const QString& siteswap, const QString& style, QWidget* parent)
    : QDialog(parent), given_(style) {
    setObjectName(QStringLiteral("HandStyleDialog"));
    setWindowTitle(QStringLiteral("Hand Style"));

    const std::vector<HandStyle>& builtIns = HandStyle::builtIns();
    int chosen = 0;
    if (Result<HandStyle> read = HandStyle::parse(style.toStdString())) {
        current_ = std::move(read).value();
        const auto found = std::find_if(builtIns.begin(), builtIns.end(), [&](const HandStyle& s) {
            return s.scaled(current_->width(), current_->height()) == *current_;
        });
        if (found != builtIns.end()) {
            chosen = static_cast<int>(found - builtIns.begin());
        } else {
            custom_ = current_;
        }
    }
    styles_ = new QComboBox(this);
    styles_->setObjectName(QStringLiteral("styles"));
    for (const HandStyle& s : builtIns) {
        styles_->addItem(QString::fromStdString(s.name()));
    }
    // Lines the entry came with (or text that reads as no style) stay unless another is picked.
    if (custom_ || !current_) {
        const bool named = custom_ && custom_->name() != "Custom";
        styles_->addItem(named ? QStringLiteral("Custom: %1").arg(custom_->name().c_str())
                               : QStringLiteral("Custom"));
        styles_->setItemData(styles_->count() - 1, style, Qt::ToolTipRole);
        chosen = styles_->count() - 1;
    }
    styles_->setCurrentIndex(chosen);
    width_ = scaleBox(QStringLiteral("width"), current_ ? current_->width() : 1.0, this);
    height_ = scaleBox(QStringLiteral("height"), current_ ? current_->height() : 1.0, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Style:"), styles_);
    form->addRow(QStringLiteral("Width:"), width_);
    form->addRow(QStringLiteral("Height:"), height_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("How the hands move in %1:").arg(siteswap), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString HandStyleDialog::styleText() const {
    const auto index = static_cast<std::size_t>(styles_->currentIndex());
    const std::vector<HandStyle>& builtIns = HandStyle::builtIns();
    if (index >= builtIns.size() && !custom_) {
        return given_;  // text that reads as no style, kept as it came
    }
    const HandStyle& base = index < builtIns.size() ? builtIns[index] : *custom_;
    const HandStyle chosen =
        base.scaled(static_cast<float>(width_->value()), static_cast<float>(height_->value()));
    // The entry's own spelling of the same style stays: it is what makes the entry.
    if (current_ && chosen == *current_) {
        return given_;
    }
    return QString::fromStdString(chosen.text());
}
