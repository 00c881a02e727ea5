// SPDX-License-Identifier: GPL-2.0-or-later
#include "timers.h"

#include "window_host.h"

namespace vkr::ui {
namespace {

// Sets up the program's timers and routes their timeouts through the host's guard, so a handler
// that throws a std::exception is reported and the event loop goes on. Work is attached with
// onTick, onArmedTick or onStepTick; the switching methods then start and stop the timers. For the
// interpreter step, stepping_ holds the wanted state, while obrab itself may run one tick longer.
void name(QTimer& timer, const char* objectName, int interval) {
    timer.setObjectName(QString::fromLatin1(objectName));
    timer.setInterval(interval);
}

}  // namespace

Timers::Timers(WindowHost& host) : host_(host) {
    name(obrab, "obrab", 3);
    obrab.setTimerType(Qt::PreciseTimer);
    name(quake, "quake", 100);
    name(slideshower, "slideshower", 3000);
    slideshower.setTimerType(Qt::PreciseTimer);  // a coarse timer fires up to 5 % early
    name(shower, "shower", 100);
    name(zagrscnr, "zagrscnr", 25);
    name(avtostartload, "avtostartload", 1);
    name(savegame, "savegame", 1);
    name(loadgame, "loadgame", 1);
    for (QTimer* oneShot : {&zagrscnr, &avtostartload, &savegame, &loadgame})
        oneShot->setTimerType(Qt::PreciseTimer);
}

void Timers::onTick(QTimer& timer, std::function<void()> work) {
    QObject::connect(&timer, &QTimer::timeout, &timer,
                     [this, work = std::move(work)] { host_.guard(work); });
}

void Timers::onArmedTick(QTimer& oneShot, std::function<void()> work) {
    QObject::connect(&oneShot, &QTimer::timeout, &oneShot,
                     [this, &oneShot, work = std::move(work)] {
                         // A QTimer repeats by default, so without this stop zagrscnr would fire
                         // again every 25 ms, even inside an event loop the work opens. It also
                         // disarms when the guard skips the work.
                         oneShot.stop();
                         host_.guard(work);
                     });
}

// Switching on a timer that runs keeps its countdown: QTimer::start would
// begin it afresh.
void Timers::onStepTick(std::function<void()> step) {
    QObject::connect(&obrab, &QTimer::timeout, &obrab, [this, step = std::move(step)] {
        if (!stepping_) {
            obrab.stop();
            return;
        }
        host_.guard(step);
    });
}

void Timers::setStepTimer(bool on) {
    if (host_.ending()) return;
    stepping_ = on;
    if (on && !obrab.isActive()) obrab.start();
}

void Timers::setRunning(QTimer& timer, bool on) {
    if (!on) {
        timer.stop();
    } else if (!timer.isActive()) {
        timer.start();
    }
}

void Timers::setSlideShowInterval(int milliseconds) {
    // Restarting for an equal value would lose the time already waited: at 3000 ms with 2900 gone,
    // the next slide would take another 3000.
    if (slideshower.interval() == milliseconds) return;
    const bool running = slideshower.isActive();
    slideshower.setInterval(milliseconds);
    if (running) slideshower.start();
}

void Timers::stopAll() {
    // Cleared too, so that isStepTimerOn agrees with obrab, which stops at once here.
    stepping_ = false;
    for (QTimer* timer :
         {&obrab, &quake, &slideshower, &shower, &zagrscnr, &avtostartload, &savegame, &loadgame}) {
        timer->stop();
    }
}

}  // namespace vkr::ui
