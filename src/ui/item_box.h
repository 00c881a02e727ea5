// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An editable drop-down list whose items stand for numbers. Text typed into
// it selects no item, even text that spells one; choosing from the list, or
// selecting by value, selects again.

#include <QComboBox>
#include <optional>
#include <utility>

namespace vkr::ui {

class ItemBox : public QComboBox {
  public:
    explicit ItemBox(QWidget* parent);

    void addValue(const QString& caption, int value) { addItem(caption, value); }
    // The item of that value, or none (and no text) when no item has it.
    void select(int value);
    // The value of the selected item; none when nothing is selected or the
    // player has typed since.
    std::optional<int> selectedValue() const;

  private:
    bool typed_ = false;
};

}  // namespace vkr::ui
