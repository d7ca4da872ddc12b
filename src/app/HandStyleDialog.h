#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "notation/HandStyle.h"

class QComboBox;
class QDoubleSpinBox;

// Asks for a list entry's hand style: one of the built-in styles, or the entry's own lines
// ("Custom") when it came with some, and a width and a height to scale it by.
class HandStyleDialog : public QDialog {
  public:
    // `style` is the entry's style text now (empty for the default style).
    HandStyleDialog(const QString& siteswap, const QString& style, QWidget* parent = nullptr);

    // The chosen style as text: the text given when the choice leaves the style as it was.
    QString styleText() const;

    QComboBox& styles() const { return *styles_; }
    QDoubleSpinBox& width() const { return *width_; }
    QDoubleSpinBox& height() const { return *height_; }

  private:
    QString given_;
    // What the given text reads as; none when it does not read as a style.
    std::optional<HandStyle> current_;
    // The entry's own lines, offered last as "Custom"; none when it has none.
    std::optional<HandStyle> custom_;
    QComboBox* styles_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
};
