// SPDX-License-Identifier: GPL-2.0-or-later
#include "zoom.h"

#include <QApplication>
#include <QProxyStyle>
#include <cmath>

#include "picture_view.h"

namespace vkr::ui {
namespace {

constexpr const char* kBaseGeometry = "vkrBaseGeometry";
constexpr const char* kBaseFontSize = "vkrBaseFontSize";
constexpr const char* kFollowsText = "vkrSizeFollowsText";
constexpr const char* kEntryHeight = "vkrEntryHeight";
constexpr const char* kZoom = "vkrZoom";

int scaled(int value, double zoom) {
    return static_cast<int>(std::lround(value * zoom));
}

QRect scaled(const QRect& r, double zoom) {
    return {scaled(r.x(), zoom), scaled(r.y(), zoom), scaled(r.width(), zoom),
            scaled(r.height(), zoom)};
}

// What a control is at zoom 1, taken the first time it is zoomed.
QRect baseGeometry(QWidget* control) {
    if (!control->property(kBaseGeometry).isValid())
        control->setProperty(kBaseGeometry, control->geometry());
    return control->property(kBaseGeometry).toRect();
}

// A font the control set for itself; the others follow the application's.
void zoomFont(QWidget* control, double zoom) {
    if (!control->testAttribute(Qt::WA_SetFont)) return;
    QFont font = control->font();
    if (!control->property(kBaseFontSize).isValid()) {
        control->setProperty(kBaseFontSize, font.pixelSize() > 0 ? font.pixelSize() : -1);
    }
    const int pixels = control->property(kBaseFontSize).toInt();
    if (pixels <= 0) return;
    font.setPixelSize(scaled(pixels, zoom));
    control->setFont(font);
}

void zoomEntries(QListWidget* list, double zoom) {
    if (!list->property(kEntryHeight).isValid()) return;
    const int height = scaled(list->property(kEntryHeight).toInt(), zoom);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(0, height));
}

// A label whose size follows its text keeps the size its text gave it, at
// the new zoom.
void zoomControl(QWidget* control, double zoom) {
    const QRect base = baseGeometry(control);
    const QVariant previous = control->property(kZoom);
    zoomFont(control, zoom);
    control->setProperty(kZoom, zoom);
    if (control->property(kFollowsText).toBool()) {
        const double by = zoom / (previous.isValid() ? previous.toDouble() : 1.0);
        control->setGeometry(scaled(base.x(), zoom), scaled(base.y(), zoom),
                             scaled(control->width(), by), scaled(control->height(), by));
    } else {
        control->setGeometry(scaled(base, zoom));
    }
    if (auto* picture = dynamic_cast<PictureView*>(control)) picture->setZoom(zoom);
    if (auto* list = qobject_cast<QListWidget*>(control)) zoomEntries(list, zoom);
}

// The controls the windows place, which bear names; the parts Qt's own
// controls are made of lay themselves out, and menus and boxes are windows
// of their own, all following the application's font.
bool isPlaced(const QWidget* control, const QWidget& window) {
    return control->window() == &window && !control->objectName().isEmpty() &&
           !control->objectName().startsWith(QLatin1String("qt_"));
}

// Sizes the style draws controls with, which would stay as they are while
// the text beside them grows.
class ZoomedStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
            case PM_ScrollBarExtent:
            case PM_ScrollBarSliderMin:
                return widget ? scaled(size, zoomOf(widget)) : size;
            default:
                return size;
        }
    }
};

// Declines the override a text box would accept for a zoom key, so that
// the window's shortcut gets it.
class ZoomKeysFirst : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        if (!isZoomKey(*static_cast<QKeyEvent*>(event))) return false;
        event->ignore();
        return true;
    }
};

}  // namespace

bool isZoomKey(const QKeyEvent& press) {
    const QKeyCombination key = press.keyCombination();
    const QKeyCombination bare(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    return press.matches(QKeySequence::ZoomIn) || press.matches(QKeySequence::ZoomOut) ||
           bare == QKeyCombination(Qt::CTRL, Qt::Key_Equal) ||
           bare == QKeyCombination(Qt::CTRL, Qt::Key_0);
}

void installZoomedStyle() {
    if (!dynamic_cast<ZoomedStyle*>(QApplication::style())) QApplication::setStyle(new ZoomedStyle);
}

void letZoomKeysPassTextBoxes(QObject* owner) {
    QApplication::instance()->installEventFilter(new ZoomKeysFirst(owner));
}

void sizeFollowsText(QLabel* label) {
    label->setProperty(kFollowsText, true);
}

void setEntryHeight(QListWidget* list, int height) {
    list->setProperty(kEntryHeight, height);
}

int entryHeight(const QListWidget* list) {
    return scaled(list->property(kEntryHeight).toInt(), zoomOf(list));
}

double zoomOf(const QWidget* control) {
    const QVariant zoom = control->window()->property(kZoom);
    return zoom.isValid() ? zoom.toDouble() : 1.0;
}

void applyZoom(QWidget& window, double zoom) {
    if (!window.property(kBaseGeometry).isValid())
        window.setProperty(kBaseGeometry, QRect(QPoint(), window.size()));
    window.setProperty(kZoom, zoom);
    window.setFixedSize(scaled(window.property(kBaseGeometry).toRect(), zoom).size());
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (isPlaced(control, window)) zoomControl(control, zoom);
    }
}

}  // namespace vkr::ui
