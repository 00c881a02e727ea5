// SPDX-License-Identifier: GPL-2.0-or-later
#include "item_box.h"

#include <QLineEdit>

namespace vkr::ui {

// Tracks whether the shown text still stands for an item: typing sets typed_, while picking an
// entry or calling select clears it.
ItemBox::ItemBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // textEdited fires for the user's edits but not for text set by code.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(this, &QComboBox::activated, this, [this] { typed_ = false; });
}

void ItemBox::select(int value) {
    const int index = findData(value);
    setCurrentIndex(index);
    if (index < 0) setEditText(QString());
    typed_ = false;
}

std::optional<int> ItemBox::selectedValue() const {
    if (typed_ || currentIndex() < 0) return std::nullopt;
    return itemData(currentIndex()).toInt();
}

}  // namespace vkr::ui
